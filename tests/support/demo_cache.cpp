/*
 * Builds the demo database once and reuses it across processes and runs. It hashes the texts of
 * the demo script and the four schema files into a folder name, and returns that folder at once
 * when it already holds SIS.FDB and sis.ini. Otherwise it runs the script into a per-process
 * temporary folder and renames that into place. The static initialiser runs this at most once per
 * process.
 */
#include "support/demo_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace tav::test {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

const fs::path& DemoCache() {
  static const fs::path cache = [] {
    const fs::path root = TAV_SOURCE_DIR;
    const std::string inputs = Slurp(root / "tools/demo/make-demo-db.sh") + Slurp(root / "schema/secretariat.sql") +
                               Slurp(root / "schema/demo_secretariat.sql") + Slurp(root / "schema/management.sql") +
                               Slurp(root / "schema/demo_management.sql");
    // Any edit to any of the five input files gives a new folder name. Folders for older inputs
    // are left where they are.
    const fs::path dir = fs::path(TAV_DEMO_CACHE_DIR) / std::to_string(std::hash<std::string>{}(inputs));
    if (fs::exists(dir / "SIS.FDB") && fs::exists(dir / "sis.ini")) return dir;
    // The pid in the name keeps concurrent test programs from building into the same folder.
    // remove_all clears one left by an earlier process that had the same pid.
    const fs::path tmp = fs::path(TAV_DEMO_CACHE_DIR) / ("tmp-" + std::to_string(getpid()));
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    const std::string cmd = "'" + (root / "tools/demo/make-demo-db.sh").string() + "' '" + tmp.string() + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) {
      ADD_FAILURE() << "make-demo-db.sh failed";
      return tmp;
    }
    std::error_code ec;
    fs::rename(tmp, dir, ec);  // another test process may have won the race
    if (ec) fs::remove_all(tmp);
    return dir;
  }();
  return cache;
}

}  // namespace tav::test
