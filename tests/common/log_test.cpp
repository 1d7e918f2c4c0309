// The editor's log: rotated by size, and a log that cannot be written is
// reported once and never stops the caller.
#include "common/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

TEST(Log, RotatesBySizeKeepingTheNewestFiles) {
  TempDir dir;
  Log log;
  log.Open({.file = dir / "estado/editor.log", .max_bytes = 300, .kept = 2, .report = nullptr});
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(log.Write("teste", "linha " + std::to_string(i)));
  const fs::path f = dir / "estado/editor.log";
  ASSERT_TRUE(fs::exists(f));
  ASSERT_TRUE(fs::exists(f.string() + ".1"));
  ASSERT_TRUE(fs::exists(f.string() + ".2"));
  EXPECT_FALSE(fs::exists(f.string() + ".3"));
  for (const std::string p : {f.string(), f.string() + ".1", f.string() + ".2"})
    EXPECT_LE(fs::file_size(p), 300u) << p;
  // The newest line is in the current file, the one before the rotation in .1.
  const std::string atual = ReadFile(f);
  EXPECT_NE(atual.find("teste: linha 39\n"), std::string::npos) << atual;
  EXPECT_EQ(ReadFile(f.string() + ".1").find("linha 39"), std::string::npos);
  // The folder and the file are the user's alone.
  EXPECT_EQ(fs::status(dir / "estado").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Log, LineBreaksStayInOneLine) {
  TempDir dir;
  Log log;
  log.Open({.file = dir / "editor.log", .report = nullptr});
  ASSERT_TRUE(log.Write("erro", "primeira\r\nsegunda"));
  const std::string text = ReadFile(dir / "editor.log");
  EXPECT_NE(text.find("erro: primeira\\nsegunda\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// A full disk, and a state folder that is a file: every write fails, the
// failure is reported once, and the caller goes on.
TEST(Log, FailingWritesAreReportedOnceAndDoNotStopTheRun) {
  TempDir dir;
  test::WriteFile(dir / "arquivo", "x");
  struct Caso {
    const char* nome;
    fs::path file;
  } casos[] = {{"full disk", "/dev/full"}, {"folder is a file", dir / "arquivo/tavernel/editor.log"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* report = open_memstream(&buf, &len);
    ASSERT_NE(report, nullptr);
    Log log;
    log.Open({.file = c.file, .report = report});
    EXPECT_FALSE(log.Write("inicio", "um"));
    EXPECT_FALSE(log.Write("inicio", "dois"));
    EXPECT_TRUE(log.failing());
    std::fclose(report);
    const std::string text(buf, len);
    std::free(buf);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find(c.file.string()), std::string::npos) << text;
  }
}

TEST(Log, DefaultFileFollowsXdgStateHome) {
  const char* antes = std::getenv("XDG_STATE_HOME");
  const std::string guardado = antes ? antes : "";
  setenv("XDG_STATE_HOME", "/x/estado", 1);
  EXPECT_EQ(DefaultLogFile(), fs::path("/x/estado/tavernel/editor.log"));
  if (antes) setenv("XDG_STATE_HOME", guardado.c_str(), 1);
  else unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace tav
