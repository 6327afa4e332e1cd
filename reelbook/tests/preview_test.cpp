// The label preview on the main frame: the zoom it opens with, the zoom
// commands and the custom zoom, what it draws compared with the print, its
// placement, and how it follows the current tape and closes.
#include "reelbook/app/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/recordingdc.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"

namespace {

using plat::testing::MessageBoxScript;

TAPE labelTape(const char* artist, const char* date, const char* format, std::int16_t arrangement) {
  TAPE tape = mainframe::makeTape(artist, date, "Winterland");
  plat::setFieldText(tape.formatCode, sizeof tape.formatCode, format);
  tape.arrangement = arrangement;
  for (rbLOGFONT& font : tape.fonts) {
    font.lfHeight = 14;
    plat::setFieldText(font.lfFaceName, sizeof font.lfFaceName, "Arial");
  }
  tape.locationSpineSize = 12;
  tape.dateSetFrontSize = 14;
  plat::setFieldText(tape.songs[0].title, sizeof tape.songs[0].title, "Sunshine of Your Love");
  return tape;
}

class PreviewTest : public mainframe::MainFrameTest {
 protected:
  QdeckMain& startWith(const std::vector<TAPE>& tapes) { return startWithTapes(tapes); }

  PreviewWin& openPreview(QdeckMain& frame) {
    frame.EvCommand(CM_PREVIEWLABEL);
    plat::drainMessages();  // shown on the screen
    EXPECT_EQ(PreviewOpen, 1);
    EXPECT_NE(PreviewWindow, nullptr);
    return *PreviewWindow;
  }

  // The zoom item with the check mark (0 for none, -1 for several).
  static int checkedZoomItem(PreviewWin& preview) {
    int found = 0;
    for (int id = CM_ZOOM800; id <= CM_ZOOMCUSTOM; ++id)
      if (preview.GetMenu()->GetMenuState(id) & MF_CHECKED) found = found ? -1 : id;
    return found;
  }

  static std::string statusText(PreviewWin& preview) {
    char text[64] = "";
    preview.GetStatusBar()->GetText(text, sizeof text);
    return text;
  }

  static std::string setting(const char* section, const char* key) {
    return plat::readProfileString(section, key, "<none>", "reelbook.ini");
  }

  void restart() {
    CloseLabelPreview();
    closeFrame();
    mainframe::resetProgramState();
  }

