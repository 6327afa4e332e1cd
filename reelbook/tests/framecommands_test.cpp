// The frame's commands: the guards of the per-tape commands, the refusals,
// the readme's editor, the child windows' commands and the welcome command.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/gui/cmdenable.h"
#include "platform/gui/testing.h"
#include "reelbook/app/childwindows.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/labelfonts.h"

namespace {

using mainframe::MainFrameTest;

constexpr char kNoObject[] = "Cannot perform action: No object selected.";

// What a per-tape command can change: the windows it opens, the shared tape
// it reloads, the selection, the catalog file.
struct Observed {
  bool addTape, printLabel, preview, labelFonts, frameEnabled;
  std::string currentTape, file;
  int record, selection;
  bool operator==(const Observed&) const = default;
};

Observed observe(QdeckMain& frame) {
  std::ifstream in(CatalogPath, std::ios::binary);
  return {AddTapeWindow != nullptr || AddTapeOpen != 0,
          PrintLabelWindow != nullptr || PrintLabelOpen != 0,
          PreviewWindow != nullptr || PreviewOpen != 0,
          LabelFontsOpen != 0,
          frame.IsWindowEnabled(),
          std::string(reinterpret_cast<const char*>(&CurrentTape), sizeof CurrentTape),
          std::string(std::istreambuf_iterator<char>(in), {}),
          CurrentRecord,
          SelectionKind};
}

// Each per-tape command tests its guard again: nothing at all without an
// idle catalog, even with a tape current; the no-object box and nothing else
// without a tape (the add/edit dialog's new tape, numbered RecordCount,
// counts for the preview and the label fonts).
TEST_F(MainFrameTest, PerTapeCommandsGuardThemselves) {
  QdeckMain& frame = startWithTapes({mainframe::makeTape("Blue Valley Band", "19770508", "Ithaca")});
  ASSERT_EQ(RecordCount, 2);
  struct Case {
    int open, busy, selection, current;
    bool box;
  };
  const Case cases[] = {
      {0, 0, 1, 1, false}, {1, 1, 1, 1, false}, {1, 0, 1, 0, true}, {1, 0, 1, -3, true},
      {1, 0, 1, 3, true},
  };
  for (int id : {CM_EDITTAPE, CM_PRINTLABEL, CM_PREVIEWLABEL, CM_LABELFONTS}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "command " << id << " open " << c.open << " busy " << c.busy
                                      << " current " << c.current);
      CatalogOpen = c.open;
      BusyFlag = c.busy;
      SelectionKind = c.selection;
      CurrentRecord = c.current;
      // Not the record's bytes: a reload would show.
      CurrentTape = mainframe::makeTape("Not yet saved", "19800101", "Nowhere");
      const Observed before = observe(frame);
      {
        plat::testing::MessageBoxScript boxes;
        if (c.box) boxes.expect(kNoObject, IDOK);
        frame.EvCommand(id);
      }
      EXPECT_TRUE(observe(frame) == before);
    }
  }
  // The new tape does not count for editing or printing.
  CatalogOpen = 1;
  BusyFlag = 0;
  SelectionKind = 1;
  CurrentRecord = RecordCount;
  for (int id : {CM_EDITTAPE, CM_PRINTLABEL}) {
    SCOPED_TRACE(testing::Message() << "command " << id << " on the new tape");
    const Observed before = observe(frame);
    {
      plat::testing::MessageBoxScript boxes;
      boxes.expect(kNoObject, IDOK);
      frame.EvCommand(id);
    }
    EXPECT_TRUE(observe(frame) == before);
  }
  // The preview acts only for a tape of the tape list or of a search window.
  CurrentRecord = 1;
  SelectionKind = 2;
  Observed before = observe(frame);
  {
    plat::testing::MessageBoxScript none;
    frame.EvCommand(CM_PREVIEWLABEL);
  }
  EXPECT_TRUE(observe(frame) == before);
  // With the guard passed, the same observation sees the command act.
  SelectionKind = 1;
  frame.EvCommand(CM_PREVIEWLABEL);
  EXPECT_EQ(PreviewOpen, 1);
  frame.EvCommand(CM_EDITTAPE);
  EXPECT_EQ(AddTapeOpen, 1);
  EXPECT_FALSE(observe(frame) == before);
  frame.CloseChildWindows();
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

