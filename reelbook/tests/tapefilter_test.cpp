// The filter record: matching a tape, typed filter dates, the quality choice
// mapping, copying, and the description of a filter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/memblock.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/tools/tapefilter.h"

// Fields of the packed records are compared as values (int(f.showAll)): the
// test macros take references, which would be misaligned.

namespace {

// Writes a text into a field; a text as long as the field fills it without
// terminator.
void setText(char* field, std::size_t width, const char* text) {
  // Copies the terminator when it fits and exactly width bytes otherwise. Eight digits in the
  // 9-byte tape date take nine bytes with the terminator; nine digits fill it without one. A
  // longer text is cut, and bytes behind a short text keep their old values.
  std::size_t n = std::strlen(text);
  std::memcpy(field, text, n < width ? n + 1 : width);
}
// Takes the width from the array itself, so the call cannot name a wrong size. It works for real
// array fields, not for a pointer to one.
template <std::size_t N>
void setText(char (&field)[N], const char* text) {
  setText(field, N, text);
}

// A filter whose criteria pass everything but which does test them.
TAPEFILTER testingFilter() {
  TAPEFILTER f;
  // A new filter has showAll set, which answers before the criteria are looked at. With it at 0
  // the criteria decide, and they still start out passing everything.
  f.showAll = 0;
  return f;
}

// An ordinary graded cassette, not deleted.
TAPE plainTape() {
  TAPE t;
  // The record is filled with a non-zero pattern before ClearData, so the tests do not depend on
  // fresh memory happening to be zero.
  std::memset(static_cast<void*>(&t), 0x5A, sizeof t);
  t.ClearData();
  setText(t.artist, "Lagoon");
  setText(t.date, "19930512");
  setText(t.location, "Fillmore West, San Francisco");
  setText(t.formatCode, "C");
  // The table of criteria is built around these two values: a wanted source of 2 matches and 1
  // does not, and wanted qualities 3, 4 and 5 lie on both sides of the tape's 4. Changing them
  // changes the expected results.
  t.sourceIndex = 2;
  t.qualityID = 4;
  return t;
}

// Globals the filter reads, set for each test and restored after.
class FilterGlobals : public ::testing::Test {
 protected:
  void SetUp() override {
    savedSeparator_ = DateSeparator;
    savedScale_ = UseLetterGradeSystem;
    DateSeparator = '/';
    UseLetterGradeSystem = 0;
    // Comes last because a fatal failure here skips the test body but not TearDown, which needs
    // the saved values by then. The description tests look up their grade texts in this table.
    ASSERT_EQ(FILLQUALITYSTRINGS(QualityTextTable), 1);
  }
  void TearDown() override {
    // The result is stored back so that the global does not keep naming a freed block. One test
    // frees the table itself, and this line then runs on the handle that test stored.
    QualityTextTable = plat::freeBlock(QualityTextTable);
    DateSeparator = savedSeparator_;
    UseLetterGradeSystem = savedScale_;
  }

 private:
  char savedSeparator_ = 0;
  std::int16_t savedScale_ = 0;
};

using FilterMatch = FilterGlobals;
using FilterDescription = FilterGlobals;
using FilterQuality = FilterGlobals;

}  // namespace

