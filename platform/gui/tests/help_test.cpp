// Help: the installed page goes to the desktop's opener as an argument
// vector; without it the not-available box, and no program runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/help.h"
#include "platform/gui/msgbox.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/tempdir.h"

namespace {

// Drives plat::showHelp against a temporary page directory and an opener that records its argument
// vector instead of starting a program. Tests that need pages write them first, call showHelp,
// then compare the recorded vectors or the scripted message boxes. The directory and the opener
// are set through free functions and would outlast a test, so the fixture swaps both in and puts
// the earlier ones back.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    previousDirectory = plat::setHelpDirectory(pages.path());
    // The lambda holds this and reads openerWorks at each call, so a test can change the result
    // midway; TearDown must take it out before the fixture goes.
    previousOpener = plat::setHelpOpener([this](const std::vector<std::string>& argv) {
      started.push_back(argv);
      return openerWorks;
    });
  }
  void TearDown() override {
    plat::setHelpDirectory(previousDirectory);
    plat::setHelpOpener(previousOpener);
  }

  // The 7 bytes are the text without its terminating null.
  void install(const char* page) { plat::testing::writeBytes(pages.file(page), "<html/>", 7); }

  plat::testing::TempDir pages;
  std::string previousDirectory;
  plat::HelpOpener previousOpener;
  std::vector<std::vector<std::string>> started;
  bool openerWorks = true;
};

using Argv = std::vector<std::string>;

TEST_F(HelpTest, WithoutThePageTheBoxSaysSoAndNothingRuns) {
  install("index.html");  // another page is no help for context 8
  // Each pass lacks just the page it asks for: context 8 wants 8.html while only index.html is
  // there, and the index pass first removes index.html.
  for (unsigned command : {HELP_CONTEXT, HELP_INDEX}) {
    if (command == HELP_INDEX) std::filesystem::remove(pages.file("index.html"));
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Sorry, on-line help for Reelbook is not available yet ", IDOK);
    EXPECT_FALSE(plat::showHelp(nullptr, "Reelbook.hlp", command, 8));
    const auto box = plat::lastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Sorry, on-line help for Reelbook is not available yet ");
    EXPECT_EQ(box->caption, "Reelbook Help Files");
    EXPECT_EQ(box->flags, MB_OK | MB_ICONSTOP);
  }
  // Checked before the failing opener below, which records its call too although it returns false.
  EXPECT_TRUE(started.empty());

  // Installed, but the opener cannot be started.
  install("8.html");
  openerWorks = false;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("not available", IDOK);
  EXPECT_FALSE(plat::showHelp(nullptr, "Reelbook.hlp", HELP_CONTEXT, 8));
}

TEST_F(HelpTest, TheInstalledPageOpensWithTheDesktopsOpener) {
  install("8.html");
  install("index.html");
  plat::testing::MessageBoxScript boxes;  // no box
  EXPECT_TRUE(plat::showHelp(nullptr, "Reelbook.hlp", HELP_CONTEXT, 8));
  EXPECT_TRUE(plat::showHelp(nullptr, "Reelbook.hlp", HELP_FORCEFILE, 0));
  EXPECT_TRUE(plat::showHelp(nullptr, "Reelbook.hlp", HELP_QUIT, 0));  // nothing to do
  EXPECT_EQ(started, (std::vector<Argv>{{"xdg-open", pages.file("8.html")},
                                        {"xdg-open", pages.file("index.html")}}));
}

TEST_F(HelpTest, ThePagesLieBesideTheProgram) {
  plat::setHelpDirectory("");
  const std::string directory = plat::helpDirectory();
  EXPECT_TRUE(directory.ends_with("/share/reelbook/help")) << directory;
  // The path must come out resolved, with no step up from the program's directory left in it.
  EXPECT_EQ(directory.find(".."), std::string::npos);
  plat::testing::MessageBoxScript boxes;
  EXPECT_TRUE(plat::showHelp(nullptr, "Reelbook.hlp", HELP_QUIT, 0));
}

}  // namespace
