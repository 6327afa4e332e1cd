// The tape field helpers and the reading of a typed date.
#include "reelbook/app/tapefuncs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/help.h"

namespace {

// Carries values between tape fields and dialog controls, and turns typed dates into stored ones.
// The tables supply the combo entries, whose positions the getters and setters use, so reordering
// a table changes what a position means. Controls are looked up by id in hDlg, which must be set
// first; with no dialog or control, setters show nothing and selections read as -1. Lists must be
// filled before an entry is selected. ReadDateField passes the text and the year thresholds to
// SplitTypedDate and joins the parts it returns.
const char* const kTapeCounts[] = {"Two Tapes",     "Tape 1 Only",    "Tape 2 Only",
                                   "One Long Tape", "1 DAT/ 2 Cass.", "< default >"};
const char* const kFormats[] = {"Cassette", "DAT", "VHS", "8mm", "Beta", "VHS-C", "Open Reels"};
// Runs parallel to kFormats: index 3 is "8mm" there and '8' here. Extend both together.
const char kFormatCodes[] = {'C', 'D', 'V', '8', 'B', 'H', 'R'};
const char* const kSources[] = {"",
                                "Soundboard",
                                "Audience",
                                "SBD+AUD Mix",
                                "FM Broadcast",
                                "FM Simulcast",
                                "MTS Broadcast",
                                "MTS Simulcast",
                                "Compact Disc",
                                "Album",
                                "Bootleg CD",
                                "Bootleg Album",
                                "Studio Tape",
                                "Studio Outtakes",
                                "unknown"};
// Positions 0 to 7 of the generation list; FillGenerationCombo appends the rest.
const char* const kFirstGenerations[] = {
    "",          "Digital Master", "Digital Copy",  "Digital", "HiFi Master",
    "HiFi Copy", "Analog Master",  "Analog Unknown"};

// Counts entries because each code is one byte and the array has no terminator.
constexpr int kFormatCount = sizeof kFormatCodes;
constexpr const char* kDateSeparators = "/-,.";

// The decimal number a part starts with (leading white space and a sign
// allowed); 0 when it does not start with digits. Values far out of range
// only need to stay out of range.
long partValue(const char* part) { return std::strtol(part, nullptr, 10); }

// Clears valid on a bad part but does not set it, so a later good part cannot hide an earlier bad
// one. The day is checked against 31 whatever the month.
void monthOrDay(const char* part, long last, char* out, bool& valid) {
  const long value = part ? partValue(part) : 0;
  if (!part || value < 1 || value > last) {
    std::strcpy(out, "??");
    valid = false;
    return;
  }
  // Three bytes hold two digits and the terminator; the range check above keeps the value from
  // being longer.
  std::snprintf(out, 3, "%02ld", value);
}

}  // namespace

// With thresholds 50 and 99, "7/4/77" gives "07", "04" and "1977", and "12.31.05" gives "12", "31"
// and "2005".
std::int16_t SplitTypedDate(const char* text, std::int16_t lowYearThresh,
                            std::int16_t highYearThresh, char* month, char* day, char* year) {
  // Split a copy; the date field holds at most 15 characters, but callers
  // may hand in anything.
  std::string copy(text ? text : "");
  const char* parts[3] = {};
  int found = 0;
  // Skips separators at the start, so they do not make an empty first part.
  std::size_t at = copy.find_first_not_of(kDateSeparators);
  while (at != std::string::npos && found < 3) {
    const std::size_t end = copy.find_first_of(kDateSeparators, at);
    // Ends the part in place. The length of copy does not change, so the pointers already in parts
    // stay valid.
    if (end != std::string::npos) copy[end] = '\0';
    parts[found++] = copy.c_str() + at;
    if (end == std::string::npos) break;
    at = copy.find_first_not_of(kDateSeparators, end + 1);
  }

  bool valid = true;
  monthOrDay(parts[0], 12, month, valid);
  monthOrDay(parts[1], 31, day, valid);

  const long value = parts[2] ? partValue(parts[2]) : -1;
  if (parts[2] && value >= 0 && value <= 99) {
    // Both thresholds are inclusive: with 50 and 99, 50 becomes 1950 and 49 becomes 2049.
    const bool nineteen = lowYearThresh <= value && value <= highYearThresh;
    std::snprintf(year, 5, "%s%02ld", nineteen ? "19" : "20", value);
  } else if (value >= 1000 && value <= 9999) {
    std::snprintf(year, 5, "%ld", value);
  } else {
    // Reached by a missing year, a negative one, 100 to 999 and anything above 9999.
    std::strcpy(year, "????");
    valid = false;
  }
  return valid ? 1 : 0;
}

