// The tape-list edits and the followers of the current tape, in the frame on
// a catalog file: a saved edit and a new tape seen by the following windows
// with the list, the map and the distinct lists in step; lines taken out and
// put back; the order in which followers hear; and a tape that vanished from
// the file under the program.
#include "reelbook/app/tapelist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/preview.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/printlabel.h"

namespace {

using mainframe::makeTape;
using plat::testing::MessageBoxScript;
using Change = TapeFollower::Change;
using Order = TapeFollower::Order;

// A window that follows the current tape and notes what it heard.
class Listener : public TapeFollower {
 public:
  Listener(std::vector<std::string>& log, std::string name, Order order)
      : log_(log), name_(std::move(name)) {
    FollowCurrentTape(*this, order);
  }
  void CurrentTapeChanged(Change change) override {
    const char* what = change == Change::Selected ? " selected" : change == Change::Saved ? " saved" : " gone";
    log_.push_back(name_ + what);
    if (onChange) onChange();
  }
  std::function<void()> onChange;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

std::string line(int n) {
  char text[256] = "";
  TapeListBox->GetString(text, n, sizeof text);
  return text;
}

std::vector<int> numbers(const std::vector<std::int16_t>& v) { return {v.begin(), v.end()}; }

class TapeListTest : public mainframe::MainFrameTest {
 protected:
  void TearDown() override {
    CloseAddTapeWindow();
    CloseLabelPreview();
    delete PrintLabelWindow;
    PrintLabelWindow = nullptr;
    mainframe::MainFrameTest::TearDown();
  }
};

TEST(TapeFollowers, EditorsHearFirstAndOneThatStopsFollowingHearsNothingMore) {
  std::vector<std::string> log;
  Listener preview(log, "preview", Order::View);
  Listener results(log, "results", Order::View);
  Listener editor(log, "editor", Order::Editor);
  FollowCurrentTape(editor, Order::Editor);  // once is enough
  preview.onChange = [&] { StopFollowingCurrentTape(results); };

  TellTapeFollowers(Change::Selected);
  EXPECT_EQ(log, (std::vector<std::string>{"editor selected", "preview selected"}));
  log.clear();
  FollowCurrentTape(results, Order::View);
  preview.onChange = nullptr;
  TellTapeFollowers(Change::Saved, &editor);  // the editor saved: it is not told
  EXPECT_EQ(log, (std::vector<std::string>{"preview saved", "results saved"}));
}

// Saving an edit replaces its line and a new tape gets a line of its own;
// the following windows hear of both, and the artists and locations offered
// next time include the new ones.
TEST_F(TapeListTest, SavesReachTheFollowersWithTheListAndItsListsInStep) {
  QdeckMain& frame = startWithTapes({makeTape("Cream", "19680310", "Fillmore"),
                                     makeTape("Traffic", "19700101", "Ally Pally")});
  SavesCloseDlgs = 0;
  std::vector<std::string> log;
  Listener fonts(log, "fonts", Order::Editor);
  Listener results(log, "results", Order::View);
  ASSERT_TRUE(plat::testing::doubleClickLineAsUser(*TapeListBox, 1));
  ASSERT_EQ(AddTapeOpen, 1);
  DarIde_AddTapeDlg& dialog = *AddTapeWindow;
  log.clear();

  dialog.SetDlgItemText(TapeFuncs::IDC_ARTIST, "Blind Faith");
  dialog.SetDlgItemText(TapeFuncs::IDC_LOCATION, "Hyde Park");
  ASSERT_TRUE(dialog.PressButton(DarIde_AddTapeDlg::IDC_SAVE));
  EXPECT_EQ(log, (std::vector<std::string>{"fonts saved", "results saved"}));
  EXPECT_NE(line(1).find("Blind Faith"), std::string::npos);
  EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{1, 2}));
  EXPECT_TRUE(ArtistList.contains("Blind Faith"));
  EXPECT_EQ(ArtistCount, 3);
  EXPECT_TRUE(LocationList.contains("Hyde Park"));
  EXPECT_EQ(LocationCount, 3);

