// Helpers shared by the tests: fixture paths and scratch folders.
#pragma once

#include <filesystem>
#include <string>

namespace tav::test {

// tests/fixtures/<relative>.
std::filesystem::path Fixture(const std::string& relative);

// Reads a whole file as bytes; fails the test when it cannot.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh folder under the system's temporary folder, removed when the
// object goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tav::test
