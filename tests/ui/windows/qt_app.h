// Helpers of the window tests: one QApplication for the run (offscreen
// unless the caller chose a platform), pixels of grabbed widgets, and a way
// to act on a modal window while it runs.
#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

#include "windows/localizar.h"

namespace tav::windows::test {

// The colour at `point` of `widget` as it paints itself now.
QColor PixelAt(QWidget& widget, const QPoint& point);
inline Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }

// Saves a picture of `widget` as <name>.png into the folder named by
// TAV_SCREENSHOTS, when that is set (for looking at the windows by eye).
void SaveShot(QWidget& widget, const char* name);

// Runs `action` on the modal window that comes up next (when the event loop
// runs again); fails the test if none comes up within a few seconds.
void WhenModal(std::function<void(QWidget&)> action);

}  // namespace tav::windows::test