  log.clear();
  frame.AddTape();
  dialog.SetDlgItemText(TapeFuncs::IDC_ARTIST, "Cream");
  dialog.SetDlgItemText(TapeFuncs::IDC_LOCATION, "Royal Albert Hall");
  ASSERT_TRUE(dialog.PressButton(DarIde_AddTapeDlg::IDC_SAVE));
  EXPECT_EQ(log, (std::vector<std::string>{"fonts saved", "results saved"}));
  EXPECT_EQ(RecordCount, 4);
  EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{1, 2, 3}));
  EXPECT_NE(line(2).find("Royal Albert Hall"), std::string::npos);
  EXPECT_EQ(TapeListBox->GetSelIndex(), 2);
  EXPECT_EQ(ArtistCount, 3);  // Cream was there
  EXPECT_EQ(LocationCount, 4);

  // Another tape selected: every follower hears, and the dialog loads it.
  log.clear();
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"fonts selected", "results selected"}));
  char artist[32] = "";
  dialog.GetDlgItemText(TapeFuncs::IDC_ARTIST, artist, sizeof artist);
  EXPECT_STREQ(artist, "Cream");
}

// A line taken out and put back at the end (un-delete) maps to its own
// record without counting a new one; marks are noted once.
TEST_F(TapeListTest, LinesTakenOutAndPutBackKeepTheMapInStep) {
  startWithTapes({makeTape("Cream", "19680310", "Fillmore"), makeTape("Traffic", "19700101", "Ally Pally"),
                  makeTape("Yes", "19720101", "Rainbow")});
  const std::string first = line(0);
  RemoveTapeLine(0);
  NoteTapeMarked(1);
  NoteTapeMarked(1);
  EXPECT_EQ(TapeListBox->GetCount(), 2);
  EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{2, 3}));
  EXPECT_EQ(DeletedCount, 1);

  EXPECT_EQ(AppendTapeLine(makeTape("Cream", "19680310", "Fillmore"), 1), 2);
  NoteTapeUnmarked(1);
  EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(line(2), first);
  EXPECT_EQ(RecordCount, 4);
  EXPECT_EQ(DeletedCount, 0);
  EXPECT_EQ(LineOfRecord(1), 2);
  EXPECT_EQ(LineOfRecord(4), -1);
}

// A tape the file no longer holds gives the file error and leaves no tape
// current: the preview of the tape before closes, and neither the label
// print nor the preview nor the add/edit dialog works on the old bytes.
TEST_F(TapeListTest, AVanishedTapeGivesTheErrorAndNothingActsOnTheTapeBefore) {
  enum class Way { Click, DoubleClick, EditCommand };
  struct Case {
    const char* name;
    bool removed;  // the file is gone, else it lost its last two records
    Way way;
  } cases[] = {
      {"click on a line beyond the end", false, Way::Click},
      {"double-click on a line beyond the end", false, Way::DoubleClick},
      {"Edit Tape with the file gone", true, Way::EditCommand},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QdeckMain& frame = startWithTapes({makeTape("Cream", "19680310", "Fillmore"),
                                       makeTape("Traffic", "19700101", "Ally Pally"),
                                       makeTape("Yes", "19720101", "Rainbow")});
    frame.EvCommand(CM_PREVIEWLABEL);
    ASSERT_EQ(PreviewOpen, 1);
    if (c.removed)
      std::filesystem::remove(CatalogPath);
    else
      std::filesystem::resize_file(CatalogPath, 2 * TAPE_RECORD_SIZE);
    {
      MessageBoxScript boxes;
      boxes.expect("can no longer be read", IDOK);
      switch (c.way) {
        case Way::Click:
          ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 2));
          break;
        case Way::DoubleClick:
          ASSERT_TRUE(plat::testing::doubleClickLineAsUser(*TapeListBox, 2));
          break;
        case Way::EditCommand:
          frame.EvCommand(CM_EDITTAPE);
          break;
      }
      ASSERT_TRUE(plat::lastMessageBox());
      EXPECT_EQ(plat::lastMessageBox()->caption, "Reelbook File Error");
      EXPECT_NE(plat::lastMessageBox()->text.find(CatalogPath), std::string::npos);
    }
    EXPECT_EQ(CurrentRecord, 0);
    EXPECT_EQ(SelectionKind, 0);
    EXPECT_EQ(CurrentTape.artist[0], '\0');
    EXPECT_EQ(TapeListBox->GetSelIndex(), -1);
    EXPECT_EQ(PreviewOpen, 0);
    EXPECT_EQ(AddTapeOpen, 0);

    {
      MessageBoxScript boxes;
      boxes.expect("No object selected", IDOK);
      frame.EvCommand(CM_PRINTLABEL);
      frame.EvCommand(CM_PREVIEWLABEL);  // nothing to show: no window, no box
    }
    EXPECT_EQ(PrintLabelOpen, 0);
    EXPECT_EQ(PreviewOpen, 0);
    closeFrame();
    mainframe::resetProgramState();
  }
}

}  // namespace
