// The `EditorWindow` port: what the window logic and start-up need of the
// main window. The Qt window implements it; tests use a recording fake
// (tests/support/recording_editor_window.h); until the Qt window is there a
// headless stand-in serves the editor program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"

namespace tav {

struct Document;

// Panels of the main window the show-time sequence shows and hides.
enum class WindowPanel {
  kMenu,         // the top bar pnMenu (template and field groups)
  kFieldInsert,  // the field group GroupBoxInserir
  kDataTree,     // the data panel PnlDados with its splitter Splitter2
};

// The cover pnlEsconde and its progress panel pnlBarras (batch and HTML
// runs, view-only start).
struct CoverState {
  bool visible = false;
  std::string caption;      // "Visualizando Documento..." or empty
  bool bars = false;        // pnlBarras with "Gerando Documentos"
  int total = 0;            // ProgressLote: parts
  int done = 0;
  std::string documento;    // lblDoc
  std::string contato;      // lblContato
  int contato_font_size = 0;  // 0: as designed
  bool operator==(const CoverState&) const = default;
};

// TimerDicionario: the dictionary loads this long after the window shows.
inline constexpr int kIntervaloDicionario = 500;

// The report preview's page margins in millimetres.
struct PreviewMargins {
  double top = 10, left = 25, right = 25, bottom = 10;
};

class EditorWindow {
 public:
  virtual ~EditorWindow() = default;

  // Text of status-bar panel `index` (0-based).
  virtual void SetStatusPanel(int index, const std::string& text) = 0;
  virtual void SetCaption(const std::string& caption) = 0;

  // The side panels (thumbnails, field tree) and the cover that hides the
  // document while it is being prepared.
  virtual void SetSidePanelsVisible(bool visible) = 0;
  virtual void SetCoverVisible(bool visible) = 0;

  // Puts the keyboard focus in the document.
  virtual void FocusEditor() = 0;

  // Calls `on_fire` once, on the window's thread, `interval_ms` after now
  // (at the earliest once the window runs).
  virtual void StartOneShotTimer(int interval_ms, std::function<void()> on_fire) = 0;

  // Loads a document file into the editor.
  virtual Status LoadFile(const std::filesystem::path& path) = 0;

  // --- The window logic's document and panels (defaults do nothing, so a
  // window that does not show them need not implement them). ---

  // The document the first tab's editor shows and edits; null: none. The
  // window keeps the pointer until the next call.
  virtual void ShowDocument(Document* document) { (void)document; }
  // Writes what the user changed in the view back into the shown document
  // (before it is saved or exported).
  virtual void FlushDocument() {}
  // The document was changed by the window logic: redraw it.
  virtual void DocumentChanged() {}
  virtual void SetPanelVisible(WindowPanel panel, bool visible) {
    (void)panel;
    (void)visible;
  }
  virtual void SetCover(const CoverState& cover) { SetCoverVisible(cover.visible); }
  // Asked by the batch after each document: true once the user pressed
  // "Cancelar" on the cover, so the batch stops there.
  virtual bool BatchCancelRequested() { return false; }
  // The field list cboInserte (catalogue lines in order) and the data tree
  // built from it: top-level nodes with their children, first one expanded.
  virtual void SetFieldList(const std::vector<std::string>& items) { (void)items; }
  virtual void SetDataTree(const std::vector<std::pair<std::string, std::vector<std::string>>>& nodes) {
    (void)nodes;
  }
  // The top bar's template group (GroupBox2): its caption and whether the
  // template button BitAchar is there.
  virtual void SetTemplateGroup(const std::string& caption, bool button_visible) {
    (void)caption;
    (void)button_visible;
  }
  // The template label lblModelo (and the hidden title edit edTitulo).
  virtual void SetTemplateLabel(const std::string& title) { (void)title; }
  // The check box "Não Carregar Dicionário".
  virtual void SetDictionaryChecked(bool checked) { (void)checked; }
  // Shows `document` in a print-preview window of its pages with these
  // margins; returns when the user closes it.
  virtual void ShowPreview(const Document& document, const PreviewMargins& margins) {
    (void)document;
    (void)margins;
  }
  // Handlers of the window logic: `on_show` runs once when Run starts (the
  // show handler); `on_close` when the window is closed by the user, not
  // when the program is ended. `on_close` returns false when the user
  // cancelled the close: the window stays open.
  virtual void SetFormHandlers(std::function<void()> on_show, std::function<bool()> on_close) {
    (void)on_show;
    (void)on_close;
  }

  // Restores the window when minimised or hidden and brings it to the
  // foreground (another start of the editor asked for it).
  virtual void Raise() = 0;

  // Calls `on_readable` on the window's thread whenever `fd` can be read,
  // while the window runs. The caller keeps `fd` open meanwhile.
  virtual void WatchReadable(int fd, std::function<void()> on_readable) = 0;

  // Ends the program: Run returns `exit_code` once the current handler ends.
  virtual void EndProgram(int exit_code) = 0;

  // Shows the window and runs its message loop until it closes or the
  // program is ended; returns the program's exit code.
  virtual int Run() = 0;
};

}  // namespace tav