  void TearDown() override {
    CloseLabelPreview();
    mainframe::MainFrameTest::TearDown();
  }
};

// The stored zoom picks the level it names, or the custom item; a zoom the
// preview cannot draw at gives way to 100 %. Closing stores the percentage
// the preview showed.
TEST_F(PreviewTest, TheStoredZoomIsCheckedAndStoredAgain) {
  struct Case {
    const char* stored;
    int item;
    const char* status;
    const char* storedAgain;
  } cases[] = {
      {"75", CM_ZOOM75, "Current Zoom: 75%", "75"},
      {"33", CM_ZOOM33, "Current Zoom: 33%", "33"},
      {"150", CM_ZOOMCUSTOM, "Current Zoom: 150%", "150"},
      {"29", CM_ZOOMCUSTOM, "Current Zoom: 29%", "29"},
      {"0", CM_ZOOM100, "Current Zoom: 100%", "100"},
      {"5000", CM_ZOOM100, "Current Zoom: 100%", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    plat::writeProfileString("Label Print", "PreviewZoom", c.stored, "reelbook.ini");
    QdeckMain& frame = startWith({labelTape("Cream", "19680310", "C", ARRANGEMENT_TWO_TAPES)});
    PreviewWin& preview = openPreview(frame);
    EXPECT_EQ(checkedZoomItem(preview), c.item);
    EXPECT_EQ(statusText(preview), c.status);
    // A text put there by anything else lasts until the next paint.
    preview.GetStatusBar()->SetText("something else");
    preview.Refresh();
    preview.Client()->UpdateWindow();
    EXPECT_EQ(statusText(preview), c.status);
    CloseLabelPreview();
    EXPECT_EQ(PreviewWindow, nullptr);
    EXPECT_EQ(setting("Label Print", "PreviewZoom"), c.storedAgain);
    restart();
  }
}

TEST_F(PreviewTest, ZoomLevelsDrawTheLabelThatMuchLarger) {
  QdeckMain& frame = startWith({labelTape("Cream", "19680310", "C", ARRANGEMENT_TAPE1_ONLY)});
  PreviewWin& preview = openPreview(frame);
  struct Case {
    int command;
    float factor;
    std::int16_t code;
    const char* status;
  } cases[] = {
      {CM_ZOOM800, 8.0f, 8, "Current Zoom: 800%"}, {CM_ZOOM200, 2.0f, 2, "Current Zoom: 200%"},
      {CM_ZOOM100, 1.0f, 1, "Current Zoom: 100%"}, {CM_ZOOM50, 0.5f, 5, "Current Zoom: 50%"},
      {CM_ZOOM33, 0.33f, 3, "Current Zoom: 33%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    preview.EvCommand(c.command);
    EXPECT_EQ(PreviewZoomFactor, c.factor);
    EXPECT_EQ(int(PreviewZoomCode), c.code);
    EXPECT_EQ(checkedZoomItem(preview), c.command);
    EXPECT_EQ(statusText(preview), c.status);
    plat::RecordingDC dc(96, 96);
    TRect all{0, 0, 100, 100};
    preview.Client()->Paint(dc, true, all);
    const auto rectangles = dc.calls(plat::DCOp::Rectangle);
    ASSERT_FALSE(rectangles.empty());
    // The cassette outline: 4.00 by 3.75 inches at 100 %, from (50, 50).
    const int right = static_cast<int>(400 * static_cast<long double>(c.factor)) + 50;
    const int bottom = static_cast<int>(375 * static_cast<long double>(c.factor)) + 50;
    EXPECT_EQ(rectangles[0].points, (std::vector<TPoint>{{50, -50}, {right, -bottom}}));
  }
}

// The preview draws exactly what the label print puts on paper, and the
// print leaves the preview's zoom as it was.
TEST_F(PreviewTest, ThePreviewAtNormalZoomDrawsWhatPrints) {
  QdeckMain& frame = startWith({labelTape("Cream", "19680310", "C", ARRANGEMENT_TWO_TAPES)});
  PreviewWin& preview = openPreview(frame);
  preview.EvCommand(CM_ZOOM100);
  plat::RecordingDC shown(300, 300), printed(300, 300);
  TRect all{0, 0, 100, 100};
  preview.Client()->Paint(shown, true, all);
  TAPE tape(CurrentTape);
  LABELPREFS prefs = LabelPrefs;
  DrawTapeLabel(CatalogPath.c_str(), printed, PRINT_CALL_CODE, tape, 1.0f, prefs);
  ASSERT_EQ(shown.calls().size(), printed.calls().size());
  for (std::size_t i = 0; i < shown.calls().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown.calls()[i].op, printed.calls()[i].op);
    EXPECT_EQ(shown.calls()[i].points, printed.calls()[i].points);
    EXPECT_EQ(shown.calls()[i].text, printed.calls()[i].text);
    EXPECT_EQ(shown.calls()[i].font.height, printed.calls()[i].font.height);
  }
  const auto outlines = printed.calls(plat::DCOp::Rectangle);
  ASSERT_FALSE(outlines.empty());
  EXPECT_EQ(outlines[0].points, (std::vector<TPoint>{{50, -50}, {450, -425}}));
}

TEST_F(PreviewTest, ACustomZoomIsAWholePercentFromTenToEightHundred) {
  QdeckMain& frame = startWith({labelTape("Cream", "19680310", "C", ARRANGEMENT_TWO_TAPES)});
  PreviewWin& preview = openPreview(frame);
  std::string typed, shown;
  auto previous = plat::setModalDialogHandler([&](TDialog& dialog) {
    char text[16] = "";
    dialog.GetDlgItemText(ZoomWin::IDC_ZOOMPERCENT, text, sizeof text);
    shown = text;
    dialog.SetDlgItemText(ZoomWin::IDC_ZOOMPERCENT, typed.c_str());
    dialog.PressButton(IDOK);
    if (dialog.widget()) dialog.PressButton(IDCANCEL);  // refused: give up
    return IDCANCEL;
  });
  for (const char* refused : {"12345", "0", "9", "801", "-50", "2.5", "abc", ""}) {
    SCOPED_TRACE(refused);
    typed = refused;
    MessageBoxScript boxes;
    boxes.expect("from 10 to 800 percent", IDOK);
    preview.EvCommand(CM_ZOOMCUSTOM);
    EXPECT_EQ(shown, "100");
    // The zoom stays; the custom item is checked all the same.
    EXPECT_EQ(PreviewZoomFactor, 1.0f);
    EXPECT_EQ(checkedZoomItem(preview), CM_ZOOMCUSTOM);
    EXPECT_EQ(statusText(preview), "Current Zoom: 100%");
  }
  EXPECT_EQ(setting("Reelbook", "LastCustomZoom"), "<none>");

  typed = " 250 ";
  preview.EvCommand(CM_ZOOMCUSTOM);
  EXPECT_EQ(PreviewZoomFactor, 2.5f);
  EXPECT_EQ(statusText(preview), "Current Zoom: 250%");
  EXPECT_EQ(setting("Reelbook", "LastCustomZoom"), "250");
  typed = "29";
  preview.EvCommand(CM_ZOOMCUSTOM);
  EXPECT_EQ(shown, "250");
  EXPECT_EQ(statusText(preview), "Current Zoom: 29%");
  plat::setModalDialogHandler(previous);
}

// Where the preview opens, and what every close stores.
TEST_F(PreviewTest, ThePlacementIsKeptAndAnOffScreenOneFillsTheScreen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING);
  auto store = [](int left, int top, int right, int bottom, int state) {
    for (const auto& [key, value] : {std::pair{"PreviewX", left}, {"PreviewY", top}, {"PreviewW", right},
                                      {"PreviewH", bottom}, {"PreviewMax", state}})
      plat::writeProfileInt("Reelbook", key, value, "reelbook.ini");
  };
  QdeckMain& frame = startWith({labelTape("Cream", "19680310", "C", ARRANGEMENT_TWO_TAPES)});

  store(100, 60, 700, 660, 0);
  PreviewWin& placed = openPreview(frame);
  EXPECT_EQ(placed.GetWindowRect(), (TRect{100, 60, 700, 660}));
  placed.EvCommand(CM_PREVIEWEXIT);  // "Exit !"
  EXPECT_EQ(PreviewWindow, nullptr);
  EXPECT_EQ(PreviewOpen, 0);
  EXPECT_EQ(setting("Reelbook", "PreviewX"), "100");
  EXPECT_EQ(setting("Reelbook", "PreviewH"), "660");
  EXPECT_EQ(setting("Reelbook", "PreviewMax"), "0");

  store(-5, 60, 700, 660, 0);
  PreviewWin& offScreen = openPreview(frame);
  EXPECT_EQ(setting("Reelbook", "PreviewMax"), "1");
  EXPECT_EQ(offScreen.GetWindowRect(), (TRect{0, 0, width, height}));
  EXPECT_FALSE(offScreen.IsZoomed());
  // Closed while minimised: it opens on the whole screen, not minimised.
  offScreen.Show(SW_MINIMIZE);
  frame.EvCommand(CM_CLOSECHILDREN);
  EXPECT_EQ(PreviewWindow, nullptr);
  EXPECT_EQ(setting("Reelbook", "PreviewMax"), "2");
  PreviewWin& again = openPreview(frame);
  EXPECT_FALSE(again.IsIconic());
  EXPECT_EQ(again.GetWindowRect(), (TRect{0, 0, width, height}));
}

// A new current tape is drawn at once; a minimised preview only names it.
TEST_F(PreviewTest, ThePreviewFollowsTheCurrentTape) {
  QdeckMain& frame = startWith({labelTape("Cream", "19680310", "C", ARRANGEMENT_TWO_TAPES),
                                labelTape("Traffic", "19700604", "C", ARRANGEMENT_TWO_TAPES)});
  PreviewWin& preview = openPreview(frame);
  char caption[64];
  preview.GetText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Reelbook - Label Preview");
  // Preview Tape Label again reuses the open window.
  EXPECT_EQ(&openPreview(frame), &preview);

  preview.Show(SW_MINIMIZE);
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  preview.GetText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Label Preview - 06/04/70");

  frame.EvCommand(CM_PREVIEWLABEL);  // restored
  EXPECT_FALSE(preview.IsIconic());
  plat::RecordingDC dc;
  TRect all{0, 0, 100, 100};
  preview.Client()->Paint(dc, true, all);
  const std::vector<std::string> texts = dc.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Traffic"), texts.end());
}

// The picture can be scrolled as far as the labels reach at the zoom.
TEST_F(PreviewTest, TheScrollRangeCoversTheLabelsAtTheZoom) {
  QdeckMain& frame = startWith({labelTape("Cream", "19680310", "V", ARRANGEMENT_TWO_TAPES)});
  PreviewWin& preview = openPreview(frame);
  plat::drainMessages();
  TScroller* scroller = preview.Client()->GetScroller();
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->XUnit(), 15);
  // The second VHS label ends 12.44 inches down at 100 %, the labels are
  // 7.25 inches wide, with margins of half an inch, at the offscreen screen's
  // 96 pixels an inch.
  auto steps = [](int units) {
    const int pixels = (units * 96 + 99) / 100;
    return (pixels + 14) / 15;
  };
  struct Case {
    int command;
    int zoom;
  } cases[] = {{CM_ZOOM100, 1}, {CM_ZOOM800, 8}};
  for (const Case& c : cases) {
    preview.EvCommand(c.command);
    EXPECT_EQ(scroller->YRange(), steps(1244 * c.zoom + 100));
    EXPECT_EQ(scroller->XRange(), steps(725 * c.zoom + 100));
  }
  // Tape 2 alone is drawn in the first label's place, 5.94 inches high.
  CurrentTape.arrangement = ARRANGEMENT_TAPE2_ONLY;
  RefreshLabelPreview();
  EXPECT_EQ(scroller->YRange(), steps(594 * 8 + 100));
}

}  // namespace
