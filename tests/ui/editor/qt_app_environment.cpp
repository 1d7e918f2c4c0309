// The main window's tests run in one QApplication, offscreen.
#include "support/qt_environment.h"

namespace {

[[maybe_unused]] auto* const kQt = tav::test::AddQtEnvironment({"editor_qt_tests"});

}  // namespace
