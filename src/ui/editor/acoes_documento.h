// The main window's document actions wired to their logic: "Importar" (a
// file, or another stored document), "PDF", the template's header/footer
// and margins, and the document tabs with their tab bar. The dialogs are
// members so that tests can answer them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editor/abas.h"
#include "convert/importacao.h"
#include "editor/main_form.h"
#include "editor/exporta_pdf.h"
#include "ui/editor/janela_ribbon.h"

class QTabBar;

namespace tav {
class JanelaPrincipal;
}

namespace tav::qt {

// Converts an RTF file to PDF with our own layout and page numbers; false
// with `erro` set when it cannot. `pdfa`: PDF/A-1b with `autor` as author
// (settings key PDF_A, LePdfA).
bool ExportaPdfArquivo(const std::filesystem::path& rtf, const std::filesystem::path& pdf,
                       const render::PageNumbering& numeracao, std::string* erro, bool pdfa = false,
                       const std::string& autor = {});

// The settings key that makes the window's PDF exports PDF/A-1b: "PDF_A"
// in sis.ini "SIS" (secretariat) or KORV.INI "KORV" (management); "S"
// (trimmed, either case) turns it on.
inline constexpr std::string_view kChavePdfA = "PDF_A";
bool LePdfA(const MainForm& form);

class AcoesDocumento : public JanelaImportacao, public JanelaPdf {
 public:
  // Both must outlive the object.
  AcoesDocumento(JanelaRibbon& janela, MainForm& form);
  AcoesDocumento(const AcoesDocumento&) = delete;
  AcoesDocumento& operator=(const AcoesDocumento&) = delete;

  // Fills the import, PDF, header/footer, margins, save and tab members of
  // `a`; the tabs are `principal`'s, which must outlive the object.
  void Liga(AcoesJanela& a, JanelaPrincipal& principal);

  void actImportarExecute();
  void actPDFExecute();

  // The tab bar over the view: shown while more than one tab exists.
  QTabBar& SRVTabSet1() { return *tabs_; }

  // The dialogs (file dialogs of Qt unless replaced).
  std::function<std::pair<std::filesystem::path, int>(const std::string& filtro)> dialogo_importar;
  std::function<std::optional<std::filesystem::path>(const std::string& proposto)> dialogo_pdf;
  std::function<std::optional<std::filesystem::path>()> dialogo_abrir;
  std::function<std::optional<std::filesystem::path>(const std::string& nome)> dialogo_salvar;
  // The document search window of "Do S&istema".
  std::function<void()> importa_do_sistema;
  ConverterOptions conversor;

  // --- JanelaImportacao ---
  std::pair<std::filesystem::path, int> EscolheArquivo(std::string_view filtro) override;
  void Carregando(bool visible, std::string_view titulo) override;
  Status GravaTextoImportado(const std::string& rtf) override;
  void EditaDocumento() override;
  void ImportaDoSistema() override;

  // --- JanelaPdf ---
  std::string DocumentoRtf() override;
  std::optional<std::filesystem::path> EscolheArquivoPdf(const std::string& proposto) override;
  bool ExportaPDF(const std::filesystem::path& rtf, const std::filesystem::path& pdf) override;

  // The file dialogs the tabs use (they call the members above).
  DialogosArquivo Dialogos();

 private:
  void AtualizaAbas();

  JanelaRibbon& janela_;
  MainForm& form_;
  JanelaPrincipal* principal_ = nullptr;
  QTabBar* tabs_ = nullptr;
  bool atualizando_ = false;
};

}  // namespace tav::qt
