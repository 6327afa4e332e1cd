// The main frame: its enablers, accelerators, welcome timer, drops,
// placement, shutdown, the client's layout, and the tape list's selection.
#include "reelbook/tests/mainframe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/profile.h"
#include "platform/gui/cmdenable.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menu.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/client.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/songwindow.h"

namespace {

using mainframe::MainFrameTest;

// Asks the frame directly: EvCommandEnable gets a fresh enabler for the one id, and the answer is
// read back from it. No menu or button takes part, so an id can be tested whether or not the
// current menu has it.
bool enabled(TWindow& frame, int id) {
  TCommandEnabler ce(id);
  frame.EvCommandEnable(ce);
  return ce.GetEnabled();
}

// Without a status bar this gives an empty string, so a comparison fails instead of following a
// null pointer. Text beyond the 256-byte buffer would not be seen whole.
std::string statusText() {
  char text[256] = "";
  if (StatusBar) StatusBar->GetText(text, sizeof text);
  return text;
}

// The default of -999 stands for a missing key. It differs from every value the tests expect, so a
// setting that was never written cannot pass for a saved one.
int iniInt(const char* section, const char* key) {
  return plat::readProfileInt(section, key, -999, "reelbook.ini");
}

TEST_F(MainFrameTest, StartsWithTheNoCatalogMenuAndTheBars) {
  QdeckMain& frame = startFrame();
  ASSERT_NE(frame.GetMenu(), nullptr);
  EXPECT_EQ(frame.GetMenu()->GetResourceId(), IDM_NOCATALOG);
  EXPECT_STREQ(frame.GetClassName(), "QdeckMain");
  ASSERT_NE(ControlBar, nullptr);
  int buttons = 0, separators = 0;
  // Whatever is not a TButtonGadget counts as a separator, so the two totals together cover the
  // whole bar, 37 gadgets.
  for (TGadget* g : ControlBar->Gadgets()) (dynamic_cast<TButtonGadget*>(g) ? buttons : separators)++;
  EXPECT_EQ(buttons, 19);
  EXPECT_EQ(separators, 18);
  EXPECT_EQ(ControlBar->GetHintMode(), TGadgetWindow::EnterHints);
  EXPECT_EQ(MainWindowHandle, &frame);
  EXPECT_TRUE(frame.IsWindowVisible());
}

// Rules: A open and idle, B A with two tapes, C A with one tape, D A with a
// saved tape current and no song selected.
TEST_F(MainFrameTest, EnablersFollowTheCatalogState) {
  QdeckMain& frame = startFrame();
  // The first five fields are copied into the program's globals; a to d are the answers expected
  // for the four rules in that state.
  struct State {
    int open, busy, records, selection, current;
    bool a, b, c, d;
  };
  // RecordCount includes the header, so 3 means tapes 1 and 2, and a current number of 3 is one
  // past the last saved tape: rule D is off. The first two rows have enough records and a valid
  // current tape, so only the closed catalog or the running operation can turn the commands off.
  const State states[] = {
      {0, 0, 5, 1, 2, false, false, false, false},  // no catalog
      {1, 1, 5, 1, 2, false, false, false, false},  // a long operation runs
      {1, 0, 1, 0, 0, true, false, false, false},   // header only
      {1, 0, 2, 1, 1, true, false, true, true},     // one tape, selected
      {1, 0, 3, 1, 2, true, true, true, true},      // two tapes, the last current
      {1, 0, 3, 1, 3, true, true, true, false},     // the new tape's number
      {1, 0, 3, 2, 1, true, true, true, false},     // a song is selected
      {1, 0, 3, 1, 0, true, true, true, false},     // nothing current
  };
  const int ruleA[] = {CM_ADDTAPE, CM_PASTE, CM_JAMCODES};
  const int ruleB[] = {CM_FILTER, CM_SORTLIST, CM_DATASEARCH, CM_MULTISEARCH};
  const int ruleD[] = {CM_PRINTLABEL, CM_DELETETAPE, CM_PREVIEWLABEL, CM_EDITTAPE,
                       CM_LABELFONTS, CM_CUT, CM_COPY};
  // These are checked in every row, so they must stay enabled even with no catalog open and during
  // a long operation.
  const int always[] = {CM_FILEOPEN, CM_FILENEW, CM_ABOUT, CM_HELPINDEX, CM_EXITAPP, CM_PRINTLIST,
                        CM_PREFERENCES, CM_WELCOMESCREEN, CM_CLOSECHILDREN, CM_EXPORTTEXT};
  // The globals are set by hand and no catalog file is opened. The enablers must therefore decide
  // from these five values alone, and the trace names the row that failed.
  for (const State& s : states) {
    CatalogOpen = s.open;
    BusyFlag = s.busy;
    RecordCount = s.records;
    SelectionKind = s.selection;
    CurrentRecord = s.current;
    SCOPED_TRACE(testing::Message() << "open " << s.open << " busy " << s.busy << " records " << s.records
                                    << " selection " << s.selection << " current " << s.current);
    for (int id : ruleA) EXPECT_EQ(enabled(frame, id), s.a) << id;
    for (int id : ruleB) EXPECT_EQ(enabled(frame, id), s.b) << id;
    EXPECT_EQ(enabled(frame, CM_SONGWINDOW), s.c);
    for (int id : ruleD) EXPECT_EQ(enabled(frame, id), s.d) << id;
    for (int id : always) EXPECT_TRUE(enabled(frame, id)) << id;
  }
  // The last row's state still holds, an open catalog with three records. Between the two checks
  // only DeletedCount changes, so it alone switches CM_PACK.
  BusyFlag = 0;
  DeletedCount = 0;
  EXPECT_FALSE(enabled(frame, CM_PACK));
  DeletedCount = 1;
  EXPECT_TRUE(enabled(frame, CM_PACK));
}

// Enter is Edit Tape. On menu 415 the item's enabler stops the key; menu
// 413 has no such item, so the key goes through and the handler decides.
TEST_F(MainFrameTest, AKeyOnTheCurrentMenuObeysItsEnablerAndAnyOtherGoesThrough) {
  QdeckMain& frame = startFrame();
  CatalogOpen = 1;
  RecordCount = 3;
  // With no tape current the Edit Tape command is disabled, which is what makes the two menus
  // behave differently.
  CurrentRecord = 0;
  frame.AssignMenu(IDM_CATALOG);
  {
    // The inner block ends this empty script before the next one begins, so the half that expects
    // no box and the half that expects one stay apart.
    plat::testing::MessageBoxScript none;
    plat::testing::pressEnterAsUser(*TapeListBox);
  }
  frame.AssignMenu(IDM_NOCATALOG);
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Cannot perform action: No object selected.", IDOK);
  plat::testing::pressEnterAsUser(*TapeListBox);
}

TEST_F(MainFrameTest, TheWelcomeTimerStopsAtItsSixthTick) {
  QdeckMain& frame = startFrame();
  // The timer procedure is called directly instead of waiting for real ticks. Calls one to five
  // leave the count at 1 to 5; the sixth sets it back to 0.
  for (int tick = 1; tick <= 5; ++tick) {
    CLOSECREDPROC();
    EXPECT_EQ(WelcomeTicks, tick);
  }
  CLOSECREDPROC();
  EXPECT_EQ(WelcomeTicks, 0);
  EXPECT_FALSE(frame.KillTimer(WELCOME_TIMER_ID));  // already stopped
}

TEST_F(MainFrameTest, ADropWhileBusyOrDeclinedOpensNothing) {
  TFrameWindow& frame = startFrame();
  BusyFlag = 1;
  frame.EvDropFiles({file("dropped.rbf")});
  EXPECT_TRUE(PendingFileName.empty());
  BusyFlag = 0;
  // With DragWarning set, a drop that is not stopped by BusyFlag asks first. The dropped file need
  // not exist, since neither drop gets as far as opening it.
  DragWarning = 1;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Open File ?", IDNO);
  frame.EvDropFiles({file("dropped.rbf")});
  EXPECT_TRUE(PendingFileName.empty());  // the next Open shows its dialog
  DragWarning = 0;
}

TEST_F(MainFrameTest, CloseIsRefusedWhileBusyAndWritesNothing) {
  QdeckMain& frame = startFrame();
  // Flushed before the snapshot, so that settings still cached from start-up do not appear later
  // as a change made by CanClose.
  plat::flushProfileCache();
  const std::string before = plat::testing::readText(settingsFile());
  BusyFlag = 1;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Cannot exit Reelbook: Still Processing Data.", IDOK);
  EXPECT_FALSE(frame.CanClose());
  EXPECT_EQ(plat::testing::readText(settingsFile()), before);
  BusyFlag = 0;
}

TEST_F(MainFrameTest, ExitWarningNoKeepsTheFrame) {
  QdeckMain& frame = startFrame();
  ExitWarning = 1;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Exit Reelbook?", IDNO);
  EXPECT_FALSE(frame.CanClose());
  ExitWarning = 0;
}

// The edges written at exit give the same frame at the next start: no creep.
TEST_F(MainFrameTest, ThePlacementSurvivesARestart) {
  // W and H hold the right and bottom edges, not a width and height. This frame is 700 wide but W
  // is 720; read as a width, it would put the right edge at 740 and the frame would grow with each
  // restart.
  const TRect saved{20, 30, 720, 530};
  plat::writeProfileInt("Reelbook", "X", saved.left, "reelbook.ini");
  plat::writeProfileInt("Reelbook", "Y", saved.top, "reelbook.ini");
  plat::writeProfileInt("Reelbook", "W", saved.right, "reelbook.ini");
  plat::writeProfileInt("Reelbook", "H", saved.bottom, "reelbook.ini");
  // Turns off the exit question, so CanClose can succeed without a message box to answer.
  plat::writeProfileInt("Reelbook", "ExitWarning", 0, "reelbook.ini");
  // The first pass starts from the values written above, the second from those the first pass
  // saved. A drift of even one pixel shows up in the second.
  for (int start = 0; start < 2; ++start) {
    QdeckMain& frame = startFrame();
    EXPECT_EQ(frame.GetWindowRect(), saved) << "start " << start;
    // CanClose must come before closeFrame, which deletes the frame without the close test and
    // resets the program's state. The next start can then get its placement only from the
    // settings.
    ASSERT_TRUE(frame.CanClose());
    closeFrame();
    EXPECT_EQ(iniInt("Reelbook", "X"), saved.left);
    EXPECT_EQ(iniInt("Reelbook", "Y"), saved.top);
    EXPECT_EQ(iniInt("Reelbook", "W"), saved.right);
    EXPECT_EQ(iniInt("Reelbook", "H"), saved.bottom);
    EXPECT_EQ(iniInt("Reelbook", "Maximize"), 0);
  }
}

TEST_F(MainFrameTest, PlacementOffTheScreenOrMaximisedFillsTheScreen) {
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  // Filling the screen leaves a strip at the bottom, as high as the icon spacing.
  const TRect full{0, 0, sw, sh - GetSystemMetrics(SM_CYICONSPACING)};
  struct Case {
    int x, y, w, h, maximize;
    bool fills;
    int maximizeAfter;
  };
  // As above, w and h are edges. The first two rows reach past the screen, the second by a single
  // pixel on the right, so the frame fills it and Maximize goes from 0 to 1. A stored 2 fills
  // although the rectangle fits, and stays 2. A stored 7 does not fill: the rectangle is used as
  // saved and the 7 is kept.
  const Case cases[] = {
      {-4, -4, sw + 4, sh + 4, 0, true, 1},
      {10, 10, sw + 1, 200, 0, true, 1},
      {10, 10, 700, 500, 2, true, 2},
      {10, 10, 700, 500, 7, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h << " max " << c.maximize);
    plat::writeProfileInt("Reelbook", "X", c.x, "reelbook.ini");
    plat::writeProfileInt("Reelbook", "Y", c.y, "reelbook.ini");
    plat::writeProfileInt("Reelbook", "W", c.w, "reelbook.ini");
    plat::writeProfileInt("Reelbook", "H", c.h, "reelbook.ini");
    plat::writeProfileInt("Reelbook", "Maximize", c.maximize, "reelbook.ini");
    QdeckMain& frame = startFrame();
    const TRect asSaved{c.x, c.y, c.w, c.h};
    EXPECT_EQ(frame.GetWindowRect(), c.fills ? full : asSaved);
    // Read while the frame is still open and without calling CanClose, so this is the value left
    // by start-up.
    EXPECT_EQ(iniInt("Reelbook", "Maximize"), c.maximizeAfter);
    closeFrame();
  }
}

TEST_F(MainFrameTest, ANeverPlacedFrameIsCentred) {
  // The settings directory is new for each test, so no saved edges exist here. Only the horizontal
  // position is checked.
  QdeckMain& frame = startFrame();
  const TRect r = frame.GetWindowRect();
  EXPECT_GT(r.Width(), 0);
  EXPECT_GT(r.Height(), 0);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2);
}

