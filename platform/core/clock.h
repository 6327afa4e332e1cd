// Today's date and the time of day, behind a clock that tests can set.
//
// The clock reads the system time unless the environment variable
// REELBOOK_CLOCK holds a local time "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS";
// then that moment is "now" for the whole process (all libraries alike).
#pragma once

namespace plat {

struct LocalTime {
  int year;    // four digits
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59
  int weekday; // 0 Sunday to 6 Saturday
};

LocalTime localNow();

// Sets or clears (nullptr) the clock for tests: writes REELBOOK_CLOCK.
void setClockForTesting(const char* isoTime);

}  // namespace plat
