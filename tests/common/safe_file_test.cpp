// The safe file layer: a file is replaced whole or left as it was.
#include "common/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "support/file_faults.h"
#include "support/test_support.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using internal::FileStep;
using internal::ScopedFileFault;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

unsigned Mode(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

size_t Entries(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// After 0640 is set by hand, replacing the content with an empty string must keep 0640, so a
// rewrite takes the existing file's mode rather than a fresh default.
TEST(SafeFile, ReplacesTheFileAndKeepsItsPermissions) {
  TempDir dir;
  const fs::path f = dir / "a.txt";
  ASSERT_TRUE(WriteFileAtomically(f, "first").ok());
  EXPECT_EQ(ReadFile(f), "first");
  fs::permissions(f, fs::perms(0640));
  ASSERT_TRUE(WriteFileAtomically(f, "").ok());
  EXPECT_EQ(ReadFile(f), "");
  EXPECT_EQ(Mode(f), 0640u);
  // Asked-for bits are exact, whatever the umask.
  const mode_t old = ::umask(0077);
  // A umask of 0077 would strip the group and other bits from 0644 on a plain create, so getting
  // 0644 back shows the asked-for mode is applied afterwards; the umask is put back before the
  // assertion so an early return cannot leave it changed.
  const Status s = WriteFileAtomically(dir / "b.txt", "x", {.mode = fs::perms(0644)});
  ::umask(old);
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(Mode(dir / "b.txt"), 0644u);
  // Only a.txt and b.txt may be in the folder, hence 2.
  EXPECT_EQ(Entries(dir.path()), 2u) << "no temporary left";
}

TEST(SafeFile, ALinkIsFollowedAndAFolderRefused) {
  TempDir dir;
  WriteFile(dir / "real.txt", "old");
  // The link target is relative, so it resolves against the link's own folder.
  fs::create_symlink("real.txt", dir / "link.txt");
  // Writing through the link replaces the content of real.txt while link.txt stays a symlink.
  ASSERT_TRUE(WriteFileAtomically(dir / "link.txt", "new").ok());
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(ReadFile(dir / "real.txt"), "new");

  fs::create_directory(dir / "sub");
  // A folder as target is refused with its path in the message, and the folder itself survives.
  const Status s = WriteFileAtomically(dir / "sub", "x");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find((dir / "sub").string()), std::string::npos) << s.message();
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST(SafeFile, AFolderThatCannotHoldTheFileIsReportedWithTheReason) {
  TempDir dir;
  WriteFile(dir / "plain", "a file, not a folder");
  const fs::path target = dir / "plain" / "out.txt";
  // The parent is a regular file, so nothing can be created inside it; the message carries both
  // the target path and the ENOTDIR reason text.
  const Status s = WriteFileAtomically(target, "x");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find(target.string()), std::string::npos) << s.message();
  EXPECT_NE(s.message().find(std::strerror(ENOTDIR)), std::string::npos) << s.message();
}

TEST(SafeFile, EachFailedStepLeavesTheEarlierFile) {
  TempDir dir;
  const fs::path f = dir / "big.bin";
  WriteFile(f, "earlier good copy");
  // Large enough for several writes.
  const std::string bytes(200 * 1024, 'x');
  // The helper runs the write once per injected fault chosen by EveryFault(4) and checks the
  // folder afterwards; f is passed as the file it must still find.
  test::ExpectFaultsLeaveFolderAsItWas(
      dir.path(), [&] { return WriteFileAtomically(f, bytes); }, {f.string()}, test::EveryFault(4));
  // With no fault active, the same write still succeeds and stores all 204800 bytes, so the
  // faulted runs left nothing in the way.
  ASSERT_TRUE(WriteFileAtomically(f, bytes).ok());
  EXPECT_EQ(ReadFile(f), bytes);
}

TEST(SafeFile, StreamedBytesAppearOnlyOnCommit) {
  TempDir dir;
  const fs::path f = dir / "s.bin";
  WriteFile(f, "earlier");
  {
    // 1000 appends of 100 bytes stream 100000 bytes, yet the target still reads "earlier" until a
    // commit.
    AtomicFileWriter w(f);
    ASSERT_TRUE(w.Open().ok());
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(w.Append(std::string(100, 'a' + i % 26)).ok());
    EXPECT_EQ(ReadFile(f), "earlier");
    // Dropped without a commit.
  }
  EXPECT_EQ(ReadFile(f), "earlier");
  // One entry means the writer's temporary went away with the uncommitted writer.
  EXPECT_EQ(Entries(dir.path()), 1u);

  AtomicFileWriter w(f);
  ASSERT_TRUE(w.Open().ok());
  {
    // The fault object lives only in this block, so only the Append inside it meets the ENOSPC
    // failure.
    ScopedFileFault fault(FileStep::kWrite, 1, ENOSPC);
    const Status first = w.Append(std::string(70 * 1024, 'b'));
    EXPECT_FALSE(first.ok());
  }
  // The first failure sticks: nothing later can turn it into success.
  EXPECT_FALSE(w.Append("c").ok());
  // Commit returns the stored ENOSPC reason, the target keeps "earlier", and no temporary remains.
  const Status s = w.Commit();
  EXPECT_NE(s.message().find(std::strerror(ENOSPC)), std::string::npos) << s.message();
  EXPECT_EQ(ReadFile(f), "earlier");
  EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(SafeFile, AFolderThatWouldNotSyncIsReportedAfterTheRename) {
  TempDir dir;
  const fs::path f = dir / "d.txt";
  // The folder sync comes after the rename, so the new content is already in place (checked below)
  // even though the status is a failure naming the file and EIO; fired() proves the sync step was
  // reached.
  ScopedFileFault fault(FileStep::kSyncFolder, 1, EIO);
  const Status s = WriteFileAtomically(f, "new");
  EXPECT_TRUE(fault.fired());
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.message().find(f.string()), std::string::npos) << s.message();
  EXPECT_NE(s.message().find(std::strerror(EIO)), std::string::npos) << s.message();
  EXPECT_EQ(ReadFile(f), "new");
}

}  // namespace
}  // namespace tav
