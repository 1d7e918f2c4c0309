// For tests only: makes one step of the safe file layer (common/safe_file.h)
// fail as a full or broken disk would, without one.
#pragma once

namespace tav::internal {

enum class FileStep { kCreate, kWrite, kSync, kClose, kRename, kSyncFolder };

// While it lives, the `nth` (1-based) call of `step` made by the layer
// fails with `error` (ENOSPC, EIO, ...) instead of reaching the system. A
// failed close still releases the descriptor. One at a time; the counts
// start when it is made.
class ScopedFileFault {
 public:
  ScopedFileFault(FileStep step, int nth, int error);
  ~ScopedFileFault();
  ScopedFileFault(const ScopedFileFault&) = delete;
  ScopedFileFault& operator=(const ScopedFileFault&) = delete;

  // Whether the failure was injected (the step was reached `nth` times).
  bool fired() const;
};

const char* FileStepName(FileStep step);

}  // namespace tav::internal
