/*
 * Test helpers: locating fixtures, reading and writing whole files under GoogleTest checks, and a
 * temporary folder with a unique name that is removed with its contents on destruction.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace tav::test {

std::filesystem::path Fixture(const std::string& relative) {
  const char* root = std::getenv("TAV_FIXTURES");
  // TAV_FIXTURES in the environment overrides the folder fixed at build time.
  std::filesystem::path base = root ? root : TAV_FIXTURES_DIR;
  return base / relative;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // An ASSERT in a void function returns only from this function, not from the calling test.
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("tav-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    // create_directory returns false when the name already exists, so the loop tries another
    // random suffix.
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tav::test