TEST_F(FilterMatch, TableOfCriteria) {
  using SetFilter = void (*)(TAPEFILTER&);
  using SetTape = void (*)(TAPE&);
  // For rows that test the plain tape without a change.
  const SetTape asIs = [](TAPE&) {};
  // The rows use plain function pointers, so their lambdas cannot capture anything. A row can
  // depend only on the filter and tape handed to it, not on the rows before it.
  struct Case {
    const char* name;
    SetFilter filter;
    SetTape tape;
    int expected;
  } cases[] = {
      // Deleted tapes and showAll, which is decided before any criterion.
      {"deleted fails showAll", [](TAPEFILTER& f) { f.showAll = 1; },
       [](TAPE& t) { t.deleted = 1; }, 0},
      {"deleted fails pass-all criteria", [](TAPEFILTER&) {}, [](TAPE& t) { t.deleted = -3; }, 0},
      {"showAll overrides criteria",
       [](TAPEFILTER& f) { f.showAll = 1; f.artistMode = 2; f.dateMode = 7; }, asIs, 1},
      {"pass-all criteria", [](TAPEFILTER&) {}, asIs, 1},

      // Dates compare by their leading digits.
      {"any date ignores dateFrom", [](TAPEFILTER& f) { setText(f.dateFrom, "zz"); }, asIs, 1},
      {"equal", [](TAPEFILTER& f) { f.dateMode = 1; setText(f.dateFrom, "19930512"); }, asIs, 1},
      {"not equal", [](TAPEFILTER& f) { f.dateMode = 1; setText(f.dateFrom, "19930513"); }, asIs,
       0},
      {"before: partial date is 1993",
       [](TAPEFILTER& f) { f.dateMode = 2; setText(f.dateFrom, "19930315"); },
       [](TAPE& t) { setText(t.date, "1993??12"); }, 1},
      {"before: later date", [](TAPEFILTER& f) { f.dateMode = 2; setText(f.dateFrom, "19930315"); },
       asIs, 0},
      {"before: the day itself",
       [](TAPEFILTER& f) { f.dateMode = 2; setText(f.dateFrom, "19930512"); }, asIs, 1},
      {"before: unknown date is 0",
       [](TAPEFILTER& f) { f.dateMode = 2; setText(f.dateFrom, "00000001"); },
       [](TAPE& t) { setText(t.date, "????????"); }, 1},
      {"after: partial date is 1993",
       [](TAPEFILTER& f) { f.dateMode = 3; setText(f.dateFrom, "19930315"); },
       [](TAPE& t) { setText(t.date, "1993??12"); }, 0},
      {"after: later date", [](TAPEFILTER& f) { f.dateMode = 3; setText(f.dateFrom, "19930315"); },
       asIs, 1},
      {"range: first day",
       [](TAPEFILTER& f) { f.dateMode = 4; setText(f.dateFrom, "19930512"); setText(f.dateTo, "19931231"); },
       asIs, 1},
      {"range: last day",
       [](TAPEFILTER& f) { f.dateMode = 4; setText(f.dateFrom, "19930101"); setText(f.dateTo, "19930512"); },
       asIs, 1},
      {"range: before it",
       [](TAPEFILTER& f) { f.dateMode = 4; setText(f.dateFrom, "19930513"); setText(f.dateTo, "19931231"); },
       asIs, 0},
      {"range: after it",
       [](TAPEFILTER& f) { f.dateMode = 4; setText(f.dateFrom, "19920101"); setText(f.dateTo, "19930511"); },
       asIs, 0},
      {"date left as typed compares as 5",
       [](TAPEFILTER& f) { f.dateMode = 1; setText(f.dateFrom, "5/12"); },
       [](TAPE& t) { setText(t.date, "00000005"); }, 1},
      {"unknown date mode", [](TAPEFILTER& f) { f.dateMode = 7; }, asIs, 0},
      {"negative date mode", [](TAPEFILTER& f) { f.dateMode = -1; }, asIs, 0},
      // Full fields: the tape's location and the filter's dateTo lie behind them.
      {"full tape date is read within its 9 bytes",
       [](TAPEFILTER& f) { f.dateMode = 1; setText(f.dateFrom, "199305121"); },
       [](TAPE& t) { setText(t.date, "199305121"); setText(t.location, "7"); }, 1},
      {"full dateFrom is read within its 16 bytes",
       [](TAPEFILTER& f) {
         // The sixteen digits fill dateFrom to its last byte, and their leading zeros leave the
         // number 19930512, equal to the tape's date. Read on into dateTo, the number would become
         // 199305129 and the match would fail.
         f.dateMode = 1;
         setText(f.dateFrom, "0000000019930512");
         setText(f.dateTo, "9");
       },
       asIs, 1},

      // Artist and location: case-sensitive substrings.
      {"artist equal", [](TAPEFILTER& f) { f.artistMode = 0; setText(f.artistText, "Lagoon"); },
       asIs, 1},
      {"artist contained", [](TAPEFILTER& f) { f.artistMode = 0; setText(f.artistText, "goo"); },
       asIs, 1},
      {"artist in other case", [](TAPEFILTER& f) { f.artistMode = 0; setText(f.artistText, "Lagoon"); },
       [](TAPE& t) { setText(t.artist, "lagoon"); }, 0},
      {"all with a text still tests it",
       [](TAPEFILTER& f) { f.artistMode = 1; setText(f.artistText, "Other"); }, asIs, 0},
      {"not: empty text passes none", [](TAPEFILTER& f) { f.artistMode = 2; }, asIs, 0},
      {"not: contained", [](TAPEFILTER& f) { f.artistMode = 2; setText(f.artistText, "Lag"); },
       asIs, 0},
      {"not: absent", [](TAPEFILTER& f) { f.artistMode = 2; setText(f.artistText, "Other"); },
       asIs, 1},
      {"unknown artist mode tests nothing",
       [](TAPEFILTER& f) { f.artistMode = 9; setText(f.artistText, "Other"); }, asIs, 1},
      {"full tape artist is read within 21 bytes",
       [](TAPEFILTER& f) { f.artistMode = 0; setText(f.artistText, "B1"); },
       [](TAPE& t) { setText(t.artist, "AAAAAAAAAAAAAAAAAAAAB"); setText(t.date, "19930512"); }, 0},
      {"full artistText is read within 21 bytes",
       [](TAPEFILTER& f) { f.artistMode = 2; setText(f.artistText, "AAAAAAAAAAAAAAAAAAAAA"); },
       [](TAPE& t) { setText(t.artist, "AAAAAAAAAAAAAAAAAAAAA"); }, 0},
      {"location contained",
       [](TAPEFILTER& f) { f.locationMode = 0; setText(f.locationText, "San Francisco"); }, asIs, 1},
      {"location absent",
       [](TAPEFILTER& f) { f.locationMode = 0; setText(f.locationText, "Boston"); }, asIs, 0},
      {"location not", [](TAPEFILTER& f) { f.locationMode = 2; setText(f.locationText, "Fillmore"); },
       asIs, 0},
      {"location all with empty text", [](TAPEFILTER& f) { f.locationMode = 1; }, asIs, 1},

      // Formats: only formatCodes counts; the check-box words are not read.
      {"all codes fail VHS-C", [](TAPEFILTER& f) { setText(f.formatCodes, "CDV8BR"); },
       [](TAPE& t) { setText(t.formatCode, "H"); }, 0},
      {"all codes pass an empty code", [](TAPEFILTER& f) { setText(f.formatCodes, "CDV8BR"); },
       [](TAPE& t) { setText(t.formatCode, ""); }, 1},
      {"code listed although its box is off",
       [](TAPEFILTER& f) { setText(f.formatCodes, "V"); f.useVHS = 0; },
       [](TAPE& t) { setText(t.formatCode, "V"); }, 1},
      {"code not listed although its box is on",
       [](TAPEFILTER& f) { setText(f.formatCodes, "CD"); f.useVHS = 1; },
       [](TAPE& t) { setText(t.formatCode, "V"); }, 0},
      {"full formatCodes is read within 20 bytes",
       [](TAPEFILTER& f) { setText(f.formatCodes, "CCCCCCCCCCCCCCCCCCCC"); f.wantedQuality = 'V'; },
       [](TAPE& t) { setText(t.formatCode, "V"); }, 0},
      {"full tape code is read within 2 bytes", [](TAPEFILTER& f) { setText(f.formatCodes, "DC"); },
       [](TAPE& t) { setText(t.formatCode, "DC"); setText(t.songs[0].title, "X"); }, 1},

      // Source.
      {"wanted source", [](TAPEFILTER& f) { f.anySource = 0; f.wantedSource = 2; }, asIs, 1},
      {"other source", [](TAPEFILTER& f) { f.anySource = 0; f.wantedSource = 1; }, asIs, 0},
      {"any source", [](TAPEFILTER& f) { f.anySource = 1; f.wantedSource = 1; }, asIs, 1},

      // Quality: a lower id is a better grade.
      {"or better: better", [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 5; }, asIs, 1},
      {"or better: same", [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 4; }, asIs, 1},
      {"or better: worse", [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 3; }, asIs, 0},
      {"or better: not graded", [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 1; },
       [](TAPE& t) { t.qualityID = 0; }, 1},
      {"or better: signed", [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 1; },
       [](TAPE& t) { t.qualityID = -3; }, 1},
      {"equal: same",
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 1; f.wantedQuality = 4; }, asIs, 1},
      {"equal: other",
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 1; f.wantedQuality = 3; }, asIs, 0},
      {"or worse: worse",
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 2; f.wantedQuality = 3; }, asIs, 1},
      {"or worse: better",
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 2; f.wantedQuality = 5; }, asIs, 0},
      {"unknown quality mode passes",
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 5; f.wantedQuality = 1; }, asIs, 1},
      {"any quality",
       [](TAPEFILTER& f) { f.anyQuality = 1; f.qualityMode = 1; f.wantedQuality = 9; }, asIs, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new filter and a new tape for each row, changed afterwards by the row's functions, so a
    // row states only its difference from the defaults.
    TAPEFILTER filter = testingFilter();
    c.filter(filter);
    TAPE tape = plainTape();
    c.tape(tape);
    // Copied after the row's changes and just before the match. Comparing the whole record also
    // catches a match that puts a terminator into a full field.
    TAPE before(tape);
    EXPECT_EQ(filter.MatchTape(tape), c.expected);
    EXPECT_EQ(std::memcmp(&before, &tape, sizeof tape), 0) << "the caller's tape is unchanged";
  }
}

