// The song layouts: slot placement in one and two columns, the paragraph's
// lines and stops, the jam symbols and the bounds of every read.
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/geometry.h"
#include "rblabel/labelinternal.h"
#include "rblabel/tests/labeltesting.h"

using plat::DCCall;
using plat::DCOp;
using plat::RecordingDC;
using namespace labeltest;

namespace {

// Calls the song layouts directly, without SHOWTAPE around them, and checks the recorded position,
// alignment and order of each text. A test fills slots, takes a fresh geometry() and passes it to
// a layout, which draws from songY downward and leaves songY below its last line. Expected places
// are built from H(), the cell height and line step, and A(), the average character width, both
// measured on a separate context. Slot ranges exclude their end, so 0 to 17 covers slots 0 to 16.
constexpr int kTop = 120;  // songY where the songs start

class SongTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    prefs.songFormat = 0;
  }

  TAPE tape = sampleTape("C");  // song font Arial 18
  LABELPREFS prefs = noPrefs();
  RecordingDC dc;
  RecordingDC ruler;
  TEXTMETRIC tm;

  // Layouts advance songY, so each drawing needs a new geometry. At zoom 1 the cassette's centre
  // is 250 and its columns are at 150 and 350.
  RBLABELDATA geometry() {
    RBLABELDATA d(tape, 1.0f);
    d.songY = kTop;
    return d;
  }
  // Reads the font from the tape on each call, so measurements follow a test that changes
  // fonts[2].
  TFont songFont() const { return TFont(tape.fonts[2].lfFaceName, tape.fonts[2].lfHeight); }
  int H() { return metricsIn(ruler, songFont()).tmHeight; }
  int A() { return metricsIn(ruler, songFont()).tmAveCharWidth; }
  int width(const std::string& text) { return widthIn(ruler, songFont(), text); }

  // The result is 0 when an entry is wider than the usable width, and 1 otherwise, including when
  // the area has no room for another line.
  std::int16_t wide(std::int16_t first, std::int16_t end, RBLABELDATA& d, plat::BlockHandle table = nullptr) {
    plat::BlockHandle h = table;
    return WIDESONGS(dc, tm, tape, &d, first, end, h, prefs);
  }
};

}  // namespace

TEST_F(SongTest, OneColumnTakesALinePerTitleAndNoneForEmptySlots) {
  setTitle(tape, 0, "Scarlet Begonias");
  setTitle(tape, 2, "Fire 100%s %n");  // drawn as it stands
  setTitle(tape, 3, "   \t");
  // Fills the title to its last byte, so the drawing must stop at 32 characters by the field's
  // size, not at a terminator.
  std::memset(tape.songs[5].title, 'x', 32);  // full: no terminator
  tape.songs[5].jamCode = 0;
  RBLABELDATA d = geometry();
  plat::BlockHandle table = nullptr;
  EXPECT_EQ(ONECOLUMNSONGS(dc, tm, tape, &d, 0, 17, table, prefs), 1);

  EXPECT_EQ(dc.texts(), (std::vector<std::string>{"Scarlet Begonias", "Fire 100%s %n", std::string(32, 'x')}));
  const std::vector<DCCall> lines = dc.calls(DCOp::TextOut);
  for (int i = 0; i < 3; ++i) {
    // Without a jam code a title stands half an average character left of centre.
    EXPECT_EQ(lines[i].points, (std::vector<TPoint>{{250 - A() / 2, -(kTop + i * H())}})) << i;
    EXPECT_EQ(lines[i].textAlign, TA_CENTER | TA_TOP);
    EXPECT_EQ(lines[i].font.height, 18);
  }
  EXPECT_EQ(int(d.songY), kTop + 3 * H());
  EXPECT_EQ(tape.songs[3].title[0], '\0') << "blank title trimmed in place";
  // The layout fills tm with the metrics of the song font; the fixture never sets it.
  EXPECT_EQ(int(tm.tmHeight), H());
}

