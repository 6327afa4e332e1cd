// Device contexts on images and PDF pages: the mapping, the edge rules of
// lines and rectangles, pens, text placement and size, saved states.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <string>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/recordingdc.h"
#include "platform/gui/tests/dctesting.h"
#include "platform/testsupport/tempdir.h"

using dctest::dark;
using dctest::inkOf;

namespace {

// Draws through device contexts and checks the result in three ways: by reading back the pixels of
// a TMemoryDC, by asking a RecordingDC for its state and recorded calls, and by parsing a PDF
// written through a TDC on a QPainter. The pixel tests measure the bounding box of the ink or
// count dark pixels in a row, so they depend on exact edge rules and on the white image a
// TMemoryDC starts with. Tests share nothing but the application that SetUp ensures; each builds
// its own contexts and can run alone or in any order.
class DCTest : public ::testing::Test {
 protected:
  // Runs before each test, so the call has to tolerate repetition. Qt needs a GUI application
  // object before fonts can be used.
  void SetUp() override { plat::ensureTestApplication(); }
};

TEST_F(DCTest, LowEnglishCoversTheDeviceResolutionWithYUp) {
  TMemoryDC dc(400, 400, 300, 300);
  dc.SetMapMode(MM_LOENGLISH);
  // The viewport origin is in device pixels, whatever the mapping mode. At 300 dpi a low-English
  // unit is 3 pixels, so y = 100 lands on row 350 - 300 = 50 and y = 0 on row 350, which is itself
  // left out: 300 rows of ink.
  dc.SetViewportOrg(50, 350);
  dc.SelectStockObject(BLACK_BRUSH);
  // One inch square whose top edge is at y = 100: y up puts it above the origin.
  dc.Rectangle(0, 100, 100, 0);
  const dctest::Ink ink = inkOf(dc.image());
  EXPECT_EQ(ink.left, 50);
  EXPECT_EQ(ink.top, 50);
  EXPECT_EQ(ink.width(), 300);
  EXPECT_EQ(ink.height(), 300);
}

TEST_F(DCTest, LogicalAndDevicePoints) {
  // The device point is the viewport origin plus the distance from the window origin, scaled by
  // dpi / 100 and with y negated in low-English. In the second case x is 100 + (10 - 5) = 105; in
  // the last, 250 * 0.96 = 240 and 425 * 0.96 = 408. Each axis uses its own resolution, as the 600
  // by 300 case shows.
  struct Case {
    int mode, dpiX, dpiY;
    TPoint windowOrg, viewportOrg, logical, device;
  } cases[] = {
      {MM_TEXT, 300, 300, {0, 0}, {0, 0}, {10, 20}, {10, 20}},
      {MM_TEXT, 300, 300, {5, 5}, {100, 0}, {10, 20}, {105, 15}},
      {MM_LOENGLISH, 300, 300, {0, 0}, {0, 0}, {100, 100}, {300, -300}},
      {MM_LOENGLISH, 300, 300, {0, 0}, {0, 3300}, {100, 100}, {300, 3000}},
      {MM_LOENGLISH, 300, 300, {50, -50}, {0, 0}, {150, -150}, {300, 300}},
      {MM_LOENGLISH, 600, 300, {0, 0}, {0, 0}, {50, -50}, {300, 150}},
      {MM_LOENGLISH, 96, 96, {0, 0}, {0, 0}, {250, -425}, {240, 408}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpiX) + " dpi, logical " + std::to_string(c.logical.x) + "," +
                 std::to_string(c.logical.y));
    plat::RecordingDC dc(c.dpiX, c.dpiY);
    dc.SetMapMode(c.mode);
    dc.SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
    dc.SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y);
    TPoint p = c.logical;
    ASSERT_TRUE(dc.LPtoDP(&p));
    EXPECT_EQ(p, c.device);
    // The point is converted back in place. The round trip can be exact only because the cases
    // were picked to fall on whole pixels; a new case that rounds would fail here.
    ASSERT_TRUE(dc.DPtoLP(&p));
    EXPECT_EQ(p, c.logical);
  }

  // A new context starts in MM_TEXT. SetMapMode returns the previous mode, or 0 for a refused one,
  // and a refusal leaves the current mode alone.
  plat::RecordingDC dc;
  EXPECT_EQ(dc.SetMapMode(MM_LOENGLISH), MM_TEXT);
  EXPECT_EQ(dc.SetMapMode(7), 0);  // not a mode of the layer
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
}

