// The frame's commands: the guards of the per-tape commands, the refusals,
// the readme's editor and the minimise commands.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/profile.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::MainFrameTest;

constexpr char kNoObject[] = "Cannot perform action: No object selected.";

// Each per-tape command tests its guard again: nothing at all without an
// idle catalog, the no-object box without a tape (the add/edit dialog's new
// tape, numbered RecordCount, counts for the preview and the label fonts).
TEST_F(MainFrameTest, PerTapeCommandsGuardThemselves) {
  QdeckMain& frame = startFrame();
  struct Case {
    int open, busy, selection, current;
    bool box;
  };
  const Case cases[] = {
      {0, 0, 1, 0, false},
      {1, 1, 1, 0, false},
      {1, 0, 1, 0, true},
      {1, 0, 1, -3, true},
  };
  RecordCount = 3;
  for (int id : {CM_EDITTAPE, CM_PRINTLABEL, CM_PREVIEWLABEL, CM_LABELFONTS}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "command " << id << " open " << c.open << " busy " << c.busy
                                      << " current " << c.current);
      CatalogOpen = c.open;
      BusyFlag = c.busy;
      SelectionKind = c.selection;
      CurrentRecord = c.current;
      plat::testing::MessageBoxScript boxes;
      if (c.box) boxes.expect(kNoObject, IDOK);
      frame.EvCommand(id);
    }
  }
  // The preview acts only for a tape of the tape list or of a search window.
  CatalogOpen = 1;
  BusyFlag = 0;
  SelectionKind = 2;
  CurrentRecord = 0;
  plat::testing::MessageBoxScript none;
  frame.EvCommand(CM_PREVIEWLABEL);
  BusyFlag = 0;
}

TEST_F(MainFrameTest, RefusalsAndNotices) {
  QdeckMain& frame = startFrame();
  CatalogOpen = 1;
  RecordCount = 3;
  SearchWindowCount = MAX_SEARCH_WINDOWS;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Can't open more than 10 search windows", IDOK)
      .expect("Sorry, this import feature is temporarily disabled.", IDOK)
      .expect("Sorry, this import feature is temporarily disabled.", IDOK);
  frame.EvCommand(CM_DATASEARCH);
  frame.EvCommand(CM_IMPORTQDECK);
  frame.EvCommand(CM_IMPORTSPOOLBOX);
  SearchWindowCount = 0;
  // Exit while busy does nothing at all.
  BusyFlag = 1;
  frame.EvCommand(CM_EXITAPP);
  BusyFlag = 0;
  EXPECT_TRUE(frame.IsWindowVisible());
}

TEST_F(MainFrameTest, TheReadmeNeedsAnEditorThatStarts) {
  QdeckMain& frame = startFrame();
  ASSERT_TRUE(plat::writeProfileString("Extensions", "txt", "/no/such/editor ^.txt", "win.ini"));
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Cannot load editor", IDOK);
  frame.EvCommand(CM_README);
}

TEST_F(MainFrameTest, MinimizeAllHidesTheChildrenOnlyWhenTheyHaveNoParent) {
  QdeckMain& frame = startFrame();
  MainWindowAsParent = 1;
  frame.EvCommand(CM_MINIMIZEALL);
  EXPECT_TRUE(frame.IsIconic());
  EXPECT_EQ(frame.childrenHidden, 0);
  frame.Show(SW_RESTORE);
  MainWindowAsParent = 0;
  frame.EvCommand(CM_MINIMIZEALL);
  EXPECT_EQ(frame.childrenHidden, 3);
  MainWindowAsParent = 1;
}

}  // namespace
