// The Qt main window wired to the window logic: what the ribbon and the top
// bar hand over (save, field insert, data tree, template picker, cover
// buttons) and the page numbers of the document type. The editor program
// makes one per window.
#pragma once

#include <memory>

#include "editor/editor_form.h"
#include "ui/editor/janela_editor.h"
#include "merge/show_sequence.h"

namespace tav {
class JanelaPrincipal;
}

namespace tav::qt {

class AcoesDocumento;
class OrtografiaJanela;

class LigacaoJanela {
 public:
  // All three must outlive the wiring. Runs the window logic's FormCreate.
  LigacaoJanela(JanelaEditor& janela, EditorForm& form, ShowSequence& show);
  ~LigacaoJanela();
  LigacaoJanela(const LigacaoJanela&) = delete;
  LigacaoJanela& operator=(const LigacaoJanela&) = delete;

  // The window logic: tabs, AposFormShow, FormClose.
  JanelaPrincipal& principal() { return *principal_; }
  // Import, PDF, header/footer, margins and the tab bar.
  AcoesDocumento& acoes() { return *acoes_; }

  // TimerDicionario fired: loads the spelling dictionaries (nothing when
  // the program is built without spelling).
  void TimerDicionarioTimer();

 private:
  std::unique_ptr<OrtografiaJanela> ortografia_;
  std::unique_ptr<AcoesDocumento> acoes_;
  std::unique_ptr<JanelaPrincipal> principal_;
};

// True when the editor has a screen to show its window on: a Qt platform
// is chosen (QT_QPA_PLATFORM) or a display is there (DISPLAY,
// WAYLAND_DISPLAY). TAVERNEL_SEM_TELA=1 runs without one anyway.
bool TemTela();

}  // namespace tav::qt