TEST_F(DCTest, LinesLeaveOutTheirLastPoint) {
  // Both directions are listed because the omitted pixel belongs to the end of the line, not to
  // its right or lower side. The sloping case falls 3 rows over 9 columns, so at x = 13 it is at 5
  // + 8/3, which rounds to row 8.
  struct Case {
    TPoint from, to;
    TPoint firstDrawn, lastDrawn;
  } cases[] = {
      {{5, 5}, {15, 5}, {5, 5}, {14, 5}},      {{15, 5}, {5, 5}, {15, 5}, {6, 5}},
      {{5, 5}, {5, 15}, {5, 5}, {5, 14}},      {{5, 15}, {5, 5}, {5, 15}, {5, 6}},
      {{5, 5}, {14, 8}, {5, 5}, {13, 8}},    {{5, 5}, {6, 5}, {5, 5}, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " to " +
                 std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    TMemoryDC dc(30, 30);
    dc.MoveTo(c.from.x, c.from.y);
    dc.LineTo(c.to.x, c.to.y);
    // The position moves to the end point although that pixel stays blank, so a following LineTo
    // starts there and fills it.
    EXPECT_EQ(dc.GetCurrentPosition(), c.to);
    EXPECT_TRUE(dark(dc.image(), c.firstDrawn.x, c.firstDrawn.y));
    EXPECT_TRUE(dark(dc.image(), c.lastDrawn.x, c.lastDrawn.y));
    EXPECT_FALSE(dark(dc.image(), c.to.x, c.to.y));
  }

  // With the end point left out, a line of no length has no pixels at all.
  TMemoryDC same(30, 30);
  same.MoveTo(5, 5);
  same.LineTo(5, 5);
  EXPECT_FALSE(inkOf(same.image()).any());

  // The corners of a polyline are drawn, its end is not.
  TMemoryDC poly(30, 30);
  // The corner (15, 20) is the end of the first segment but the start of the second, which inks
  // it. A single point makes no segment, and the call reports failure.
  const TPoint points[] = {{5, 20}, {15, 20}, {15, 28}};
  EXPECT_TRUE(poly.Polyline(points, 3));
  EXPECT_TRUE(dark(poly.image(), 15, 20));
  EXPECT_TRUE(dark(poly.image(), 15, 27));
  EXPECT_FALSE(dark(poly.image(), 15, 28));
  EXPECT_FALSE(poly.Polyline(points, 1));

  // In low-English a line of one inch covers the inch's pixels, no more.
  TMemoryDC loEnglish(400, 40, 300, 300);
  // y = -10 is 30 pixels down at 300 dpi, and x runs from 0 to 300 with column 300 left out, hence
  // 300 dark pixels in row 30.
  loEnglish.SetMapMode(MM_LOENGLISH);
  loEnglish.MoveTo(0, -10);
  loEnglish.LineTo(100, -10);
  EXPECT_EQ(dctest::darkInRow(loEnglish.image(), 30), 300);
}

TEST_F(DCTest, PenWidthsAreLogicalAndStylesKeepTheirLengthOnPaper) {
  // Thickness scales with the mapping, 2 units being 6 pixels, while width 0 stays one pixel in
  // any case listed. Dash length does not follow the width: PS_DASH gives 56 pixels with a pen of
  // 1 pixel as well as with one of 3.
  struct Case {
    int width, style;
    int thickness;  // pixels, at 300 dpi
    int runLength;  // of the first dash; 0 for a solid line
  } cases[] = {
      {0, PS_SOLID, 1, 0}, {1, PS_SOLID, 3, 0},  {2, PS_SOLID, 6, 0},   {8, PS_SOLID, 24, 0},
      {1, PS_DASH, 3, 56}, {1, PS_DOT, 3, 9},    {1, PS_DASHDOT, 3, 28}, {0, PS_DASH, 1, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + " style " + std::to_string(c.style));
    TMemoryDC dc(700, 100, 300, 300);
    dc.SetMapMode(MM_LOENGLISH);
    dc.SelectObject(TPen(RGB(0, 0, 0), c.width, c.style));
    // The line starts at column 150 and runs on row 48, which leaves room for the thickest pen, 24
    // pixels. Column 153 must stay within the shortest first dash, 9 pixels, or the thickness
    // count would hit a gap.
    dc.MoveTo(50, -16);
    dc.LineTo(200, -16);
    const QImage& image = dc.image();
    int thickness = 0;
    const int column = 153;  // inside the first dash
    for (int y = 0; y < image.height(); ++y) thickness += dark(image, column, y);
    EXPECT_EQ(thickness, c.thickness);

    int row = 0;
    for (int y = 0; y < image.height(); ++y)
      if (dark(image, column, y)) row = y;  // a row inside the line
    const std::vector<int> runs = dctest::runsInRow(image, row);
    ASSERT_FALSE(runs.empty());
    if (c.runLength == 0) {
      EXPECT_EQ(runs.size(), 1u);
    } else {
      // Several runs prove that the pattern repeats; the first one is measured because it starts
      // with the line and is not cut short by its end.
      EXPECT_GT(runs.size(), 3u);
      EXPECT_NEAR(runs[0], c.runLength, 2);
    }
  }

  // The null pen silences both the line and the rectangle's outline; the null brush leaves the
  // inside untouched.
  TMemoryDC none(100, 100);
  none.SelectStockObject(NULL_PEN);
  none.MoveTo(10, 10);
  none.LineTo(90, 90);
  none.SelectStockObject(NULL_BRUSH);
  none.Rectangle(10, 10, 90, 90);
  EXPECT_FALSE(inkOf(none.image()).any());
}

TEST_F(DCTest, RectanglesCoverUpToTheirBottomRightCorner) {
  {
    // The corners are put in order first, so the box is 10 to 20 and inks pixels 10 to 19. The
    // default black pen draws its outline within those bounds.
    TMemoryDC dc(40, 40);
    dc.SelectStockObject(GRAY_BRUSH);
    dc.Rectangle(20, 20, 10, 10);  // corners in any order
    const dctest::Ink ink = inkOf(dc.image());
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 19);
    EXPECT_EQ(ink.bottom, 19);
    EXPECT_EQ(qGray(dc.image().pixel(15, 15)), 128);  // the brush inside the outline
    EXPECT_EQ(qGray(dc.image().pixel(10, 15)), 0);
  }
  // Without a pen the rectangle loses one more pixel on the right and at the bottom, ending at 18,
  // while FillRect covers its full area to 19. The shapes are square, so one number serves for
  // both edges.
  struct Case {
    const char* what;
    int right;  // of the ink
  } cases[] = {{"fill", 19}, {"no pen", 18}, {"ellipse", 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryDC dc(40, 40);
    const std::string what = c.what;
    if (what == "fill") {
      dc.FillRect(TRect{10, 10, 20, 20}, TBrush(RGB(0, 0, 0)));
    } else if (what == "no pen") {
      dc.SelectStockObject(NULL_PEN);
      dc.SelectStockObject(BLACK_BRUSH);
      dc.Rectangle(TRect{10, 10, 20, 20});
    } else {
      dc.Ellipse(TRect{10, 10, 20, 20});
    }
    const dctest::Ink ink = inkOf(dc.image());
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, c.right);
    EXPECT_EQ(ink.bottom, c.right);
  }
}

