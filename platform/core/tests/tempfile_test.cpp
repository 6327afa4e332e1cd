// Rewrite temporaries: what a rewrite shows beside its target while it runs,
// what a rewrite killed part-way leaves, and which leftovers the next rewrite
// or open removes (only the program's own, only dead ones).
#include "platform/core/tempfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/file.h"
#include "platform/testsupport/tempdir.h"

using plat::AtomicFileWriter;
using plat::testing::TempDir;
using plat::testing::readText;
using plat::testing::writeText;

namespace {

std::set<std::string> namesIn(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename().string());
  return names;
}

// The names beside "cat.rbf" other than itself.
std::set<std::string> othersIn(const TempDir& dir) {
  std::set<std::string> names = namesIn(dir);
  names.erase("cat.rbf");
  return names;
}

struct UnnamedAllowed {
  explicit UnnamedAllowed(bool allowed) { plat::setUnnamedTemporariesForTesting(allowed); }
  ~UnnamedAllowed() { plat::setUnnamedTemporariesForTesting(true); }
};

// Starts a child that begins a rewrite of path, writes part of the new file
// and is killed with SIGKILL while it holds it open.
void killedPartWay(const std::string& path) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFileWriter w;
    const std::string block(100000, 'n');
    const bool started = w.open(path) && w.write(block.data(), block.size());
    const char byte = started ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(byte, 'y') << "the child's rewrite started";
  ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

// While a rewrite runs, an unnamed new file shows nowhere and a named one
// under its temporary name; either way the commit leaves only the target and
// a killed rewrite leaves the old file whole. The named one's leftover goes
// with the next rewrite of the file.
TEST(RewriteTemporary, WhatARewriteLeavesBesideItsTarget) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    UnnamedAllowed mode(unnamed);
    TempDir dir;
    const std::string path = dir.file("cat.rbf");
    writeText(path, "old contents");
    ::chmod(path.c_str(), 0640);

    {
      AtomicFileWriter w;
      ASSERT_TRUE(w.open(path));
      ASSERT_TRUE(w.write("new", 3));
      const std::set<std::string> during = othersIn(dir);
      if (unnamed) {
        EXPECT_TRUE(during.empty());
      } else {
        ASSERT_EQ(during.size(), 1u);
        EXPECT_TRUE(plat::isRewriteTemporaryName("cat.rbf", *during.begin())) << *during.begin();
      }
      ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(readText(path), "new");
    EXPECT_TRUE(othersIn(dir).empty());
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    killedPartWay(path);
    EXPECT_EQ(readText(path), "new");
    EXPECT_EQ(othersIn(dir).size(), unnamed ? 0u : 1u);
    {
      AtomicFileWriter w;
      ASSERT_TRUE(w.open(path));
      EXPECT_TRUE(othersIn(dir).size() == (unnamed ? 0u : 1u)) << "only the running rewrite's own";
    }
    EXPECT_TRUE(othersIn(dir).empty()) << "the next rewrite removed the dead one's file";

    // Bits asked for, even without a write bit, are set once the file is open.
    {
      AtomicFileWriter w;
      ASSERT_TRUE(w.open(path, 0555));
      ASSERT_TRUE(w.write("run", 3));
      ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(readText(path), "run");
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0555u);
    EXPECT_TRUE(othersIn(dir).empty());
  }
}

// The removal takes the program's own dead temporaries of that file and
// nothing else: not a user's file of a like name, not another file's
// temporary, not a folder or a link, not a running rewrite's file (named at
// the start or only at its commit).
TEST(RewriteTemporary, OnlyDeadTemporariesOfTheFileAreRemoved) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  writeText(path, "catalog");
  UnnamedAllowed mode(false);
  AtomicFileWriter running;  // named from the start
  ASSERT_TRUE(running.open(path));
  plat::setUnnamedTemporariesForTesting(true);
  plat::RewriteTemporary committing;  // an unnamed one between its naming and its rename
  plat::File writer;
  ASSERT_TRUE(plat::openRewriteTemporary(path, committing, writer));
  ASSERT_TRUE(plat::nameRewriteTemporary(path, committing));
  const std::set<std::string> live = othersIn(dir);
  ASSERT_EQ(live.size(), 2u);

  const std::set<std::string> kept = {
      "cat.rbf.new-abc12",  "cat.rbf.new-abc1234", "cat.rbf.new-abc_12",  "cat.rbf.new-abc123.bak",
      "cat.rbf.old-abc123", "dog.rbf.new-abc123",  "xcat.rbf.new-abc123", "cat.rbf.new-",
      "cat.rbf.new-LINKED", "cat.rbf.new-FOLDER"};
  for (const std::string& name : kept)
    if (name != "cat.rbf.new-LINKED" && name != "cat.rbf.new-FOLDER") writeText(dir.file(name), "user's");
  ASSERT_EQ(::symlink(dir.file("cat.rbf.new-abc12").c_str(), dir.file("cat.rbf.new-LINKED").c_str()), 0);
  std::filesystem::create_directory(dir.file("cat.rbf.new-FOLDER"));
  writeText(dir.file("cat.rbf.new-aB3xZ9"), "dead rewrite");
  writeText(dir.file("cat.rbf.new-000000"), "dead rewrite");

  EXPECT_EQ(plat::removeRewriteLeftovers(path), 2);
  std::set<std::string> expected = kept;
  expected.insert(live.begin(), live.end());
  expected.insert("cat.rbf");
  EXPECT_EQ(namesIn(dir), expected);
  EXPECT_EQ(readText(path), "catalog");

  // Through a link, the temporaries beside the file it names go.
  writer.close();
  plat::discardRewriteTemporary(committing);
  running.abort();
  writeText(dir.file("cat.rbf.new-Q1w2E3"), "dead rewrite");
  ASSERT_EQ(::symlink(path.c_str(), dir.file("link.rbf").c_str()), 0);
  EXPECT_EQ(plat::removeRewriteLeftovers(dir.file("link.rbf")), 1);
  EXPECT_EQ(namesIn(dir).count("cat.rbf.new-Q1w2E3"), 0u);
}
