// Export of the open document to PDF (action "PDF") without a screen: the
// scratch RTF file in the program folder, the proposed name, the save
// dialog and the converter are asked of the window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/ui.h"

namespace tav {

// The scratch file in the program folder; left in place after the export.
inline constexpr std::string_view kArquivoTempPdf = "tempforpdf.rtf";
inline constexpr std::string_view kTituloExportando = " Exportando Arquivo";
inline constexpr std::string_view kMsgArquivoExportado = "Arquivo Exportado Com Sucesso!\r\n\r\n";
// The save dialog.
inline constexpr std::string_view kFiltroPdf = "Arquivos PDF|*.pdf";
inline constexpr std::string_view kExtensaoPdf = "pdf";

// The name the save dialog proposes: in the secretariat editor (module
// "ZLQ") the type's title + "-" + number + "-" + exercise ("LEI-12-2018");
// none (empty) for every other module.
std::string NomePdfProposto(std::string_view modulo, std::string_view titulo, std::string_view numero,
                            std::string_view exercicio);

// `file` with ".pdf" appended when it has no extension.
std::filesystem::path ComExtensaoPdf(const std::filesystem::path& file);

// What the PDF action needs of the main window.
class JanelaPdf {
 public:
  virtual ~JanelaPdf() = default;
  // The document as RTF, the view's edits taken first.
  virtual std::string DocumentoRtf() = 0;
  // The save dialog (kFiltroPdf, default extension kExtensaoPdf) with
  // `proposto` preset when it is not blank; nullopt when cancelled.
  virtual std::optional<std::filesystem::path> EscolheArquivoPdf(const std::string& proposto) = 0;
  // The general progress window: shown with `titulo`, or hidden.
  virtual void Carregando(bool visible, std::string_view titulo) = 0;
  // Converts the RTF file to the PDF file; false (after saying why) when it
  // could not, a full disk included.
  virtual bool ExportaPDF(const std::filesystem::path& rtf, const std::filesystem::path& pdf) = 0;
};

// actPDFExecute: writes the document to `pasta_programa`/tempforpdf.rtf
// (stops, after saying which file and why, when it cannot), asks for the
// PDF's name with `proposto` preset (stops when cancelled), appends ".pdf"
// when the name has none, converts behind the progress window " Exportando
// Arquivo" (hidden also on error) and, when the conversion succeeded and
// the PDF file exists, says "Arquivo Exportado Com Sucesso!" with its full
// name. Returns the PDF
// written, nullopt otherwise.
std::optional<std::filesystem::path> actPDFExecute(Ui& ui, JanelaPdf& janela, const std::filesystem::path& pasta_programa,
                                                   const std::string& proposto);

}  // namespace tav