TEST(FilterRecord, ConstructorAndResetPassEveryTapeNotDeleted) {
  // The constructor sets showAll, so a new filter passes tapes without testing them.
  // ResetFilterRecord leaves showAll alone, which is why the second half sets it to 0 and looks at
  // the criteria themselves.
  TAPEFILTER f;
  EXPECT_EQ(int(f.showAll), 1);
  EXPECT_EQ(f.dateFrom[0], 0);
  EXPECT_EQ(f.dateTo[0], 0);
  EXPECT_EQ(int(f.setNumber), 0);

  // Reset leaves the dates, setNumber and showAll and clears everything else.
  setText(f.setName, "Lagoon 93");
  // The values from here to the reset differ from those expected afterwards, so a field that the
  // reset forgets fails its check. The dates, setNumber and showAll are given values too, to prove
  // that they survive.
  setText(f.artistText, "Lagoon");
  setText(f.locationText, "Hall");
  setText(f.formatCodes, "C");
  setText(f.dateFrom, "19930101");
  setText(f.dateTo, "19931231");
  f.setNumber = 4;
  f.showAll = 0;
  f.artistMode = f.locationMode = 2;
  f.dateMode = 4;
  f.anySource = f.anyQuality = 0;
  f.wantedSource = 3;
  f.wantedQuality = 7;
  f.qualityMode = 2;
  f.useDAT = f.useCassette = f.useVHS = f.useBeta = f.use8mm = f.useReels = 0;
  f.ResetFilterRecord();

  EXPECT_STREQ(f.dateFrom, "19930101");
  EXPECT_STREQ(f.dateTo, "19931231");
  EXPECT_EQ(int(f.setNumber), 4);
  EXPECT_EQ(int(f.showAll), 0);
  // The OR of the four first bytes is 0 only if all four texts are empty.
  EXPECT_EQ(f.setName[0] | f.artistText[0] | f.locationText[0] | f.formatCodes[0], 0);
  // The AND of the six words is 1 only if each has its lowest bit set, so one format box left at 0
  // fails the check.
  EXPECT_EQ(f.useDAT & f.useCassette & f.useVHS & f.useBeta & f.use8mm & f.useReels, 1);
  // Mode 1 alone would not be enough to pass every artist: the table of criteria shows that a text
  // left in the field is still tested. The reset has to empty the text as well.
  EXPECT_EQ(int(f.artistMode), 1);
  EXPECT_EQ(int(f.locationMode), 1);
  EXPECT_EQ(int(f.dateMode), 0);
  EXPECT_EQ(int(f.anySource), 1);
  EXPECT_EQ(int(f.wantedSource), 0);
  EXPECT_EQ(int(f.anyQuality), 1);
  EXPECT_EQ(int(f.wantedQuality), 0);
  EXPECT_EQ(int(f.qualityMode), 0);

  // A reset filter with showAll 0 still lets a tape with odd values through.
  TAPE t = plainTape();
  // An unknown date, a format outside the usual codes, a high quality id and an odd source number.
  // The empty formatCodes matters here: with CDV8BR listed, format H would be turned away.
  setText(t.date, "????????");
  setText(t.formatCode, "H");
  t.qualityID = 14;
  t.sourceIndex = 99;
  EXPECT_EQ(f.MatchTape(t), 1);
}

