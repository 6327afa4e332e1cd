// SHOWTAPE: which labels a tape gets and where, the fields of a label, what
// comes back to the caller, and that the context is left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gui/geometry.h"
#include "platform/testsupport/tempdir.h"
#include "rblabel/tests/labeltesting.h"

using plat::DCCall;
using plat::DCOp;
using plat::RecordingDC;
using namespace labeltest;

namespace {

using Corners = std::vector<TPoint>;

// Runs SHOWTAPE on a context that records its calls, then reads the result back from that log.
// SetUp leaves a cassette tape with titles in slots 0 to 3 for tape 1 and 17 to 19 for tape 2; a
// test alters the tape or the preferences, calls show and looks up texts and rectangles. Tests
// that draw again empty the log first, since lookups by text return the first match. Recorded y
// values grow negative downward, and cell heights are measured on a second context so that the log
// holds drawing alone.
class ShowTapeTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    prefs.outlineType = prefs.foldLineType = prefs.otherLineType = 1;
    prefs.songFormat = 0;
    for (int i = 0; i < 4; ++i) setTitle(tape, i, ("One " + std::to_string(i)).c_str());
    for (int i = 17; i < 20; ++i) setTitle(tape, i, ("Two " + std::to_string(i)).c_str());
    // Side B starts at slot 2 on tape 1 and at slot 19 on tape 2, so both sides of both tapes have
    // a title.
    tape.tape1SideB = 2;
    tape.tape2SideB = 19;
  }

  void show(TAPE& t) {
    std::int16_t code = 269;
    float zoom = 1.0f;
    SHOWTAPE(catalog.c_str(), dc, code, t, zoom, jamCodes.handle(), prefs);
  }
  void show() { show(tape); }

  std::vector<Corners> rectangles() const {
    // Outlines and the boxes around side markers are both Rectangle calls, so the number of
    // entries also tells whether markers were boxed.
    std::vector<Corners> r;
    for (const DCCall& c : dc.calls(DCOp::Rectangle)) r.push_back(c.points);
    return r;
  }
  int cell(const char* face, int height) { return metricsIn(ruler, TFont(face, height)).tmHeight; }
  // Where the text stands in the order of drawing; -1 when not drawn.
  int order(const std::string& text) const {
    const std::vector<std::string> texts = dc.texts();
    const auto it = std::find(texts.begin(), texts.end(), text);
    return it == texts.end() ? -1 : int(it - texts.begin());
  }

  // Writes one TAPE record as the whole catalog: the date field holds the eight-byte mark without
  // a terminator, and the first title holds the name that the personal data line prints.
  void writeHeader(const char* name) {
    TAPE header;
    header.ClearData();
    std::memcpy(header.date, "vizar100", 8);
    setTitle(header, 0, name);
    plat::testing::writeBytes(catalog, &header, sizeof header);
  }

  // Must stay declared before catalog, whose initializer calls dir.file; members are initialized
  // in order of declaration.
  plat::testing::TempDir dir;
  std::string catalog = dir.file("tapes.rbf");
  TAPE tape = sampleTape("C");
  LABELPREFS prefs = noPrefs();
  JamTable jamCodes{3};
  RecordingDC dc;
  // Only measures. Selecting fonts on dc instead would add to the state and log under test.
  RecordingDC ruler;
};

}  // namespace

TEST_F(ShowTapeTest, CassetteWithTwoTapesGetsTwoLabelsAndTheContextBack) {
  // Sets unusual values first, so that a context merely reset to defaults would not pass for a
  // restored one.
  dc.SetTextAlign(TA_RIGHT);
  dc.SetBkMode(OPAQUE);
  dc.SelectStockObject(GRAY_BRUSH);
  // A recorded TextOut carries the font, alignment, background mode and pen in force, so this text
  // and the one drawn after show() give the two states to compare.
  dc.TextOut(0, 0, "before");
  const DCCall before = dc.calls().back();
  dc.clear();

  show();
  EXPECT_EQ(rectangles(), (std::vector<Corners>{{{50, -50}, {450, -425}}, {{50, -450}, {450, -825}}}));
  // The grey brush selected above makes this telling: the white has to come from the label
  // drawing, not from the caller's context.
  EXPECT_EQ(dc.calls(DCOp::Rectangle)[0].brush.color, RGB(255, 255, 255)) << "filled white";
  for (const char* song : {"One 0", "One 3", "Two 17", "Two 19"}) EXPECT_TRUE(drew(dc, song)) << song;
  EXPECT_GT(labelPoint(textCall(dc, "Two 17")).y, 450) << "tape 2 on the second label";

  ASSERT_FALSE(dc.calls().empty());
  EXPECT_EQ(dc.calls().front().op, DCOp::SaveDC);
  EXPECT_EQ(dc.calls().back().op, DCOp::RestoreDC);
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  dc.TextOut(0, 0, "after");
  const DCCall after = dc.calls().back();
  EXPECT_EQ(after.font.face, before.font.face);
  EXPECT_EQ(after.textAlign, before.textAlign);
  EXPECT_EQ(after.bkMode, before.bkMode);
  EXPECT_EQ(after.pen.width, before.pen.width);
  EXPECT_EQ(plat::blockLockCount(jamCodes.handle()), 0u);
}

