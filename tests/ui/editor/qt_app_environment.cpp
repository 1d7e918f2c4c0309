// The main window's tests run in one QApplication, offscreen.
#include <QStandardPaths>

#include "support/qt_environment.h"

namespace {

[[maybe_unused]] auto* const kQt = tav::test::AddQtEnvironment({"editor_qt_tests"});

// Windows closed by the tests keep their state in a test folder, never in
// the user's settings.
[[maybe_unused]] const bool kPastasDeTeste = [] {
  QStandardPaths::setTestModeEnabled(true);
  return true;
}();

}  // namespace
