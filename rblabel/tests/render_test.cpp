// A whole label drawn onto a real image: the ink stays inside the outline,
// and the fields put ink on each of its panels.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <climits>

#include "platform/gui/dc.h"
#include "rblabel/tests/labeltesting.h"

using namespace labeltest;

namespace {

bool dark(const TMemoryDC& dc, int x, int y) {
  const COLORREF c = dc.GetPixel(x, y);
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return (r * 11 + g * 16 + b * 5) / 32 < 128;
}

// The bounding box of the dark pixels, inclusive.
struct Ink {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};

Ink inkOf(const TMemoryDC& dc) {
  Ink ink;
  for (int y = 0; y < dc.ImageHeight(); ++y)
    for (int x = 0; x < dc.ImageWidth(); ++x)
      if (dark(dc, x, y)) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

int darkInRow(const TMemoryDC& dc, int y) {
  int n = 0;
  for (int x = 0; x < dc.ImageWidth(); ++x) n += dark(dc, x, y);
  return n;
}

}  // namespace

TEST_F(LabelTest, SampleCassetteInksOnlyInsideItsOutlines) {
  constexpr int kDpi = 150;  // 1.5 pixels per label unit
  TMemoryDC dc(kDpi * 17 / 2, kDpi * 11, kDpi, kDpi);
  TAPE tape = sampleTape("C");
  for (int i = 0; i < 34; ++i) setTitle(tape, i, ("Song number " + std::to_string(i)).c_str());
  tape.tape1SideB = 8;
  tape.tape2SideB = 25;
  tape.generationIndex = 6;
  tape.sourceIndex = 1;
  tape.tape1TypeIndex = 4;
  plat::setFieldText(tape.comment1, sizeof tape.comment1, "A comment on the back flap");
  LABELPREFS prefs = noPrefs();
  prefs.outlineType = prefs.foldLineType = prefs.otherLineType = 1;
  prefs.printGeneration = prefs.printComments = 1;
  prefs.songFormat = 2;
  JamTable table(1);
  std::int16_t code = 270;
  float zoom = 1.0f;
  SHOWTAPE("", dc, code, tape, zoom, table.handle(), prefs);

  auto px = [](int units) { return units * kDpi / 100; };
  // The two outlines span 50, 50 to 450, 825: pixels 75 to 675 and 75 to 1237.
  const Ink ink = inkOf(dc);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, px(50) - 1);
  EXPECT_GE(ink.top, px(50) - 1);
  EXPECT_LE(ink.right, px(450) + 1);
  EXPECT_LE(ink.bottom, px(825) + 1);

  // The outline's top edge runs the label's width; text inks the front panel,
  // the spine and the songs of both labels.
  EXPECT_GE(darkInRow(dc, px(50)), px(400) - 2);
  auto inkBetween = [&](int top, int bottom) {
    int n = 0;
    for (int y = px(top); y < px(bottom); ++y)
      for (int x = px(50) + 3; x < px(450) - 3; ++x) n += dark(dc, x, y);
    return n;
  };
  EXPECT_GT(inkBetween(52, 120), 200) << "location and date";
  EXPECT_GT(inkBetween(130, 300), 2000) << "songs";
  EXPECT_GT(inkBetween(308, 355), 200) << "spine";
  EXPECT_GT(inkBetween(530, 700), 2000) << "songs of tape 2";
}
