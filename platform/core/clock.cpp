// The process clock: system local time, or the moment REELBOOK_CLOCK names.
#include "platform/core/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace plat {

namespace {

bool parseClock(const char* text, LocalTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int n = std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s);
  // Three fields mean a date alone, which leaves the time at midnight; "2024-05-01T10:30" yields
  // five and is refused.
  if (n != 3 && n != 6) return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative value lets mktime work out whether summer time applies on that date.
  tm.tm_isdst = -1;
  if (std::mktime(&tm) == -1) return false;  // normalises and finds the weekday
  // Taken from tm, not from the parsed numbers: 2023-02-30 has become 2 March 2023 here.
  out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
  return true;
}

}  // namespace

LocalTime localNow() {
  LocalTime t{};
  // Read on every call, so a change by setClockForTesting shows at once; unset, empty or
  // unparsable text falls through to the system time.
  if (const char* fixed = std::getenv("REELBOOK_CLOCK"); fixed && *fixed && parseClock(fixed, t)) return t;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void setClockForTesting(const char* isoTime) {
  if (isoTime)
    ::setenv("REELBOOK_CLOCK", isoTime, 1);
  else
    ::unsetenv("REELBOOK_CLOCK");
}

}  // namespace plat
