// Label geometry of the five kinds, first and second label, at the zooms that
// show the extended-precision truncation.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gui/geometry.h"
#include "rblabel/rblabel.h"

namespace {

// Builds tapes from little more than a format code, derives RBLABELDATA from them at some zoom,
// and compares edges, centre, columns, folds and font heights with literal numbers. The
// constructor works out the first label, and GetTape2Data then turns that same object into the
// second, so the first must be checked before that call. Literals are used because the point is
// where a fraction is cut off; a formula repeated here would hide a change in the arithmetic.
TAPE tapeOf(const char* format) {
  TAPE t;
  t.ClearData();
  // An empty or one-letter code is copied with its terminator, a longer one as exactly two bytes
  // without one. "CD" would otherwise copy three bytes.
  std::memcpy(t.formatCode, format, std::strlen(format) < 2 ? std::strlen(format) + 1 : 2);
  return t;
}

struct Edges {
  int left, top, right, bottom, centerX, leftColumnX, rightColumnX, fold1Y, fold2Y;
};

Edges edgesOf(const RBLABELDATA& d) {
  return {d.area.left, d.area.top, d.area.right, d.area.bottom, d.centerX,
          d.leftColumnX, d.rightColumnX, d.fold1Y, d.fold2Y};
}

void expectEdges(const RBLABELDATA& d, const Edges& e, const char* what) {
  const Edges got = edgesOf(d);
  EXPECT_EQ(got.left, e.left) << what;
  EXPECT_EQ(got.top, e.top) << what;
  EXPECT_EQ(got.right, e.right) << what;
  EXPECT_EQ(got.bottom, e.bottom) << what;
  EXPECT_EQ(got.centerX, e.centerX) << what;
  EXPECT_EQ(got.leftColumnX, e.leftColumnX) << what;
  EXPECT_EQ(got.rightColumnX, e.rightColumnX) << what;
  EXPECT_EQ(got.fold1Y, e.fold1Y) << what;
  EXPECT_EQ(got.fold2Y, e.fold2Y) << what;
  // Compares the raw bytes of both rectangles, also after GetTape2Data, so code that moves one
  // must move the other.
  EXPECT_EQ(std::memcmp(&d.outline, &d.area, sizeof d.area), 0) << what << ": outline is the area";
}

}  // namespace

// The second label is the first one shifted: 400 down for cassette, 8mm and VHSC, 650 down for
// VHS, 325 to the right for DAT. The DAT centre of 194 does not come from the truncated edges, as
// (50 + 337) / 2 gives 193 in integers.
TEST(LabelGeometry, FirstAndSecondLabelAtFullSize) {
  struct Case {
    const char* format;
    int kind;
    Edges first, second;
  } cases[] = {
      {"C", LABEL_CASSETTE, {50, 50, 450, 425, 250, 150, 350, 306, 356},
       {50, 450, 450, 825, 250, 150, 350, 706, 756}},
      // 2.88 and 3.13 lie just below their decimal values: 337, not 338.
      {"D", LABEL_DAT, {50, 50, 337, 362, 194, 121, 265, 263, 308},
       {375, 50, 662, 362, 519, 446, 590, 263, 308}},
      {"V", LABEL_VHS, {50, 50, 775, 644, 412, 231, 593, 450, 550},
       {50, 700, 775, 1294, 412, 231, 593, 1100, 1200}},
      {"8", LABEL_8MM, {50, 50, 418, 412, 234, 142, 326, 297, 358},
       {50, 450, 418, 812, 234, 142, 326, 697, 758}},
      {"H", LABEL_VHSC, {50, 50, 418, 412, 234, 142, 326, 296, 362},
       {50, 450, 418, 812, 234, 142, 326, 696, 762}},
      {"CD", LABEL_CASSETTE, {50, 50, 450, 425, 250, 150, 350, 306, 356},
       {50, 450, 450, 825, 250, 150, 350, 706, 756}},
  };
  for (const Case& c : cases) {
    TAPE t = tapeOf(c.format);
    RBLABELDATA d(t, 1.0f);
    EXPECT_EQ(int(d.kind), c.kind) << c.format;
    expectEdges(d, c.first, c.format);
    d.GetTape2Data();
    expectEdges(d, c.second, c.format);
  }
}