void ShowDialogHelp(TWindow* dialog, int helpContext) {
  plat::showHelp(dialog, "Reelbook.hlp", HELP_CONTEXT, static_cast<unsigned long>(helpContext));
}

SideBLists SideBListsOf(const TAPE& tape) {
  SideBLists lists;
  lists.known = true;
  // Matters for the DAT with two cassettes alone; the other arrangements ignore the format.
  const bool cassette = plat::fieldContains(tape.formatCode, sizeof tape.formatCode, 'C');
  switch (int(tape.arrangement)) {
    case ARRANGEMENT_TWO_TAPES:
      // Slot 16, the last one before tape 2, so list 100 gets 17 titles.
      lists.tape1Last = SideBLists::kTape2FirstSlot - 1;
      lists.tape2 = true;
      break;
    case ARRANGEMENT_TAPE1_ONLY:
      lists.tape1Last = SideBLists::kTape2FirstSlot - 1;
      break;
    case ARRANGEMENT_TAPE2_ONLY:
      lists.tape2 = true;
      break;
    case ARRANGEMENT_ONE_LONG_TAPE:
      lists.tape1Last = SideBLists::kSlots - 1;
      break;
    case ARRANGEMENT_DAT_AND_TWO_CASSETTES:
      // With 'C' in the format the songs split into slots 0 to 16 and 17 to 33; otherwise list 100
      // takes all 34.
      lists.tape1Last = cassette ? SideBLists::kTape2FirstSlot - 1 : SideBLists::kSlots - 1;
      lists.tape2 = cassette;
      break;
    default:
      lists.known = false;
      break;
  }
  return lists;
}

SideBLists FillSideBLists(TListBox& list1, TListBox& list2, const TAPE& tape) {
  // Cleared before the arrangement is checked, so an unknown one does not leave titles of an
  // earlier tape.
  list1.ClearList();
  list2.ClearList();
  const SideBLists lists = SideBListsOf(tape);
  if (!lists.known) return lists;
  auto fill = [&tape](TListBox& list, int from, int to) {
    for (int slot = from; slot <= to; ++slot)
      list.AddString(plat::fieldText(tape.songs[slot].title, sizeof tape.songs[slot].title).c_str());
  };
  if (lists.tape1Last >= 0) fill(list1, 0, lists.tape1Last);
  if (lists.tape2) fill(list2, SideBLists::kTape2FirstSlot, SideBLists::kSlots - 1);
  return lists;
}

// --- TapeFuncs ---------------------------------------------------------------------

TWindow* TapeFuncs::Control(int id) const { return hDlg ? hDlg->ChildWithId(id) : nullptr; }

// Appends without clearing, so filling the same list twice doubles its entries.
void TapeFuncs::AddEntries(int id, const char* const* texts, int count) {
  // The cast gives null for a missing control as well as for one that is no list.
  auto* list = dynamic_cast<plat::ListControl*>(Control(id));
  if (!list) return;
  for (int i = 0; i < count; ++i) list->AddString(texts[i]);
}

void TapeFuncs::SelectEntry(int id, int index) {
  if (auto* list = dynamic_cast<plat::ListControl*>(Control(id))) list->SetSelIndex(index);
}

int TapeFuncs::SelectedEntry(int id) const {
  auto* list = dynamic_cast<plat::ListControl*>(Control(id));
  return list ? list->GetSelIndex() : -1;
}

void TapeFuncs::FillTapeCountCombo(std::int16_t withDefault) {
  // A count of 5 drops "< default >", which therefore has to stay last in the table.
  AddEntries(IDC_TAPECOUNT, kTapeCounts, withDefault ? 6 : 5);
}

void TapeFuncs::FillFormatCombo() { AddEntries(IDC_FORMAT, kFormats, kFormatCount); }

void TapeFuncs::FillSourceCombo() {
  AddEntries(IDC_SOURCE, kSources, static_cast<int>(std::size(kSources)));
}