// Liberation Sans (for Arial): units per em, its cell (ascent + descent) and
// the height of its capitals, in font units.
constexpr double kEm = 2048, kCell = 2288, kCap = 1409;

TEST_F(DCTest, FontHeightsAreLogicalUnitsAtTheDeviceResolution) {
  // A positive height is that of the whole cell, a negative one that of the em. One inch at 300
  // dpi therefore gives capitals of 300 * 1409 / 2288, about 185 pixels, against 300 * 1409 /
  // 2048, about 206.
  struct Case {
    int mode, dpi, height;
    double capPixels;
  } cases[] = {
      {MM_LOENGLISH, 300, 100, 300 * kCap / kCell},   // cell of one inch: 300 pixels
      {MM_LOENGLISH, 300, -100, 300 * kCap / kEm},    // character height of one inch
      {MM_LOENGLISH, 600, 50, 300 * kCap / kCell},    // half an inch at 600 dpi
      {MM_TEXT, 300, 100, 100 * kCap / kCell},        // pixels, whatever the resolution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi, height " + std::to_string(c.height));
    TMemoryDC dc(600, 500, c.dpi, c.dpi);
    dc.SetMapMode(c.mode);
    dc.SetViewportOrg(0, 0);
    dc.SelectObject(TFont("Arial", c.height));
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    const int baseline = 300;  // a whole number of units at each resolution
    TPoint at{20, baseline};
    // Working back from a device point keeps the baseline on row 300 in each mode: y becomes -100
    // at 300 dpi and -50 at 600. The x may round, which does no harm as only vertical extents are
    // checked.
    dc.DPtoLP(&at);
    dc.TextOut(at.x, at.y, "H");
    const dctest::Ink ink = inkOf(dc.image());
    EXPECT_NEAR(ink.height(), c.capPixels, c.capPixels * 0.03);
    EXPECT_NEAR(ink.bottom, baseline - 1, 1);
  }
}

