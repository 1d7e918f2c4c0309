#include "editor/exporta_pdf.h"

#include <exception>
#include <system_error>

#include "common/ci_string.h"
#include "common/safe_file.h"

namespace tav {

std::string NomePdfProposto(std::string_view modulo, std::string_view titulo, std::string_view numero,
                            std::string_view exercicio) {
  if (modulo != "ZLQ") return {};
  std::string nome(titulo);
  nome += '-';
  nome += numero;
  nome += '-';
  nome += exercicio;
  return nome;
}

std::filesystem::path ComExtensaoPdf(const std::filesystem::path& file) {
  if (file.has_extension()) return file;
  std::filesystem::path out = file;
  out += ".pdf";
  return out;
}

std::optional<std::filesystem::path> actPDFExecute(Ui& ui, JanelaPdf& janela, const std::filesystem::path& pasta_programa,
                                                   const std::string& proposto) {
  // The document goes to a scratch file first: an earlier scratch file
  // must not stand in for this document.
  const std::filesystem::path temp = pasta_programa / std::string(kArquivoTempPdf);
  if (Status s = WriteFileAtomically(temp, janela.DocumentoRtf()); !s.ok()) {
    ui.Error(s.message());
    return std::nullopt;
  }

  // The PDF name: the proposed one, or the user's choice, ending in ".pdf".
  const std::string preset = Trim(proposto).empty() ? std::string() : proposto;
  const std::optional<std::filesystem::path> escolhido = janela.EscolheArquivoPdf(preset);
  if (!escolhido || escolhido->empty()) return std::nullopt;
  const std::filesystem::path pdf = ComExtensaoPdf(*escolhido);

  // The conversion; the progress window goes whatever happens.
  janela.Carregando(true, kTituloExportando);
  bool exportado = false;
  try {
    exportado = janela.ExportaPDF(temp, pdf);
  } catch (const std::exception& e) {
    janela.Carregando(false, "");
    ui.Error(e.what());
    return std::nullopt;
  }
  janela.Carregando(false, "");

  // A file left by an earlier export is no success of this one.
  std::error_code ec;
  if (!exportado || !std::filesystem::is_regular_file(pdf, ec)) return std::nullopt;
  const std::filesystem::path completo = std::filesystem::absolute(pdf, ec);
  ui.ShowMessage({"Atenção", std::string(kMsgArquivoExportado) + (ec ? pdf : completo).string(),
                  MsgIcon::kInformation, MsgButtons::kOk, true});
  return pdf;
}

}  // namespace tav
