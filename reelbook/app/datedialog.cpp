// The custom date entry box.
#include "reelbook/app/datedialog.h"

#include <cstring>
#include <string>

#include "reelbook/app/globals.h"
#include "reelbook/app/tapefuncs.h"

namespace {

// The caller's text is at most 15 characters.
constexpr std::size_t kStartTextChars = 15;

bool allDigits(const std::string& text) {
  return text.find_first_not_of("0123456789") == std::string::npos;
}

// One part as it goes into the stored date: exactly `width` characters.
// Blanks around it are dropped. A one-digit month or day gets its leading 0,
// a one- or two-digit year its century as the date field gives it; anything
// else short of its width is filled up with "?" (an empty part is unknown,
// a year of 197 the 1970s). Other characters stay as typed.
std::string storedPart(std::string typed, std::size_t width, bool isYear) {
  const std::size_t first = typed.find_first_not_of(' ');
  typed = first == std::string::npos ? std::string()
                                     : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
  if (typed.size() >= width) return typed.substr(0, width);
  if (!typed.empty() && allDigits(typed)) {
    if (!isYear) return "0" + typed;
    if (typed.size() <= 2) {
      const int value = std::stoi(typed);
      const bool nineteen = LowYearThresh <= value && value <= HighYearThresh;
      return std::string(nineteen ? "19" : "20") + (value < 10 ? "0" : "") + std::to_string(value);
    }
  }
  return typed + std::string(width - typed.size(), '?');
}

}  // namespace

DateErrorDlg::DateErrorDlg(TWindow* parent, int resourceId, TApplication* module, char* dateBuffer)
    : TDialog(parent, resourceId), date(dateBuffer) {
  (void)module;
  OnCommand(TapeFuncs::IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

DateErrorDlg::~DateErrorDlg() = default;

const char* DateErrorDlg::GetClassName() const { return "DateErrorDlg"; }

void DateErrorDlg::EvInitDialog() {
  const std::string start = date ? std::string(date, ::strnlen(date, kStartTextChars)) : "";
  char month[3], day[3], year[5];
  SplitTypedDate(start.c_str(), LowYearThresh, HighYearThresh, month, day, year);
  SetDlgItemText(IDC_MONTH, month);
  SetDlgItemText(IDC_DAY, day);
  SetDlgItemText(IDC_YEAR, year);
}

bool DateErrorDlg::CanClose() {
  // The edits hold at most 2, 2 and 4 characters; the reads are bounded all the same.
  char month[3], day[3], year[5];
  GetDlgItemText(IDC_MONTH, month, sizeof month);
  GetDlgItemText(IDC_DAY, day, sizeof day);
  GetDlgItemText(IDC_YEAR, year, sizeof year);
  const std::string stored =
      storedPart(year, 4, true) + storedPart(month, 2, false) + storedPart(day, 2, false);
  if (date) std::memcpy(date, stored.c_str(), stored.size() + 1);
  return true;
}

void DateErrorDlg::CmCancel() { Destroy(IDCANCEL); }