TEST_F(ShowTapeTest, TapesWithoutLabelLeaveContextAndTapeAlone) {
  // "BC" has its C in the second byte, which must not make it a cassette.
  for (const char* format : {"B", "R", "BC", "", "X"}) {
    TAPE t = sampleTape(format);
    // Trailing blanks are trimmed when a label is drawn, so they reveal whether a tape without a
    // label was touched at all.
    plat::setFieldText(t.artist, sizeof t.artist, "Trailing   ");
    const TAPE before(t);
    dc.clear();
    show(t);
    EXPECT_TRUE(dc.calls().empty()) << '"' << format << '"';
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << '"' << format << '"';
  }
  // The code is read in its two bytes only, never in the title behind it.
  TAPE t = sampleTape("XY");
  std::memcpy(t.songs[0].title, "C", 2);
  dc.clear();
  show(t);
  EXPECT_TRUE(dc.calls().empty());
}

TEST_F(ShowTapeTest, DatWithTapeTwoOnlyDrawsOneLabelWithTapeTwo) {
  tape = sampleTape("D");
  for (int i = 0; i < 4; ++i) setTitle(tape, i, ("One " + std::to_string(i)).c_str());
  for (int i = 17; i < 20; ++i) setTitle(tape, i, ("Two " + std::to_string(i)).c_str());
  // Tape 2 alone takes the first label position, left edge 50, and not the second DAT position at
  // 375. The two type indexes differ so that a set name taken from the wrong tape shows up.
  tape.arrangement = ARRANGEMENT_TAPE2_ONLY;
  tape.tape1TypeIndex = 6;
  tape.tape2TypeIndex = 5;
  show();

  EXPECT_EQ(rectangles(), (std::vector<Corners>{{{50, -50}, {337, -362}}}));
  EXPECT_TRUE(drew(dc, "Two 17") && drew(dc, "Two 19"));
  EXPECT_FALSE(drew(dc, "One 0"));
  EXPECT_TRUE(drew(dc, "05/08/77 - 2nd Set")) << "tape 2's set name";
  for (const std::string& t : dc.texts()) EXPECT_EQ(t.find("3rd Set"), std::string::npos) << t;
}

TEST_F(ShowTapeTest, TapeDataLineStandsJustAboveTheFirstFold) {
  tape.arrangement = ARRANGEMENT_TAPE1_ONLY;
  tape.generationIndex = 10;
  tape.sourceIndex = 1;
  tape.noiseReductionIndex = 1;
  // The second pass drops the generation text; noise reduction and source must keep their places
  // without it.
  for (int generation : {1, 0}) {
    prefs.printGeneration = static_cast<std::int16_t>(generation);
    prefs.printQuality = 1;  // adds nothing
    dc.clear();
    show();
    EXPECT_EQ(drew(dc, "Analog 3 "), generation == 1);
    if (generation) {
      const DCCall g = textCall(dc, "Analog 3 ");
      // The first fold lies at 306, and the bottom-aligned text stands on 305. 447 is 3 inside the
      // right edge of 450, as 53 further down is 3 inside the left edge of 50.
      EXPECT_EQ(g.points, (std::vector<TPoint>{{447, -305}}));
      EXPECT_EQ(g.textAlign, TA_RIGHT | TA_BOTTOM);
      EXPECT_EQ(g.font.height, 14);
    }
    const DCCall nr = textCall(dc, " Dolby B NR");
    EXPECT_EQ(nr.points, (std::vector<TPoint>{{53, -305}}));
    EXPECT_EQ(nr.textAlign, TA_LEFT | TA_BOTTOM);
    const DCCall source = textCall(dc, "Soundboard");
    EXPECT_EQ(source.points, (std::vector<TPoint>{{250, -305}}));
    EXPECT_EQ(source.textAlign, TA_CENTER | TA_BOTTOM);
  }
}

