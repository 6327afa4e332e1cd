// The label fields one by one: pens of the line types, outline and folds,
// the centred text fields, the set-name heading and the personal data.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gui/geometry.h"
#include "platform/testsupport/tempdir.h"
#include "rblabel/labelinternal.h"
#include "rblabel/tests/labeltesting.h"

using plat::DCCall;
using plat::DCOp;
using plat::RecordingDC;
using namespace labeltest;

namespace {

// Drawing goes to dc, whose log the tests compare, while expected cell heights are measured on
// ruler so that they leave no trace in that log. Tests change the tape before they call
// geometry(), because the geometry is built from it.
class FieldTest : public LabelTest {
 protected:
  TAPE tape = sampleTape("C");
  LABELPREFS prefs = noPrefs();
  RecordingDC dc;
  RecordingDC ruler;  // measures without adding to dc's log

  RBLABELDATA geometry() { return RBLABELDATA(tape, 1.0f); }
  // Expected positions are computed from the recorder's own font metrics, so the tests hold no
  // fixed cell heights.
  int cell(const char* face, int height) { return metricsIn(ruler, TFont(face, height)).tmHeight; }
};

}  // namespace

// Types 1 to 6 are solid and widen unevenly (5 gives 6, 6 gives 8), and 7 to 9 are patterned at
// width 1. Values outside the list, here 10 and -1, still give a pen, solid with width 0; only
// type 0 gives none.
TEST(LabelPens, EveryLineType) {
  struct Case {
    int type, style, width;
  } cases[] = {{1, PS_SOLID, 1}, {2, PS_SOLID, 2},   {3, PS_SOLID, 3}, {4, PS_SOLID, 4},
               {5, PS_SOLID, 6}, {6, PS_SOLID, 8},   {7, PS_DASH, 1},  {8, PS_DOT, 1},
               {9, PS_DASHDOT, 1}, {10, PS_SOLID, 0}, {-1, PS_SOLID, 0}};
  EXPECT_FALSE(rblabel::CreateLinePen(0).has_value()) << "type 0 keeps the context's pen";
  for (const Case& c : cases) {
    const std::optional<TPen> pen = rblabel::CreateLinePen(static_cast<std::int16_t>(c.type));
    // An assertion rather than an expectation, because the next lines dereference the optional.
    ASSERT_TRUE(pen.has_value()) << c.type;
    EXPECT_EQ(pen->GetStyle(), c.style) << c.type;
    EXPECT_EQ(pen->GetWidth(), c.width) << c.type;
    EXPECT_EQ(pen->GetColor(), RGB(0, 0, 0)) << c.type;
  }
}

// The fold type counts as absent at 0 and also below it, as the -2 row shows; the outline
// rectangle is drawn in every row.
TEST_F(FieldTest, OutlineKeepsTheContextsPenForTypeZeroAndDrawsFoldsOnlyAboveZero) {
  struct Case {
    int outline, fold, rectPenWidth;
    bool folds;
  } cases[] = {{0, 0, 5, false}, {3, 7, 3, true}, {1, -2, 1, false}};
  for (const Case& c : cases) {
    dc.clear();
    // Width 5 matches no outline type used here. Finding it on the rectangle proves that type 0
    // kept this pen, and finding it on the last line proves that the pen was restored.
    dc.SelectObject(TPen(RGB(0, 0, 0), 5));
    prefs.outlineType = static_cast<std::int16_t>(c.outline);
    prefs.foldLineType = static_cast<std::int16_t>(c.fold);
    RBLABELDATA d = geometry();
    EXPECT_EQ(DRAWLABELOUTLINE(dc, &d, prefs), 1);
    const std::vector<DCCall> rects = dc.calls(DCOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u) << c.outline;
    // Recorded y values are negative because the label is drawn in a mapping mode where y grows
    // upward: label row 50 is logged as -50.
    EXPECT_EQ(rects[0].points, (std::vector<TPoint>{{50, -50}, {450, -425}}));
    EXPECT_EQ(rects[0].pen.width, c.rectPenWidth) << c.outline;
    const std::vector<DCCall> lines = dc.calls(DCOp::LineTo);
    if (c.folds) {
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{50, -306}, {450, -306}}));
      EXPECT_EQ(lines[1].points, (std::vector<TPoint>{{50, -356}, {450, -356}}));
      EXPECT_EQ(lines[0].pen.style, PS_DASH);
    } else {
      EXPECT_TRUE(lines.empty()) << c.fold;
    }
    dc.LineTo(0, 0);  // the caller's pen is back
    EXPECT_EQ(dc.calls().back().pen.width, 5) << c.outline;
  }
}

