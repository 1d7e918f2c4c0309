// One Qt application object for a whole test run, offscreen unless the
// caller chose a platform (QT_QPA_PLATFORM).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QGuiApplication;

namespace tav::test {

struct QtTestApp {
  // The name the application gets (argv[0]).
  std::string name;
  // A QApplication (widgets) rather than a QGuiApplication (fonts, painting).
  bool widgets = true;
  // A widget style to set, e.g. "Fusion" so that pixels mean the same on
  // every machine; empty: the platform's.
  std::string style;
};

// Makes the application before the first test and deletes it after the last.
class QtEnvironment : public ::testing::Environment {
 public:
  explicit QtEnvironment(QtTestApp app);
  ~QtEnvironment() override;
  void SetUp() override;
  void TearDown() override;

 private:
  QtTestApp options_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// Registers a QtEnvironment with GoogleTest; call it once per test program,
// from a namespace-scope initialiser:
//   [[maybe_unused]] auto* const kQt = tav::test::AddQtEnvironment({"my_tests"});
::testing::Environment* AddQtEnvironment(QtTestApp app);

}  // namespace tav::test
