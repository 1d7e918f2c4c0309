/*
 * Writes a file whole or not at all. Open follows a link to the real target, takes its permission
 * bits and owner, and creates a uniquely named temporary beside it. Append collects bytes in 64
 * KiB blocks that Flush writes out; Commit flushes, fsyncs, closes, renames over the target and
 * then fsyncs the folder. Fail keeps the first error in status_ and discards the temporary, so
 * every later call just returns that error. Each system call goes through a wrapper that a
 * ScopedFileFault can make fail with a chosen errno on its nth call of one step.
 */
#include "common/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "common/safe_file_testing.h"

namespace tav {

namespace internal {
namespace {

// One armed fault at a time, shared by the whole process; seen counts calls of the armed step
// since arming.
struct FaultState {
  std::mutex mutex;
  bool armed = false;
  FileStep step = FileStep::kWrite;
  int nth = 0;
  int error = 0;
  int seen = 0;
  bool fired = false;
};

FaultState& Faults() {
  static FaultState state;
  return state;
}

}  // namespace

// Arming resets the counters and replaces any earlier fault; the destructor disarms whatever fault
// is armed.
ScopedFileFault::ScopedFileFault(FileStep step, int nth, int error) {
  FaultState& f = Faults();
  std::lock_guard lock(f.mutex);
  f.armed = true;
  f.step = step;
  f.nth = nth;
  f.error = error;
  f.seen = 0;
  f.fired = false;
}

ScopedFileFault::~ScopedFileFault() {
  FaultState& f = Faults();
  std::lock_guard lock(f.mutex);
  f.armed = false;
}

bool ScopedFileFault::fired() const {
  FaultState& f = Faults();
  std::lock_guard lock(f.mutex);
  return f.fired;
}

const char* FileStepName(FileStep step) {
  switch (step) {
    case FileStep::kCreate: return "create";
    case FileStep::kWrite: return "write";
    case FileStep::kSync: return "sync";
    case FileStep::kClose: return "close";
    case FileStep::kRename: return "rename";
    case FileStep::kSyncFolder: return "sync-folder";
  }
  return "?";
}

// The error to fake for this call of `step`, or 0 to make the call.
int InjectedError(FileStep step) {
  FaultState& f = Faults();
  std::lock_guard lock(f.mutex);
  if (!f.armed || f.step != step || f.fired) return 0;
  // With nth 2, the first call of the step returns 0 and the second fakes the error; later calls
  // return 0 because fired is set. An nth of 0 or less never fires.
  if (++f.seen != f.nth) return 0;
  f.fired = true;
  return f.error;
}

}  // namespace internal

namespace {

namespace fs = std::filesystem;
using internal::FileStep;
using internal::InjectedError;

constexpr size_t kBufferSize = 64 * 1024;

// The system calls, each with its fault hook; -1 with errno set on failure.
int CreateFile(const fs::path& path, mode_t mode) {
  if (int e = InjectedError(FileStep::kCreate)) {
    errno = e;
    return -1;
  }
  int fd;
  do {
    // O_EXCL fails with EEXIST when the name already exists, so an existing file is never opened;
    // Open then retries with a new name.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t WriteSome(int fd, const char* data, size_t size) {
  if (int e = InjectedError(FileStep::kWrite)) {
    errno = e;
    return -1;
  }
  return ::write(fd, data, size);
}

int Sync(int fd, FileStep step) {
  if (int e = InjectedError(step)) {
    errno = e;
    return -1;
  }
  return ::fsync(fd);
}

// The descriptor is released whatever the outcome (retrying a close after
// EINTR could close a descriptor reused by another thread).
int Close(int fd) {
  const int injected = InjectedError(FileStep::kClose);
  // The real descriptor is closed even when a failure is faked, so a test leaks nothing.
  const int rc = ::close(fd);
  if (injected) {
    errno = injected;
    return -1;
  }
  // EINTR is taken as success because the descriptor has already been released.
  if (rc < 0 && errno == EINTR) return 0;
  return rc;
}

int Rename(const fs::path& from, const fs::path& to) {
  if (int e = InjectedError(FileStep::kRename)) {
    errno = e;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

std::string Reason(int error) { return std::strerror(error); }

// A name no other writer picks: hidden, beside the target.
fs::path TempName(const fs::path& target, int attempt) {
  static std::atomic<unsigned> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // The tag mixes clock ticks, a process-wide counter and the attempt number. It is masked to 40
  // bits (at most 10 hex digits), and the pid separates processes.
  const unsigned long long tag = (static_cast<unsigned long long>(ticks) * 2654435761ULL) ^
                                 (static_cast<unsigned long long>(counter++) << 20) ^
                                 static_cast<unsigned long long>(attempt);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%d.%llx.tmp", static_cast<int>(::getpid()), tag & 0xffffffffffULL);
  fs::path temp = target.parent_path();
  // Cut so that a long name still leaves room for the suffix.
  temp /= "." + target.filename().string().substr(0, 200) + suffix;
  return temp;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path path, FileWriteOptions options)
    : path_(std::move(path)), options_(std::move(options)) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

Status AtomicFileWriter::Fail(const std::string& reason) {
  // Only the first reason is kept; later failures still discard the temporary but leave the
  // message as it was.
  if (status_.ok()) status_ = Status::Error("não foi possível gravar \"" + path_.string() + "\": " + reason);
  Discard();
  return status_;
}

Status AtomicFileWriter::Open() {
  if (!status_.ok()) return status_;
  if (fd_ >= 0 || committed_) return Fail("o arquivo já foi aberto");
  // An empty path, or one ending in a separator, has no file name to replace.
  if (path_.empty() || !path_.has_filename()) return Fail(Reason(EISDIR));

  // A link is followed: the file it names is what gets replaced.
  target_ = path_;
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path_, ec);
  if (fs::is_symlink(link)) {
    // weakly_canonical resolves the whole chain of links; the final target need not exist yet.
    target_ = fs::weakly_canonical(path_, ec);
    if (ec) return Fail(ec.message());
  }

  mode_t mode = 0666;
  bool exact_mode = false;
  struct stat existing {};
  bool replacing = false;
  // An existing regular file is being replaced: all 07777 bits are copied, set-id and sticky
  // included. ENOENT means a new file.
  if (::stat(target_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) return Fail(S_ISDIR(existing.st_mode) ? Reason(EISDIR) : "não é um arquivo comum");
    replacing = true;
    mode = existing.st_mode & 07777;
    exact_mode = true;
  } else if (errno != ENOENT) {
    return Fail(Reason(errno));
  }
  // An explicit mode overrides the existing file's bits.
  if (options_.mode) {
    mode = static_cast<mode_t>(*options_.mode) & 07777;
    exact_mode = true;
  }

  for (int attempt = 0; fd_ < 0; ++attempt) {
    temp_ = TempName(target_, attempt);
    // Private while it is written; the bits asked for are set after.
    fd_ = CreateFile(temp_, exact_mode ? 0600 : mode);
    // EEXIST retries with a fresh name up to attempt 100, 101 tries in all; any other error ends
    // Open at once.
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      const int error = errno;
      temp_.clear();
      return Fail(Reason(error));
    }
  }
  // fchmod ignores the umask, so exact modes come out as asked. Without one, the file was created
  // with 0666 and the umask applies.
  if (exact_mode && ::fchmod(fd_, mode) != 0) return Fail(Reason(errno));
  if (replacing && ::geteuid() == 0) {
    // Best effort: root replacing someone's file leaves it theirs. When it
    // cannot, the file is still written, only owned by root.
    [[maybe_unused]] const int owned = ::fchown(fd_, existing.st_uid, existing.st_gid);
  }
  buffer_.reserve(kBufferSize);
  return status_;
}

Status AtomicFileWriter::Flush() {
  size_t done = 0;
  // Partial writes continue from where they stopped and EINTR is retried; a write of zero bytes is
  // reported as EIO.
  while (done < buffer_.size()) {
    const ssize_t n = WriteSome(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(Reason(errno));
    }
    if (n == 0) return Fail(Reason(EIO));
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
  return status_;
}

Status AtomicFileWriter::Append(std::string_view bytes) {
  if (!status_.ok()) return status_;
  if (fd_ < 0) return Fail(committed_ ? "o arquivo já foi fechado" : "o arquivo não foi aberto");
  while (!bytes.empty()) {
    const size_t room = kBufferSize - buffer_.size();
    const size_t take = std::min(room, bytes.size());
    buffer_.append(bytes.data(), take);
    bytes.remove_prefix(take);
    // The buffer is flushed each time it reaches 64 KiB: a 100 KiB append writes 64 KiB and keeps
    // 36 KiB for later.
    if (buffer_.size() == kBufferSize) {
      if (Status s = Flush(); !s.ok()) return s;
    }
  }
  return status_;
}

Status AtomicFileWriter::Commit() {
  if (!status_.ok()) return status_;
  if (fd_ < 0) return Fail(committed_ ? "o arquivo já foi fechado" : "o arquivo não foi aberto");
  if (Status s = Flush(); !s.ok()) return s;
  if (Sync(fd_, FileStep::kSync) != 0) return Fail(Reason(errno));
  const int fd = fd_;
  // fd_ is cleared before Close, so a failed close is never followed by a second close in Discard.
  fd_ = -1;
  if (Close(fd) != 0) return Fail(Reason(errno));
  if (Rename(temp_, target_) != 0) return Fail(Reason(errno));
  // Once renamed, the temporary name is gone; clearing it keeps Discard and the destructor from
  // removing anything.
  temp_.clear();
  committed_ = true;

  // The rename lasts only once the folder is on disk too.
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = 0;
  if (dir < 0) {
    error = errno;
  } else {
    // Filesystems that cannot sync a folder answer EINVAL or ENOTSUP, and that does not count as a
    // failure.
    if (Sync(dir, FileStep::kSyncFolder) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
    ::close(dir);  // read-only: nothing of ours can be lost here
  }
  if (error) {
    // status_ is set directly, not through Fail: the target is already replaced and there is
    // nothing to discard.
    status_ = Status::Error("\"" + path_.string() + "\" foi gravado, mas a pasta não confirmou a gravação: " +
                            Reason(error));
  }
  return status_;
}

void AtomicFileWriter::Discard() {
  // Both fd_ and temp_ are reset, so a repeated call does nothing.
  if (fd_ >= 0) {
    ::close(fd_);  // abandoned: its contents no longer matter
    fd_ = -1;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
    temp_.clear();
  }
  buffer_.clear();
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes, const FileWriteOptions& options) {
  // When any step fails, the writer's destructor removes the temporary.
  AtomicFileWriter writer(path, options);
  if (Status s = writer.Open(); !s.ok()) return s;
  if (Status s = writer.Append(bytes); !s.ok()) return s;
  return writer.Commit();
}

}  // namespace tav