// The fields share one signature, so a single table can drive them all. The "Nice %s %d" row makes
// sure that user text is drawn as it stands and not taken as a format string.
TEST_F(FieldTest, TextFieldsAreCentredInTheAreaInTheirTapeFont) {
  using Field = std::function<std::int16_t(TDC&, TAPE&, RBLABELDATA*, LABELPREFS&)>;
  struct Case {
    const char* name;
    Field draw;
    const char* text;
    const char* face;
    int height;
    bool vertical;  // vertically centred, else at the area's top
  } cases[] = {
      {"band", DRAWBAND, "Grateful Band", "Arial", 26, true},
      {"front location", DRAWLOCATION1, "Barton Hall", "Arial", 24, true},
      {"spine location", DRAWLOCATION2, "Barton Hall", "Arial", 16, true},
      {"date", DRAWDATE1, "05.08.77 - 2nd Set", "Times New Roman", 20, true},
      {"comment 1", DRAWCOMMENT1, "Soundboard, 2nd gen", "Times New Roman", 16, false},
      {"comment 2", DRAWCOMMENT2, "Nice %s %d", "Times New Roman", 16, false},
  };
  for (const Case& c : cases) {
    // The tape is rebuilt for each row because drawing changes it: artist and location are trimmed
    // in place, as the end of the test checks.
    tape = sampleTape("C");
    plat::setFieldText(tape.artist, sizeof tape.artist, "Grateful Band   ");
    plat::setFieldText(tape.location, sizeof tape.location, "Barton Hall \t ");
    plat::setFieldText(tape.comment1, sizeof tape.comment1, "Soundboard, 2nd gen");
    plat::setFieldText(tape.comment2, sizeof tape.comment2, "Nice %s %d");
    // This index supplies the "2nd Set" behind the date; DateForms shows the same date without it
    // at index 0.
    tape.tape1TypeIndex = 5;
    prefs.dateSeparator = '.';
    prefs.invertComments = 1;  // the single comment fields are never turned
    RBLABELDATA d = geometry();
    TRect r{10, 20, 210, 120};
    d.SetRectData(r);
    dc.clear();
    EXPECT_EQ(c.draw(dc, tape, &d, prefs), 1) << c.name;
    // Must stop the test on failure, since the first text call is indexed right below.
    ASSERT_EQ(dc.texts(), std::vector<std::string>{c.text}) << c.name;
    const DCCall t = dc.calls(DCOp::TextOut)[0];
    EXPECT_EQ(t.font.face, c.face) << c.name;
    EXPECT_EQ(t.font.height, c.height) << c.name;
    EXPECT_EQ(t.font.escapement, 0) << c.name;
    EXPECT_EQ(t.textAlign, TA_CENTER | TA_TOP) << c.name;
    EXPECT_EQ(t.bkMode, TRANSPARENT) << c.name;
    // With a cell of 30 the vertically centred case gives (100 - 30) / 2 + 20 = 55, logged as -55.
    // The x of 110 is the middle of 10 and 210.
    const int y = c.vertical ? (120 - 20 - cell(c.face, c.height)) / 2 + 20 : 20;
    EXPECT_EQ(t.points, (std::vector<TPoint>{{110, -y}})) << c.name;
  }

  // Artist and location come back trimmed.
  RBLABELDATA d = geometry();
  // The blanks are put back so that the trimming is checked on these two calls alone, whatever the
  // loop left behind.
  plat::setFieldText(tape.artist, sizeof tape.artist, "Grateful Band   ");
  plat::setFieldText(tape.location, sizeof tape.location, "Barton Hall \t ");
  DRAWBAND(dc, tape, &d, prefs);
  DRAWLOCATION2(dc, tape, &d, prefs);
  EXPECT_STREQ(tape.artist, "Grateful Band");
  EXPECT_STREQ(tape.location, "Barton Hall");
}

// The weekday form replaces the separator form altogether, so the '.' set here shows up only in
// the first two rows.
TEST_F(FieldTest, DateForms) {
  struct Case {
    int typeIndex, weekdays;
    const char* text;
  } cases[] = {{0, 0, "05.08.77"}, {5, 0, "05.08.77 - 2nd Set"}, {0, 1, "Sunday, May 8, 1977"}};
  prefs.dateSeparator = '.';
  for (const Case& c : cases) {
    tape.tape1TypeIndex = static_cast<std::int16_t>(c.typeIndex);
    prefs.useWeekdayNames = static_cast<std::int16_t>(c.weekdays);
    RBLABELDATA d = geometry();
    dc.clear();
    DRAWDATE1(dc, tape, &d, prefs);
    EXPECT_EQ(dc.texts(), std::vector<std::string>{c.text});
  }
}

// The first line sits at the area's top, 360, and the second one cell of the comment font lower,
// with no extra gap.
TEST_F(FieldTest, AllCommentsPutTheSecondLineOneCellBelow) {
  plat::setFieldText(tape.comment1, sizeof tape.comment1, "First");
  plat::setFieldText(tape.comment2, sizeof tape.comment2, "Second");
  RBLABELDATA d = geometry();
  TRect r{50, 360, 450, 425};
  d.SetRectData(r);
  DRAWALLCOMMENTS(dc, tape, &d, prefs);
  const std::vector<DCCall> texts = dc.calls(DCOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].points[0].y, -360);
  EXPECT_EQ(texts[1].points[0].y, -(360 + cell("Times New Roman", 16)));
}

