// A private copy of the secretariat demo database (tools/demo) for each
// test, opened through the embedded engine.
#pragma once

#include <filesystem>

#include "data/fb/connection.h"
#include "support/test_support.h"

namespace tav::test {

class DemoDatabase {
 public:
  DemoDatabase();
  fb::Connection& connection() { return connection_; }
  std::filesystem::path path() const { return dir_.path() / "SIS.FDB"; }

 private:
  TempDir dir_;
  fb::Connection connection_;
};

}  // namespace tav::test
