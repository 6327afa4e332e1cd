// The stored date of a tape: its three shown forms, day numbers and weekdays,
// and the conversion of the older stored forms.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/fieldtext.h"
#include "rbtape/rbtape.h"

namespace {

class TapeDates : public ::testing::Test {
 protected:
  // Fills the whole field with junk first: the bytes behind the terminator of
  // a short date must never show up in a result.
  void setDate(const char* text) {
    std::memset(tape.date, '#', sizeof tape.date);
    plat::setFieldText(tape.date, sizeof tape.date, text);
  }

  TAPE tape;
  char buffer[32];
};

struct FormsCase {
  const char* date;
  const char* shortForm;  // with "/"
  const char* mediumForm;
  const char* longForm;
};

TEST_F(TapeDates, ShortMediumAndLongForms) {
  const FormsCase cases[] = {
      {"19770508", "05/08/77", "05-08-1977", "Sunday, May 8, 1977"},
      {"20000101", "01/01/00", "01-01-2000", "Saturday, January 1, 2000"},
      {"30001231", "12/31/00", "12-31-3000", "Wednesday, December 31, 3000"},
      // A two-digit year is a year of the 1900s in the long form.
      {"00770508", "05/08/77", "05-08-0077", "Sunday, May 8, 1977"},
      // The day is not checked against the month.
      {"19950231", "02/31/95", "02-31-1995", "Friday, February 31, 1995"},
      {"19960231", "02/31/96", "02-31-1996", "Saturday, February 31, 1996"},
      // Missing or out-of-range parts: the long form is the short form with "-".
      {"197705??", "05/?\?/77", "05-?\?-1977", "05-?\?-77"},
      {"????0508", "05/08/??", "05-08-????", "05-08-??"},
      {"1977??08", "?\?/08/77", "?\?-08-1977", "?\?-08-77"},
      {"19771308", "13/08/77", "13-08-1977", "13-08-77"},
      {"19770532", "05/32/77", "05-32-1977", "05-32-77"},
      {"19770500", "05/00/77", "05-00-1977", "05-00-77"},
      {"30010508", "05/08/01", "05-08-3001", "05-08-01"},
      // Only position 4 decides the form.
      {"1977A508", "Assorted", "Assorted", "Assorted"},
      {"1977A", "Assorted", "Assorted", "Assorted"},
      {"A9770508", "05/08/77", "05-08-A977", "05-08-77"},
      {"79  G 12", "GDH # 12", "GDH # 12", "GDH # 12"},
      {"79  G123", "GDH #123", "GDH #123", "GDH #123"},
      // Short and empty dates end where their text ends.
      {"79  G1", "GDH #1", "GDH #1", "GDH #1"},
      {"197705", "05/", "05-", "05-"},
      {"1977", "", "", ""},
      {"", "", "", ""},
  };
  for (const FormsCase& c : cases) {
    SCOPED_TRACE(c.date);
    setDate(c.date);
    EXPECT_STREQ(tape.ShortDate(buffer, '/'), c.shortForm);
    EXPECT_STREQ(tape.MediumDate(buffer), c.mediumForm);
    EXPECT_STREQ(tape.LongDate(buffer), c.longForm);
  }
}

TEST_F(TapeDates, ShortFormUsesTheGivenSeparator) {
  setDate("19770508");
  for (char separator : {'/', '-', '.', ','}) {
    std::string expected = std::string("05") + separator + "08" + separator + "77";
    EXPECT_EQ(tape.ShortDate(buffer, separator), expected);
  }
}

TEST_F(TapeDates, FullFieldWithoutTerminatorIsReadAsEightPositions) {
  std::memcpy(tape.date, "197705089", sizeof tape.date);
  EXPECT_STREQ(tape.ShortDate(buffer, '/'), "05/08/77");
  EXPECT_STREQ(tape.MediumDate(buffer), "05-08-1977");
  EXPECT_STREQ(tape.LongDate(buffer), "Sunday, May 8, 1977");
}

struct JulianCase {
  std::int16_t month, day, year;
  std::int32_t dayNumber;
  int weekday;
};

TEST(TapeDayNumbers, ToJulianAndDayOfWeek) {
  const JulianCase cases[] = {
      {5, 8, 1977, 2443272, 6},   // Sunday
      {1, 1, 2000, 2451545, 5},   // Saturday
      {2, 29, 2000, 2451604, 1},  // leap day
      {3, 1, 1900, 2415080, 3},   // 1900 has no 29 February
      {10, 15, 1582, 2299161, 4},
      {1, 1, 1, 1721426, 0},
      {12, 31, 3000, 2817152, 2},
      {11, 24, -4713, 0, 0},
      // 31 February is 3 March (2 March in a leap year).
      {2, 31, 1995, 2449780, 4},
      {2, 31, 1996, 2450145, 5},
      // Divisions truncate toward zero, also for negative intermediates.
      {1, 1, -4800, -32103, -1},
  };
  for (const JulianCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
    EXPECT_EQ(TAPE::ToJulian(c.month, c.day, c.year), c.dayNumber);
    EXPECT_EQ(TAPE::DayOfWeek(c.dayNumber), c.weekday);
  }
}

TEST(TapeDayNumbers, DayOfWeekOfNegativeDayNumbersIsNegative) {
  const std::pair<std::int32_t, int> cases[] = {{-1, -1}, {-6, -6}, {-7, 0}, {-8, -1}, {0, 0}, {7, 0}};
  for (auto [dayNumber, weekday] : cases) EXPECT_EQ(TAPE::DayOfWeek(dayNumber), weekday) << dayNumber;
}

TEST(TapeDayNumbers, FromJulianGivesTheDateBack) {
  const std::int16_t dates[][3] = {{5, 8, 1977}, {1, 1, 2000},   {2, 29, 2000}, {3, 1, 1900},
                                   {12, 31, 1999}, {10, 15, 1582}, {1, 1, 1},     {12, 31, 3000},
                                   {11, 24, -4713}};
  for (const auto& date : dates) {
    SCOPED_TRACE(testing::Message() << date[0] << "/" << date[1] << "/" << date[2]);
    std::int16_t month = 0, day = 0, year = 0;
    TAPE::FromJulian(TAPE::ToJulian(date[0], date[1], date[2]), month, day, year);
    EXPECT_EQ(month, date[0]);
    EXPECT_EQ(day, date[1]);
    EXPECT_EQ(year, date[2]);
  }
}

struct FromJulianCase {
  std::int32_t dayNumber;
  std::int16_t month, day, year;
};

TEST(TapeDayNumbers, FromJulianOfSpecialDayNumbers) {
  const FromJulianCase cases[] = {
      {TAPE::ToJulian(2, 31, 1995), 3, 3, 1995},
      {TAPE::ToJulian(2, 31, 1996), 3, 2, 1996},
      {-1, 11, 23, -4713},
      // The truncating formulas do not give 1 January -4800 back.
      {-32103, 1, 2, -4800},
      // Far outside the calendar the 32-bit products wrap around.
      {std::numeric_limits<std::int32_t>::max(), 11, 23, -4713},
      {std::numeric_limits<std::int32_t>::min(), 11, 24, -4713},
  };
  for (const FromJulianCase& c : cases) {
    SCOPED_TRACE(c.dayNumber);
    std::int16_t month = 0, day = 0, year = 0;
    TAPE::FromJulian(c.dayNumber, month, day, year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(year, c.year);
  }
}

TEST_F(TapeDates, UnDateConvertsTheOlderForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"05/08/77", "19770508"},
      {"12-31-99", "19991231"},
      // Numbered: the number is right-aligned behind "79  G".
      {"GDH 12", "79  G 12"},
      {"GDH 5", "79  G  5"},
      {"GDH 123", "79  G123"},
      // Positions behind the end of the text read as NUL.
      {"", "19\0\0\0\0\0\0"},
  };
  for (auto [before, after] : cases) {
    SCOPED_TRACE(before);
    setDate(before);
    tape.UnDate();
    EXPECT_EQ(std::string(tape.date, sizeof tape.date), std::string(after, 8) + '\0');
  }
}

}  // namespace