TEST(FilterRecord, CopyAndAssignTakeEveryByte) {
  TAPEFILTER source;
  auto* bytes = reinterpret_cast<unsigned char*>(&source);
  // Neighbouring bytes differ, and since 7 is odd no value repeats within 256 bytes, so a skipped
  // or shifted stretch shows. Byte 0 is 1, byte 1 is 8, and byte 37 is 260, which wraps to 4.
  for (std::size_t i = 0; i < sizeof source; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);

  TAPEFILTER copied, assigned;
  copied.CopyFilter(source);
  assigned.AssignFilter(source);
  EXPECT_EQ(std::memcmp(&copied, &source, sizeof source), 0);
  EXPECT_EQ(std::memcmp(&assigned, &source, sizeof source), 0);

  // Taking criteria from itself must not wipe them.
  TAPEFILTER self;
  // Filled with memcpy and not with the methods under test, so a failure below can come only from
  // the assignment to itself.
  std::memcpy(static_cast<void*>(&self), &source, sizeof source);
  self.AssignFilter(self);
  EXPECT_EQ(std::memcmp(&self, &source, sizeof source), 0);
}

// Typed dates are month, day, year and become eight digits, year first. 1.2.5 is month 1, day 2,
// year 5 and gives 20050102. Short years go through a fixed window: 48 becomes 2048 and 49 becomes
// 1949, while 1999 is taken as written. Years of three or five digits are refused.
TEST(FilterDate, ParseNormalisesOrLeavesTheTextAsTyped) {
  struct Case {
    const char* typed;
    const char* expected;  // null: fails
  } cases[] = {
      {"5/12/93", "19930512"},
      {"12-25-1999", "19991225"},
      {"1.2.5", "20050102"},
      {"2/30/48", "20480230"},  // any day up to 31, whatever the month
      {"1,2,49", "19490102"},   // the fixed window: 49 is last century
      {"1/2/0", "20000102"},
      {"012/31/5", "20051231"},   // months and days always take two digits
      {"10x/5x/93", "19931005"},  // whatever follows the digits
      {"000012/031/5", "20051231"},
      {"//5--12..93", "19930512"},  // runs of separators split once
      {"5/12/93/7", "19930512"},    // further parts are ignored
      {"10 /5 /93", "19931005"},    // blanks around a part are not written
      {"13/1/90", nullptr},
      {"0/1/90", nullptr},
      {"1/0/90", nullptr},
      {"1/32/90", nullptr},
      {"5/12", nullptr},
      {"5/12/123", nullptr},
      {"5/12/10000", nullptr},
      {"5/12/", nullptr},
      {"", nullptr},
      {"x/12/93", nullptr},
      {"65537/1/90", nullptr},  // out of 16-bit range, not wrapped round to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Four bytes longer than a filter date and filled with a marker, so that writing past
    // DATE_WIDTH is seen. The typed texts have to stay short enough for the strcpy below.
    char text[TAPEFILTER::DATE_WIDTH + 4];
    std::memset(text, '#', sizeof text);
    std::strcpy(text, c.typed);
    char before[sizeof text];
    // Copies the whole buffer, markers included, so the failing cases also prove that nothing
    // behind the text was touched.
    std::memcpy(before, text, sizeof text);

    TAPEFILTER f;
    // The text is replaced in place on success. On failure it must stay as typed, because the
    // filter can keep and compare such a text; the row with 5/12 in the table of criteria relies
    // on that.
    std::int16_t result = f.ParseFilterDate(text);
    if (c.expected) {
      EXPECT_EQ(result, 1);
      EXPECT_STREQ(text, c.expected);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(std::memcmp(text, before, sizeof text), 0) << "text unchanged";
    }
    // Nothing is written past the width of a filter date.
    for (std::size_t i = TAPEFILTER::DATE_WIDTH; i < sizeof text; ++i)
      EXPECT_EQ(text[i], before[i]);
  }
}

