// The one place where the editor's main window is put together: the data
// module, the current document and the show-time sequence (the window's
// logic), and — with a screen — the Qt window with its document actions,
// its tabs and close logic and its spelling, all wired to each other. The
// program's start-up asks it for the window (StartupPorts::cria_janela).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "common/editor_window.h"
#include "common/ui.h"
#include "data/module/dm_editor.h"
#include "editor/main_form.h"
#include "merge/show_sequence.h"
#include "startup/program_entry.h"

namespace tav {
class JanelaPrincipal;
}

namespace tav::qt {
class AcoesDocumento;
class OrtografiaJanela;
class QtUi;
}  // namespace tav::qt

namespace tav::app {

class ComposicaoJanela {
 public:
  // `ui` shows the boxes; `qt_ui`, when not null, is the Qt one and the
  // window is the Qt window (else the headless stand-in). `hold` is how
  // long an unattended run keeps the window (HeadlessWindow::HoldFromEnvironment).
  // Everything made here lives as long as this object, which must outlive
  // the window it returns.
  ComposicaoJanela(Ui& ui, qt::QtUi* qt_ui, std::chrono::milliseconds hold);
  ~ComposicaoJanela();
  ComposicaoJanela(const ComposicaoJanela&) = delete;
  ComposicaoJanela& operator=(const ComposicaoJanela&) = delete;

  // Makes the window and its logic, wired. Settings that name no database
  // (a bare program folder) give a window that opens no document.
  std::unique_ptr<EditorWindow> CriaJanela(StartupState& s);

  // The end asked by a signal (SIGTERM, SIGINT): text that the database does
  // not hold goes to a recovery copy (editor/recovery.h), then `janela` ends
  // the program with app::kSaidaSinal + `signo`. No question is asked.
  void EncerraPorSinal(EditorWindow& janela, int signo);

 private:
  // The logic for `janela`: the data module, the document, the show-time
  // sequence and the window's show and close handlers.
  void CriaLogica(EditorWindow& janela, StartupState& s);
#ifdef TAV_TELA_QT
  std::unique_ptr<EditorWindow> CriaJanelaQt(StartupState& s);
#endif

  Ui& ui_;
  qt::QtUi* qt_ui_;
  std::chrono::milliseconds hold_;

  std::unique_ptr<TdmEditor> dm_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<ShowSequence> show_;
#ifdef TAV_TELA_QT
  // The Qt window's parts (none for the headless window).
#ifdef TAV_HAS_ORTOGRAFIA
  std::unique_ptr<qt::OrtografiaJanela> ortografia_;
#endif
  std::unique_ptr<qt::AcoesDocumento> acoes_;
  std::unique_ptr<JanelaPrincipal> principal_;
  // The Qt window's "Não Carregar Dicionário" as the user left it.
  std::function<bool()> nao_carregar_;
#endif
};

}  // namespace tav::app