void TapeFuncs::FillGenerationCombo() {
  AddEntries(IDC_GENERATION, kFirstGenerations, static_cast<int>(std::size(kFirstGenerations)));
  auto* list = dynamic_cast<plat::ListControl*>(Control(IDC_GENERATION));
  if (!list) return;
  char text[16];
  // These take positions 8 to 17, and "Unknown" follows at 18. The number is padded to two
  // characters, so 1 has an extra blank before it.
  for (int n = 1; n <= 10; ++n) {
    std::snprintf(text, sizeof text, "Analog %2d", n);
    list->AddString(text);
  }
  list->AddString("Unknown");
}

void TapeFuncs::TrimTrailingBlanks(char* text, std::size_t width) {
  const std::size_t n = plat::fieldLength(text, width);
  std::size_t end = n;
  while (end > 0 && text[end - 1] == ' ') --end;
  // Writes only when a blank was cut. A field filled to its width has no room for a terminator,
  // and text[width] would lie outside it.
  if (end < n) text[end] = '\0';
}

// Trims the caller's field even when the control is missing. The bounded string gives SetText a
// terminator that the field itself may lack.
void TapeFuncs::SetTrimmedText(int id, char* text, std::size_t width) {
  TrimTrailingBlanks(text, width);
  if (TWindow* control = Control(id))
    control->SetText(std::string(text, plat::fieldLength(text, width)).c_str());
}

void TapeFuncs::GetArtist(char* out) {
  if (TWindow* control = Control(IDC_ARTIST))
    control->GetText(out, ARTIST_CHARS + 1);
  else
    *out = '\0';
}

std::int16_t TapeFuncs::GetTapeCount() const {
  return static_cast<std::int16_t>(SelectedEntry(IDC_TAPECOUNT));
}

void TapeFuncs::SetTapeCount(std::int16_t n) { SelectEntry(IDC_TAPECOUNT, n); }

void TapeFuncs::GetFormatCode(char* out) const {
  const int index = SelectedEntry(IDC_FORMAT);
  // The caller must preset out, since it stays untouched here.
  if (index < 0 || index >= kFormatCount) return;
  out[0] = kFormatCodes[index];
  out[1] = '\0';
}

void TapeFuncs::SetFormatCode(char* code, std::size_t width) {
  TrimTrailingBlanks(code, width);
  // Falls back to "Cassette". The loop does not stop at a match, so "DV" selects VHS, the later of
  // the two.
  int chosen = 0;
  for (int i = 0; i < kFormatCount; ++i)
    if (plat::fieldContains(code, width, kFormatCodes[i])) chosen = i;
  SelectEntry(IDC_FORMAT, chosen);
}

std::int16_t TapeFuncs::GetTape1SideB() const {
  const int line = SelectedEntry(IDC_SIDEB1);
  return line < 0 ? SIDEB1_NONE : static_cast<std::int16_t>(line);
}

std::int16_t TapeFuncs::GetTape2SideB() const {
  const int line = SelectedEntry(IDC_SIDEB2);
  return line < 0 ? SIDEB2_NONE : static_cast<std::int16_t>(line + 17);
}

void TapeFuncs::SetTape1SideB(std::int16_t slot) { SelectEntry(IDC_SIDEB1, slot); }

void TapeFuncs::SetTape2SideB(std::int16_t slot) { SelectEntry(IDC_SIDEB2, slot - 17); }

void TapeFuncs::SetNoiseReduction(std::int16_t n) {
  // An n outside 0 to 13 matches no button and leaves the whole group unchecked.
  for (int id = IDC_NR_FIRST; id <= IDC_NR_LAST; ++id)
    if (auto* radio = dynamic_cast<TCheckBox*>(Control(id)))
      radio->SetCheck(id - IDC_NR_FIRST == n ? BST_CHECKED : BST_UNCHECKED);
}

std::int16_t TapeFuncs::ReadDateField(char* out) {
  char typed[DATE_CHARS + 1] = "";
  if (TWindow* control = Control(IDC_DATE)) control->GetText(typed, sizeof typed);
  if (!typed[0]) std::strcpy(typed, "?\?-?\?-?\?");  // escaped: not trigraphs
  char month[3], day[3], year[5];
  const std::int16_t valid = SplitTypedDate(typed, lowYearThresh, highYearThresh, month, day, year);
  // Puts the year first, so "7/4/77" is stored as "19770704"; 4 + 2 + 2 characters and the
  // terminator fill the 9 bytes.
  std::snprintf(out, 9, "%s%s%s", year, month, day);
  return valid;
}