TEST_F(SongTest, TwoColumnsStartSideBAtTheSameY) {
  for (int i = 0; i < 17; ++i) setTitle(tape, i, ("Song " + std::to_string(i)).c_str());
  // Just behind the range; the count of 17 texts below shows that it is not drawn.
  setTitle(tape, 17, "Tape two");
  RBLABELDATA d = geometry();
  plat::BlockHandle table = nullptr;
  TWOCOLUMNSONGS(dc, tm, tape, &d, 0, 17, 6, table, prefs);

  const std::vector<DCCall> lines = dc.calls(DCOp::TextOut);
  ASSERT_EQ(lines.size(), 17u);
  for (int i = 0; i < 17; ++i) {
    const int column = i < 6 ? 150 : 350;
    // The row count restarts for the right column: slot 6 is back at 120, level with slot 0.
    const int row = i < 6 ? i : i - 6;
    EXPECT_EQ(lines[i].text, "Song " + std::to_string(i));
    EXPECT_EQ(lines[i].points, (std::vector<TPoint>{{column - A() / 2, -(kTop + row * H())}})) << i;
  }
  // The left column has 6 titles and the right one 11, so songY ends 11 lines down.
  EXPECT_EQ(int(d.songY), kTop + 11 * H()) << "below the right column";
}

TEST_F(SongTest, ParagraphRunsTitlesOnOneCentredLineWithCommas) {
  const char* titles[] = {"Bertha", "Sugaree", "Jack Straw", "Loser", "Deal"};
  int lineWidth = 0;
  for (int i = 0; i < 5; ++i) {
    setTitle(tape, i, titles[i]);
    // A separator is counted after each title, the last included, although that one is not drawn.
    // The visible line therefore stands half a separator left of the true centre.
    lineWidth += width(titles[i]) + width(", ");
  }
  RBLABELDATA d = geometry();
  EXPECT_EQ(wide(0, 17, d), 1);

  EXPECT_EQ(dc.texts(), (std::vector<std::string>{"Bertha", ", ", "Sugaree", ", ", "Jack Straw", ", ", "Loser", ", ",
                                                   "Deal"}));
  const std::vector<DCCall> parts = dc.calls(DCOp::TextOut);
  int x = 250 - lineWidth / 2;
  for (const DCCall& p : parts) {
    EXPECT_EQ(p.points, (std::vector<TPoint>{{x, -kTop}})) << p.text;
    EXPECT_EQ(p.textAlign, TA_LEFT | TA_TOP);
    // Each part is a TextOut of its own, left aligned, starting where the width of the part before
    // it ends.
    x += width(p.text);
  }
  EXPECT_EQ(int(d.songY), kTop + H());
  // The paragraph draws left aligned and hands the context back centred.
  EXPECT_EQ(dc.GetTextAlign(), TA_CENTER | TA_TOP);
}

TEST_F(SongTest, JamCodeOnItsOwnLineBreaksTheParagraph) {
  JamTable table(1);
  // Code 1 already has the symbol "*" from the table's constructor; this adds the one flag.
  table.at(1).songOnNextLine = 1;
  prefs.jamCodeCount = 1;
  const char* titles[] = {"Help", "Slipknot!", "Franklin's", "Wharf Rat", "Sugar Mag"};
  for (int i = 0; i < 5; ++i) setTitle(tape, i, titles[i], i == 2 ? 1 : 0);
  RBLABELDATA d = geometry();
  wide(0, 17, d, table.handle());

  // Help, Slipknot! / the symbol / Franklin's / Wharf Rat, Sugar Mag
  EXPECT_EQ(dc.texts(), (std::vector<std::string>{"Help", ", ", "Slipknot!", ", ", "*", "Franklin's", "Wharf Rat", ", ",
                                                   "Sugar Mag"}));
  const DCCall symbol = textCall(dc, "*");
  const DCCall franklins = textCall(dc, "Franklin's");
  // Symbol and title are centred on exactly 250 here, without the half character shift of titles
  // that have no jam code. The coded title also ends its line, so "Wharf Rat" begins a new one.
  EXPECT_EQ(symbol.points, (std::vector<TPoint>{{250, -(kTop + H())}}));
  EXPECT_EQ(symbol.textAlign, TA_CENTER | TA_TOP);
  EXPECT_EQ(franklins.points, (std::vector<TPoint>{{250, -(kTop + 2 * H())}}));
  EXPECT_EQ(labelPoint(textCall(dc, "Wharf Rat")).y, kTop + 3 * H());
  EXPECT_EQ(int(d.songY), kTop + 4 * H());
}

