// Whether the editor program shows the Qt main window. The window is wired
// to its logic in one place, the program's ComposicaoJanela
// (src/app/composicao_janela.h).
#pragma once

namespace tav::qt {

// True when the editor has a screen to show its window on: a Qt platform
// is chosen (QT_QPA_PLATFORM) or a display is there (DISPLAY,
// WAYLAND_DISPLAY). TAVERNEL_SEM_TELA=1 runs without one anyway.
bool TemTela();

}  // namespace tav::qt