TEST_F(DCTest, MetricsAndExtentsAreLogicalAndRounded) {
  int widthAt600 = 0;
  // 600 dpi has to come first: that pass sets the width the other two are compared with.
  for (int dpi : {600, 300, 96}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    TMemoryDC dc(10, 10, dpi, dpi);
    dc.SetMapMode(MM_LOENGLISH);
    dc.SelectObject(TFont("Arial", 100));
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(tm));
    EXPECT_NEAR(tm.tmHeight, 100, 1);
    EXPECT_NEAR(tm.tmAscent, 100 * 1854 / kCell, 1);
    EXPECT_NEAR(tm.tmDescent, 100 * 434 / kCell, 1);
    EXPECT_NEAR(tm.tmInternalLeading, 100 * (kCell - kEm) / kCell, 1);
    EXPECT_GT(tm.tmAveCharWidth, 30);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);

    // With a negative height the cell grows beyond 100 units, and what remains after the internal
    // leading is the requested size. The metrics are read again because the extent check below
    // compares with this font's tmHeight.
    dc.SelectObject(TFont("Arial", -100));
    dc.GetTextMetrics(tm);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 100, 1);

    const TSize x = dc.GetTextExtent("x", 1);
    EXPECT_GT(x.cx, 0);
    EXPECT_EQ(x.cy, tm.tmHeight);
    // Leading and trailing spaces count towards the width. The length argument limits what is
    // measured, and a null string measures zero wide whatever length is given.
    EXPECT_GT(dc.GetTextExtent("  x", 3).cx, x.cx);
    EXPECT_GT(dc.GetTextExtent("x  ", 3).cx, x.cx);
    EXPECT_EQ(dc.GetTextExtent("xxxx", 2).cx, dc.GetTextExtent("xx", 2).cx);
    EXPECT_EQ(dc.GetTextExtent(nullptr, 4).cx, 0);
    // The same on paper at every resolution, up to the rounding of pixels.
    const int width = dc.GetTextExtent("Reelbook", 8).cx;
    if (dpi == 600) widthAt600 = width;
    // A pixel at 96 dpi is slightly more than one unit, so rounding across eight letters adds up
    // to more than at 300 dpi.
    EXPECT_NEAR(width, widthAt600, dpi < 300 ? 4 : 1);
  }
}

