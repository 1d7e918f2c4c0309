/*
 * Checks that a writer leaves a folder untouched when a step of the safe file layer fails.
 * EveryFault lists the faults to inject. ExpectFaultsLeaveFolderAsItWas snapshots the folder once,
 * then for each fault installs a ScopedFileFault, runs the writer, checks the returned message and
 * compares a fresh snapshot with the first one.
 */
#include "support/file_faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "support/test_support.h"

namespace tav::test {

namespace {

// Keys are paths relative to `folder`, so two snapshots of the same folder compare equal.
// Comparing the maps catches changed, added and removed files, and subfolders count through the
// placeholder.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = e.path().lexically_relative(folder).string();
    files[name] = e.is_regular_file() ? ReadFile(e.path()) : std::string("<folder>");
  }
  return files;
}

}  // namespace

std::string Describe(const FileFault& f) {
  return std::string(::tav::internal::FileStepName(f.step)) + " #" + std::to_string(f.nth) + " " + std::strerror(f.error);
}

// For example, writes = 2 gives create, write #1, write #2, sync, close and rename for each errno:
// six faults each, twelve in all.
std::vector<FileFault> EveryFault(int writes) {
  std::vector<FileFault> faults;
  for (int error : {ENOSPC, EIO}) {
    faults.push_back({::tav::internal::FileStep::kCreate, 1, error});
    for (int n = 1; n <= writes; ++n) faults.push_back({::tav::internal::FileStep::kWrite, n, error});
    faults.push_back({::tav::internal::FileStep::kSync, 1, error});
    faults.push_back({::tav::internal::FileStep::kClose, 1, error});
    faults.push_back({::tav::internal::FileStep::kRename, 1, error});
  }
  return faults;
}

void ExpectFaultsLeaveFolderAsItWas(const std::filesystem::path& folder, const std::function<Status()>& write,
                                    const std::vector<std::string>& mentions, const std::vector<FileFault>& faults) {
  const auto before = Snapshot(folder);
  for (const FileFault& f : faults) {
    SCOPED_TRACE(Describe(f));
    Status s;
    bool fired = false;
    {
      ::tav::internal::ScopedFileFault fault(f.step, f.nth, f.error);
      s = write();
      fired = fault.fired();
    }
    EXPECT_TRUE(fired) << "the writer never reached the step";
    ASSERT_FALSE(s.ok()) << "a failed write reported as success";
    for (const std::string& m : mentions) EXPECT_NE(s.message().find(m), std::string::npos) << s.message();
    EXPECT_NE(s.message().find(std::strerror(f.error)), std::string::npos) << s.message();
    EXPECT_EQ(Snapshot(folder), before);
  }
}

}  // namespace tav::test
