// Date exports of rbutils: today's date in the stored form, the day-number
// functions (the TAPE ones under their exported names) and the older long
// form of a typed date.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/clock.h"
#include "rbutils/rbutils.h"

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};

// A typed number as atoi reads it (leading blanks, a sign, digits up to the
// first non-digit), held to the range of int instead of overflowing.
int typedNumber(const char* text) {
  long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

// The result is sized for a date field: it never exceeds the 9 bytes of
// TAPE::date, so TODAYSDATE(tape.date) is safe.
char* TODAYSDATE(char* buffer) {
  plat::LocalTime now = plat::localNow();
  std::snprintf(buffer, sizeof(TAPE::date), "%d%02d%02d", now.year, now.month, now.day);
  return buffer;
}

std::int32_t TOJULIAN(std::int16_t month, std::int16_t day, std::int16_t year) {
  return TAPE::ToJulian(month, day, year);
}

void FROMJULIAN(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day, std::int16_t& year) {
  TAPE::FromJulian(dayNumber, month, day, year);
}

int DAYOFWEEK(std::int32_t dayNumber) { return TAPE::DayOfWeek(dayNumber); }

// "month/day/year" with a two-digit year, any of "/-,." as separators (a run
// of them counts as one). The weekday is that of the year shown, the typed
// year plus 1900, so "5/8/77" is "Sunday, May 8, 1977".
// A month outside 1 to 12 is named "INVALID", like a weekday that cannot be
// had (a day number below 0). Parts that are missing read as 0: "5/8" is a
// date in 1900 and an empty text is "..., INVALID 0, 1900".
char* LONGDATE(char* text) {
  thread_local char result[64];

  int parts[3] = {0, 0, 0};
  char* rest = nullptr;
  char* part = strtok_r(text, "/-,.", &rest);
  for (int i = 0; i < 3 && part; ++i) {
    parts[i] = typedNumber(part);
    if (i < 2) part = strtok_r(nullptr, "/-,.", &rest);
  }
  int month = parts[0], day = parts[1];
  long long year = static_cast<long long>(parts[2]) + 1900;

  int weekday = DAYOFWEEK(TOJULIAN(static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                                   static_cast<std::int16_t>(year)));
  const char* weekdayName = weekday >= 0 ? kWeekdayNames[weekday] : "INVALID";
  const char* monthName = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "INVALID";
  std::snprintf(result, sizeof result, "%s, %s %d, %lld", weekdayName, monthName, day, year);
  return result;
}
