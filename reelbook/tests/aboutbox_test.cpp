// The about box: the About command runs it over the frame with the program's
// texts and the figures of this build; the file size is that of the running
// program's own file, read without write access, and -1 without one.
#include "reelbook/app/aboutbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/dirs.h"
#include "platform/gui/dialog.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/commands.h"
#include "reelbook/resources/dialogs.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::MainFrameTest;

std::string itemText(TDialog& dialog, int id) {
  char text[64] = "";
  dialog.GetDlgItemText(id, text, sizeof text);
  return text;
}

std::set<std::string> childTexts(TWindow& window) {
  std::set<std::string> texts;
  for (TWindow* child : window.Children()) {
    char text[512] = "";
    child->GetText(text, sizeof text);
    texts.insert(text);
  }
  return texts;
}

// Runs the dialog with a handler that keeps what it showed and presses OK.
struct Shown {
  std::string className;
  TWindow* parent = nullptr;
  std::string version, date, time, size;
  std::set<std::string> texts;
};

class AboutBoxRun {
 public:
  AboutBoxRun() {
    previous_ = plat::setModalDialogHandler([this](TDialog& dialog) {
      ++runs;
      shown.className = dialog.GetClassName();
      shown.parent = dialog.GetParent();
      shown.version = itemText(dialog, AboutReelbook::IDC_VERSION);
      shown.date = itemText(dialog, AboutReelbook::IDC_BUILDDATE);
      shown.time = itemText(dialog, AboutReelbook::IDC_BUILDTIME);
      shown.size = itemText(dialog, AboutReelbook::IDC_FILESIZE);
      shown.texts = childTexts(dialog);
      dialog.PressButton(IDOK);
      return IDOK;
    });
  }
  ~AboutBoxRun() { plat::setModalDialogHandler(std::move(previous_)); }

  int runs = 0;
  Shown shown;

 private:
  plat::ModalDialogHandler previous_;
};

TEST_F(MainFrameTest, TheAboutCommandShowsTheProgramsTextsAndFigures) {
  QdeckMain& frame = startFrame();
  AboutBoxRun run;
  frame.EvCommand(CM_ABOUT);
  ASSERT_EQ(run.runs, 1);
  EXPECT_EQ(run.shown.className, "AboutReelbook");
  EXPECT_EQ(run.shown.parent, &frame);
  EXPECT_EQ(run.shown.version, "1.00");
  EXPECT_EQ(run.shown.date, "Dec 23 1994");
  EXPECT_EQ(run.shown.time, "17:05:23");
  const auto programSize = std::filesystem::file_size(std::filesystem::read_symlink("/proc/self/exe"));
  EXPECT_EQ(run.shown.size, std::to_string(programSize));
  for (const char* text : {"Reelbook - Tape Management System", "for Microsoft Windows", "version:",
                           "build date:", "build time:", "file size:", "&OK"})
    EXPECT_EQ(run.shown.texts.count(text), 1u) << text;

  // Not while a long operation runs (an unexpected dialog fails the test).
  BusyFlag = 1;
  frame.EvCommand(CM_ABOUT);
  BusyFlag = 0;
  EXPECT_EQ(run.runs, 1);
}

// The running program's file may be read-only (it cannot be opened for
// writing while it runs anyway): its size still shows.
TEST(AboutBox, TheFileSizeIsTheProgramFilesLengthOrMinusOne) {
  plat::ensureTestApplication();
  RegisterDialogResources();
  plat::testing::TempDir dir;
  const std::string readOnly = dir.file("reelbook");
  const std::vector<unsigned char> bytes(12345, 0x7F);
  plat::testing::writeBytes(readOnly, bytes.data(), bytes.size());
  ::chmod(readOnly.c_str(), 0555);
  const std::string empty = dir.file("empty");
  plat::testing::writeBytes(empty, "", 0);
  const struct {
    std::string file;
    const char* shown;
  } cases[] = {
      {readOnly, "12345"},
      {empty, "0"},
      {dir.file("missing"), "-1"},
      {dir.path(), "-1"},  // a folder is no program file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    plat::setProgramFileForTesting(c.file.c_str());
    AboutBoxRun run;
    AboutReelbook(nullptr, IDD_ABOUT, nullptr).Execute();
    ASSERT_EQ(run.runs, 1);
    EXPECT_EQ(run.shown.size, c.shown);
  }
  plat::setProgramFileForTesting(nullptr);
}

}  // namespace
