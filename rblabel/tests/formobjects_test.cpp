// The label editor's form objects: conversions between the object's
// rectangle and label units, hit-testing, moving, highlighting, and what
// DRAWRBOBJECT draws for each kind of object.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/geometry.h"
#include "platform/gui/window.h"
#include "rblabel/tests/labeltesting.h"

using plat::DCCall;
using plat::DCOp;
using plat::RecordingDC;
using namespace labeltest;

namespace {

// Members are initialised in the order declared, so tape has to stand before data, which is built
// from it. The objects get the address of zoom, so a test can change the zoom after creating them.
class FormObjectTest : public LabelTest {
 protected:
  TAPE tape = sampleTape("C");
  RBLABELDATA data{tape, 1.0f};
  float zoom = 1.0f;
  TRect placed{40, 60, 200, 100};
  RecordingDC dc;  // 300 dpi: three device pixels per label unit
  LABELPREFS prefs = noPrefs();
  JamTable table;

  // Plain vectors let one comparison cover all four edges of either rectangle type.
  static std::vector<int> edges(const LABELRECT& r) { return {r.left, r.top, r.right, r.bottom}; }
  static std::vector<int> edges(const TRect& r) { return {r.left, r.top, r.right, r.bottom}; }
};

}  // namespace

TEST_F(FormObjectTest, ConversionsAndHitTest) {
  RBOBJECT o(BAND, placed, &zoom, &data);
  // Object rectangles are relative to the label's outline, which starts at 50, 50: 40, 60, 200,
  // 100 becomes -10, 10, 150, 50 before the left edge is clamped.
  EXPECT_EQ(edges(o.rect), (std::vector<int>{0, 10, 150, 50})) << "the negative left edge becomes 0";
  EXPECT_EQ(int(o.fillBrush), NULL_BRUSH);
  EXPECT_EQ(int(o.extra), 1);
  EXPECT_EQ(int(o.objectType), BAND);

  TRect focus;
  o.SetCurrentFocusRect(focus);
  EXPECT_EQ(edges(focus), (std::vector<int>{50, 60, 200, 100}));
  zoom = 2.0f;
  o.SetCurrentFocusRect(focus);
  // Zoom scales the stored rectangle, not the origin: 10 * 2 + 50 = 70 and 150 * 2 + 50 = 350.
  EXPECT_EQ(edges(focus), (std::vector<int>{50, 70, 350, 150}));
  zoom = 1.0f;

  struct Case {
    TPoint p;
    // The hit test takes points with negative y and counts the edges as inside: 200, -100 hits,
    // one unit further right misses.
    int inside;
  } cases[] = {{{100, -70}, 1}, {{300, -70}, 0}, {{200, -100}, 1}, {{201, -100}, 0}, {{50, -59}, 0}};
  for (Case& c : cases) EXPECT_EQ(o.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;

  o.UpdateObject(placed);
  EXPECT_EQ(int(o.rect.left), -10) << "no clamp when updating";

  // On the second label the origin is that label's outline.
  data.GetTape2Data();
  TRect second{60, 470, 160, 500};
  RBOBJECT onSecond(BAND, second, &zoom, &data);
  // The second label's outline starts at 50, 450, so 60, 470 is stored as 10, 20.
  EXPECT_EQ(edges(onSecond.rect), (std::vector<int>{10, 20, 110, 50}));
  TPoint inside{100, -480};
  EXPECT_EQ(onSecond.Contains(inside), 1);
}

TEST_F(FormObjectTest, MoveFocusBoxHighlightAndItsRemoval) {
  RBOBJECT o(BAND, placed, &zoom, &data);
  // At three pixels per unit the drag of 30 and 60 pixels moves the object by 10 and 20 units.
  TPoint from{10, 10}, to{40, 70};  // 10 and 20 label units
  o.MoveObject(dc, from, to, nullptr);
  EXPECT_EQ(edges(o.rect), (std::vector<int>{10, 30, 160, 70}));
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);

  RBOBJECT box(BAND, placed, &zoom, &data);  // focus 50, 60 to 200, 100
  dc.clear();
  box.DrawFocusBox(dc, 5, 7);
  ASSERT_EQ(dc.calls(DCOp::Rectangle).size(), 1u);
  const DCCall frame = dc.calls(DCOp::Rectangle)[0];
  EXPECT_EQ(frame.mapMode, MM_TEXT);
  // Here the points are device pixels, with the offset added after scaling: 50 * 3 + 5 = 155 and
  // 60 * 3 + 7 = 187.
  EXPECT_EQ(frame.points, (std::vector<TPoint>{{155, 187}, {605, 307}}));
  EXPECT_EQ(frame.brush.style, BS_NULL);
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);

  dc.clear();
  EXPECT_EQ(box.Highlight(dc), 1);
  const std::vector<DCCall> rects = dc.calls(DCOp::Rectangle);
  ASSERT_EQ(rects.size(), 9u);
  // Eight squares of 8 units lie inside the focus rectangle, at its corners and the middles of its
  // sides. The middle of 50 and 200 is 125, so that handle runs from 121 to 129. The call logged
  // before them, rects[0], is not compared.
  const std::vector<std::vector<TPoint>> handles = {
      {{50, -60}, {58, -68}},   {{121, -60}, {129, -68}}, {{192, -60}, {200, -68}},
      {{50, -76}, {58, -84}},   {{192, -76}, {200, -84}}, {{50, -92}, {58, -100}},
      {{121, -92}, {129, -100}}, {{192, -92}, {200, -100}}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(rects[i + 1].points, handles[i]) << i;
    EXPECT_EQ(rects[i + 1].brush.color, RGB(0, 0, 0));
    EXPECT_EQ(rects[i + 1].mapMode, MM_LOENGLISH);
  }
  EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);

  TWindow window(nullptr);
  // The returned rectangle is in device pixels, three times the focus rectangle.
  EXPECT_EQ(edges(box.RemoveHighlight(window, dc)), (std::vector<int>{150, 180, 600, 300}));
}