TEST_F(MainFrameTest, TheClientLaysOutOneOrTwoPanes) {
  startFrame();
  ASSERT_NE(ClientWindow, nullptr);
  // Turns a window's rectangle into coordinates relative to the client's corner, so the expected
  // numbers do not depend on where the frame stands.
  auto origin = [](TWindow* w) {
    const TRect c = ClientWindow->GetWindowRect();
    const TRect r = w->GetWindowRect();
    return TRect{r.left - c.left, r.top - c.top, r.right - c.left, r.bottom - c.top};
  };
  PaneLayout = 2;
  // An odd width shows the rounding: 601 / 2 is 300 for each pane, and the last column on the
  // right stays uncovered. Each list is 16 narrower than its pane, 300 - 16 = 284.
  ClientWindow->EvSize(SIZE_RESTORED, TSize{601, 400});
  EXPECT_EQ(origin(TapeListPane), (TRect{0, 0, 300, 400}));
  EXPECT_EQ(origin(SongPane), (TRect{300, 0, 600, 400}));
  EXPECT_EQ(TapeListBox->GetWindowRect().Width(), 284);
  EXPECT_EQ(SongPaneListBox->GetWindowRect().Width(), 284);
  // As high as the pane less the margins, less a part of a line.
  EXPECT_LE(SongPaneListBox->GetWindowRect().Height(), 384);
  // The list may lose less than one line's height from the 384 available (400 - 16), so it never
  // gives up room for a whole further line.
  EXPECT_GT(SongPaneListBox->GetWindowRect().Height(), 384 - SongPaneListBox->GetItemHeight());
  EXPECT_TRUE(SongPane->IsWindowVisible());
  PaneLayout = 1;
  // The layout is applied when the size event arrives, so the same size is sent again after
  // PaneLayout changes. The single pane takes all 601 columns, its list 601 - 16 = 585.
  ClientWindow->EvSize(SIZE_RESTORED, TSize{601, 400});
  EXPECT_EQ(origin(TapeListPane), (TRect{0, 0, 601, 400}));
  EXPECT_EQ(TapeListBox->GetWindowRect().Width(), 585);
  EXPECT_FALSE(SongPane->IsWindowVisible());
}

