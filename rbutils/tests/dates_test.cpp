// Date exports: today's date, the exported day-number functions and the older
// long form of a typed date.
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "rbutils/rbutils.h"

namespace {

class TodaysDate : public ::testing::Test {
 protected:
  void TearDown() override { plat::setClockForTesting(nullptr); }
};

TEST_F(TodaysDate, IsTheStoredFormOfTheClock) {
  const std::pair<const char*, const char*> cases[] = {
      {"1996-03-07", "19960307"},
      {"2000-12-31T23:59:59", "20001231"},
      {"0999-01-05", "9990105"},  // the year has no leading zeros
  };
  for (auto [clock, expected] : cases) {
    plat::setClockForTesting(clock);
    char date[9];
    EXPECT_STREQ(TODAYSDATE(date), expected) << clock;
  }
}

TEST(DateExports, AgreeWithTheTapeFunctions) {
  EXPECT_EQ(TOJULIAN(5, 8, 1977), 2443272);
  EXPECT_EQ(TOJULIAN(2, 31, 1995), TAPE::ToJulian(2, 31, 1995));
  EXPECT_EQ(DAYOFWEEK(2443272), 6);
  EXPECT_EQ(DAYOFWEEK(-1), -1);
  std::int16_t month = 0, day = 0, year = 0;
  FROMJULIAN(TOJULIAN(2, 31, 1995), month, day, year);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 3);
  EXPECT_EQ(year, 1995);
}

TEST(LongDate, OfTypedDates) {
  const std::pair<const char*, const char*> cases[] = {
      {"5/8/77", "Sunday, May 8, 1977"},
      {"05-08-77", "Sunday, May 8, 1977"},  // the day loses its leading zero
      {"5.8,77", "Sunday, May 8, 1977"},
      {"//5/-8..77", "Sunday, May 8, 1977"},  // runs of separators count as one
      {"5/8/77/12", "Sunday, May 8, 1977"},   // a fourth part is not read
      {"1/1/00", "Monday, January 1, 1900"},
      {"2/31/95", "Friday, February 31, 1995"},
      // A month outside 1 to 12 has no name.
      {"13/8/77", "Sunday, INVALID 8, 1977"},
      {"0/8/77", "Wednesday, INVALID 8, 1977"},
      // Missing parts read as 0.
      {"5/8", "Tuesday, May 8, 1900"},
      {"", "Thursday, INVALID 0, 1900"},
      // A year past the day-number range has no weekday.
      {"5/8/31000", "INVALID, May 8, 32900"},
  };
  for (auto [typed, expected] : cases) {
    char text[32];
    std::strcpy(text, typed);
    EXPECT_STREQ(LONGDATE(text), expected) << typed;
  }
}

TEST(LongDate, SplitsTheCallersText) {
  char text[] = "5/8/77";
  LONGDATE(text);
  EXPECT_EQ(std::string(text, sizeof text), std::string("5\0" "8\0" "77\0", 7));
}

TEST(LongDate, ResultOutlivesCallsOnOtherThreads) {
  char mine[] = "5/8/77";
  const char* result = LONGDATE(mine);
  std::thread other([] {
    char theirs[] = "1/1/00";
    LONGDATE(theirs);
  });
  other.join();
  EXPECT_STREQ(result, "Sunday, May 8, 1977");
}

}  // namespace