TEST_F(FormObjectTest, DrawsTheFieldOfItsType) {
  for (int i = 0; i < 6; ++i) setTitle(tape, i, ("Song " + std::to_string(i)).c_str());
  setTitle(tape, 20, "Song 20");
  // Side B starts at slot 3, so slots 0 to 2 belong to side A. Slot 20 is picked up only by the
  // tape 2 object.
  tape.tape1SideB = 3;
  struct Case {
    std::int16_t type;
    std::vector<std::string> texts;
  } cases[] = {
      {BAND, {"Grateful Band"}},
      {LOCATION1, {"Barton Hall"}},
      // A comma follows a title whenever the next slot has one, on this line or not.
      {SIDEASONGS, {"Song 0", ", ", "Song 1", ", ", "Song 2", ", "}},
      {SIDEBSONGS, {"Song 3", ", ", "Song 4", ", ", "Song 5"}},
      {TAPE2SONGS, {"Song 20"}},
      {DATE2, {}},
  };
  TRect big{50, 60, 450, 300};
  for (const Case& c : cases) {
    RBOBJECT o(c.type, big, &zoom, &data);
    // r starts out unset: DRAWRBOBJECT fills it with the object's focus rectangle and aims data's
    // area, centre and songY at the same place.
    TRect r;
    dc.clear();
    DRAWRBOBJECT(dc, &o, r, &data, prefs, tape, table.handle());
    EXPECT_EQ(edges(r), (std::vector<int>{50, 60, 450, 300})) << c.type;
    EXPECT_EQ(edges(data.area), (std::vector<int>{50, 60, 450, 300})) << c.type;
    EXPECT_EQ(int(data.centerX), 250) << c.type;
    EXPECT_EQ(dc.texts(), c.texts) << c.type;
    // This relies on the song types having the highest values among the rows that draw text; DATE2
    // is excluded by its empty list.
    if (c.type >= SIDEASONGS && !c.texts.empty()) {
      EXPECT_EQ(dc.calls(DCOp::TextOut)[0].points[0].y, -60) << "songs start at the object's top";
    }
  }
  // An object of no drawing kind only aims the geometry.
  RBOBJECT none(9, placed, &zoom, &data);  // focus 50, 60 to 200, 100
  TRect r;
  dc.clear();
  DRAWRBOBJECT(dc, &none, r, &data, prefs, tape, table.handle());
  EXPECT_TRUE(dc.calls().empty());
  EXPECT_EQ(edges(r), (std::vector<int>{50, 60, 200, 100}));
  EXPECT_EQ(edges(data.area), (std::vector<int>{50, 60, 200, 100}));
  EXPECT_EQ(int(data.songY), 60);
  // The middle of 50 and 200, taken from the object and not from the label.
  EXPECT_EQ(int(data.centerX), 125);
}

TEST_F(FormObjectTest, RectanglesAndEllipsesUseABlackPenAndTheirFill) {
  struct Case {
    std::int16_t type, fill;
    DCOp op;
    int brushStyle;
  } cases[] = {{RECTANGLE, NULL_BRUSH, DCOp::Rectangle, BS_NULL},
               {ELLIPSE, NULL_BRUSH, DCOp::Ellipse, BS_NULL},
               {RECTANGLE, BLACK_BRUSH, DCOp::Rectangle, BS_SOLID}};
  for (const Case& c : cases) {
    RBOBJECT o(c.type, placed, &zoom, &data);
    o.fillBrush = c.fill;
    TRect r;
    dc.clear();
    // A red pen of width 4 differs from the object's pen in colour and width, so both the black
    // pen on the shape and the restoring afterwards can be seen.
    dc.SelectObject(TPen(RGB(255, 0, 0), 4));
    DRAWRBOBJECT(dc, &o, r, &data, prefs, tape, table.handle());
    const std::vector<DCCall> shapes = dc.calls(c.op);
    ASSERT_EQ(shapes.size(), 1u) << int(c.type);
    EXPECT_EQ(shapes[0].points, (std::vector<TPoint>{{50, -60}, {200, -100}}));
    EXPECT_EQ(shapes[0].pen.color, RGB(0, 0, 0));
    EXPECT_EQ(shapes[0].brush.style, c.brushStyle);
    EXPECT_EQ(shapes[0].mapMode, MM_LOENGLISH);
    dc.LineTo(0, 0);
    EXPECT_EQ(dc.calls().back().pen.width, 4) << "the previous pen is back";
  }
}