// Started with a catalog named on the command line, the frame lists it; a
// click on a line makes its tape current and shows it in the status bar.
TEST_F(MainFrameTest, SelectingALineMakesItsTapeCurrent) {
  const std::string path = file("tapes.rbf");
  mainframe::writeCatalog(path, {mainframe::makeTape("Blue Valley Band", "19770508", "Barton Hall"),
                                 mainframe::makeTape("Cream", "19680310", "Winterland")});
  // The name must be set before startFrame, which opens the pending file while bringing up the
  // frame.
  PendingFileName = path;
  startFrame();
  ASSERT_EQ(CatalogOpen, 1);
  ASSERT_EQ(TapeListBox->GetCount(), 2);
  EXPECT_EQ(MainFrame->GetMenu()->GetResourceId(), IDM_CATALOG);
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  EXPECT_EQ(CurrentRecord, 2);
  EXPECT_EQ(SelectionKind, 1);
  EXPECT_EQ(plat::fieldText(CurrentTape.artist, sizeof CurrentTape.artist), "Cream");
  // The status bar shows the stored date 19680310 as 03/10/68.
  EXPECT_EQ(statusText(), "double-click to edit Cream  03/10/68  Winterland");
  // While a long operation runs a click changes nothing.
  BusyFlag = 1;
  // The click still lands on a line, so the helper succeeds; what matters is that record 2 stays
  // current.
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
  EXPECT_EQ(CurrentRecord, 2);
  BusyFlag = 0;
}

}  // namespace
