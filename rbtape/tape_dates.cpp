// The show date of a tape: its stored form and the texts shown for it.
//
// `date` holds eight characters: "YYYYMMDD" with "?" in every position of a
// missing part, "A" at position 4 for an assorted tape, or "79  G" and a
// right-aligned number for a numbered one. Only position 4 tells the forms
// apart.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/core/fieldtext.h"
#include "rbtape/rbtape.h"

namespace {

constexpr std::size_t kDatePositions = 8;
// Every date text fits the 32-byte buffer that callers pass; the longest is
// "Wednesday, September 30, 3000".
constexpr std::size_t kDateTextSize = 32;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                      "Friday", "Saturday", "Sunday"};

// The eight positions of the stored date. A date whose text is shorter (or
// empty) reads as NUL from its end on: the bytes behind its terminator carry
// no meaning and are never looked at.
struct DatePositions {
  char at[kDatePositions] = {};
  explicit DatePositions(const char (&date)[9]) {
    std::size_t n = plat::fieldLength(date, sizeof date);
    std::memcpy(at, date, n < kDatePositions ? n : kDatePositions);
  }
};

// Writes the characters and a terminator. A NUL among the characters (a short
// date) simply ends the text there.
char* writeChars(char* buffer, std::initializer_list<char> chars) {
  char* out = buffer;
  for (char c : chars) *out++ = c;
  *out = '\0';
  return buffer;
}

// The assorted and numbered texts, shared by the short and medium forms;
// nullptr for an ordinary date.
char* specialForm(char* buffer, const DatePositions& d) {
  if (d.at[4] == 'A') {
    std::strcpy(buffer, "Assorted");
    return buffer;
  }
  if (d.at[4] == 'G') {
    std::strcpy(buffer, "GDH #");
    writeChars(buffer + 5, {d.at[5], d.at[6], d.at[7]});
    return buffer;
  }
  return nullptr;
}

// One part of the date read as a number on its own: leading blanks and a sign
// are allowed and reading stops at the first non-digit, so "??" reads as 0.
int partValue(const DatePositions& d, std::size_t first, std::size_t count) {
  char part[5] = {};
  std::memcpy(part, d.at + first, count);
  return static_cast<int>(std::strtol(part, nullptr, 10));
}

// The day-number formulas are defined in 32-bit signed arithmetic. Far outside
// the calendar (|day number| above about 5 * 10^8) its products no longer fit;
// they wrap around as on a 32-bit machine instead of overflowing.
std::int32_t mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b);
}
std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + b);
}
std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(a) - b);
}

}  // namespace

char* TAPE::ShortDate(char* buffer, char separator) {
  DatePositions d(date);
  if (char* special = specialForm(buffer, d)) return special;
  return writeChars(buffer, {d.at[4], d.at[5], separator, d.at[6], d.at[7], separator, d.at[2],
                             d.at[3]});
}

char* TAPE::MediumDate(char* buffer) {
  DatePositions d(date);
  if (char* special = specialForm(buffer, d)) return special;
  return writeChars(buffer, {d.at[4], d.at[5], '-', d.at[6], d.at[7], '-', d.at[0], d.at[1],
                             d.at[2], d.at[3]});
}

char* TAPE::LongDate(char* buffer) {
  buffer[0] = '\0';
  DatePositions d(date);
  int month = partValue(d, 4, 2);
  int day = partValue(d, 6, 2);
  int year = partValue(d, 0, 4);
  // Assorted, numbered and partly missing dates have no weekday.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 3000)
    return ShortDate(buffer, '-');
  if (year < 100) year += 1900;
  // The day is not checked against the month: the 31st of February names the
  // weekday of the day that many days after the 1st.
  int weekday = DayOfWeek(ToJulian(static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                                   static_cast<std::int16_t>(year)));
  const char* weekdayName = weekday >= 0 && weekday < 7 ? kWeekdayNames[weekday] : "INVALID";
  std::snprintf(buffer, kDateTextSize, "%s, %s %d, %d", weekdayName, kMonthNames[month - 1], day,
                year);
  return buffer;
}

int TAPE::DayOfWeek(std::int32_t dayNumber) { return dayNumber % 7; }

// Fliegel and Van Flandern. The arguments are 16-bit, so no product here can
// leave 32 bits.
std::int32_t TAPE::ToJulian(std::int16_t month, std::int16_t day, std::int16_t year) {
  std::int32_t m = month, d = day, y = year;
  std::int32_t t = (m - 14) / 12;
  return 1461 * (y + 4800 + t) / 4 + 367 * (m - 2 - 12 * t) / 12 -
         3 * ((y + 4900 + t) / 100) / 4 + d - 32075;
}

void TAPE::FromJulian(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day,
                      std::int16_t& year) {
  std::int32_t l = add32(dayNumber, 68569);
  std::int32_t n = mul32(4, l) / 146097;
  l = sub32(l, add32(mul32(146097, n), 3) / 4);
  std::int32_t i = mul32(4000, add32(l, 1)) / 1461001;
  l = add32(sub32(l, mul32(1461, i) / 4), 31);
  std::int32_t k = mul32(80, l) / 2447;
  day = static_cast<std::int16_t>(sub32(l, mul32(2447, k) / 80));
  l = k / 11;
  month = static_cast<std::int16_t>(sub32(add32(k, 2), mul32(12, l)));
  year = static_cast<std::int16_t>(add32(add32(mul32(100, sub32(n, 49)), i), l));
}

// Older catalogs stored "MM/DD/YY", or for a numbered tape a text with a "G"
// and the number from position 4 on.
void TAPE::UnDate() {
  DatePositions d(date);
  char* p = d.at;
  if (plat::fieldContains(date, sizeof date, 'G')) {
    // Right-align the number: shift it while the last position is still empty.
    for (int pass = 0; pass < 3; ++pass) {
      if (static_cast<signed char>(p[7]) < ' ') {
        p[7] = p[6];
        p[6] = p[5];
        p[5] = p[4];
        p[4] = ' ';
      }
    }
    std::memcpy(date, "79  G", 5);
    std::memcpy(date + 5, p + 5, 3);
  } else {
    const char rewritten[kDatePositions] = {'1', '9', p[6], p[7], p[0], p[1], p[3], p[4]};
    std::memcpy(date, rewritten, kDatePositions);
  }
  date[8] = '\0';
}

// Stored dates need no conversion any more; kept for the export table.
void TAPE::DateConvert() {}
