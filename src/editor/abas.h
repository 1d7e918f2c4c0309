// The main window's document tabs (`Editors`, `ActiveEditor`) without a
// screen. Tab 0 is the editor bound to the database document and is never
// closed or moved; tabs added by New and Open hold documents that live only
// in files, opened and saved here. The window has one view: it shows the
// active tab's document (EditorWindow::ShowDocument) and draws the tab bar
// from Abas() whenever `on_change` runs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "doc/document.h"
#include "editor/main_form.h"

namespace tav {

// How a tab's file is read and written.
enum class FormatoArquivo {
  kRvf,        // ".rvf": our own RTF
  kRtf,
  kTexto,      // plain text, UTF-8
  kTextoAnsi,  // plain text, Windows-1252
  kOutro,
};

// The caption of a new document that has no file yet.
inline constexpr std::string_view kSemTitulo = "Sem título";


// The tab's image: 0 new document without a file (or any other format),
// 1 RVF, 2 RTF, 3 plain text; a modified document adds 4.
int ImagemAba(bool tem_arquivo, FormatoArquivo formato, bool modificado);

// Reads `file` as its format: ".rvf" and ".rtf" (or any file that starts
// like RTF) with the RTF reader, anything else as plain text (UTF-8 when it
// is valid UTF-8, else Windows-1252). Fails with the path and the reason.
struct ArquivoLido {
  Document documento;
  FormatoArquivo formato = FormatoArquivo::kRtf;
};
Result<ArquivoLido> LeArquivoDocumento(const std::filesystem::path& file);

// Writes `doc` to `file` in `formato` (text formats: the body only), replaced
// whole: on failure the earlier file stays and the message names the file
// and the reason.
Status GravaArquivoDocumento(const Document& doc, const std::filesystem::path& file, FormatoArquivo formato);

// The format a file saved under this name gets: ".txt" text, ".rvf" RVF,
// anything else RTF.
FormatoArquivo FormatoPorNome(const std::filesystem::path& file);

// What the tab bar shows of one tab.
struct AbaVisivel {
  std::string legenda;
  int imagem = 0;
  bool operator==(const AbaVisivel&) const = default;
};

// The file dialogs the tabs need; nullopt: the user cancelled.
struct DialogosArquivo {
  std::function<std::optional<std::filesystem::path>()> abrir;
  // `nome`: the document's current name, offered as the file name.
  std::function<std::optional<std::filesystem::path>(const std::string& nome)> salvar_como;
};

// One entry of the ribbon's recent files.
struct ArquivoRecente {
  std::string legenda;  // the file name without folder
  std::filesystem::path arquivo;
  FormatoArquivo formato = FormatoArquivo::kRtf;
};

class AbasDocumento {
 public:
  // Tab 0 is `form`'s bound editor, active. `form` must outlive the tabs.
  AbasDocumento(MainForm& form, DialogosArquivo dialogos);
  AbasDocumento(const AbasDocumento&) = delete;
  AbasDocumento& operator=(const AbasDocumento&) = delete;

  // Back to the bound tab alone, as the window starts; added tabs are dropped.
  void Reinicia();

  size_t Count() const { return abas_.size(); }
  size_t ActiveEditor() const { return ativa_; }
  bool Vinculada(size_t i) const { return i == 0; }
  Document& Documento(size_t i);
  // Empty for the bound tab and for a new document not saved yet.
  const std::filesystem::path& Arquivo(size_t i) const { return abas_.at(i)->arquivo; }
  bool Modificado(size_t i) const { return abas_.at(i)->modificado; }

  // Captions and images of every tab, in order. The bound tab shows the
  // document type's title (TituloDocumento).
  std::vector<AbaVisivel> Abas() const;
  // The active document's file name without folder (the print title).
  std::string TituloImpressao() const;
  // actClose is enabled only when more than one tab exists.
  bool FecharHabilitado() const { return abas_.size() > 1; }
  const std::vector<ArquivoRecente>& Recentes() const { return recentes_; }

  // Runs after every change of the tabs, captions, images or active tab.
  std::function<void()> on_change;
  // Runs on_change (the bound tab's caption follows the document type).
  void Atualiza() { Avisa(); }

  // rvActionNew1Execute: a new tab with an empty, unmodified document on
  // the standard page, selected.
  void rvActionNew1Execute();
  // rvActionOpen1Execute: a new tab filled from the file the open dialog
  // gives. Cancelled, or the file cannot be read (a box says why): the new
  // tab is removed and the previous one shown again; returns false.
  bool rvActionOpen1Execute();
  // Ribbon1RecentItemClick: loads recent entry `indice` into the active
  // editor with the format of the entry whose caption equals the file's
  // name (case ignored; the first entry's when none does). Unsaved changes
  // of the active document are offered first, as for closing it. False
  // when the file cannot be read (a box says why), the user keeps the
  // document, or there is no such entry.
  bool Ribbon1RecentItemClick(size_t indice);

  // SRVTabSet1Change: N clamped to 0..count-1; the view's edits go into the
  // tab left, the new tab's document is shown and focused.
  void SRVTabSet1Change(int n);
  // SRVTabSet1TabMove: swaps the two editors. The bound tab stays first: a
  // move from or to 0, or outside the tabs, is refused (false).
  bool SRVTabSet1TabMove(size_t de, size_t para);
  // actCloseExecute: closes the active tab when more than one exists, it is
  // not the bound one and PodeFechar allows it; then its neighbour (the
  // next tab, else the previous) is shown. False when nothing was closed.
  bool actCloseExecute();
  // SRVTabSet1CloseTab: the same for tab `i`.
  bool SRVTabSet1CloseTab(size_t i);

  // Whether tab `i` may be closed: an unmodified document may; otherwise
  // asks "Deseja salvar as alterações em "<nome>"?" (Yes/No/Cancel): Yes
  // saves (a refused or failed save keeps the tab), No drops the changes,
  // Cancel keeps the tab.
  bool PodeFechar(size_t i);

  // The change handler of the active editor: marks it modified (the tab
  // image follows).
  void DocumentoAlterado();

  // rvActionSave1Execute for the active tab: the bound tab saves to the
  // database (MainForm::rvActionSave1Execute); a file tab writes its file,
  // asking for a name when it has none. False when not saved.
  [[nodiscard]] bool rvActionSave1Execute();
  // Save as: always asks for a name (file tabs only; false for the bound).
  [[nodiscard]] bool rvActionSaveAs1Execute();

  // For the window's close: every modified file tab is offered for saving
  // ("Deseja salvar as alterações em ...?", Yes/No/Cancel). The bound
  // document is the close sequence's. False when the user cancels, or a
  // save they asked for failed (the window stays open then).
  [[nodiscard]] bool OfereceSalvarArquivos();

 private:
  struct Aba {
    std::unique_ptr<Document> documento;  // null for the bound tab
    std::filesystem::path arquivo;
    FormatoArquivo formato = FormatoArquivo::kRtf;
    bool modificado = false;
  };

  std::string Nome(size_t i) const;
  void Mostra(size_t i);
  void Fecha(size_t i);
  [[nodiscard]] bool SalvaArquivo(size_t i, bool perguntar_nome);
  // rvActionSave1DocumentFileChange: the tab took a file name.
  void ArquivoMudou(size_t i);
  void Avisa();

  MainForm& form_;
  DialogosArquivo dialogos_;
  std::vector<std::unique_ptr<Aba>> abas_;
  size_t ativa_ = 0;
  std::vector<ArquivoRecente> recentes_;
};

}  // namespace tav