TEST_F(ShowTapeTest, TrimmedTextsAndRepairedJamCodesComeBack) {
  JamTable table(20);
  plat::setFieldText(tape.artist, sizeof tape.artist, "Band   ");
  plat::setFieldText(tape.location, sizeof tape.location, "Winterland \t");
  // Code 40 exceeds the jamCodeCount of 20 set below, so the tape comes back with 0 here, while
  // code 3 on the next title survives.
  setTitle(tape, 0, "Stella Blue  ", 40);
  setTitle(tape, 1, "Jack-A-Roe", 3);
  // Empties the titles from SetUp, leaving two songs on tape 1.
  setTitle(tape, 2, "", 0);
  setTitle(tape, 3, "", 0);
  tape.arrangement = ARRANGEMENT_TAPE1_ONLY;
  prefs.jamCodeCount = 20;
  std::int16_t code = 270;
  float zoom = 1.0f;
  SHOWTAPE(catalog.c_str(), dc, code, tape, zoom, table.handle(), prefs);

  EXPECT_STREQ(tape.artist, "Band");
  EXPECT_STREQ(tape.location, "Winterland");
  EXPECT_STREQ(tape.songs[0].title, "Stella Blue");
  EXPECT_TRUE(drew(dc, "Band"));
  EXPECT_EQ(int(tape.songs[0].jamCode), 0) << "beyond the 20 codes";
  EXPECT_EQ(int(tape.songs[1].jamCode), 3);
  const std::vector<std::string> texts = dc.texts();
  // Each code of the table has the symbol "*", so a second one would mean that code 40 was still
  // drawn.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "*"), 1) << "only Jack-A-Roe's symbol";
  EXPECT_GT(int(table.at(3).symbolWidth), 0) << "measured for the caller";
  EXPECT_EQ(int(code), 270);
}

TEST_F(ShowTapeTest, CommentsAndPersonalDataOnTheBackFlap) {
  writeHeader("Name");
  tape.arrangement = ARRANGEMENT_TAPE1_ONLY;
  plat::setFieldText(tape.comment1, sizeof tape.comment1, "First comment");
  plat::setFieldText(tape.comment2, sizeof tape.comment2, "Second comment");
  prefs.printComments = 1;
  prefs.printPersonalData = 1;
  const int h = cell("Times New Roman", 16);
  for (int inverted : {0, 1}) {
    prefs.invertComments = static_cast<std::int16_t>(inverted);
    dc.clear();
    show();
    const DCCall first = textCall(dc, "First comment");
    const DCCall second = textCall(dc, "Second comment");
    // The header record holds a name and nothing else: the empty fields leave their separators
    // standing, and the phone line is four blanks.
    const DCCall personal = textCall(dc, "Name  , ,  ");
    const DCCall phones = textCall(dc, "    ");
    EXPECT_EQ(first.textAlign, TA_LEFT | TA_TOP);
    if (inverted) {
      // Turned: from the right edge, hanging up from the bottom of the label.
      EXPECT_EQ(first.font.escapement, 1800);
      // Text turned by 180 degrees extends upward from its point, so the first comment starts 2
      // above the bottom edge of 425 and the second one cell higher. Read upside down, they come
      // in the right order.
      EXPECT_EQ(first.points, (std::vector<TPoint>{{445, -423}}));
      EXPECT_EQ(second.points, (std::vector<TPoint>{{445, -(423 - h)}}));
      EXPECT_EQ(personal.font.escapement, 1800);
      EXPECT_EQ(personal.points, (std::vector<TPoint>{{250, -(360 + 2 * h)}}));
      EXPECT_EQ(phones.points, (std::vector<TPoint>{{250, -(360 + h)}}));
    } else {
      EXPECT_EQ(first.font.escapement, 0);
      // The flap begins at the second fold, 356: the first comment stands 3 below it and 5 in from
      // the left edge of 50.
      EXPECT_EQ(first.points, (std::vector<TPoint>{{55, -359}}));
      EXPECT_EQ(second.points, (std::vector<TPoint>{{55, -(357 + h)}}));
      EXPECT_EQ(phones.points, (std::vector<TPoint>{{250, -421}})) << "ends on the outline's bottom - 4";
      EXPECT_EQ(phones.textAlign, TA_CENTER | TA_BOTTOM);
    }
  }
}