TEST(FilterDate, ParseKeepsWithinTheGivenSize) {
  TAPEFILTER f;
  // The typed text takes exactly 8 bytes with its terminator, but eight digits and a terminator
  // take 9. A valid date must therefore be refused here, with the text left alone.
  char small[8] = "1/31/05";  // the result needs 9 bytes
  EXPECT_EQ(f.ParseFilterDate(small, sizeof small), 0);
  EXPECT_STREQ(small, "1/31/05");

  // A full field without terminator is read within its size.
  char field[12];
  // Eleven characters fill the stated size, and the byte behind them is a digit, not a terminator.
  // The fourth part is dropped and the nine bytes of the result fit, so the parse succeeds.
  std::memcpy(field, "5/12/93/777", 11);
  field[11] = '9';
  EXPECT_EQ(f.ParseFilterDate(field, 11), 1);
  EXPECT_STREQ(field, "19930512");
}

// Stored dates have the year first and are shown as month, day and two-digit year. Question marks
// are passed on as they are. A letter in the fifth place changes the meaning: A gives Assorted,
// and G gives GDH # with the rest of the field as its number. Incomplete dates show what they
// have, so 199012 gives the month and a separator.
TEST_F(FilterDescription, DateTexts) {
  struct Case {
    const char* date;  // up to 16 characters; 16 fill the field without terminator
    char separator;
    const char* expected;
  } cases[] = {
      {"19900101", '/', "01/01/90"},
      {"19931231", '-', "12-31-93"},
      {"1993????", '.', "??.??.93"},
      {"", '/', ""},
      {"1990", '/', ""},
      {"19901", '/', "1"},
      {"199012", '/', "12/"},
      {"1990123", '/', "12/3"},
      {"1990A", '/', "Assorted"},
      {"1990G123", '/', "GDH #123"},
      {"19901231XXXXXXXX", '/', "12/31/90"},
      {"1990G12345678901", '/', "GDH #12345678901"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    DateSeparator = c.separator;
    // The date field is followed by bytes that are not part of it.
    char field[TAPEFILTER::DATE_WIDTH + 4];
    // The filler is a digit because it would blend into the output: reading past the 16 bytes in
    // the last row would lengthen the GDH number with sevens.
    std::memset(field, '7', sizeof field);
    setText(field, TAPEFILTER::DATE_WIDTH, c.date);
    // Just large enough for the longest text here: GDH # takes 5 characters, the rest of a full
    // field 11, and the terminator one more, which makes 17.
    char buffer[TAPEFILTER::DATE_WIDTH + 1];
    EXPECT_EQ(TAPEFILTER::FilterDateText(buffer, field), buffer);
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(FilterDescription, GoldenExampleAndPassAll) {
  TAPEFILTER f = testingFilter();
  f.dateMode = 4;
  setText(f.dateFrom, "19900101");
  setText(f.dateTo, "19901231");
  f.artistMode = 0;
  setText(f.artistText, "Lagoon");
  setText(f.formatCodes, "CD");
  f.anyQuality = 0;
  f.qualityMode = 0;
  f.wantedQuality = 2;

  char buffer[TAPEFILTER::DESCRIPTION_SIZE];
  EXPECT_EQ(f.DescribeFilter(buffer), buffer);
  // Each piece ends with a comma and a space, and the format and quality pieces also begin with a
  // space, hence the double blanks. The location is left at its default and adds nothing. Quality
  // mode 0 means this grade or better and is written with >, although better grades have lower
  // ids.
  EXPECT_STREQ(buffer, "01/01/90<>12/31/90, =Lagoon,  =CD,  >A+, ");

  TAPEFILTER passAll;
  // Filled with a marker first, so the empty description proves that a terminator was written.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_STREQ(passAll.DescribeFilter(buffer), "");
}

TEST_F(FilterDescription, Pieces) {
  using SetFilter = void (*)(TAPEFILTER&);
  // Criteria left at their defaults add no text, so the expected string is exactly the piece that
  // the row sets. Unknown modes lose their sign but keep the closing comma, and a grade without a
  // text keeps its sign.
  struct Case {
    const char* name;
    // The scale picks the wording of the same id: 0 gives letters, 1 words and 2 numbers. Id 4
    // reads Very Good on scale 1 and 8.5 on scale 2.
    std::int16_t scale;
    SetFilter filter;
    const char* expected;
  } cases[] = {
      {"on the date", 0, [](TAPEFILTER& f) { f.dateMode = 1; setText(f.dateFrom, "19930512"); },
       "=05/12/93, "},
      {"on or before", 0, [](TAPEFILTER& f) { f.dateMode = 2; setText(f.dateFrom, "19930512"); },
       "<05/12/93, "},
      {"on or after", 0, [](TAPEFILTER& f) { f.dateMode = 3; setText(f.dateFrom, "1993A"); },
       ">Assorted, "},
      {"unknown date mode", 0, [](TAPEFILTER& f) { f.dateMode = 7; }, ", "},
      {"artist not", 0, [](TAPEFILTER& f) { f.artistMode = 2; setText(f.artistText, "Lagoon"); },
       "!Lagoon, "},
      {"unknown artist mode", 0, [](TAPEFILTER& f) { f.artistMode = 5; }, ", "},
      {"location", 0,
       [](TAPEFILTER& f) { f.locationMode = 0; setText(f.locationText, "Fillmore"); },
       "=Fillmore, "},
      {"source", 0, [](TAPEFILTER& f) { f.anySource = 0; f.wantedSource = 2; }, " =Audience, "},
      {"source outside the table", 0, [](TAPEFILTER& f) { f.anySource = 0; f.wantedSource = 14; },
       " =unknown, "},
      {"no source", 0, [](TAPEFILTER& f) { f.anySource = 0; f.wantedSource = 0; }, " =, "},
      {"equal quality in words", 1,
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 1; f.wantedQuality = 4; },
       " =Very Good, "},
      {"or worse in numbers", 2,
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 2; f.wantedQuality = 4; }, " <8.5, "},
      {"unknown quality mode", 0,
       [](TAPEFILTER& f) { f.anyQuality = 0; f.qualityMode = 3; f.wantedQuality = 2; }, "A+, "},
      {"unknown scale", 3, [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 2; }, " >, "},
      {"grade outside the table", 0, [](TAPEFILTER& f) { f.anyQuality = 0; f.wantedQuality = 15; },
       " >, "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each row, since the quality text is looked up when the description is made. The
    // fixture restores the global afterwards.
    UseLetterGradeSystem = c.scale;
    TAPEFILTER f = testingFilter();
    c.filter(f);
    char buffer[TAPEFILTER::DESCRIPTION_SIZE];
    EXPECT_STREQ(f.DescribeFilter(buffer), c.expected);
  }
}

TEST_F(FilterDescription, GradeOutsideTheTableIsReset) {
  TAPEFILTER f = testingFilter();
  // Below the lowest id. Asking for the text has a side effect on the filter: a grade outside the
  // table is set to 0.
  f.wantedQuality = -2;
  char buffer[8];
  EXPECT_STREQ(f.FilterQualityText(buffer, sizeof buffer), "");
  EXPECT_EQ(int(f.wantedQuality), 0);

  // Without a table there is no text, and no crash.
  QualityTextTable = plat::freeBlock(QualityTextTable);
  // A valid grade again, so that the empty text below comes from the missing table and not from
  // the range check.
  f.wantedQuality = 2;
  EXPECT_STREQ(f.FilterQualityText(buffer, sizeof buffer), "");
  // Asking for the text must not leave a lock behind when there is no table to read.
  EXPECT_EQ(plat::blockLockCount(QualityTextTable), 0u);
}

// A filter from a file written elsewhere: every text full, no terminators.
TEST_F(FilterDescription, FullFieldsAreCutNeverOverrun) {
  TAPEFILTER f = testingFilter();
  std::memset(f.setName, 'S', sizeof f.setName);
  f.dateMode = 4;
  std::memset(f.dateFrom, '1', sizeof f.dateFrom);
  // G in the fifth place selects the form that copies the rest of the field, 16 - 5 = 11
  // characters. That makes these dates as long as a date text gets in these tests.
  f.dateFrom[4] = 'G';
  std::memset(f.dateTo, '2', sizeof f.dateTo);
  f.dateTo[4] = 'G';
  f.artistMode = 0;
  std::memset(f.artistText, 'a', sizeof f.artistText);
  f.locationMode = 2;
  std::memset(f.locationText, 'l', sizeof f.locationText);
  std::memset(f.formatCodes, 'C', sizeof f.formatCodes);
  f.anySource = 0;
  f.wantedSource = 13;
  f.anyQuality = 0;
  f.wantedQuality = 1;
  UseLetterGradeSystem = 1;

  // Each run of repeated letters is as long as its field: 21 for the artist, 42 for the location,
  // 20 for the formats. The whole text has 163 characters, which still fits into DESCRIPTION_SIZE.
  const std::string expected = std::string("GDH #") + std::string(11, '1') + "<>GDH #" +
                               std::string(11, '2') + ", =" + std::string(21, 'a') + ", !" +
                               std::string(42, 'l') + ",  =" + std::string(20, 'C') +
                               ",  =Studio Outtakes,  >Outstanding, ";
  char buffer[TAPEFILTER::DESCRIPTION_SIZE + 8];
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(std::string(f.DescribeFilter(buffer)), expected);

  // A small buffer gets the beginning, terminated, and nothing behind it.
  std::memset(buffer, '#', sizeof buffer);
  // A size of 10 leaves room for nine characters and the terminator at index 9. The byte at index
  // 10 must keep its marker.
  f.DescribeFilter(buffer, 10);
  EXPECT_EQ(std::string(buffer), expected.substr(0, 9));
  EXPECT_EQ(buffer[10], '#');

  // Quality texts as long as their slots are cut at the buffer's end.
  std::uint8_t* table = plat::lockBlock(QualityTextTable);
  // This is the slot the filter reads, grade 1 on scale 1. Filling it to its end removes the
  // terminator, and the longer quality text pushes the description past the buffer.
  std::memset(table + 1 * QUALITY_GRADE_SIZE + 1 * QUALITY_TEXT_SLOT, 'q', QUALITY_TEXT_SLOT);
  plat::unlockBlock(QualityTextTable);
  std::memset(buffer, '#', sizeof buffer);
  f.DescribeFilter(buffer);
  // Exactly one less than the size: the text was cut at the end of the buffer and still
  // terminated. The marker behind the buffer is checked next.
  EXPECT_EQ(std::strlen(buffer), TAPEFILTER::DESCRIPTION_SIZE - 1);
  EXPECT_EQ(buffer[TAPEFILTER::DESCRIPTION_SIZE], '#');
}

TEST_F(FilterQuality, ChoiceMapping) {
  // Descriptive words: the combo has 7 choices for the 14 grades.
  UseLetterGradeSystem = 1;
  // A choice stands for a group of grades and stores one id for it, so choice 4 stores 6. Choice 8
  // lies past the last one and stores 0, as -1 does.
  const std::int16_t storedFor[] = {0, 1, 2, 4, 6, 9, 12, 14, 0};  // choices 0..8
  for (std::int16_t choice = -1; choice <= 8; ++choice) {
    SCOPED_TRACE(choice);
    TAPEFILTER f;
    // 3 is not among the ids a choice can store, so a call that leaves the field alone cannot
    // pass.
    f.wantedQuality = 3;
    f.SetFilterQuality(choice);
    EXPECT_EQ(int(f.wantedQuality), choice < 0 ? 0 : storedFor[choice]);
  }
  // Several ids share a choice: 6, 7 and 8 all show as choice 4. Going from choice to id and back
  // keeps the choice, but the reverse can change the id: 8 shows as 4, and storing 4 gives 6. Id
  // 15 is outside the grades and shows as 0.
  const std::int16_t choiceOf[] = {0, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 7, 7, 0};  // ids 0..15
  for (std::int16_t id = 0; id <= 15; ++id) {
    SCOPED_TRACE(id);
    TAPEFILTER f;
    f.wantedQuality = id;
    EXPECT_EQ(f.GetFilterQuality(), choiceOf[id]);
  }

  // Letters and numbers store the index itself; another scale stores nothing.
  struct Case {
    // The row with 20 shows that letters store an index without a range check. On the scales 3 and
    // -1 the earlier value stays in the record, but 0 is shown.
    std::int16_t scale, index, stored, shown;
  } cases[] = {{0, 5, 5, 5}, {2, 14, 14, 14}, {0, 20, 20, 20}, {3, 5, 9, 0}, {-1, 5, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    UseLetterGradeSystem = c.scale;
    TAPEFILTER f;
    // 9 differs from every index in the rows, so a scale that must store nothing can be told from
    // one that stored the index.
    f.wantedQuality = 9;
    f.SetFilterQuality(c.index);
    EXPECT_EQ(int(f.wantedQuality), c.stored);
    EXPECT_EQ(f.GetFilterQuality(), c.shown);
  }
}
