// Files written whole or not at all. The bytes go to a temporary file in
// the target's folder, which is flushed, synced and closed with every step
// checked, and only then renamed over the target (the folder is synced
// after). A failure at any step leaves the earlier file as it was, removes
// the temporary and says which file and why (the system's reason).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tav {

struct FileWriteOptions {
  // Permission bits of the file written, set exactly whatever the umask.
  // Unset: a file being replaced keeps its own bits, a new one gets 0666
  // less the umask.
  std::optional<std::filesystem::perms> mode;
};

// Replaces `path` with `bytes` (creates it when missing). A symbolic link
// is followed: the file it names is replaced. A target that exists but is
// not a regular file (a folder, a device) is refused. On failure the
// message names `path` and the reason; the earlier file is untouched,
// except when only the final sync of the folder failed (the new file is
// then in place but may not survive a crash, and that is reported too).
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           const FileWriteOptions& options = {});

// The same, for bytes that come in pieces (a PDF as it is drawn). Nothing
// is visible at `path` before Commit() succeeds; destroying the writer
// without a successful Commit() removes the temporary.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path path, FileWriteOptions options = {});
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file beside the target.
  Status Open();
  // Adds bytes (buffered). After the first failure every call returns it.
  Status Append(std::string_view bytes);
  // Writes what is buffered, syncs, closes and renames over the target,
  // then syncs the folder. Once it has failed the writer is finished.
  Status Commit();
  // Removes the temporary; the target stays as it was. Idempotent.
  void Discard();

  // The first failure so far; ok while none.
  const Status& status() const { return status_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  Status Fail(const std::string& reason);
  Status Flush();

  std::filesystem::path path_;    // as given, for messages
  std::filesystem::path target_;  // the file replaced (links followed)
  std::filesystem::path temp_;
  FileWriteOptions options_;
  int fd_ = -1;
  bool committed_ = false;
  std::string buffer_;
  Status status_;
};

}  // namespace tav
