/*
 * Implements the "Importar" action against the Ui and JanelaImportacao interfaces instead of
 * widgets. actImportarExecute asks where to import from through PerguntaOrigemImportacao, takes
 * the file and filter entry from the window, and reads them with LeArquivoImportacao. That
 * function reads the RTF directly or through ConverteParaRtf, then parses it with ReadRtf. The
 * parsed document is written back as RTF through GravaTextoImportado, with the progress window
 * shown around the read. Questions go through Ui::ShowMessage, labelled from kRotulosImportacao.
 */
#include "convert/importacao.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "formats/rtf/rtf_reader.h"
#include "formats/rtf/rtf_writer.h"

namespace tav {

// Entries are joined with '|' and no trailing separator, for example "Formato Rich
// Text|*.rtf|Documento do Word 2007-2013|*.docx|...".
std::string TextoFiltroImportacao() {
  std::string out;
  for (const auto& f : kFiltrosImportacao) {
    if (!out.empty()) out += '|';
    out += f.descricao;
    out += '|';
    out += f.mascaras;
  }
  return out;
}

Result<Document> LeArquivoImportacao(const std::filesystem::path& file, int filtro,
                                     const ConverterOptions& options) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    return Result<Document>::Error(std::string(kMsgArquivoNaoEncontrado));
  }
  std::string rtf;
  // Entry 1, and also 0 or any negative value, is read directly as RTF; every larger entry goes
  // through the converter.
  if (filtro <= 1) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<Document>::Error(std::string(kMsgArquivoNaoEncontrado));
    rtf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    Result<std::string> converted = ConverteParaRtf(file, options);
    // The converter's own failure message is passed on unchanged.
    if (!converted.ok()) return converted.status();
    rtf = std::move(converted).value();
  }
  Result<Document> doc = ReadRtf(rtf);
  // The reader's message follows the conversion-failure message after a "\r" line break.
  if (!doc.ok()) return Result<Document>::Error(MensagemFalhaConversao(file) + "\r" + doc.message());
  return doc;
}

std::string_view LegendaDialogo(TipoDialogo tipo) {
  switch (tipo) {
    case TipoDialogo::kConfirmacao:
      return "Confirmação";
    case TipoDialogo::kAtencao:
      return "Atenção";
    case TipoDialogo::kErro:
      return "Erro";
    case TipoDialogo::kInformacao:
      return "InFormação";
  }
  // Reached only for a value outside the four enumerators.
  return "";
}

std::string_view RotuloBotaoImportacao(BotaoDialogo botao) {
  for (const auto& r : kRotulosImportacao) {
    if (r.botao == botao) return r.rotulo;
  }
  return "";
}

MsgAnswer PerguntaImportacao(Ui& ui, std::string_view texto, TipoDialogo tipo, MsgButtons botoes) {
  // kQuestion also stays the icon for any value outside the four types.
  MsgIcon icon = MsgIcon::kQuestion;
  switch (tipo) {
    case TipoDialogo::kConfirmacao:
      icon = MsgIcon::kQuestion;
      break;
    case TipoDialogo::kAtencao:
      icon = MsgIcon::kWarning;
      break;
    case TipoDialogo::kErro:
      icon = MsgIcon::kError;
      break;
    case TipoDialogo::kInformacao:
      icon = MsgIcon::kInformation;
      break;
  }
  // The buttons carry this question's own labels.
  std::vector<BotaoDialogo> ordem;
  switch (botoes) {
    case MsgButtons::kOk:
      break;
    case MsgButtons::kOkCancel:
      // For kOkCancel, only Cancel takes its label from the table; "OK" is put first at the
      // push_back below.
      ordem = {BotaoDialogo::kCancel};
      break;
    case MsgButtons::kYesNo:
      ordem = {BotaoDialogo::kYes, BotaoDialogo::kNo};
      break;
    case MsgButtons::kYesNoCancel:
      ordem = {BotaoDialogo::kYes, BotaoDialogo::kNo, BotaoDialogo::kCancel};
      break;
  }
  // The labels follow the order of `botoes`, so kYesNoCancel gets "Do &Disco", "Do S&istema" and
  // "&Cancelar"; kOk leaves the list empty, which means the standard captions.
  MessageRequest r{std::string(LegendaDialogo(tipo)), std::string(texto), icon, botoes, true};
  if (botoes == MsgButtons::kOkCancel) r.button_labels.push_back("OK");
  for (BotaoDialogo b : ordem) r.button_labels.emplace_back(RotuloBotaoImportacao(b));
  return ui.ShowMessage(r);
}

OrigemImportacao PerguntaOrigemImportacao(Ui& ui, std::string_view modulo) {
  // The match is exact and case-sensitive.
  if (modulo != "ZLQ") return OrigemImportacao::kDisco;
  switch (PerguntaImportacao(ui, kPerguntaImportacao, TipoDialogo::kConfirmacao, MsgButtons::kYesNoCancel)) {
    case MsgAnswer::kCancel:
      return OrigemImportacao::kCancelada;
    case MsgAnswer::kNo:
      return OrigemImportacao::kSistema;
    // kYes, and any answer other than Cancel or No, means disk.
    default:
      return OrigemImportacao::kDisco;
  }
}

void actImportarExecute(Ui& ui, JanelaImportacao& janela, std::string_view modulo, const ConverterOptions& options) {
  switch (PerguntaOrigemImportacao(ui, modulo)) {
    case OrigemImportacao::kCancelada:
      return;
    case OrigemImportacao::kSistema:
      janela.ImportaDoSistema();
      return;
    case OrigemImportacao::kDisco:
      break;
  }
  const auto [arquivo, filtro] = janela.EscolheArquivo(TextoFiltroImportacao());
  std::error_code ec;
  // This is checked here so a cancelled dialog warns without showing the progress window;
  // LeArquivoImportacao checks it again.
  if (arquivo.empty() || !std::filesystem::is_regular_file(arquivo, ec)) {
    ui.Warning(std::string(kMsgArquivoNaoEncontrado));
    return;
  }
  janela.Carregando(true, kTituloImportando);
  Status gravado = Status::Ok();
  // Exceptions derived from std::exception become the status, so the progress window is still
  // hidden and the row left in edit state.
  try {
    Result<Document> doc = LeArquivoImportacao(arquivo, filtro, options);
    // The window gets the document re-serialized by WriteRtf, not the file's raw bytes.
    gravado = doc.ok() ? janela.GravaTextoImportado(WriteRtf(doc.value())) : doc.status();
  } catch (const std::exception& e) {
    gravado = Status::Error(e.what());
  }
  janela.Carregando(false, "");
  janela.EditaDocumento();
  if (!gravado.ok()) ui.Warning(gravado.message());
}

}  // namespace tav
