/*
 * Implements the window tests' helpers on one Qt environment registered at static initialisation
 * with the Fusion style, so colours read back by PixelAt match across machines. WhenModal polls
 * from the event loop instead of blocking, so it only acts once a later exec or modal call runs
 * that loop.
 */
#include "qt_app.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include "support/qt_environment.h"

namespace tav::windows::test {
namespace {

// The same look on every machine, so pixels mean the same.
[[maybe_unused]] auto* const kQt = tav::test::AddQtEnvironment({"windows_qt_tests", true, "Fusion"});

}  // namespace

QColor PixelAt(QWidget& widget, const QPoint& point) {
  const QImage image = widget.grab().toImage();
  // Scales logical coordinates by the image's device pixel ratio. At ratio 2, point (10,5) reads
  // pixel (20,10).
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(QPoint(static_cast<int>(point.x() * ratio), static_cast<int>(point.y() * ratio)));
}

void SaveShot(QWidget& widget, const char* name) {
  const QString dir = qEnvironmentVariable("TAV_SCREENSHOTS");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  widget.grab().save(dir + "/" + name + ".png");
}

void WhenModal(std::function<void(QWidget&)> action) {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [action, timer, poll] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      action(*modal);
      *poll = nullptr;  // breaks the cycle
      return;
    }
    // Gives up 5 s after registration.
    if (timer->elapsed() > 5000) {
      ADD_FAILURE() << "no modal window came up";
      *poll = nullptr;
      return;
    }
    // Checks again every 10 ms until a modal window is active.
    QTimer::singleShot(10, [poll] {
      if (*poll) (*poll)();
    });
  };
  QTimer::singleShot(0, [poll] {
    if (*poll) (*poll)();
  });
}

}  // namespace tav::windows::test
