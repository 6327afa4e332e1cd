// File access by path and whole-file rewrites.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "platform/core/file.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"

using namespace plat;
using plat::testing::TempDir;
using plat::testing::readText;
using plat::testing::writeText;

TEST(File, OpenModesAndReadOnlyAttribute) {
  TempDir dir;
  const std::string path = dir.file("a.bin");
  File f;
  EXPECT_FALSE(f.open(path, FileMode::ReadWrite)) << "ReadWrite never creates";
  ASSERT_TRUE(f.open(path, FileMode::Create));
  EXPECT_EQ(f.write("hello", 5), 5);
  ASSERT_TRUE(f.seek(1));
  char buf[8] = {};
  EXPECT_EQ(f.read(buf, 8), 4);
  EXPECT_STREQ(buf, "ello");
  // A read at an offset leaves the position where it was.
  char at[8] = {};
  ASSERT_TRUE(f.seek(0));
  EXPECT_EQ(f.readAt(3, at, 8), 2);
  EXPECT_STREQ(at, "lo");
  EXPECT_EQ(f.readAt(9, at, 1), 0);
  EXPECT_EQ(f.readAt(-1, at, 1), -1);
  EXPECT_EQ(f.read(buf, 1), 1);
  EXPECT_EQ(buf[0], 'h');
  EXPECT_EQ(f.size(), 5);
  EXPECT_TRUE(f.close());

  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_TRUE(isReadOnlyFile(path));
  EXPECT_FALSE(f.open(path, FileMode::ReadWrite)) << "no write bit means read-only, even for root";
  EXPECT_FALSE(f.open(path, FileMode::Create));
  EXPECT_TRUE(f.open(path, FileMode::Read));
  EXPECT_FALSE(f.open(dir.path(), FileMode::Read)) << "a directory is not a file";
}

TEST(File, AnExclusiveLockKeepsOtherHandlesWaitingUntilItCloses) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  writeText(path, "x");
  File holder, other;
  ASSERT_TRUE(holder.open(path, FileMode::ReadWrite));
  ASSERT_TRUE(other.open(path, FileMode::ReadWrite));
  ASSERT_TRUE(holder.lockExclusive());
  EXPECT_FALSE(other.lockExclusive(30)) << "a second handle, even in one program, waits";
  EXPECT_EQ(errno, EWOULDBLOCK);
  holder.close();
  EXPECT_TRUE(other.lockExclusive(30));

  EXPECT_EQ(writeAccessError(path), 0);
  EXPECT_EQ(writeAccessError(dir.file("none")), ENOENT);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(writeAccessError(path), EACCES);
  EXPECT_EQ(writeAccessError(dir.path()), EISDIR);
}

TEST(AtomicFileWriter, CommitReplacesAbortKeeps) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  writeText(path, "old contents");
  ::chmod(path.c_str(), 0640);
  {
    AtomicFileWriter w;
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.write("new", 3));
    EXPECT_EQ(readText(path), "old contents") << "nothing changes before the commit";
    // Destroyed without commit: the old file stays, no temporary is left.
  }
  EXPECT_EQ(readText(path), "old contents");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);

  AtomicFileWriter w;
  ASSERT_TRUE(w.open(path));
  ASSERT_TRUE(w.write("new", 3));
  ASSERT_TRUE(w.commit());
  EXPECT_EQ(readText(path), "new");
  struct stat st {};
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

// A new file that does not hold every byte written is never renamed over the
// old one: neither when a write comes up short (the file size limit cuts it)
// nor when the file lost bytes the writes reported done.
TEST(AtomicFileWriter, AShortFileIsNeverCommitted) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  writeText(path, "old contents");
  const std::string block(4000, 'n');
  auto onlyTheOldFile = [&] {
    EXPECT_EQ(readText(path), "old contents");
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1) << "the temporary is removed";
  };

  {
    SCOPED_TRACE("a write cut short");
    AtomicFileWriter w;
    ASSERT_TRUE(w.open(path));
    EXPECT_FALSE(plat::testing::withFileSizeLimit(1000, [&] { return w.write(block.data(), block.size()); }));
    EXPECT_FALSE(w.commit());
    onlyTheOldFile();
  }
  {
    SCOPED_TRACE("bytes lost after the writes");
    // A named temporary, so that the test can reach it.
    plat::setUnnamedTemporariesForTesting(false);
    struct Restore {
      ~Restore() { plat::setUnnamedTemporariesForTesting(true); }
    } restore;
    AtomicFileWriter w;
    ASSERT_TRUE(w.open(path));
    ASSERT_TRUE(w.write(block.data(), block.size()));
    std::string temp;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().string() != path) temp = e.path().string();
    ASSERT_FALSE(temp.empty());
    ASSERT_EQ(::truncate(temp.c_str(), 1000), 0);
    EXPECT_FALSE(w.commit());
    onlyTheOldFile();
  }
}

TEST(AtomicFileWriter, FailsWhereTheDirectoryCannotBeWritten) {
  AtomicFileWriter w;
  EXPECT_FALSE(w.open("/nonexistent-dir/x.rbf"));
  EXPECT_FALSE(w.write("x", 1));
  EXPECT_FALSE(w.commit());
}

TEST(AtomicFileWriter, ReplacesTheFileALinkNames) {
  TempDir dir;
  const std::string real = dir.file("real.rbf"), link = dir.file("link.rbf");
  writeText(real, "old");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  AtomicFileWriter w;
  ASSERT_TRUE(w.open(link));
  ASSERT_TRUE(w.write("new", 3));
  ASSERT_TRUE(w.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readText(real), "new");
}

// The test faults: the armed call fails with its error (a write after writing
// half its bytes), the calls around it go ahead, and the counts say how many
// calls a rewrite makes.
TEST(FileFaults, TheArmedCallFailsAndNoOther) {
  TempDir dir;
  const std::string path = dir.file("a.bin");
  faults::clearFileFaults();
  File f;
  ASSERT_TRUE(f.open(path, FileMode::Create));
  faults::failFileCall(faults::FilePoint::Write, 2, ENOSPC);
  EXPECT_EQ(f.write("abcd", 4), 4);
  errno = 0;
  EXPECT_EQ(f.write("efgh", 4), 2);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(f.write("ij", 2), 2);
  EXPECT_EQ(faults::fileCalls(faults::FilePoint::Write), 3);
  faults::failFileCall(faults::FilePoint::Sync, 1, EIO);
  EXPECT_FALSE(f.sync());
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(f.sync());
  f.close();
  EXPECT_EQ(readText(path), "abcdefij");

  // A failed rename leaves the target and no temporary beside it.
  faults::failFileCall(faults::FilePoint::Rename, 1, EXDEV);
  AtomicFileWriter w;
  ASSERT_TRUE(w.open(path));
  ASSERT_TRUE(w.write("new", 3));
  errno = 0;
  EXPECT_FALSE(w.commit());
  EXPECT_EQ(errno, EXDEV);
  EXPECT_EQ(readText(path), "abcdefij");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  ASSERT_TRUE(w.open(path));
  ASSERT_TRUE(w.write("new", 3));
  EXPECT_TRUE(w.commit());
  EXPECT_EQ(readText(path), "new");
  faults::clearFileFaults();
  EXPECT_EQ(faults::fileCalls(faults::FilePoint::Rename), 0);
}