TEST_F(FieldTest, SetNameHeadingIsHalfAgainTheSongHeight) {
  // The heading height is derived from this value: 30 * 3 / 2 = 45. It is set before geometry() so
  // that the geometry sees it.
  tape.fonts[2].lfHeight = 30;
  tape.tape1TypeIndex = 5;
  tape.tape2TypeIndex = 6;
  RBLABELDATA d = geometry();
  d.songY = 200;
  EXPECT_EQ(DRAWTAPE1TYPE(dc, tape, &d, prefs), 1);
  const int heading = cell("Times New Roman", 45);
  EXPECT_EQ(int(d.songY), 200 + heading);
  // The second heading continues from the songY the first one left, so the two calls together
  // advance it by two cells.
  DRAWTAPE2TYPE(dc, tape, &d, prefs);
  EXPECT_EQ(int(d.songY), 200 + 2 * heading);
  EXPECT_EQ(dc.texts(), (std::vector<std::string>{"2nd Set", "3rd Set"}));
  const DCCall first = dc.calls(DCOp::TextOut)[0];
  EXPECT_EQ(first.font.face, "Times New Roman");
  EXPECT_EQ(first.font.height, 45);
  EXPECT_EQ(first.points, (std::vector<TPoint>{{250, -200}}));
}

// These fields still return 1, the same result as the fields that draw.
TEST_F(FieldTest, DoNothingFieldsLeaveTheContextUntouched) {
  RBLABELDATA d = geometry();
  for (auto draw : {DRAWSOURCE, DRAWNOISERED, DRAWGENERATION, DRAWDATE2}) EXPECT_EQ(draw(dc, tape, &d, prefs), 1);
  EXPECT_TRUE(dc.calls().empty());
}

// The catalog begins with a record laid out like a TAPE, and the owner's name is read from the
// title of its first song slot. The test writes such a record for each row and compares the two
// lines drawn from it.
TEST_F(FieldTest, PersonalDataFromTheCatalogHeader) {
  plat::testing::TempDir dir;
  const std::string catalog = dir.file("tapes.rbf");
  struct Case {
    std::string name;
    int inverted;
  } cases[] = {{"Name", 0}, {"Name", 1}, {std::string(32, 'N'), 0}};
  for (const Case& c : cases) {
    TAPE header;
    header.ClearData();
    std::memcpy(header.date, "vizar100", 8);
    // "Name" is copied with its terminator, 5 bytes. The 32-character name fills the field and has
    // none, so the reader has to stop at the field's end.
    std::memcpy(header.songs[0].title, c.name.data(), std::min<std::size_t>(c.name.size() + 1, 32));
    // Both bytes are equal, so the value reads as the same text in either byte order.
    header.songs[0].jamCode = 0x4141;  // "AA", were the full name read on
    plat::testing::writeBytes(catalog, &header, sizeof header);

    prefs.invertComments = static_cast<std::int16_t>(c.inverted);
    RBLABELDATA d = geometry();
    d.area.top = 400;
    dc.clear();
    const unsigned align = dc.GetTextAlign();
    EXPECT_EQ(DRAWPERSONALDATA(catalog.c_str(), dc, tape, &d, prefs), 1);
    // The other header fields are empty, so only the separators between them remain in the
    // expected lines.
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{c.name + "  , ,  ", "    "}));
    const std::vector<DCCall> lines = dc.calls(DCOp::TextOut);
    ASSERT_EQ(lines.size(), 2u);
    const int h = cell("Times New Roman", 16);
    EXPECT_EQ(lines[0].font.height, 16);
    if (c.inverted) {
      // Turned, the lines hang upward from their points: line 1 lowest.
      EXPECT_EQ(lines[0].font.escapement, 1800);
      EXPECT_EQ(lines[0].textAlign, TA_CENTER | TA_TOP);
      EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{250, -(400 + 2 * h)}}));
      EXPECT_EQ(lines[1].points, (std::vector<TPoint>{{250, -(400 + h)}}));
    } else {
      EXPECT_EQ(lines[0].font.escapement, 0);
      EXPECT_EQ(lines[0].textAlign, TA_CENTER | TA_BOTTOM);
      EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{250, -(400 - h)}}));
      EXPECT_EQ(lines[1].points, (std::vector<TPoint>{{250, -400}}));
    }
    // The area's top and the text alignment must come out as they went in, because later fields
    // use the same geometry and context.
    EXPECT_EQ(int(d.area.top), 400);
    EXPECT_EQ(dc.GetTextAlign(), align);
  }

  // No header to read: nothing is drawn.
  RBLABELDATA d = geometry();
  dc.clear();
  // A missing catalog still returns 1, so the result does not tell whether anything was drawn.
  EXPECT_EQ(DRAWPERSONALDATA(dir.file("missing.rbf").c_str(), dc, tape, &d, prefs), 1);
  EXPECT_TRUE(dc.texts().empty());
}