TEST_F(SongTest, BlankLineBeforeInEveryLayout) {
  JamTable table(1);
  table.at(1).blankLineBefore = 1;
  prefs.jamCodeCount = 1;
  setTitle(tape, 0, "Uncle John's Band");
  setTitle(tape, 1, "Dark Star", 1);
  setTitle(tape, 2, "St. Stephen");
  {
    RBLABELDATA d = geometry();
    ONECOLUMNSONGS(dc, tm, tape, &d, 0, 17, table.handle(), prefs);
    EXPECT_EQ(labelPoint(textCall(dc, "Dark Star")).y, kTop + 2 * H()) << "one column";
    EXPECT_EQ(labelPoint(textCall(dc, "St. Stephen")).y, kTop + 3 * H());
  }
  dc.clear();
  {
    RBLABELDATA d = geometry();
    wide(0, 17, d, table.handle());
    EXPECT_EQ(labelPoint(textCall(dc, "Uncle John's Band")).y, kTop) << "paragraph";
    // The line at kTop + H() stays empty. In the paragraph the coded title has a line to itself,
    // so "St. Stephen" goes to the next line instead of following after a comma.
    EXPECT_EQ(labelPoint(textCall(dc, "Dark Star")).y, kTop + 2 * H());
    EXPECT_EQ(labelPoint(textCall(dc, "St. Stephen")).y, kTop + 3 * H());
  }
}

TEST_F(SongTest, ParagraphStopsAtAnEntryWiderThanTheAreaAndAtTheBottom) {
  setTitle(tape, 0, "ab");
  setTitle(tape, 1, "Wide Wide Wide Wide");
  setTitle(tape, 2, "cd");
  // The rectangle is 60 wide, of which 10 are not usable for text.
  TRect narrow{100, 100, 160, 400};  // usable width 50
  {
    RBLABELDATA d = geometry();
    d.SetRectData(narrow);
    // The case depends on font metrics, so the title is first confirmed to be too wide.
    ASSERT_GT(width("Wide Wide Wide Wide"), 50);
    EXPECT_EQ(wide(0, 17, d), 0);
    // The line collected so far is drawn before the layout stops, with its separator; "cd" would
    // fit but is not reached.
    EXPECT_EQ(dc.texts(), (std::vector<std::string>{"ab", ", "})) << "the line before it is drawn, nothing after";
  }
  dc.clear();
  {
    RBLABELDATA d = geometry();
    d.SetRectData(narrow);
    EXPECT_EQ(wide(1, 17, d), 0) << "a too-wide first entry";
    EXPECT_TRUE(dc.texts().empty());
  }
  dc.clear();
  {
    RBLABELDATA d = geometry();
    // Exactly one line height is left, and that is not enough: a line needs more than H() below
    // songY. Nothing is drawn and songY stays put.
    d.area.bottom = static_cast<std::int16_t>(kTop + H());
    EXPECT_EQ(wide(0, 17, d), 1) << "no room for a line";
    EXPECT_TRUE(dc.texts().empty());
    EXPECT_EQ(int(d.songY), kTop);
  }
}

TEST_F(SongTest, LastSlotIsNotFollowedByTheComments) {
  setTitle(tape, 32, "Morning Dew");
  setTitle(tape, 33, "One More Saturday Night");
  plat::setFieldText(tape.comment1, sizeof tape.comment1, "Encore");
  RBLABELDATA d = geometry();
  EXPECT_EQ(wide(32, 34, d), 1);
  // Slot 33 is the last of the 34. No separator may follow it, and the comment must not be taken
  // for a further title.
  EXPECT_EQ(dc.texts(), (std::vector<std::string>{"Morning Dew", ", ", "One More Saturday Night"}));
}

TEST_F(SongTest, SymbolPlacementBeforeAndAfterTheTitle) {
  JamTable table(1);
  prefs.jamCodeCount = 1;
  setTitle(tape, 0, "Drums", 1);
  struct Case {
    int precedes, padding;
  } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const Case& c : cases) {
    // define zeroes the record, so flags and width have to be set after it, and nothing carries
    // over from the case before.
    JAMCODE& code = table.define(1, ">");
    code.precedesSong = static_cast<std::int16_t>(c.precedes);
    code.symbolPadding = static_cast<std::int16_t>(c.padding);
    // The one-column layout places by the width stored in the record; 12 is used below as it
    // stands.
    code.symbolWidth = 12;
    dc.clear();
    RBLABELDATA d = geometry();
    ONECOLUMNSONGS(dc, tm, tape, &d, 0, 1, table.handle(), prefs);
    const DCCall symbol = textCall(dc, ">");
    const DCCall title = textCall(dc, "Drums");
    const int Sw = 12, Tw = width("Drums"), a = A(), p = c.padding ? a / 2 : 0;
    EXPECT_EQ(symbol.textAlign, TA_LEFT | TA_TOP);
    if (c.precedes) {
      // A symbol in front is centred together with its title. With a title width of 40, a = 8 and
      // padding, the total is 56: symbol at 222, title at 222 + 12 + 4 = 238.
      const int total = Sw + Tw + p;
      EXPECT_EQ(symbol.points[0].x, 250 - total / 2) << c.padding;
      EXPECT_EQ(title.points[0].x, 250 - total / 2 + Sw + p) << c.padding;
      EXPECT_EQ(title.textAlign, TA_LEFT | TA_TOP);
    } else {
      EXPECT_EQ(title.points[0].x, 250 - (Sw + a) / 2) << c.padding;
      EXPECT_EQ(title.textAlign, TA_CENTER | TA_TOP);
      // With the same numbers the title is centred on 240 and ends at 260. The symbol starts at
      // 250 - 6 + 20 - 4 = 260, touching it, or at 268 with padding.
      EXPECT_EQ(symbol.points[0].x, 250 - Sw / 2 + Tw / 2 + (c.padding ? a / 2 : -(a / 2))) << c.padding;
    }
    EXPECT_EQ(symbol.points[0].y, -kTop);
  }
}

