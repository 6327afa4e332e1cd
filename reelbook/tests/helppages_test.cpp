// The help pages the build ships: every help context the program's windows
// ask for has its page where the help call looks, the frame's Help Index and
// a dialog's Help button reach theirs, and the pages' links all lead to pages
// that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/help.h"
#include "platform/testsupport/helpopener.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/datedialog.h"
#include "reelbook/app/flipsdialog.h"
#include "reelbook/app/songstoolbox.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/filterdialog.h"
#include "reelbook/tools/printlabel.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The help calls go to the pages the build installed (helpDirectory() is not
// overridden); the opener only records what it was given.
class HelpPagesTest : public mainframe::MainFrameTest {
 protected:
  static fs::path pages() { return plat::helpDirectory(); }

  plat::testing::HelpOpenerRecorder help;
  std::vector<std::string>& opened = help.pages;
};

TEST_F(HelpPagesTest, EveryHelpContextHasItsPage) {
  struct Context {
    const char* window;
    unsigned long number;
  };
  const Context contexts[] = {
      {"add/edit tape", DarIde_AddTapeDlg::HELP_CONTEXT},
      {"songs toolbox", SongsToolBox::HELP_CONTEXT},
      {"tape details", FlipsDialog::HELP_CONTEXT},
      {"custom date", DateErrorDlg::HELP_CONTEXT},
      {"print label", PrintLabelDialog::HELP_CONTEXT},
      // The windows whose help contexts are fixed before the windows exist.
      {"export as text", 1},
      {"jam codes", 2},
      {"label fonts", 3},
      {"print tape list", 5},
      {"preferences", 6},
      {"sort options", 9},
      {"pack / un-delete", 10},
      {"copy fonts", 12},
      {"multi-song search", 13},
      {"data search", FileFilterDialog::HELP_DATASEARCH},
      {"file filter", FileFilterDialog::HELP_CATALOGFILTER},
      {"personal data", 18},
      {"list box preferences", 19},
  };
  plat::testing::MessageBoxScript noBox;
  for (const Context& c : contexts) {
    SCOPED_TRACE(c.window);
    opened.clear();
    EXPECT_TRUE(plat::showHelp(nullptr, "Reelbook.hlp", HELP_CONTEXT, c.number));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]), pages() / (std::to_string(c.number) + ".html"));
    EXPECT_TRUE(fs::is_regular_file(opened[0]));
  }
}

TEST_F(HelpPagesTest, HelpIndexAndAHelpButtonOpenTheirPages) {
  QdeckMain& frame = startWithTapes({mainframe::makeTape("Blue Valley Band", "19770508", "Ithaca")});
  plat::testing::MessageBoxScript noBox;
  frame.EvCommand(CM_HELPINDEX);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]), pages() / "index.html");
  EXPECT_TRUE(fs::is_regular_file(opened[0]));

  frame.EvCommand(CM_EDITTAPE);
  ASSERT_NE(AddTapeWindow, nullptr);
  AddTapeWindow->PressButton(TapeFuncs::IDC_HELP);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(fs::path(opened[1]), pages() / "8.html");
  frame.CloseChildWindows();
}

// Every page has a title and a heading, every link leads to a page or style
// sheet that is there, and the index reaches every page.
TEST_F(HelpPagesTest, PagesLinkOnlyToPagesThatExistAndTheIndexReachesThemAll) {
  ASSERT_TRUE(fs::is_directory(pages()));
  std::set<std::string> htmlPages, fromIndex;
  for (const auto& entry : fs::directory_iterator(pages())) {
    const fs::path path = entry.path();
    if (path.extension() != ".html") continue;
    SCOPED_TRACE(path.filename().string());
    htmlPages.insert(path.filename().string());
    const std::string text = readText(path);
    EXPECT_NE(text.find("<title>"), std::string::npos);
    EXPECT_NE(text.find("<h1>"), std::string::npos);
    for (const std::string attribute : {"href=\"", "src=\""}) {
      for (std::size_t at = text.find(attribute); at != std::string::npos;
           at = text.find(attribute, at + 1)) {
        const std::size_t start = at + attribute.size();
        const std::string target = text.substr(start, text.find_first_of("\"#", start) - start);
        EXPECT_TRUE(fs::is_regular_file(pages() / target)) << target;
        if (path.filename() == "index.html") fromIndex.insert(target);
      }
    }
  }
  ASSERT_TRUE(htmlPages.count("index.html"));
  for (const std::string& page : htmlPages) {
    if (page != "index.html") {
      EXPECT_TRUE(fromIndex.count(page)) << page << " is not in the index";
    }
  }
}

}  // namespace