// The preview and the add/edit dialog, owned by the frame or standing alone:
// Minimize child windows minimises them and leaves the frame; Minimize all
// windows takes them off the screen with the frame, and opening the frame
// from its icon brings them back (the owner's or RestoreChildren's doing).
TEST_F(MainFrameTest, ChildWindowsMinimiseAloneAndGoAndComeBackWithTheFrame) {
  for (const int asParent : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "MainWindowAsParent " << asParent);
    plat::writeProfileInt("Reelbook", "MainWindowAsParent", asParent, "reelbook.ini");
    QdeckMain& frame = startWithTapes({mainframe::makeTape("Cream", "19680310", "Winterland"),
                                       mainframe::makeTape("Traffic", "19700611", "Fillmore")});
    frame.EvCommand(CM_PREVIEWLABEL);
    frame.EvCommand(CM_EDITTAPE);
    plat::drainMessages();
    ASSERT_EQ(PreviewOpen, 1);
    ASSERT_EQ(AddTapeOpen, 1);
    // The registry's walk order: the preview, the label fonts dialog (which
    // exists from the start, hidden), then the add/edit dialog.
    ASSERT_EQ(OpenChildWindows().size(), 3u);
    TWindow* preview = OpenChildWindows()[0];
    EXPECT_EQ(OpenChildWindows()[1], static_cast<TWindow*>(LabelFontsWindow));
    TWindow* dialog = OpenChildWindows()[2];
    EXPECT_EQ(preview->GetParent(), asParent ? &frame : nullptr);
    EXPECT_EQ(dialog->GetParent(), asParent ? &frame : nullptr);

    frame.EvCommand(CM_MINIMIZECHILDREN);
    EXPECT_TRUE(preview->IsIconic());
    EXPECT_TRUE(dialog->IsIconic());
    EXPECT_FALSE(frame.IsIconic());
    frame.EvCommand(CM_PREVIEWLABEL);
    frame.EvCommand(CM_EDITTAPE);
    EXPECT_FALSE(preview->IsIconic());
    EXPECT_FALSE(dialog->IsIconic());

    frame.EvCommand(CM_MINIMIZEALL);
    EXPECT_TRUE(frame.IsIconic());
    EXPECT_FALSE(preview->IsWindowVisible());
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(frame.childrenHidden, asParent ? 0 : 3);
    plat::testing::restoreAsUser(frame);
    EXPECT_FALSE(frame.IsIconic());
    EXPECT_TRUE(preview->IsWindowVisible());
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_FALSE(preview->IsIconic());
    EXPECT_EQ(frame.childrenHidden, asParent ? 0 : 1);

    frame.EvCommand(CM_CLOSECHILDREN);
    EXPECT_EQ(PreviewOpen, 0);
    EXPECT_EQ(AddTapeOpen, 0);
    // Closing only hides the label fonts dialog.
    EXPECT_EQ(OpenChildWindows(), std::vector<TWindow*>{LabelFontsWindow});
    EXPECT_FALSE(LabelFontsWindow->IsWindowVisible());
    closeFrame();
  }
}

// The welcome command's text says what it will do: it follows WelcomeOpen,
// set while the welcome window shows at start-up and after the command.
TEST_F(MainFrameTest, TheWelcomeCommandFollowsTheWelcomeWindow) {
  QdeckMain& frame = startWithTapes({mainframe::makeTape("Cream", "19680310", "Winterland")});
  auto itemText = [&] {
    TCommandEnabler ce(CM_WELCOMESCREEN);
    frame.EvCommandEnable(ce);
    return ce.GetNewText().value_or("<unchanged>");
  };
  EXPECT_EQ(WelcomeOpen, 1);
  EXPECT_EQ(itemText(), "Close &Welcome Screen");
  for (int tick = 0; tick < 6; ++tick) CLOSECREDPROC();
  EXPECT_EQ(WelcomeOpen, 0);
  EXPECT_EQ(itemText(), "&Welcome Screen...");
  frame.EvCommand(CM_WELCOMESCREEN);
  EXPECT_EQ(WelcomeOpen, 1);
  EXPECT_EQ(itemText(), "Close &Welcome Screen");
  char shown[64] = "";
  frame.GetMenu()->GetMenuString(CM_WELCOMESCREEN, shown, sizeof shown);
  EXPECT_STREQ(shown, "Close &Welcome Screen");
  frame.EvCommand(CM_WELCOMESCREEN);
  EXPECT_EQ(WelcomeOpen, 0);
  EXPECT_EQ(itemText(), "&Welcome Screen...");
}

}  // namespace
