// TAPEFILTER: reset, copy, matching a tape, typed filter dates, the quality
// choice and the description of a filter.
#include "reelbook/tools/tapefilter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "reelbook/app/globals.h"

namespace {

// The view points into the field itself, so it is valid only while that record lives and its text
// stays unchanged. The length comes from the field's width, not from a terminator alone.
std::string_view fieldView(const char* field, std::size_t width) {
  return std::string_view(field, plat::fieldLength(field, width));
}

// An empty needle is contained in every text.
bool fieldContainsText(const char* hay, std::size_t hayWidth, const char* needle,
                       std::size_t needleWidth) {
  return fieldView(hay, hayWidth).find(fieldView(needle, needleWidth)) != std::string_view::npos;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading decimal number of a text: blanks and a sign may lead, reading
// stops at the first non-digit, no digits give 0. Saturates at the int32
// limits, so an overlong run of digits still orders as a very large date.
struct LeadingNumber {
  std::int32_t value = 0;
};

LeadingNumber readLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t magnitude = 0;
  // The limit is 2147483648, one above the largest int32, so that a negative number can reach the
  // int32 minimum; positive values are cut back by one below. Capping after every digit also keeps
  // the 64-bit product from overflowing, however many digits follow.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = std::min(magnitude * 10 + (text[i] - '0'), kLimit);
  LeadingNumber n;
  std::int64_t v = negative ? -magnitude : std::min(magnitude, kLimit - 1);
  n.value = static_cast<std::int32_t>(v);
  return n;
}

std::int32_t leadingNumber(const char* field, std::size_t width) {
  return readLeadingNumber(fieldView(field, width)).value;
}

// Appends to a caller's buffer, always terminated, never past its size.
class BoundedText {
 public:
  BoundedText(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {
    if (size_ > 0) buffer_[0] = '\0';
  }
  void add(std::string_view text) {
    if (size_ == 0) return;
    // The subtraction cannot wrap: size_ is at least 1 here and length_ stays at or below size_ -
    // 1, which keeps a byte for the terminator. Text that does not fit is cut, and later calls
    // then add nothing.
    std::size_t n = std::min(text.size(), size_ - 1 - length_);
    std::memcpy(buffer_ + length_, text.data(), n);
    length_ += n;
    buffer_[length_] = '\0';
  }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t length_ = 0;
};

// The description's own source names (not the tape's value texts).
constexpr const char* kSourceNames[] = {
    "",              "Soundboard",    "Audience",     "Sbd+Aud Mix", "FM Broadcast",
    "FM Simulcast",  "MTS Broadcast", "MTS Simulcast", "Compact Disc", "Album",
    "Bootleg CD",    "Bootleg Album", "Studio Tape",  "Studio Outtakes",
};
constexpr int kSourceCount = sizeof kSourceNames / sizeof kSourceNames[0];

// Descriptive quality choices 1..7 and the grade ids they stand for.
constexpr std::int16_t kDescriptiveGrade[8] = {0, 1, 2, 4, 6, 9, 12, 14};

}  // namespace

// ResetFilterRecord leaves showAll, both dates and setNumber alone, so they get their starting
// values here. With showAll at 1 a new filter accepts every tape that is not deleted.
TAPEFILTER::TAPEFILTER() {
  // A record made here may be written to the filter file: no stack garbage
  // behind the terminators.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  showAll = 1;
  dateFrom[0] = '\0';
  dateTo[0] = '\0';
  setNumber = 0;
  ResetFilterRecord();
}

// Clears the criteria to "accept anything": mode 1 with an empty text passes every artist and
// location, and dateMode 0 ignores the dates. dateFrom and dateTo keep their text, and showAll and
// setNumber their values, so a caller wanting those cleared must do it separately.
void TAPEFILTER::ResetFilterRecord() {
  setName[0] = '\0';
  artistText[0] = '\0';
  locationText[0] = '\0';
  formatCodes[0] = '\0';
  useDAT = useCassette = useVHS = useBeta = use8mm = useReels = 1;
  anySource = 1;
  wantedSource = 0;
  anyQuality = 1;
  wantedQuality = 0;
  qualityMode = 0;
  artistMode = 1;
  locationMode = 1;
  dateMode = 0;
}

// The argument is already a separate copy, so AssignFilter never sees this record as its source,
// even when a filter is copied onto itself.
void TAPEFILTER::CopyFilter(TAPEFILTER source) { AssignFilter(source); }

void TAPEFILTER::AssignFilter(TAPEFILTER& source) {
  // Resetting first would wipe a source that is this very record.
  if (&source == this) return;
  ResetFilterRecord();
  // Copies the whole record byte by byte, including showAll, the dates and setNumber, which the
  // reset does not touch. This holds only while the record can be copied as plain bytes; a member
  // owning memory would end up shared by both.
  std::memcpy(static_cast<void*>(this), &source, sizeof *this);
}

// Returns 1 only when every active test passes. Order matters at the top: a deleted tape is
// refused before showAll is looked at, so showAll cannot bring it back, and showAll then skips all
// the other criteria.
std::int16_t TAPEFILTER::MatchTape(TAPE tape) {
  if (tape.deleted != 0) return 0;
  if (showAll != 0) return 1;
  if (!CompareFilterDate(tape.date, sizeof tape.date)) return 0;

  // Modes 0 and 1 both ask for the text (empty for "All"); other modes test nothing.
  auto textPasses = [](std::int16_t mode, const char* field, std::size_t fieldWidth,
                       const char* text, std::size_t textWidth) {
    bool contains = fieldContainsText(field, fieldWidth, text, textWidth);
    if (mode == 0 || mode == 1) return contains;
    // An empty text is found in every field, so mode 2 with an empty text refuses every tape,
    // whereas modes 0 and 1 with an empty text accept every tape.
    if (mode == 2) return !contains;
    return true;
  };
  if (!textPasses(artistMode, tape.artist, sizeof tape.artist, artistText, sizeof artistText))
    return 0;
  if (!textPasses(locationMode, tape.location, sizeof tape.location, locationText,
                  sizeof locationText))
    return 0;

  // The search runs the other way round from the artist and location tests: the tape's code is
  // looked for inside the filter's list. With formatCodes "AB" a tape coded "B" passes and one
  // coded "C" does not. An empty list switches the test off, and a tape without a code passes any
  // list.
  if (plat::fieldLength(formatCodes, sizeof formatCodes) > 0 &&
      !fieldContainsText(formatCodes, sizeof formatCodes, tape.formatCode, sizeof tape.formatCode))
    return 0;

  if (anySource == 0 && tape.sourceIndex != wantedSource) return 0;

  if (anyQuality != 0) return 1;
  // Grades compare by id and include the wanted id itself: with wantedQuality 4, mode 0 takes ids
  // up to 4 and mode 2 takes 4 and above. An unknown mode accepts the tape.
  switch (qualityMode) {
    case 0:
      return tape.qualityID <= wantedQuality ? 1 : 0;
    case 1:
      return tape.qualityID == wantedQuality ? 1 : 0;
    case 2:
      return tape.qualityID >= wantedQuality ? 1 : 0;
    default:
      return 1;
  }
}

// Dates compare as whole numbers, which works because year, month and day stand in that order:
// 19770508 is below 19771231. A date with a letter after the year, such as "1977A", reads as 1977
// and so sorts before every full date. The range in mode 4 includes both ends, and an unknown mode
// matches nothing, unlike the text modes.
std::int16_t TAPEFILTER::CompareFilterDate(const char* tapeDate, std::size_t width) {
  std::int32_t value = leadingNumber(tapeDate, width);
  std::int32_t from = leadingNumber(dateFrom, sizeof dateFrom);
  switch (dateMode) {
    case 0:
      return 1;
    case 1:
      return value == from ? 1 : 0;
    case 2:
      return value <= from ? 1 : 0;
    case 3:
      return value >= from ? 1 : 0;
    case 4:
      return value >= from && value <= leadingNumber(dateTo, sizeof dateTo) ? 1 : 0;
    default:
      return 0;
  }
}

std::int16_t TAPEFILTER::ParseFilterDate(char* text) { return ParseFilterDate(text, DATE_WIDTH); }

// Turns a typed month, day and year into YYYYMMDD in place: "5-8-77" becomes "19770508". On a 0
// return the caller's text is unchanged, because all work happens on a copy until the final
// memcpy.
std::int16_t TAPEFILTER::ParseFilterDate(char* text, std::size_t size) {
  if (text == nullptr || size == 0) return 0;
  std::string copy(text, ::strnlen(text, size));
  if (copy.empty()) copy = "?\?-?\?-?\?";  // fails as a month

  // The parts are views into copy, which must not change while they are in use. Runs of separators
  // count as one, so "5//8/77" still gives three parts, and anything after the third part is
  // ignored.
  std::vector<std::string_view> parts;
  std::string_view rest(copy);
  while (parts.size() < 3) {
    std::size_t start = rest.find_first_not_of("/-,.");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    std::size_t end = std::min(rest.find_first_of("/-,."), rest.size());
    parts.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  if (parts.size() < 3) return 0;

  // Each part's value is a 16-bit number; a longer one is out of range, not
  // wrapped round into a valid month.
  auto part = [&](int index) {
    LeadingNumber n = readLeadingNumber(parts[index]);
    n.value = std::clamp<std::int32_t>(n.value, INT16_MIN, INT16_MAX);
    return n;
  };
  // Months and days are always written with two digits, whatever was typed
  // around them ("012", "10x"), so every result is eight characters.
  LeadingNumber month = part(0), day = part(1), year = part(2);
  if (month.value < 1 || month.value > 12) return 0;
  if (day.value < 1 || day.value > 31) return 0;

  // Two-digit years turn at 49: 49 gives 1949 and 48 gives 2048. Years from 100 to 999 and above
  // 9999 are refused.
  int fullYear = 0;
  if (year.value >= 0 && year.value <= 99)
    fullYear = (year.value >= 49 ? 1900 : 2000) + static_cast<int>(year.value);
  else if (year.value >= 1000 && year.value <= 9999)
    fullYear = static_cast<int>(year.value);
  else
    return 0;
  char result[16];
  std::snprintf(result, sizeof result, "%04d%02d%02d", fullYear, static_cast<int>(month.value),
                static_cast<int>(day.value));
  const std::size_t length = std::strlen(result);

  // Eight digits and the terminator need nine bytes; a smaller buffer is refused rather than given
  // a cut date.
  if (length + 1 > size) return 0;
  std::memcpy(text, result, length + 1);
  return 1;
}

// The index is stored directly as the grade id under scales 0 and 2, but translated through
// kDescriptiveGrade under scale 1, where choice 3 is stored as 4 and anything outside 1..7 as 0.
// Any other scale leaves the old grade in place.
void TAPEFILTER::SetFilterQuality(std::int16_t index) {
  switch (UseLetterGradeSystem) {
    case 0:
    case 2:
      wantedQuality = index;
      break;
    case 1:
      wantedQuality = (index >= 1 && index <= 7) ? kDescriptiveGrade[index] : 0;
      break;
    default:
      break;
  }
}

// Reverses SetFilterQuality. Under scale 1 several ids share one choice, so an id set under
// another scale is rounded: 3 shows as choice 2, and setting that choice again stores 2. Keep
// these bands in step with kDescriptiveGrade.
std::int16_t TAPEFILTER::GetFilterQuality() {
  switch (UseLetterGradeSystem) {
    case 0:
    case 2:
      return wantedQuality;
    case 1:
      switch (wantedQuality) {
        case 1: return 1;
        case 2: case 3: return 2;
        case 4: case 5: return 3;
        case 6: case 7: case 8: return 4;
        case 9: case 10: case 11: return 5;
        case 12: return 6;
        case 13: case 14: return 7;
        default: return 0;
      }
    default:
      return 0;
  }
}

char* TAPEFILTER::DescribeFilter(char* buffer) { return DescribeFilter(buffer, DESCRIPTION_SIZE); }

// Joins the active criteria, each followed by ", ", which also stays at the end. With dateMode 3,
// dateFrom "19770508", '/' as DateSeparator, artistMode 0 with "X" and the rest at their defaults,
// the result is ">05/08/77, =X, ". A text too long for the buffer is cut.
char* TAPEFILTER::DescribeFilter(char* buffer, std::size_t size) {
  BoundedText out(buffer, size);
  char from[DATE_WIDTH + 1], to[DATE_WIDTH + 1];

  switch (dateMode) {
    case 1: out.add("="); out.add(FilterDateText(from, dateFrom)); break;
    case 2: out.add("<"); out.add(FilterDateText(from, dateFrom)); break;
    case 3: out.add(">"); out.add(FilterDateText(from, dateFrom)); break;
    case 4:
      out.add(FilterDateText(from, dateFrom));
      out.add("<>");
      out.add(FilterDateText(to, dateTo));
      break;
    default: break;
  }
  if (dateMode > 0) out.add(", ");

  auto textPiece = [&](std::int16_t mode, const char* text, std::size_t width) {
    if (mode == 0) { out.add("="); out.add(fieldView(text, width)); }
    if (mode == 2) { out.add("!"); out.add(fieldView(text, width)); }
    // Mode 1 adds nothing at all, not even the separator, so an unrestricted artist or location
    // leaves no gap in the description.
    if (mode != 1) out.add(", ");
  };
  textPiece(artistMode, artistText, sizeof artistText);
  textPiece(locationMode, locationText, sizeof locationText);

  if (plat::fieldLength(formatCodes, sizeof formatCodes) > 0) {
    out.add(" =");
    out.add(fieldView(formatCodes, sizeof formatCodes));
    out.add(", ");
  }
  if (anySource == 0) {
    // The longest name, "Studio Outtakes", fills these 16 bytes exactly with its terminator; a
    // longer entry in kSourceNames needs a larger buffer here.
    char name[16];
    out.add(" =");
    out.add(FilterSourceText(name, wantedSource));
    out.add(", ");
  }
  if (anyQuality == 0) {
    // The signs run against the order of the ids: mode 0, which accepts ids up to the wanted one,
    // prints ">", and mode 2 prints "<".
    if (qualityMode == 0) out.add(" >");
    if (qualityMode == 1) out.add(" =");
    if (qualityMode == 2) out.add(" <");
    char grade[QUALITY_TEXT_SLOT];
    out.add(FilterQualityText(grade, sizeof grade));
    out.add(", ");
  }
  return buffer;
}

// A letter at position 4, where the month would start, marks a special date: 'A' gives a fixed
// word, and 'G' keeps what follows the letter behind "GDH #". The buffer must hold the longest
// form and its terminator.
char* TAPEFILTER::FilterDateText(char* buffer, const char* date) {
  std::size_t n = plat::fieldLength(date, DATE_WIDTH);
  buffer[0] = '\0';
  if (n > 4 && date[4] == 'A') {
    std::strcpy(buffer, "Assorted");
  } else if (n > 4 && date[4] == 'G') {
    std::memcpy(buffer, "GDH #", 5);
    std::memcpy(buffer + 5, date + 5, n - 5);
    buffer[n] = '\0';
  } else {
    // Month, day, two-digit year; the text ends at the first position past
    // the end of the date.
    constexpr int kOrder[] = {4, 5, -1, 6, 7, -1, 2, 3};
    std::size_t length = 0;
    // "19770508" picks 05, 08 and 77 with separators between. An incomplete date stops early,
    // possibly after a separator: "197705" gives "05/" when the separator is '/', and "1977" gives
    // an empty text.
    for (int position : kOrder) {
      if (position >= 0 && static_cast<std::size_t>(position) >= n) break;
      buffer[length++] = position < 0 ? DateSeparator : date[position];
    }
    buffer[length] = '\0';
  }
  return buffer;
}

char* TAPEFILTER::FilterSourceText(char* buffer, std::int16_t source) {
  std::strcpy(buffer, source >= 0 && source < kSourceCount ? kSourceNames[source] : "unknown");
  return buffer;
}

char* TAPEFILTER::FilterQualityText(char* buffer, std::size_t size) {
  // An out-of-range grade is corrected in the filter itself, not just for the text, so describing
  // a filter can change wantedQuality to 0.
  if (wantedQuality < 0 || wantedQuality >= QUALITY_GRADES) wantedQuality = 0;
  BoundedText out(buffer, size);
  int scale = UseLetterGradeSystem;
  if (scale < 0 || scale > 2) return buffer;

  // The table holds one row per grade, QUALITY_GRADE_SIZE bytes long, with a text slot for each
  // scale; scale 2 starts two slots into the row. The offset is checked against the block size and
  // the last slot shortened to what remains, so a short or unavailable table gives an empty or cut
  // text.
  std::size_t offset = static_cast<std::size_t>(wantedQuality) * QUALITY_GRADE_SIZE +
                       static_cast<std::size_t>(scale) * QUALITY_TEXT_SLOT;
  const std::uint8_t* table = plat::lockBlock(QualityTextTable);
  std::size_t tableSize = plat::blockSize(QualityTextTable);
  if (table && offset < tableSize) {
    const char* text = reinterpret_cast<const char*>(table + offset);
    out.add(fieldView(text, std::min<std::size_t>(QUALITY_TEXT_SLOT, tableSize - offset)));
  }
  plat::unlockBlock(QualityTextTable);
  return buffer;
}