TEST_F(DCTest, TextAlignsInTheDirectionOfItsEscapement) {
  // Where the ink of "HH" lies around the reference point (200, 200): the sign
  // of its left and right (or top and bottom) edges relative to the point.
  struct Case {
    // Escapement is in tenths of a degree, so 1800 is half a turn. Left and top aligned text then
    // runs left of the point and above it, which flips both signs from 1, 1 to -1, -1.
    int escapement;
    unsigned align;
    int side, vertical;  // -1 before the point, 0 across it, 1 after it
  } cases[] = {
      {0, TA_LEFT | TA_TOP, 1, 1},        {0, TA_RIGHT | TA_BOTTOM, -1, -1},
      {0, TA_CENTER | TA_BASELINE, 0, -1}, {1800, TA_LEFT | TA_TOP, -1, -1},
      {1800, TA_RIGHT | TA_BOTTOM, 1, 1},  {1800, TA_CENTER | TA_BASELINE, 0, 1},
  };
  // A pixel of slack for the shading of the glyphs' edges.
  auto where = [](int low, int high) { return high <= 201 ? -1 : low >= 199 ? 1 : 0; };
  for (const Case& c : cases) {
    SCOPED_TRACE("escapement " + std::to_string(c.escapement) + " align " + std::to_string(c.align));
    TMemoryDC dc(400, 400);
    dc.SelectObject(TFont("Arial", 40, FW_NORMAL, false, false, c.escapement));
    dc.SetTextAlign(c.align);
    dc.TextOut(200, 200, "HH");
    const dctest::Ink ink = inkOf(dc.image());
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(where(ink.left, ink.right), c.side);
    EXPECT_EQ(where(ink.top, ink.bottom), c.vertical);
  }

  // Turned, not only moved: the foot of an "L" ends up on top, at the right.
  TMemoryDC dc(400, 400);
  dc.SelectObject(TFont("Arial", 100, FW_NORMAL, false, false, 1800));
  dc.TextOut(300, 300, "L");
  const dctest::Ink ink = inkOf(dc.image());
  // Rows are taken two pixels inside the ink to avoid shaded edges. The foot is much wider than
  // the stem, so an upright "L" that was merely shifted would fail this ratio.
  EXPECT_GT(dctest::darkInRow(dc.image(), ink.top + 2), 3 * dctest::darkInRow(dc.image(), ink.bottom - 2));
}

TEST_F(DCTest, BackgroundAndTextColour) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    TMemoryDC dc(200, 100);
    dc.SelectObject(TFont("Arial", 40));
    dc.SetBkColor(RGB(0, 0, 255));
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(mode);
    dc.TextOut(10, 10, "H  ");
    // With a 40 pixel cell starting at row 10, the baseline is near row 42 and the capital's top
    // near row 18. Row 12 thus shows only background, and row 40 is still within the stem.
    const QColor corner = dc.image().pixelColor(12, 12);  // in the cell, above the capital
    EXPECT_EQ(corner, mode == OPAQUE ? QColor(0, 0, 255) : QColor(Qt::white)) << mode;
    const QColor stem = dc.image().pixelColor(15, 40);  // inside the stem of the H
    EXPECT_GT(stem.red(), 200);
    EXPECT_LT(stem.green(), 60);
  }
}

// Clipped text leaves no ink outside its rectangle, in low-English too (y
// up), and the clip lasts for that one call.
TEST_F(DCTest, ClippedTextStaysInsideItsRectangle) {
  // At 100 dpi one unit is one pixel, so the rectangle covers columns 50 to 149 and rows 20 to
  // 179. The text starts at x = 20, left of it, so both sides need cutting.
  TMemoryDC dc(400, 200, 100, 100);
  dc.SetMapMode(MM_LOENGLISH);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(TFont("Arial", 60));
  const TRect area{50, -20, 150, -180};
  dc.ExtTextOut(20, -40, ETO_CLIPPED, &area, "HHHHHHHH");
  dctest::Ink ink = inkOf(dc.image());
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 50);
  EXPECT_LT(ink.right, 150);
  EXPECT_GE(ink.top, 20);
  EXPECT_EQ(ink.right, 149);  // the text runs on past the clip

  TMemoryDC plain(400, 200, 100, 100);
  plain.SetMapMode(MM_LOENGLISH);
  plain.SelectObject(TFont("Arial", 60));
  plain.ExtTextOut(20, -40, ETO_CLIPPED, &area, "H");
  // This text lies wholly to the right of the clip rectangle and would leave no ink if the clip
  // were still in force.
  plain.TextOut(200, -40, "H");
  ink = inkOf(plain.image());
  EXPECT_GT(ink.right, 200);

  plat::RecordingDC recording;
  // The recorded call carries the option flags as its value and the rectangle among its points;
  // the third point holds the bottom edge.
  recording.ExtTextOut(1, 2, ETO_CLIPPED, &area, "x");
  const plat::DCCall call = recording.calls(plat::DCOp::TextOut).at(0);
  EXPECT_EQ(call.value, int(ETO_CLIPPED));
  ASSERT_EQ(call.points.size(), 3u);
  EXPECT_EQ(call.points[2].y, -180);
}

