// Fuzz target: the date texts. The input's first byte picks what the rest
// is: a typed date for the date field's split, the filter dialog's parse and
// the older long form; the bytes of a stored date field for its display
// forms, the old-date rewrite and the filter's date step; or day numbers and
// dates for the calendar arithmetic.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tools/tapefilter.h"

namespace {

void typedDate(const std::uint8_t* data, std::size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);
  const char* text = typed.c_str();  // as an edit control hands it over: up to a NUL

  char month[3], day[3], year[5];
  std::memset(month, 'x', sizeof month);
  std::memset(day, 'x', sizeof day);
  std::memset(year, 'x', sizeof year);
  const std::int16_t low = size > 0 ? data[0] % 100 : 49, high = 99;
  if (SplitTypedDate(text, low, high, month, day, year))
    fuzz::check(month[2] == '\0' && day[2] == '\0' && year[4] == '\0', "split parts not ended");

  TAPEFILTER filter;
  for (std::size_t width : {std::size_t{TAPEFILTER::DATE_WIDTH}, std::size_t{9}, std::size_t{4}}) {
    char field[TAPEFILTER::DATE_WIDTH + 1];
    std::memset(field, 0, sizeof field);
    std::memcpy(field, typed.data(), std::min(typed.size(), width));
    const std::string before(field, sizeof field);
    if (filter.ParseFilterDate(field, width)) {
      fuzz::check(::strnlen(field, width) < width, "parsed date without an end");
      fuzz::check(::strnlen(field, width) == 8, "parsed date is not eight characters", field);
    } else {
      fuzz::check(std::string(field, sizeof field) == before, "a failed parse changed the text");
    }
  }

  char older[96];
  std::memset(older, 0, sizeof older);
  std::memcpy(older, typed.data(), std::min(typed.size(), sizeof older - 1));
  const char* longForm = LONGDATE(older);
  fuzz::check(std::strlen(longForm) < 64, "long date");
}

void storedDate(const std::uint8_t* data, std::size_t size) {
  TAPE tape;
  tape.ClearData();
  std::memcpy(tape.date, data, std::min(size, sizeof tape.date));
  char buffer[128];
  for (char separator : {'/', '-', '.'}) tape.ShortDate(buffer, separator);
  tape.MediumDate(buffer);
  tape.LongDate(buffer);
  TAPEFILTER::FilterDateText(buffer, tape.date);
  fuzz::check(std::strlen(buffer) <= 16, "filter date text too long", buffer);

  TAPEFILTER filter;
  if (size > sizeof tape.date) {
    filter.dateMode = static_cast<std::int16_t>(data[sizeof tape.date] % 6);
    const std::size_t from = sizeof tape.date + 1;
    if (size > from)
      std::memcpy(filter.dateFrom, data + from, std::min(size - from, sizeof filter.dateFrom - 1));
  }
  filter.CompareFilterDate(tape.date, sizeof tape.date);
  filter.MatchTape(tape);

  TAPE old(tape);
  old.UnDate();
  fuzz::check(old.date[8] == '\0', "rewritten old date not ended");
  old.ShortDate(buffer, '/');
  old.DateConvert();
}

void dayNumbers(const std::uint8_t* data, std::size_t size) {
  std::int16_t values[5] = {};
  std::memcpy(values, data, std::min(size, sizeof values));
  const std::int32_t number = TOJULIAN(values[0], values[1], values[2]);
  const int weekday = DAYOFWEEK(number);
  fuzz::check(weekday >= -6 && weekday <= 6, "weekday", std::to_string(weekday));
  std::int16_t month = 0, day = 0, year = 0;
  FROMJULIAN(number, month, day, year);
  const std::int32_t any = static_cast<std::int32_t>(static_cast<std::uint16_t>(values[3])) << 16 |
                           static_cast<std::uint16_t>(values[4]);
  FROMJULIAN(any, month, day, year);
  DAYOFWEEK(any);
  // A real calendar date comes back as it went in.
  if (values[0] >= 1 && values[0] <= 12 && values[1] >= 1 && values[1] <= 28 && values[2] >= 1 &&
      values[2] <= 9999) {
    FROMJULIAN(number, month, day, year);
    fuzz::check(month == values[0] && day == values[1] && year == values[2], "day number round trip",
                std::to_string(values[0]) + "/" + std::to_string(values[1]) + "/" +
                    std::to_string(values[2]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: typedDate(data + 1, size - 1); break;
    case 1: storedDate(data + 1, size - 1); break;
    default: dayNumbers(data + 1, size - 1); break;
  }
  return 0;
}