TEST(LabelGeometry, ZoomedEdgesTruncate) {
  TAPE cassette = tapeOf("C");
  // The margin of 50 is not zoomed, the size is: the height of 375 becomes 187.5, and 50 + 187.5
  // is cut to 237.
  RBLABELDATA half(cassette, 0.5f);
  expectEdges(half, {50, 50, 250, 237, 150, 100, 200, 178, 203}, "cassette at 50%");
  half.GetTape2Data();
  // The step between labels is zoomed as well: 50 + 400 x 0.5.
  EXPECT_EQ(int(half.area.top), 250);

  // Extended precision: at 75 % the DAT edge is 100 x 2.88 x 0.75 + 50 =
  // 265.99..., which plain double arithmetic rounds up to 266.
  TAPE dat = tapeOf("D");
  RBLABELDATA d75(dat, 0.75f);
  EXPECT_EQ(int(d75.area.right), 265);
  RBLABELDATA d2(dat, 2.0f);
  EXPECT_EQ(int(d2.area.right), 625);   // 575.99... + 50
  EXPECT_EQ(int(d2.area.bottom), 675);  // 625.99... + 50
  RBLABELDATA d8(dat, 8.0f);
  EXPECT_EQ(int(d8.area.right), 2353);  // 2303.99... + 50
}

TEST(LabelGeometry, FontHeightsByKind) {
  struct Case {
    const char* format;
    int location, dateSpine, comment, artist;
  } cases[] = {
      {"C", 40, 40, 40, 40},
      {"D", 30, 30, 27, 30},  // comments: 0.75 - 0.05 lies just below 0.7
      {"V", 70, 70, 70, 70},
      {"8", 40, 36, 40, 36},
      {"H", 40, 36, 40, 36},
  };
  for (const Case& c : cases) {
    TAPE t = tapeOf(c.format);
    // One base height shows each factor directly: 40 x 0.75 = 30 for DAT, 40 x 1.75 = 70 for VHS.
    // The two sizes set below are not part of the fonts array.
    for (rbLOGFONT& f : t.fonts) f.lfHeight = 40;
    t.locationSpineSize = 40;
    t.dateSetFrontSize = 40;
    RBLABELDATA d(t, 1.0f);
    EXPECT_EQ(int(d.locationFrontHeight), c.location) << c.format;
    EXPECT_EQ(int(d.dateSpineHeight), c.dateSpine) << c.format;
    EXPECT_EQ(int(d.commentHeight), c.comment) << c.format;
    EXPECT_EQ(int(d.artistHeight), c.artist) << c.format;
    // Songs, spine location and front date scale like the front location, so they share its
    // column.
    EXPECT_EQ(int(d.songHeight), c.location) << c.format;
    EXPECT_EQ(int(d.locationSpineHeight), c.location) << c.format;
    EXPECT_EQ(int(d.dateFrontHeight), c.location) << c.format;
  }
}

TEST(LabelGeometry, TapesWithoutLabelAndFormRectangles) {
  for (const char* format : {"B", "R", "", "X"}) {
    TAPE t = tapeOf(format);
    RBLABELDATA d(t, 1.0f);
    EXPECT_EQ(int(d.kind), LABEL_NONE) << '"' << format << '"';
    EXPECT_EQ(int(d.area.right), 0);
  }
  // A full two-byte code is read in its two bytes only.
  TAPE t = tapeOf("BR");
  std::strcpy(t.songs[0].title, "C");
  EXPECT_EQ(int(LABELKIND(t)), LABEL_NONE);

  TAPE c = tapeOf("C");
  RBLABELDATA d(c, 1.0f);
  // The odd width matters: the middle is 60.5 and 61 is expected, where 10 + 101 / 2 in integers
  // would give 60.
  TRect r{10, 20, 111, 60};
  d.SetRectData(r);
  EXPECT_EQ(int(d.centerX), 61);
  EXPECT_EQ(int(d.songY), 20);
  EXPECT_EQ(int(d.area.right), 111);
}
