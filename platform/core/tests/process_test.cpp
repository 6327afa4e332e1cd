// Starting programs: found along PATH, refused with the reason, arguments
// passed literally, nothing left to reap.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include "platform/core/process.h"
#include "platform/testsupport/tempdir.h"

using plat::startProgram;
using plat::testing::TempDir;
using plat::testing::readText;
using plat::testing::writeText;

namespace {

// True when this process has no child left, running or waiting to be reaped.
bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

}  // namespace

TEST(StartProgram, StartsAndLeavesNothingToReap) {
  int error = -1;
  EXPECT_TRUE(startProgram({"true"}, &error));  // along PATH
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(startProgram({"/bin/true", "ignored"}));
  EXPECT_TRUE(noChildLeft());
}

TEST(StartProgram, RefusesWhatCannotRunWithTheReason) {
  TempDir dir;
  const std::string plain = dir.file("plain.txt");
  writeText(plain, "not a program\n");
  ::chmod(plain.c_str(), 0644);
  // Executable, but only a shell could run it: it must not be handed to one.
  const std::string script = dir.file("script");
  writeText(script, "touch " + dir.file("ran") + "\n");
  ::chmod(script.c_str(), 0755);

  struct Case {
    std::vector<std::string> argv;
    int expected;
  } cases[] = {
      {{}, EINVAL},
      {{""}, ENOENT},
      {{"reelbook-no-such-program"}, ENOENT},
      {{dir.file("missing")}, ENOENT},
      {{plain}, EACCES},  // no execute bit, refused even for root
      {{dir.path()}, EACCES},
      {{script}, ENOEXEC},
  };
  for (const Case& c : cases) {
    int error = 0;
    EXPECT_FALSE(startProgram(c.argv, &error)) << (c.argv.empty() ? "(empty)" : c.argv[0]);
    EXPECT_EQ(error, c.expected) << (c.argv.empty() ? "(empty)" : c.argv[0]);
  }
  EXPECT_FALSE(startProgram({"reelbook-no-such-program"}));  // no error pointer
  EXPECT_TRUE(noChildLeft());
  EXPECT_FALSE(std::filesystem::exists(dir.file("ran")));
}

TEST(StartProgram, EachArgumentArrivesLiterally) {
  TempDir dir;
  const std::string out = dir.file("out");
  const std::string argument = "two  words 'single' \"double\"; touch " + dir.file("a") + " $(touch " +
                               dir.file("b") + ") `touch " + dir.file("c") + "` * \\ \xE9\t|";
  // The program writes its first argument to a file it renames into place.
  ASSERT_TRUE(startProgram(
      {"sh", "-c", "printf %s \"$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\"", "sh", argument, out}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(readText(out), argument);
  for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
  EXPECT_TRUE(noChildLeft());
}