TEST_F(SongTest, SuperscriptDrawsAtHalfHeightButIsMeasuredAtFullHeight) {
  // Differs from the "Arial" that define uses by default, so the face check below can tell where
  // the face came from.
  setFace(tape.fonts[2], "Courier New", 18);
  JamTable table(1);
  JAMCODE& code = table.define(1, "+", SONGTITLE_FONT_FACE);
  code.superscript = 1;
  prefs.jamCodeCount = 1;
  setTitle(tape, 0, "Terrapin", 1);
  RBLABELDATA d = geometry();
  wide(0, 17, d, table.handle());

  const DCCall symbol = textCall(dc, "+");
  EXPECT_EQ(symbol.font.face, "Courier New") << "the song-title font's face";
  EXPECT_EQ(symbol.font.height, 9);
  // The stored width belongs to the full height of 18, although the symbol is drawn at 9.
  EXPECT_EQ(int(table.at(1).symbolWidth), widthIn(ruler, TFont("Courier New", 18), "+"));
  // Makes sure the two heights give different widths; otherwise the check above would prove
  // nothing.
  EXPECT_NE(widthIn(ruler, TFont("Courier New", 18), "+"), widthIn(ruler, TFont("Courier New", 9), "+"));
}

TEST_F(SongTest, EveryReadOfTheTableStaysInsideIt) {
  // 32 codes: the block ends right behind code 32, whose texts are all full.
  JamTable full(MAX_JAM_CODES);
  JAMCODE& last = full.at(MAX_JAM_CODES);
  std::memset(last.codeName, 'n', sizeof last.codeName);
  std::memset(last.symbolFace, 'f', sizeof last.symbolFace);
  // No terminator in the last field of text either: exactly 33 dots may be drawn.
  std::memset(last.symbolText, '.', sizeof last.symbolText);
  JamTable small(2);  // records 0 to 3
  struct Case {
    const char* name;
    plat::BlockHandle table;
    int count, jamCode;
    std::string symbol;  // drawn, or empty for none
  } cases[] = {
      {"full texts", full.handle(), MAX_JAM_CODES, MAX_JAM_CODES, std::string(33, '.')},
      {"code beyond the block", small.handle(), 20, 10, ""},
      {"no table", nullptr, 3, 1, ""},
  };
  for (const Case& c : cases) {
    tape = sampleTape("C");
    setTitle(tape, 0, "Playing", c.jamCode);
    setTitle(tape, 1, "Uncle Sam");
    prefs.jamCodeCount = static_cast<std::int16_t>(c.count);
    dc.clear();
    RBLABELDATA d = geometry();
    EXPECT_EQ(wide(0, 17, d, c.table), 1) << c.name;
    const std::vector<std::string> texts = dc.texts();
    ASSERT_FALSE(texts.empty()) << c.name;
    EXPECT_EQ(texts[0], "Playing") << c.name;
    if (c.symbol.empty())
      EXPECT_EQ(texts, (std::vector<std::string>{"Playing", ", ", "Uncle Sam"})) << c.name;
    else
      EXPECT_TRUE(drew(dc, c.symbol)) << c.name;
    // A code within jamCodeCount stays on the tape even when the table has no record for it; just
    // its symbol is left out. Code 10 with a count of 20 and four records is such a case.
    EXPECT_EQ(int(tape.songs[0].jamCode), c.jamCode) << c.name << ": within jamCodeCount, kept";
  }
  // Each lock on the block has been released again once the layout returns.
  EXPECT_EQ(plat::blockLockCount(full.handle()), 0u);
}