TEST_F(DCTest, SavedStatesComeBackWhole) {
  plat::RecordingDC dc;
  dc.SetMapMode(MM_LOENGLISH);
  dc.SelectObject(TFont("Arial", 30));
  dc.SetTextAlign(TA_CENTER);
  dc.MoveTo(1, 2);
  const TSize extent = dc.GetTextExtent("Label", 5);
  // SaveDC returns the level it created, counting from 1. The changes that follow touch mapping,
  // font, pen, alignment, background mode and position, so that each can be seen to return.
  EXPECT_EQ(dc.SaveDC(), 1);

  dc.SetMapMode(MM_TEXT);
  dc.SetViewportOrg(7, 8);
  dc.SelectObject(TFont("Courier New", 90));
  const TPen previous = dc.SelectObject(TPen(RGB(1, 2, 3), 4, PS_DOT));
  EXPECT_EQ(previous.GetWidth(), 0);  // the stock black pen
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(5, 6);
  EXPECT_EQ(dc.SaveDC(), 2);
  dc.SetBkMode(OPAQUE);

  // A negative argument counts back from the latest save, a positive one names a level. Here -1
  // undoes only the change to OPAQUE; RestoreDC(1) then goes back to the first save.
  EXPECT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
  EXPECT_EQ(dc.GetViewportOrg(), (TPoint{7, 8}));

  EXPECT_TRUE(dc.RestoreDC(1));
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
  EXPECT_EQ(dc.GetViewportOrg(), (TPoint{0, 0}));
  EXPECT_EQ(dc.GetTextAlign(), TA_CENTER);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetCurrentPosition(), (TPoint{1, 2}));
  // The font has no getter here, so its return is shown by the text width, and the pen's by what
  // the next selection hands back.
  EXPECT_EQ(dc.GetTextExtent("Label", 5).cx, extent.cx);
  EXPECT_EQ(dc.SelectObject(TPen(RGB(0, 0, 0))).GetStyle(), PS_SOLID);

  // Levels that are gone, or never were.
  EXPECT_FALSE(dc.RestoreDC(1));
  EXPECT_FALSE(dc.RestoreDC(-1));
  // Restoring a level also discards it, so numbering starts again at 1. The three refused calls
  // must not disturb the stack, since the final restore still needs that level.
  EXPECT_EQ(dc.SaveDC(), 1);
  EXPECT_FALSE(dc.RestoreDC(0));
  EXPECT_FALSE(dc.RestoreDC(2));
  EXPECT_FALSE(dc.RestoreDC(-2));
  EXPECT_TRUE(dc.RestoreDC(-1));
}

TEST_F(DCTest, SelectionReturnsWhatItReplaces) {
  plat::RecordingDC dc;
  const TBrush brush = dc.SelectObject(TBrush(RGB(1, 2, 3)));
  EXPECT_EQ(brush.GetColor(), RGB(255, 255, 255));  // the white stock brush
  EXPECT_EQ(dc.SelectObject(brush).GetColor(), RGB(1, 2, 3));

  // The font is on the heap so that it can be destroyed while selected. Measuring afterwards, and
  // getting the face name back, shows that the context does not refer to the caller's object.
  TFont* font = new TFont("Times New Roman", 40);
  const TFont own = dc.SelectObject(*font);
  delete font;  // the context keeps its own copy
  EXPECT_NEAR(dc.GetTextExtent("x", 1).cy, 40, 1);
  EXPECT_STREQ(dc.SelectObject(own).GetFaceName(), "Times New Roman");

  EXPECT_TRUE(dc.SelectStockObject(SYSTEM_FONT));
  EXPECT_FALSE(dc.SelectStockObject(9999));
}

