// The recording context: what it logs of each call, and that it measures as a
// device of its resolution.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/recordingdc.h"

using plat::DCCall;
using plat::DCOp;
using plat::RecordingDC;

namespace {

// Drives a recording context through the ordinary drawing calls and then reads back its log. Calls
// that draw or change state are logged in order, each with the pen, brush, font and modes in force
// at that moment, while calls that only measure leave no entry. A refused call is logged too,
// marked as not succeeded. The last test compares its measurements with those of an image context
// of the same resolution.
class RecordingDCTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
};

TEST_F(RecordingDCTest, LogsLogicalCoordinatesWithTheStateInForce) {
  RecordingDC dc;
  dc.SetMapMode(MM_LOENGLISH);
  dc.SelectObject(TPen(RGB(0, 0, 0), 2, PS_DASH));
  dc.SelectStockObject(WHITE_BRUSH);
  dc.SelectObject(TFont("Arial", 30, FW_BOLD, false, false, 1800));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(50, -306);
  dc.LineTo(450, -306);
  dc.Rectangle(50, -50, 450, -425);
  dc.TextOut(250, -60, "Caf\xE9 Wha?");

  const std::vector<DCCall>& calls = dc.calls();
  // The log holds one entry per call in the order made: map mode, pen, brush, font, alignment,
  // background mode, MoveTo, LineTo, Rectangle, TextOut. The indexes below rely on it.
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[0].op, DCOp::SetMapMode);
  EXPECT_EQ(calls[0].value, MM_LOENGLISH);
  EXPECT_EQ(calls[2].op, DCOp::SelectBrush);
  EXPECT_EQ(calls[2].value, WHITE_BRUSH);

  const DCCall& line = calls[7];
  EXPECT_EQ(line.op, DCOp::LineTo);
  // A line is logged with both ends: the start is the position that MoveTo left.
  EXPECT_EQ(line.points, (std::vector<TPoint>{{50, -306}, {450, -306}}));
  EXPECT_EQ(line.pen.style, PS_DASH);
  EXPECT_EQ(line.pen.width, 2);
  EXPECT_EQ(line.mapMode, MM_LOENGLISH);

  const DCCall& rect = calls[8];
  EXPECT_EQ(rect.op, DCOp::Rectangle);
  EXPECT_EQ(rect.points, (std::vector<TPoint>{{50, -50}, {450, -425}}));
  EXPECT_EQ(rect.brush.style, BS_SOLID);
  EXPECT_EQ(rect.brush.color, RGB(255, 255, 255));

  const DCCall& text = calls[9];
  EXPECT_EQ(text.op, DCOp::TextOut);
  EXPECT_EQ(text.points, (std::vector<TPoint>{{250, -60}}));
  EXPECT_EQ(text.text, "Caf\xE9 Wha?");
  EXPECT_EQ(text.font.face, "Arial");
  EXPECT_EQ(text.font.height, 30);
  EXPECT_EQ(text.font.weight, FW_BOLD);
  // Escapement is in tenths of a degree, so 1800 is text turned by 180 degrees.
  EXPECT_EQ(text.font.escapement, 1800);
  EXPECT_EQ(text.textAlign, TA_CENTER | TA_TOP);
  EXPECT_EQ(text.bkMode, TRANSPARENT);

  EXPECT_EQ(dc.calls(DCOp::TextOut).size(), 1u);
  EXPECT_EQ(dc.texts(), (std::vector<std::string>{"Caf\xE9 Wha?"}));
  dc.clear();
  EXPECT_TRUE(dc.calls().empty());
}

TEST_F(RecordingDCTest, EveryPenReachesTheLog) {
  struct Case {
    int style, width;
  } cases[] = {{PS_SOLID, 1}, {PS_SOLID, 8}, {PS_DASH, 1}, {PS_DOT, 1}, {PS_DASHDOT, 1}, {PS_SOLID, 0}};
  RecordingDC dc;
  for (const Case& c : cases) {
    dc.SelectObject(TPen(RGB(0, 0, 0), c.width, c.style));
    dc.LineTo(10, 10);
  }
  // A null pen draws nothing, yet the line is still logged; hence one more entry than there are
  // cases.
  dc.SelectStockObject(NULL_PEN);
  dc.LineTo(20, 20);
  const std::vector<DCCall> lines = dc.calls(DCOp::LineTo);
  ASSERT_EQ(lines.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(lines[i].pen.style, cases[i].style) << i;
    EXPECT_EQ(lines[i].pen.width, cases[i].width) << i;
  }
  EXPECT_EQ(lines.back().pen.style, PS_NULL);
}

TEST_F(RecordingDCTest, LogsWhatIsDrawnAndSetNotWhatIsMeasured) {
  RecordingDC dc;
  TEXTMETRIC tm;
  dc.GetTextMetrics(tm);
  dc.GetTextExtent("x", 1);
  TPoint p{1, 1};
  dc.LPtoDP(&p);
  EXPECT_TRUE(dc.calls().empty());

  dc.TextOut(0, 0, "abcdef", 3);  // only the bytes asked
  dc.FillRect(TRect{0, 0, 10, 10}, TBrush(RGB(9, 9, 9)));  // its own brush, not the selected one
  dc.SetMapMode(99);  // refused, and logged as such
  EXPECT_EQ(dc.SaveDC(), 1);
  // One state is saved, so level 3 does not exist and the restore fails.
  EXPECT_FALSE(dc.RestoreDC(3));
  ASSERT_EQ(dc.calls().size(), 5u);
  EXPECT_EQ(dc.calls()[0].text, "abc");
  EXPECT_EQ(dc.calls()[1].brush.color, RGB(9, 9, 9));
  EXPECT_FALSE(dc.calls()[2].succeeded);
  EXPECT_EQ(dc.calls()[3].value, 1);
  EXPECT_FALSE(dc.calls()[4].succeeded);
}

TEST_F(RecordingDCTest, MeasuresAsADeviceOfItsResolution) {
  for (int dpi : {300, 600}) {
    RecordingDC recording(dpi, dpi);
    // Ten pixels square is enough: text measures by the resolution, not by the size of the image.
    TMemoryDC image(10, 10, dpi, dpi);
    // The casts give both pointers one type, which the braced list needs.
    for (TDC* dc : {static_cast<TDC*>(&recording), static_cast<TDC*>(&image)}) {
      dc->SetMapMode(MM_LOENGLISH);
      dc->SelectObject(TFont("Times New Roman", 40));
    }
    EXPECT_EQ(recording.GetDeviceCaps(LOGPIXELSX), dpi);
    // Letter is 8.5 by 11 inches. Multiplying first keeps the half inch: 300 * 17 / 2 = 2550,
    // whereas 17 / 2 alone would be 8.
    EXPECT_EQ(recording.GetDeviceCaps(HORZRES), dpi * 17 / 2);
    EXPECT_EQ(recording.GetDeviceCaps(VERTRES), dpi * 11);
    EXPECT_NEAR(recording.GetTextExtent("Set II", 6).cx, image.GetTextExtent("Set II", 6).cx, 1);
    TEXTMETRIC a, b;
    recording.GetTextMetrics(a);
    image.GetTextMetrics(b);
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAscent, b.tmAscent);
    // A positive font height is the cell height, here 40 hundredths of an inch; rounding to whole
    // pixels can move it by one unit.
    EXPECT_NEAR(a.tmHeight, 40, 1);
  }
}

}  // namespace
