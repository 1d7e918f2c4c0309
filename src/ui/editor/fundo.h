// MostraFundo: a modal window shown over a dimmed background. The
// background is a borderless window of colour 535353 (hex), 200 of 255
// opaque, over the whole work area of the screen; a moment after it shows
// it runs `janela` modally on top and closes with its result. At most five
// backgrounds exist at once (a modal window may open another).
#pragma once

class QDialog;
class QWidget;

namespace tav::qt {

inline constexpr int kMaxFundos = 5;

// Runs `janela` modally over a background and returns its result (the
// background's). All five backgrounds in use: returns 0 and shows nothing.
// The caller keeps `janela`. An error while `janela` runs closes the
// background (result 0).
int MostraFundo(QDialog& janela);

// How many backgrounds are shown now.
int FundosEmUso();

}  // namespace tav::qt