TEST_F(DCTest, BitmapsStretchToTheirRectangle) {
  QImage red(2, 2, QImage::Format_RGB32);
  red.fill(Qt::red);
  const TBitmap bitmap(red);
  EXPECT_EQ(bitmap.Width(), 2);
  TMemoryDC dc(50, 50);
  // A 2 by 2 bitmap fills 20 by 20 pixels. Pixel (29, 29) is the last one covered; the bottom
  // right corner itself is left out, as with FillRect.
  dc.DrawBitmap(TRect{10, 10, 30, 30}, bitmap);
  EXPECT_EQ(dc.image().pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(dc.image().pixelColor(29, 29), QColor(Qt::red));
  EXPECT_EQ(dc.image().pixelColor(30, 30), QColor(Qt::white));
}

TEST_F(DCTest, PdfPageThroughTheSameDrawing) {
  plat::testing::TempDir dir;
  const QString path = QString::fromStdString(dir.file("page.pdf"));
  TSize onPdf;
  {
    // The block ends the painter and then the writer, in reverse order of declaration, so the file
    // is complete before it is read below.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::red, 7));
    for (int page = 0; page < 2; ++page) {
      if (page > 0) writer.newPage();
      // Each page gets its own context, which is gone by the end of the loop body; the red pen set
      // beforehand reveals any state it failed to put back.
      TDC dc(painter);
      EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
      // Letter paper is 8.5 by 11 inches: 8.5 * 300 = 2550 and 11 * 300 = 3300 pixels, or 215.9 by
      // 279.4 millimetres, rounded to 216 and 279.
      EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2550);
      EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 3300);
      EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 216);
      EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 279);
      dc.SetMapMode(MM_LOENGLISH);
      dc.SelectObject(TPen(RGB(0, 0, 0), 2, PS_DASH));
      dc.SelectObject(TFont("Arial", 30));
      dc.Rectangle(50, -50, 450, -425);
      dc.TextOut(250, -60, "Reelbook");
      onPdf = dc.GetTextExtent("Reelbook", 8);
    }
    // The painter is as the context found it.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_EQ(painter.pen().width(), 7);
  }
  TMemoryDC image(10, 10, 300, 300);
  image.SetMapMode(MM_LOENGLISH);
  image.SelectObject(TFont("Arial", 30));
  EXPECT_NEAR(onPdf.cx, image.GetTextExtent("Reelbook", 8).cx, 1);
  EXPECT_EQ(onPdf.cy, image.GetTextExtent("Reelbook", 8).cy);

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Latin-1 maps each byte to one character, so the binary parts of the file cannot upset the
  // search for the page boxes, of which one is expected per page.
  const QString pdf = QString::fromLatin1(file.readAll());
  const QRegularExpression mediaBox(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
  int pages = 0;
  for (auto it = mediaBox.globalMatch(pdf); it.hasNext(); ++pages) {
    const QRegularExpressionMatch m = it.next();
    EXPECT_NEAR(m.captured(1).toDouble(), 612, 0.5);  // 8.5 by 11 inches in points
    EXPECT_NEAR(m.captured(2).toDouble(), 792, 0.5);
  }
  EXPECT_EQ(pages, 2);
}

TEST_F(DCTest, AContextOnAnInactivePainterOnlyMeasures) {
  // The painter is never begun on a device, so the context reports 96 dpi. Drawing calls still
  // return success, and text can be measured.
  QPainter painter;
  TDC dc(painter);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
  EXPECT_TRUE(dc.TextOut(0, 0, "x"));
  EXPECT_TRUE(dc.LineTo(10, 10));
  EXPECT_GT(dc.GetTextExtent("x", 1).cx, 0);
}

}  // namespace
