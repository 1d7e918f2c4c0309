#include "qt_app.h"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

namespace tav::windows::test {
namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QApplication(argc_, argv_);
    // The same look on every machine, so pixels mean the same.
    QApplication::setStyle("Fusion");
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[20] = "windows_qt_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QColor PixelAt(QWidget& widget, const QPoint& point) {
  const QImage image = widget.grab().toImage();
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
    if (timer->elapsed() > 5000) {
      ADD_FAILURE() << "no modal window came up";
      *poll = nullptr;
      return;
    }
    QTimer::singleShot(10, [poll] {
      if (*poll) (*poll)();
    });
  };
  QTimer::singleShot(0, [poll] {
    if (*poll) (*poll)();
  });
}

}  // namespace tav::windows::test
