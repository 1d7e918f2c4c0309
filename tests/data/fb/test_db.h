// A scratch database for the tests of the data layer: a file in a fresh
// folder, opened through the embedded engine, dropped with the folder.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "data/fb/connection.h"
#include "support/test_support.h"

namespace tav::fb::test {

// The embedded engine closes a database's file a moment after its last
// attachment went (a thread of its own); until then an attach by the same
// path finds it open, even after the file was renamed.
inline void WaitUntilTheEngineClosed(const std::filesystem::path& database) {
  const std::filesystem::path target = std::filesystem::weakly_canonical(database);
  for (int i = 0; i < 500; ++i) {
    bool open = false;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (std::filesystem::read_symlink(fd.path(), ec) == target && !ec) {
        open = true;
        break;
      }
    }
    if (!open) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the engine kept " << database << " open";
}

inline ConnectionSettings LocalSettings(const std::string& path) {
  ConnectionSettings s;
  s.database = path;
  s.user = "SYSDBA";
  return s;
}

class ScratchDb {
 public:
  ScratchDb() : path_((dir_ / "test.fdb").string()) {
    Connection c;
    c.Create(LocalSettings(path_));
  }
  const std::string& path() const { return path_; }
  ConnectionSettings settings() const { return LocalSettings(path_); }
  // Runs each statement in its own transaction.
  void Run(Connection& c, std::initializer_list<const char*> statements) {
    for (const char* s : statements) c.ExecuteImmediate(s);
  }

 private:
  tav::test::TempDir dir_;
  std::string path_;
};

// Server tests run only when a server is up (scripts/fb-server.sh).
inline bool ServerTestsEnabled() {
  const char* v = std::getenv("TAV_FB_SERVER");
  return v && std::string(v) == "1";
}

// The connection text of `path` through the local server, and its login.
inline ConnectionSettings ServerSettings(const std::string& path) {
  ConnectionSettings s;
  const char* host = std::getenv("TAV_FB_HOST");
  s.database = std::string(host && *host ? host : "localhost/3050") + ":" + path;
  const char* user = std::getenv("TAV_FB_USER");
  const char* password = std::getenv("TAV_FB_PASSWORD");
  s.user = user && *user ? user : "TAV";
  s.password = password ? password : "tav";
  return s;
}

}  // namespace tav::fb::test