TEST_F(ShowTapeTest, SongsFollowTheLayoutAndTheArrangement) {
  tape.arrangement = ARRANGEMENT_TAPE1_ONLY;
  // Paragraph on a cassette: big side headings, side B from tape1SideB.
  show();
  // A missing text has order -1, which would count as earlier than anything drawn; hence the test
  // for >= 0 on "A".
  EXPECT_TRUE(order("A") >= 0 && order("A") < order("One 0") && order("One 1") < order("B") &&
              order("B") < order("One 2"));
  EXPECT_EQ(textCall(dc, "A").font.height, 26);
  EXPECT_EQ(rectangles().size(), 1u) << "no marker boxes with paragraph songs";

  // Columns on a cassette: boxed "A" and "B" markers instead.
  prefs.songFormat = 2;
  dc.clear();
  show();
  // The outline and one box for each of the two sides.
  EXPECT_EQ(rectangles().size(), 3u);
  EXPECT_EQ(textCall(dc, "A").font.height, 30);
  EXPECT_EQ(textCall(dc, "A").points[0].y, dc.calls(DCOp::Rectangle)[1].points[0].y - 2) << "inside its box";
  // Slot 2 opens side B, so it heads the right column at 350, moved left by half an average
  // character as titles without a jam code are.
  EXPECT_EQ(textCall(dc, "One 2").points[0].x, 350 - metricsIn(ruler, TFont("Arial", 18)).tmAveCharWidth / 2);

  prefs.songFormat = 7;
  dc.clear();
  show();
  EXPECT_FALSE(drew(dc, "One 0")) << "no songs for an unknown layout";

  // One DAT for two cassettes: one label, all slots, headed by both set names.
  tape = sampleTape("D");
  setTitle(tape, 0, "One 0");
  setTitle(tape, 20, "Two 20");
  // One label covers both tapes here, so the set names move from the date line into the song list
  // as headings.
  tape.arrangement = ARRANGEMENT_DAT_AND_TWO_CASSETTES;
  tape.tape1TypeIndex = 4;
  tape.tape2TypeIndex = 5;
  prefs.songFormat = 0;
  dc.clear();
  show();
  EXPECT_EQ(rectangles().size(), 1u);
  EXPECT_TRUE(order("1st Set") < order("One 0") && order("One 0") < order("2nd Set") &&
              order("2nd Set") < order("Two 20"));
  EXPECT_TRUE(drew(dc, "05/08/77")) << "no set name on that label's date";

  // 8mm: an "8" at both sides, and paragraph songs below the markers.
  tape = sampleTape("8");
  setTitle(tape, 0, "One 0");
  tape.arrangement = ARRANGEMENT_TAPE1_ONLY;
  dc.clear();
  show();
  const std::vector<std::string> texts = dc.texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "8"), 2);
  const DCCall marker = textCall(dc, "8");
  const int markerCell = metricsIn(ruler, TFont("Arial", 30, 900)).tmHeight;
  // The -2 and +2 cancel out: the first song stands one marker cell and 3 units below the point of
  // the marker text.
  EXPECT_EQ(labelPoint(textCall(dc, "One 0")).y, labelPoint(marker).y - 2 + 2 + markerCell + 3);
}

// A side-B slot outside its tape's range (old catalogs hold tape2SideB 0):
// the paragraph layout on a cassette keeps to the label's own tape.
TEST_F(ShowTapeTest, AParagraphCassetteLabelListsOnlyItsOwnTapesSongs) {
  // Side B starts before or behind the tape's own slots, which are 0 to 16 for tape 1 and 17 to 33
  // for tape 2. With tape 2 and side B at 0, a range taken as it stands would list "One 0" on tape
  // 2's label.
  struct Case {
    std::int16_t arrangement, sideB;
    const char* own;
    const char* other;
  } cases[] = {
      {ARRANGEMENT_TAPE2_ONLY, 0, "Two 17", "One 0"},
      {ARRANGEMENT_TAPE2_ONLY, 40, "Two 19", "One 3"},
      {ARRANGEMENT_TAPE1_ONLY, 40, "One 3", "Two 17"},
      {ARRANGEMENT_TAPE1_ONLY, -5, "One 0", "Two 19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "arrangement " << c.arrangement << " side B " << c.sideB);
    // Works on a copy, because SHOWTAPE may trim and repair the tape it is given.
    TAPE t = tape;
    t.arrangement = c.arrangement;
    (c.arrangement == ARRANGEMENT_TAPE2_ONLY ? t.tape2SideB : t.tape1SideB) = c.sideB;
    dc.clear();
    show(t);
    EXPECT_TRUE(drew(dc, c.own));
    EXPECT_FALSE(drew(dc, c.other));
    // Both headings appear, in order, even where the side B value leaves one side without songs.
    EXPECT_TRUE(order("A") >= 0 && order("A") < order("B"));
  }
}
