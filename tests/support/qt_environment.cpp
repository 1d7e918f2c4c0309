/*
 * Creates the Qt application in SetUp and deletes it in TearDown, so a single instance spans every
 * test of the program. argc_ and argv_ are members because Qt needs them to stay valid while the
 * application lives.
 */
#include "support/qt_environment.h"

#include <QApplication>
#include <QGuiApplication>

namespace tav::test {

QtEnvironment::QtEnvironment(QtTestApp app) : options_(std::move(app)) { argv_[0] = options_.name.data(); }

QtEnvironment::~QtEnvironment() = default;

void QtEnvironment::SetUp() {
  // A platform the caller already chose is kept. Otherwise offscreen is used, which needs no
  // display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (options_.widgets) {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (!options_.style.empty()) QApplication::setStyle(QString::fromStdString(options_.style));
  } else {
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
}

void QtEnvironment::TearDown() { app_.reset(); }

::testing::Environment* AddQtEnvironment(QtTestApp app) {
  return ::testing::AddGlobalTestEnvironment(new QtEnvironment(std::move(app)));
}

}  // namespace tav::test
