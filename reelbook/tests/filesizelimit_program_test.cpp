// The program under a file size limit that it did not set itself: each case
// runs the real start path in a child process whose limit is lowered before
// the program starts. A write that crosses the limit must fail with EFBIG and
// reach the user; the process must not die of SIGXFSZ (exit status 153).
//
// The children start Qt, so this file keeps to its own test program, in
// which no test makes a Qt application of its own before it forks.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/gui/msgbox.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/tools/fontgroups.h"

namespace {

using plat::testing::readText;
using plat::testing::TempDir;

struct ChildEnd {
  int status = 0;
  std::string boxes;  // the text of every message box, one a line
};

// Runs body in a child process under the limit; its message boxes are
// answered OK and reported back. The child is ended with SIGTERM once a box
// containing stopAt has been reported (or after the time allowed).
ChildEnd runUnderLimit(rlim_t limit, const std::function<int()>& body, const std::string& stopAt = "",
                       int seconds = 20) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const int out = fds[1];
    struct rlimit small {};
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &small);
    plat::setMessageBoxResponder([out](const plat::MessageBoxRequest& box) {
      const std::string line = box.caption + ": " + box.text + "\n";
      [[maybe_unused]] ssize_t n = ::write(out, line.data(), line.size());
      return IDOK;
    });
    ::_exit(body());
  }
  ::close(fds[1]);
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  bool stopped = false;
  while (!stopped) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the child has gone
    end.boxes.append(buffer, static_cast<std::size_t>(n));
    stopped = !stopAt.empty() && end.boxes.find(stopAt) != std::string::npos;
  }
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
  }
  end.status = status;
  return end;
}

bool diedOfFileSize(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ; }

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TAPE tapeNamed(const std::string& artist) {
  TAPE tape;
  tape.ClearData();
  plat::setFieldText(tape.artist, sizeof tape.artist, artist.c_str());
  plat::setFieldText(tape.date, sizeof tape.date, "19770508");
  return tape;
}

void writeCatalog(const std::string& path, const char* tag, int tapes) {
  ASSERT_EQ(CREATENEWFILE(path.c_str()), 1);
  LABELPREFS prefs{};
  TAPE header;
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, tag);
  std::int16_t n = 0;
  ASSERT_EQ(WRITETAPE(path.c_str(), header, n, prefs), 1);
  for (int i = 0; i < tapes; ++i) {
    TAPE tape = tapeNamed("Band " + std::to_string(i));
    ++n;
    ASSERT_EQ(WRITETAPE(path.c_str(), tape, n, prefs), 1);
  }
}

class ProgramUnderLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("REELBOOK_HOME", home_.path().c_str(), 1);
    std::filesystem::copy_file(REELBOOK_DIST_INI, home_.file("reelbook.ini"));
  }
  TempDir home_;
};

// Start-up on an older catalog with less room than the settings file or one
// record takes: the column layouts cannot be stored and the conversion
// cannot write its new file. The program says so and goes on; the settings
// file and the catalog stay as they were, with nothing left beside them.
TEST_F(ProgramUnderLimit, StartUpWithAConversionAndSettingsThatCannotBeWritten) {
  const std::string catalog = home_.file("old.rbf");
  writeCatalog(catalog, VERSION_TAG_GEN2, 3);
  const std::string ini = readText(home_.file("reelbook.ini"));
  const std::string before = readText(catalog);
  const std::vector<std::string> files = namesIn(home_.path());

  const ChildEnd end = runUnderLimit(
      1000,
      [&] {
        std::string program = "reelbook";
        std::string argument = catalog;
        char* argv[] = {program.data(), argument.data(), nullptr};
        return OwlMain(2, argv);
      },
      "could not be written");
  EXPECT_FALSE(diedOfFileSize(end.status)) << "killed by SIGXFSZ; boxes:\n" << end.boxes;
  EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGTERM)
      << "still running when its message had come; status " << end.status;
  EXPECT_NE(end.boxes.find("The converted file could not be written"), std::string::npos) << end.boxes;
  EXPECT_NE(end.boxes.find("File too large"), std::string::npos) << end.boxes;
  EXPECT_EQ(readText(home_.file("reelbook.ini")), ini);
  EXPECT_EQ(readText(catalog), before);
  std::vector<std::string> after = namesIn(home_.path());
  std::erase(after, std::string(FONT_GROUPS_FILE));  // made empty at start
  EXPECT_EQ(after, files);
}

// Tape saves once the program runs: the append behind the limit and the
// in-place write of a record that the limit cuts fail with EFBIG, and the
// catalog keeps every byte it had.
TEST_F(ProgramUnderLimit, TapeSavesFailWithoutEndingTheProgram) {
  const std::string catalog = home_.file("tapes.rbf");
  writeCatalog(catalog, CURRENT_VERSION_TAG, 2);
  const std::string before = readText(catalog);
  const ChildEnd end = runUnderLimit(2 * TAPE_RECORD_SIZE + 1000, [&] {
    std::string program = "reelbook";
    char* argv[] = {program.data(), nullptr};
    QdeckApp app("Rerorazo32", 1, argv);
    LABELPREFS prefs{};
    TAPE tape = tapeNamed("Added");
    std::memset(tape.comment1, 'x', sizeof tape.comment1);
    std::int16_t number = 0;
    errno = 0;
    if (APPENDTAPE(catalog.c_str(), tape, number, prefs) != 0 || errno != EFBIG) return 1;
    std::int16_t last = 2;
    errno = 0;
    if (WRITETAPE(catalog.c_str(), tape, last, prefs) != 0 || errno != EFBIG) return 2;
    return 0;
  });
  ASSERT_FALSE(diedOfFileSize(end.status)) << "killed by SIGXFSZ";
  ASSERT_TRUE(WIFEXITED(end.status)) << end.status;
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
  EXPECT_TRUE(readText(catalog) == before);
}

}  // namespace
