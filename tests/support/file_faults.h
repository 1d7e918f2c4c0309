// Runs a writer once for each step of the safe file layer made to fail as
// a full or broken disk would, and checks that nothing was lost.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/safe_file_testing.h"

namespace tav::test {

struct FileFault {
  ::tav::internal::FileStep step;
  int nth;    // 1-based call of the step
  int error;  // errno
};
std::string Describe(const FileFault& f);

// Each of create, write (the first `writes` calls), sync, close and rename,
// failing with ENOSPC and with EIO.
std::vector<FileFault> EveryFault(int writes = 1);

// For each fault: `write` must reach the step, fail with a message that
// names every one of `mentions` and the system's reason, and leave every
// file under `folder` as it was (the same names, the same bytes: the
// earlier copy intact, no temporary left behind).
void ExpectFaultsLeaveFolderAsItWas(const std::filesystem::path& folder, const std::function<Status()>& write,
                                    const std::vector<std::string>& mentions,
                                    const std::vector<FileFault>& faults = EveryFault());

}  // namespace tav::test
