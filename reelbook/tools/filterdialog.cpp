// FileFilterDialog and EditFilterWin: the criteria controls, the set list
// and its buttons, the two uses of OK, and the set-name dialog.
#include "reelbook/tools/filterdialog.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/core/dirs.h"
#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/help.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/tools/filterfile.h"
#include "reelbook/tools/searchwindow.h"

namespace {

using D = FileFilterDialog;

// The format boxes in the order their codes go into formatCodes, with the
// record's word for each (the words lie in the record in another order).
// (The words are reached by their offsets: a packed field may lie at an odd
// address, so it is copied, never addressed as an int16.)
struct FormatBox {
  int id;
  char code;
  // Byte offset of the format's 16-bit word inside TAPEFILTER, used only by FormatWord and
  // SetFormatWord.
  std::size_t word;
};
// The order here fixes the order of the codes in the record: with cassette, 8mm and reels checked,
// DialogToFilter writes "C8R" whatever order the boxes were clicked in.
constexpr FormatBox kFormatBoxes[] = {
    {D::IDC_CASSETTE, 'C', offsetof(TAPEFILTER, useCassette)}, {D::IDC_DAT, 'D', offsetof(TAPEFILTER, useDAT)},
    {D::IDC_VHS, 'V', offsetof(TAPEFILTER, useVHS)},           {D::IDC_8MM, '8', offsetof(TAPEFILTER, use8mm)},
    {D::IDC_BETA, 'B', offsetof(TAPEFILTER, useBeta)},         {D::IDC_REELS, 'R', offsetof(TAPEFILTER, useReels)},
};

std::int16_t FormatWord(const TAPEFILTER& f, const FormatBox& box) {
  std::int16_t value;
  std::memcpy(&value, reinterpret_cast<const char*>(&f) + box.word, sizeof value);
  return value;
}

void SetFormatWord(TAPEFILTER& f, const FormatBox& box, std::int16_t value) {
  std::memcpy(reinterpret_cast<char*>(&f) + box.word, &value, sizeof value);
}
// VHS-C has a check box and a code but no word in the table above, so both directions between
// dialog and record treat it apart from the six boxes.
constexpr char kVhsCCode = 'H';

// These two texts are entries 0 and 1 of the set list and stand for records 0 and 1 of the filter
// file. They must be added before the saved names, because a list index is used directly as a
// record number.
constexpr const char kNoSetEntry[] = "(*No Set*)";
constexpr const char kUnsavedSetEntry[] = "Unsaved Set";

// Descriptive quality words: the grades whose words the list shows.
constexpr int kDescriptiveGrades[] = {0, 1, 2, 4, 6, 9, 11, 14};

// Paths are held as UTF-8 and converted only for display; the file functions get the unconverted
// path.
std::string shown(const std::string& path) { return plat::utf8ToCp1252(path); }

// The text of a grade in a scale (0 letter, 1 word, 2 number) of the quality table.
std::string QualityText(int grade, int scale) {
  std::string text;
  // The table is laid out grade by grade, with the scales side by side within a grade. Grade 2 in
  // scale 1 therefore starts at 2 * QUALITY_GRADE_SIZE + QUALITY_TEXT_SLOT.
  const std::size_t offset = static_cast<std::size_t>(grade) * QUALITY_GRADE_SIZE +
                             static_cast<std::size_t>(scale) * QUALITY_TEXT_SLOT;
  const std::uint8_t* table = plat::lockBlock(QualityTextTable);
  const std::size_t size = plat::blockSize(QualityTextTable);
  // A missing or short table gives an empty text instead of a read past its end. The text is
  // copied into the string while the block is still locked.
  if (table && offset + QUALITY_TEXT_SLOT <= size)
    text = plat::fieldText(reinterpret_cast<const char*>(table + offset), QUALITY_TEXT_SLOT);
  plat::unlockBlock(QualityTextTable);
  return text;
}

// A combo being shown again moves off an empty first entry.
void LeaveEmptyFirstEntry(TComboBox* combo) {
  if (combo && combo->GetSelIndex() == 0 && combo->GetStringLen(0) == 0) combo->SetSelIndex(1);
}

std::string ComboLine(const TComboBox& combo, int index) {
  const int length = combo.GetStringLen(index);
  if (length < 0) return {};
  // One extra byte leaves room for the terminator GetString writes; the resize afterwards cuts the
  // line to the length it reports, or to nothing on an error.
  std::string line(static_cast<std::size_t>(length) + 1, '\0');
  const int n = combo.GetString(line.data(), index);
  line.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return line;
}

void ReplaceEntry(TComboBox& list, int index, const char* text) {
  // The new text goes in at the same index, because the position is also the set's record number.
  // Callers select an entry again afterwards, since the selected one may just have been deleted.
  if (index < 0 || index >= list.GetCount()) return;
  list.DeleteString(index);
  list.InsertString(text, index);
}

}  // namespace

std::string TypedFilterDate(const char* stored, std::size_t width) {
  const std::string date = plat::fieldText(stored, width);
  // Only a text of exactly eight digits is rearranged: "19991225" with '/' as separator becomes
  // "12/25/1999". Anything else, an empty date included, is returned as stored.
  bool digits = date.size() == 8;
  for (char c : date) digits = digits && c >= '0' && c <= '9';
  if (!digits) return date;
  // strchr also matches the terminating zero of its string, so a DateSeparator of 0 would pass the
  // first test alone; the second sends it to '/'.
  const char separator = std::strchr("/-,.", DateSeparator) && DateSeparator ? DateSeparator : '/';
  return date.substr(4, 2) + separator + date.substr(6, 2) + separator + date.substr(0, 4);
}

// --- FileFilterDialog ----------------------------------------------------------------

FileFilterDialog::FileFilterDialog(TWindow* parent, int resourceId, void*, std::int16_t use)
    : TDialog(parent, resourceId), forDataSearch(use) {
  OnNotify(IDC_SETLIST, CBN_SELCHANGE, [this] { SelectFilterSet(); });
  // Wraps a handler so that the criteria are marked as changed before the handler itself runs. It
  // serves the controls that have work of their own to do besides the marking.
  auto marked = [this](void (FileFilterDialog::*handler)()) {
    return [this, handler] {
      MarkFilterUnsaved();
      (this->*handler)();
    };
  };
  OnCommand(IDC_ARTISTSELECTED, marked(&D::ShowArtistCombo));
  OnCommand(IDC_ARTISTEXCLUDE, marked(&D::ShowArtistCombo));
  OnCommand(IDC_ARTISTALL, marked(&D::HideArtistCombo));
  OnCommand(IDC_LOCATIONSELECTED, marked(&D::ShowLocationCombo));
  OnCommand(IDC_LOCATIONEXCLUDE, marked(&D::ShowLocationCombo));
  OnCommand(IDC_LOCATIONALL, marked(&D::HideLocationCombo));
  OnCommand(IDC_SOURCEIGNORE, marked(&D::ToggleSourceIgnore));
  OnCommand(IDC_QUALITYIGNORE, marked(&D::ToggleQualityIgnore));
  OnCommand(IDC_DATEIGNORE, marked(&D::ToggleDateIgnore));
  for (const FormatBox& box : kFormatBoxes) OnCommand(box.id, [this] { FormatBoxClicked(); });
  OnCommand(IDC_VHSC, [this] { FormatBoxClicked(); });
  for (int id : {IDC_DATEEXACT, IDC_DATEBEFORE, IDC_DATEAFTER, IDC_DATERANGE})
    OnCommand(id, [this, id] { SelectDateMode(id); });
  OnCommand(IDC_ADDSET, [this] { AddFilterSet(); });
  OnCommand(IDC_RENAMESET, [this] { RenameFilterSet(); });
  OnCommand(IDC_DELETESET, [this] { DeleteFilterSet(); });
  OnCommand(IDC_SAVESET, [this] { SaveFilterSet(); });
  OnCommand(IDC_RESET, [this] { ResetFilter(); });
  OnCommand(IDC_HELP, [this] { Help(); });
}

FileFilterDialog::~FileFilterDialog() { dropResponseTable(); }

void FileFilterDialog::Enable(int id, bool enable) {
  // A control the dialog template lacks is passed over, here and in ShowItem, so callers need not
  // check for it.
  if (TWindow* control = ChildWithId(id)) control->EnableWindow(enable);
}

void FileFilterDialog::ShowItem(int id, bool show) {
  if (TWindow* control = ChildWithId(id)) control->Show(show ? SW_SHOW : SW_HIDE);
}

void FileFilterDialog::SetButtons(bool editName, bool deleteSet, bool addSet, bool saveSet) {
  Enable(IDC_RENAMESET, editName);
  Enable(IDC_DELETESET, deleteSet);
  Enable(IDC_ADDSET, addSet);
  Enable(IDC_SAVESET, saveSet);
}

TComboBox* FileFilterDialog::SetList() const { return ControlWithId<TComboBox>(IDC_SETLIST); }

void FileFilterDialog::EvInitDialog() {
  if (forDataSearch == 1) {
    SetCaption("Reelbook - Data Search Options");
    SetDlgItemText(IDC_SETSLABEL, "Search Sets:");
  } else {
    SetCaption("Reelbook - File Filter Options");
  }

  // The fixed entries come first and LoadFilterSetNames appends after them; the other order would
  // shift every record number.
  if (TComboBox* list = SetList()) {
    list->AddString(kNoSetEntry);
    list->AddString(kUnsavedSetEntry);
  }
  filterPath = FilterFilePath();
  // A missing file is created before the names are read, so that the count taken in
  // LoadFilterSetNames is that of the new file.
  if (!DOESFILEEXIST(filterPath.c_str())) CreateFilterFile();
  LoadFilterSetNames();

  SetDlgItemText(IDC_CATALOGPATH, shown(CatalogPath).c_str());

  if (auto* sources = ControlWithId<TComboBox>(IDC_SOURCE)) {
    // The blank first entry makes an entry's position equal to its sourceIndex, which lets the
    // filter store the list index as wantedSource without a conversion.
    sources->AddString("");
    TAPE tape;
    tape.ClearData();
    char name[64];
    // The number of sources is not known here; the loop runs from 1 until Source gives an empty
    // name.
    for (std::int16_t i = 1;; ++i) {
      tape.sourceIndex = i;
      if (!*tape.Source(name)) break;
      sources->AddString(name);
    }
  }
  // Only the two fixed sets are handled. For a saved set, 2 or higher, the buttons are left as the
  // dialog already has them.
  if (CurrentFilterSet == 0)
    SetButtons(false, false, false, false);
  else if (CurrentFilterSet == 1)
    SetButtons(false, false, true, true);

  if (auto* quality = ControlWithId<TComboBox>(IDC_QUALITY)) {
    // In the word scale only eight grades are listed, so position 3 is grade 4; in the other
    // scales position and grade are the same. The filter's quality is read and written as a list
    // position through GetFilterQuality and SetFilterQuality.
    if (UseLetterGradeSystem == 1) {
      for (int grade : kDescriptiveGrades) quality->AddString(QualityText(grade, 1).c_str());
    } else {
      const int scale = UseLetterGradeSystem == 2 ? 2 : 0;
      for (int grade = 0; grade < QUALITY_GRADES; ++grade) quality->AddString(QualityText(grade, scale).c_str());
    }
  }

  CheckDlgButton(IDC_DATEIGNORE, BST_CHECKED);

  if (auto* artists = ControlWithId<TComboBox>(IDC_ARTIST)) {
    artists->SetTextLimit(ARTIST_CHARS);
    for (const std::string& artist : ArtistList)
      if (!artist.empty()) artists->AddString(artist.c_str());
  }
  if (auto* locations = ControlWithId<TComboBox>(IDC_LOCATION)) {
    locations->SetTextLimit(LOCATION_CHARS);
    for (const std::string& location : LocationList)
      if (!location.empty()) locations->AddString(location.c_str());
  }

  // With no set chosen the dialog starts from blank criteria. This has to come after the lists are
  // filled, because FilterToDialog selects entries in them by index.
  if (CurrentFilterSet == 0) CurrentFilter.ResetFilterRecord();
  FilterToDialog(CurrentFilter);
  // Remembers the set in force at opening. CmCancel and RunDataSearch go back to it, since
  // CurrentFilterSet follows the list while the dialog is open.
  entryFilterSet = CurrentFilterSet;

  const std::string name = CurrentFilterSet != 0
                               ? plat::fieldText(CurrentFilter.setName, sizeof CurrentFilter.setName)
                               : std::string("(No Filter)");
  SetDlgItemText(IDC_FILTERNAME, name.c_str());
}

// Puts a filter record into the controls. The modes for artist and location are 0 for selected, 1
// for all and 2 for exclude. It also selects CurrentFilterSet in the set list, so a caller that
// changes the set must store it first, as SelectFilterSet does, or select the entry afterwards, as
// ResetFilter does.
void FileFilterDialog::FilterToDialog(TAPEFILTER& f) {
  // Artist.
  CheckDlgButton(IDC_ARTISTSELECTED, f.artistMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ARTISTALL, f.artistMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_ARTISTEXCLUDE, f.artistMode == 2 ? BST_CHECKED : BST_UNCHECKED);
  // A mode outside 0 to 2 checks none of the three buttons and leaves the combo's visibility
  // alone.
  if (f.artistMode >= 0 && f.artistMode <= 2) ShowItem(IDC_ARTIST, f.artistMode != 1);
  SetDlgItemText(IDC_ARTIST, plat::fieldText(f.artistText, sizeof f.artistText).c_str());

  // Location.
  CheckDlgButton(IDC_LOCATIONSELECTED, f.locationMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_LOCATIONALL, f.locationMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_LOCATIONEXCLUDE, f.locationMode == 2 ? BST_CHECKED : BST_UNCHECKED);
  if (f.locationMode == 0 || f.locationMode == 2) {
    Enable(IDC_NOCASE, true);
    ShowItem(IDC_LOCATION, true);
  } else if (f.locationMode == 1) {
    // The case option has a meaning only with a location text, so it is cleared and disabled when
    // all locations are wanted.
    CheckDlgButton(IDC_NOCASE, BST_UNCHECKED);
    Enable(IDC_NOCASE, false);
    ShowItem(IDC_LOCATION, false);
  }
  SetDlgItemText(IDC_LOCATION, plat::fieldText(f.locationText, sizeof f.locationText).c_str());

  // Source.
  if (auto* sources = ControlWithId<TComboBox>(IDC_SOURCE)) sources->SetSelIndex(f.wantedSource);
  CheckDlgButton(IDC_SOURCEIGNORE, f.anySource ? BST_CHECKED : BST_UNCHECKED);
  ShowItem(IDC_SOURCE, !f.anySource);

  // Quality.
  CheckDlgButton(IDC_QUALITYIGNORE, f.anyQuality ? BST_CHECKED : BST_UNCHECKED);
  ShowItem(IDC_QUALITY, !f.anyQuality);
  for (int id : {IDC_ORBETTER, IDC_EQUALTO, IDC_ORWORSE}) Enable(id, !f.anyQuality);
  if (auto* quality = ControlWithId<TComboBox>(IDC_QUALITY)) quality->SetSelIndex(f.GetFilterQuality());
  // The mode is added to the first id, so the three quality buttons need consecutive ids in the
  // order better, equal, worse, the same order DialogToFilter uses for 0, 1 and 2.
  if (f.qualityMode >= 0 && f.qualityMode <= 2) CheckDlgButton(IDC_ORBETTER + f.qualityMode, BST_CHECKED);

  // The set.
  if (TComboBox* list = SetList()) list->SetSelIndex(CurrentFilterSet);

  // Date. A stored date is shown again in the form the edits take.
  const int dateRadios[] = {IDC_DATEEXACT, IDC_DATEBEFORE, IDC_DATEAFTER, IDC_DATERANGE};
  if (f.dateMode == 0) {
    for (int id : dateRadios) {
      CheckDlgButton(id, BST_UNCHECKED);
      Enable(id, false);
    }
    CheckDlgButton(IDC_DATEIGNORE, BST_CHECKED);
    ShowItem(IDC_DATEFROM, false);
    ShowItem(IDC_DATETO, false);
  } else if (f.dateMode > 0) {
    if (f.dateMode <= 4) {
      // Relies on the date buttons having consecutive ids in mode order: mode 1 gives
      // IDC_DATEEXACT itself, and mode 3 gives IDC_DATEEXACT + 2.
      CheckDlgButton(IDC_DATEEXACT - 1 + f.dateMode, BST_CHECKED);
      CheckDlgButton(IDC_DATEIGNORE, BST_UNCHECKED);
    }
    for (int id : dateRadios) Enable(id, true);
    ShowItem(IDC_DATEFROM, true);
    // Only mode 4, a range, has a second date; the other modes keep that edit hidden and its text
    // untouched.
    ShowItem(IDC_DATETO, f.dateMode == 4);
    SetDlgItemText(IDC_DATEFROM, TypedFilterDate(f.dateFrom, sizeof f.dateFrom).c_str());
    if (f.dateMode == 4) SetDlgItemText(IDC_DATETO, TypedFilterDate(f.dateTo, sizeof f.dateTo).c_str());
  }

  // Formats.
  for (const FormatBox& box : kFormatBoxes) CheckDlgButton(box.id, FormatWord(f, box) ? BST_CHECKED : BST_UNCHECKED);
  const std::size_t codes = plat::fieldLength(f.formatCodes, sizeof f.formatCodes);
  bool everyBox = true;
  for (const FormatBox& box : kFormatBoxes) everyBox = everyBox && FormatWord(f, box);
  // When codes are stored, the box follows the letter: "CVH" checks it and "CV" does not. With no
  // codes at all there is no letter to look for, so it is checked only if all six format words are
  // set.
  const bool vhsC = codes == 0 ? everyBox : std::memchr(f.formatCodes, kVhsCCode, codes) != nullptr;
  CheckDlgButton(IDC_VHSC, vhsC ? BST_CHECKED : BST_UNCHECKED);
}

// Reads the controls into t and returns false, after telling the user, when a needed date cannot
// be parsed. Besides filling t it sets CurrentFilterSet from the list, even when t is only
// workFilter, which is why cancelling has to restore that global.
bool FileFilterDialog::DialogToFilter(TAPEFILTER& t) {
  std::int16_t dateMode = 0;
  if (IsDlgButtonChecked(IDC_DATEEXACT)) dateMode = 1;
  else if (IsDlgButtonChecked(IDC_DATEBEFORE)) dateMode = 2;
  else if (IsDlgButtonChecked(IDC_DATEAFTER)) dateMode = 3;
  else if (IsDlgButtonChecked(IDC_DATERANGE)) dateMode = 4;
  // The ignore box wins over any date button still checked, and with mode 0 neither edit is read,
  // so leftover text in them cannot stop the dialog.
  if (IsDlgButtonChecked(IDC_DATEIGNORE)) dateMode = 0;

  // The dates first: a date that cannot be read changes nothing.
  char from[TAPEFILTER::DATE_WIDTH] = "";
  char to[TAPEFILTER::DATE_WIDTH] = "";
  auto readDate = [&](int id, char* text) {
    GetDlgItemText(id, text, DATE_CHARS + 1);
    // Parsing works on the buffer itself, and that buffer is what is stored further down once both
    // dates have passed.
    if (t.ParseFilterDate(text, TAPEFILTER::DATE_WIDTH)) return true;
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    const std::string message = "The date \"" + std::string(text) +
                                "\" cannot be read. Type the month, the day and the year, for "
                                "example 12/25/1999.";
    MessageBox(this, message.c_str(), "Reelbook - Invalid Date", MB_ICONEXCLAMATION | MB_OK);
    if (TWindow* edit = ChildWithId(id)) edit->SetFocus();
    return false;
  };
  if (dateMode > 0 && !readDate(IDC_DATEFROM, from)) return false;
  if (dateMode == 4 && !readDate(IDC_DATETO, to)) return false;

  // The reset waits until the dates are accepted. It also clears fields that the branches below
  // fill only under some conditions.
  t.ResetFilterRecord();
  t.dateMode = dateMode;
  if (dateMode > 0) plat::setFieldText(t.dateFrom, sizeof t.dateFrom, from);
  if (dateMode == 4) plat::setFieldText(t.dateTo, sizeof t.dateTo, to);

  // Shared by the artist and the location, so ARTIST_CHARS must not grow beyond LOCATION_CHARS
  // without a larger buffer.
  char text[LOCATION_CHARS + 1];
  if (IsDlgButtonChecked(IDC_ARTISTALL)) {
    t.artistText[0] = '\0';
    t.artistMode = 1;
  } else if (IsDlgButtonChecked(IDC_ARTISTSELECTED) || IsDlgButtonChecked(IDC_ARTISTEXCLUDE)) {
    t.artistMode = IsDlgButtonChecked(IDC_ARTISTSELECTED) ? 0 : 2;
    GetDlgItemText(IDC_ARTIST, text, ARTIST_CHARS + 1);
    plat::setFieldText(t.artistText, sizeof t.artistText, text);
  }
  if (IsDlgButtonChecked(IDC_LOCATIONALL)) {
    t.locationText[0] = '\0';
    t.locationMode = 1;
  } else if (IsDlgButtonChecked(IDC_LOCATIONEXCLUDE) || IsDlgButtonChecked(IDC_LOCATIONSELECTED)) {
    t.locationMode = IsDlgButtonChecked(IDC_LOCATIONEXCLUDE) ? 2 : 0;
    GetDlgItemText(IDC_LOCATION, text, LOCATION_CHARS + 1);
    plat::setFieldText(t.locationText, sizeof t.locationText, text);
  }

  std::size_t codes = 0;
  // Words and codes are both cleared first, because the loop below only ever sets them. Cassette,
  // 8mm and VHS-C checked give the codes "C8H" and the words useCassette and use8mm.
  for (const FormatBox& box : kFormatBoxes) SetFormatWord(t, box, 0);
  std::memset(t.formatCodes, 0, sizeof t.formatCodes);
  for (const FormatBox& box : kFormatBoxes) {
    if (!IsDlgButtonChecked(box.id)) continue;
    t.formatCodes[codes++] = box.code;
    SetFormatWord(t, box, 1);
  }
  if (IsDlgButtonChecked(IDC_VHSC)) t.formatCodes[codes++] = kVhsCCode;

  t.anySource = IsDlgButtonChecked(IDC_SOURCEIGNORE) ? 1 : 0;
  if (auto* sources = ControlWithId<TComboBox>(IDC_SOURCE))
    t.wantedSource = static_cast<std::int16_t>(sources->GetSelIndex());
  t.anyQuality = IsDlgButtonChecked(IDC_QUALITYIGNORE) ? 1 : 0;
  if (auto* quality = ControlWithId<TComboBox>(IDC_QUALITY))
    t.SetFilterQuality(static_cast<std::int16_t>(quality->GetSelIndex()));
  // With none of the three buttons checked the mode falls back to 0, the same as "or better".
  t.qualityMode = IsDlgButtonChecked(IDC_ORBETTER)  ? 0
                  : IsDlgButtonChecked(IDC_EQUALTO) ? 1
                  : IsDlgButtonChecked(IDC_ORWORSE) ? 2
                                                    : 0;

  if (TComboBox* list = SetList()) CurrentFilterSet = static_cast<std::int16_t>(list->GetSelIndex());
  char name[SET_NAME_CHARS + 1] = "";
  // The name is whatever the set list shows. Saving over an existing set thus keeps its name,
  // while a new name has to be asked for after this call, or it would be overwritten here.
  GetDlgItemText(IDC_SETLIST, name, sizeof name);
  std::memset(t.setName, 0, sizeof t.setName);
  plat::setFieldText(t.setName, sizeof t.setName, name);
  t.showAll = 0;
  return true;
}

void FileFilterDialog::MarkFilterUnsaved() {
  // Changing a criterion while no set is chosen moves the list on to the unsaved entry. A saved
  // set stays selected, so Save then writes the change back into that same record.
  if (CurrentFilterSet <= 0)
    if (TComboBox* list = SetList()) list->SetSelIndex(1);
  // A saved set can still be renamed after a change; the two fixed entries cannot.
  if (CurrentFilterSet <= 1) Enable(IDC_RENAMESET, false);
  Enable(IDC_DELETESET, false);
  Enable(IDC_ADDSET, true);
  Enable(IDC_SAVESET, true);
}

void FileFilterDialog::ShowArtistCombo() {
  ShowItem(IDC_ARTIST, true);
  LeaveEmptyFirstEntry(ControlWithId<TComboBox>(IDC_ARTIST));
}

void FileFilterDialog::HideArtistCombo() { ShowItem(IDC_ARTIST, false); }

void FileFilterDialog::ShowLocationCombo() {
  ShowItem(IDC_LOCATION, true);
  Enable(IDC_NOCASE, true);
  LeaveEmptyFirstEntry(ControlWithId<TComboBox>(IDC_LOCATION));
}

void FileFilterDialog::HideLocationCombo() {
  ShowItem(IDC_LOCATION, false);
  Enable(IDC_NOCASE, false);
}

void FileFilterDialog::ToggleSourceIgnore() { ShowItem(IDC_SOURCE, !IsDlgButtonChecked(IDC_SOURCEIGNORE)); }

void FileFilterDialog::ToggleQualityIgnore() {
  const bool ignore = IsDlgButtonChecked(IDC_QUALITYIGNORE);
  ShowItem(IDC_QUALITY, !ignore);
  // The check is made only when the combo comes back into view, so a hidden list keeps its
  // selection.
  if (!ignore) LeaveEmptyFirstEntry(ControlWithId<TComboBox>(IDC_QUALITY));
  for (int id : {IDC_ORBETTER, IDC_EQUALTO, IDC_ORWORSE}) Enable(id, !ignore);
}

void FileFilterDialog::FormatBoxClicked() { MarkFilterUnsaved(); }

void FileFilterDialog::SelectDateMode(int id) {
  ShowItem(IDC_DATETO, id == IDC_DATERANGE);
  if (TWindow* edit = ChildWithId(IDC_DATEFROM)) edit->SetFocus();
}

void FileFilterDialog::ToggleDateIgnore() {
  const int radios[] = {IDC_DATEEXACT, IDC_DATEBEFORE, IDC_DATEAFTER, IDC_DATERANGE};
  // Ignoring clears and disables all four buttons, so no old choice is left. Turning the dates
  // back on starts with an exact date, which is why the second edit stays hidden.
  if (IsDlgButtonChecked(IDC_DATEIGNORE)) {
    ShowItem(IDC_DATEFROM, false);
    ShowItem(IDC_DATETO, false);
    for (int id : radios) {
      CheckDlgButton(id, BST_UNCHECKED);
      Enable(id, false);
    }
    return;
  }
  ShowItem(IDC_DATEFROM, true);
  ShowItem(IDC_DATETO, false);
  for (int id : radios) {
    CheckDlgButton(id, id == IDC_DATEEXACT ? BST_CHECKED : BST_UNCHECKED);
    Enable(id, true);
  }
  if (TWindow* edit = ChildWithId(IDC_DATEFROM)) edit->SetFocus();
}

void FileFilterDialog::ResetFilter() {
  // Works on workFilter, so CurrentFilter keeps the criteria in force until the user presses OK.
  workFilter.ResetFilterRecord();
  FilterToDialog(workFilter);
  // FilterToDialog has just selected the entry of the old CurrentFilterSet, so entry 0 must be
  // selected after that call.
  if (TComboBox* list = SetList()) list->SetSelIndex(0);
  CurrentFilterSet = 0;
  SetButtons(false, false, false, false);
}

void FileFilterDialog::Help() {
  plat::showHelp(this, "Reelbook.hlp", ::HELP_CONTEXT,
                 forDataSearch == 1 ? HELP_DATASEARCH : HELP_CATALOGFILTER);
}

void FileFilterDialog::CmCancel() {
  // The criteria in force were not changed: neither is the set they belong to.
  CurrentFilterSet = entryFilterSet;
  Destroy(IDCANCEL);
}

bool FileFilterDialog::CanClose() {
  // For a data search the same OK runs the search and leaves the list's filter alone. Otherwise
  // the controls go straight into CurrentFilter, and an unreadable date returns false to keep the
  // dialog open.
  if (forDataSearch == 1) return RunDataSearch();
  if (!DialogToFilter(CurrentFilter)) return false;
  PendingFileName = CatalogPath;
  FilterInForce = 1;
  return true;
}

bool FileFilterDialog::RunDataSearch() {
  // The search's criteria pass through CurrentFilter; the filter of the tape
  // list, and the set it came from, are back in place afterwards.
  struct Restore {
    TAPEFILTER filter;
    std::int16_t set;
    ~Restore() {
      CurrentFilter.CopyFilter(filter);
      CurrentFilterSet = set;
    }
  };
  // Taken before DialogToFilter overwrites CurrentFilter. The Restore object is created only once
  // that has succeeded, and its destructor puts the filter back on return, after OpenDataSearch.
  const TAPEFILTER inForce = CurrentFilter;
  // DialogToFilter changes nothing when it fails; the dialog stays open then.
  if (!DialogToFilter(CurrentFilter)) return false;
  // Uses entryFilterSet and not CurrentFilterSet, because browsing the sets in the list has
  // already changed the latter.
  const Restore restore{inForce, entryFilterSet};
  FilterInForce = 1;
  const TComboBox* list = SetList();
  // The name read from the list would be the text of a fixed entry, which is not a set's name, so
  // it is removed for the search.
  if (list && list->GetSelIndex() >= 0 && list->GetSelIndex() <= 1) CurrentFilter.setName[0] = '\0';
  Show(SW_HIDE);
  OpenDataSearch(CurrentFilter);
  return true;
}

// --- the filter file ---------------------------------------------------------------

std::int16_t FileFilterDialog::CountFilterRecords() { return ::CountFilterRecords(filterPath); }

// The record lands in workFilter, the working copy all set operations share, so each read replaces
// what was there. The leading :: is needed to reach the file function instead of this method.
bool FileFilterDialog::ReadFilterRecord(std::int16_t n) { return ::ReadFilterRecord(filterPath, n, workFilter); }

bool FileFilterDialog::WriteFilterRecord(std::int16_t n) { return ::WriteFilterRecord(filterPath, n, workFilter); }

void FileFilterDialog::CreateFilterFile() {
  MessageBox(this, "Can't find filter file: REELBOOK.FLT.\n\rCreating a new filter file...",
             "Reelbook - Warning", MB_ICONEXCLAMATION | MB_OK);
  // Only the settings folder is created on demand; for a path elsewhere the folder must already
  // exist.
  if (filterPath == plat::settingsFilePath(FILTER_FILE_NAME)) plat::ensureSettingsDirectory();
  if (!::CreateFilterFile(filterPath)) {
    if (UseBeeps) MessageBeep(MB_ICONHAND);
    const std::string message = "Unable to create the filter file " + shown(filterPath) +
                                ". Filter sets cannot be saved; the criteria can still be used.";
    MessageBox(this, message.c_str(), "Reelbook - Error", MB_ICONSTOP | MB_OK);
  }
  workFilter.ResetFilterRecord();
}

void FileFilterDialog::LoadFilterSetNames() {
  filterRecordCount = CountFilterRecords();
  TComboBox* list = SetList();
  if (!list) return;
  // Records 0 and 1 are already in the list as the fixed entries. A file with fewer than three
  // records adds nothing.
  for (std::int16_t n = 2; n < filterRecordCount; ++n) {
    // An unreadable record keeps its place, so entries and records stay in step.
    std::string name;
    if (ReadFilterRecord(n)) name = plat::fieldText(workFilter.setName, sizeof workFilter.setName);
    list->AddString(name.c_str());
  }
}

void FileFilterDialog::ReportUnsaved() {
  if (UseBeeps) MessageBeep(MB_ICONHAND);
  const std::string message = "Unable to save the filter set in " + shown(filterPath) +
                              ". The filter file could not be written; nothing was saved.";
  MessageBox(this, message.c_str(), "Reelbook - Error", MB_ICONSTOP | MB_OK);
}

// --- the set operations ------------------------------------------------------------

bool FileFilterDialog::AskSetName(std::int16_t editMode) {
  EditFilterWin ask(this, IDD_EDITFILTER);
  ask.editMode = editMode;
  // The name dialog writes directly into workFilter.setName, so callers run DialogToFilter first
  // and write the record after this returns true.
  ask.nameBuffer = workFilter.setName;
  ask.listControlId = IDC_SETLIST;
  if (ask.Execute() != IDOK) return false;
  // The name dialog can end with OK and still leave an empty name, when the user gives up at its
  // error message; that counts as a cancel here.
  return workFilter.setName[0] != '\0';
}

bool FileFilterDialog::ConfirmReplace(const char* name) {
  // The set's name is the message text, and the question itself stands in the caption.
  return MessageBox(this, name, "Replace Existing Set?", MB_ICONQUESTION | MB_YESNO) == IDYES;
}

bool FileFilterDialog::AppendFilterSet() {
  // A file cut short before its fixed records gets them back first, so that
  // record numbers stay the list's indexes.
  while (filterRecordCount < 2) {
    // With an empty file this writes records 0 and 1, and the new set then becomes record 2. The
    // count goes up after each successful write, so it still matches the file if a later one
    // fails.
    TAPEFILTER fixed;
    std::strcpy(fixed.setName, filterRecordCount == 0 ? NO_FILTER_RECORD_NAME : UNSAVED_FILTER_RECORD_NAME);
    fixed.setNumber = filterRecordCount;
    if (!::WriteFilterRecord(filterPath, filterRecordCount, fixed)) return false;
    ++filterRecordCount;
  }
  // The list and the count change only after the write succeeds, which keeps entries and records
  // in step when it fails.
  if (!WriteFilterRecord(filterRecordCount)) return false;
  if (TComboBox* list = SetList()) list->AddString(plat::fieldText(workFilter.setName, sizeof workFilter.setName).c_str());
  ++filterRecordCount;
  return true;
}

void FileFilterDialog::SelectFilterSet() {
  TComboBox* list = SetList();
  if (!list) return;
  const int s = list->GetSelIndex();
  CurrentFilterSet = static_cast<std::int16_t>(s);
  if (s == 0) {
    workFilter.ResetFilterRecord();
    FilterToDialog(workFilter);
    SetButtons(false, false, false, false);
  } else if (s == 1) {
    // Choosing the unsaved entry leaves the criteria on screen as they are; only the buttons
    // change.
    Enable(IDC_RENAMESET, false);
    Enable(IDC_DELETESET, false);
    Enable(IDC_ADDSET, true);
  } else if (s >= 2) {
    SetButtons(true, true, true, true);
    // If the record cannot be read, the controls keep the criteria shown before.
    if (ReadFilterRecord(static_cast<std::int16_t>(s))) {
      FilterToDialog(workFilter);
    } else {
      const std::string message = "Unable to read the filter set from " + shown(filterPath) + ".";
      MessageBox(this, message.c_str(), "Reelbook - Error", MB_ICONSTOP | MB_OK);
    }
  }
}

void FileFilterDialog::SaveFilterSet() {
  TComboBox* list = SetList();
  if (!list) return;
  const int s = list->GetSelIndex();
  // The no-set entry, or no selection at all, has nothing to save.
  if (s <= 0) return;
  if (!DialogToFilter(workFilter)) return;
  // A saved set is overwritten in place without a question. Only the unsaved entry goes on to ask
  // for a name.
  if (s >= 2) {
    if (!WriteFilterRecord(static_cast<std::int16_t>(s))) return ReportUnsaved();
    ReplaceEntry(*list, s, plat::fieldText(workFilter.setName, sizeof workFilter.setName).c_str());
    list->SetSelIndex(s);
    Enable(IDC_RENAMESET, true);
    return;
  }
  if (!AskSetName(1)) return;
  const std::string name = plat::fieldText(workFilter.setName, sizeof workFilter.setName);
  const int found = list->FindExactString(0, name.c_str());
  // A name equal to one of the fixed entries is dropped without writing anything.
  if (found == 0 || found == 1) return;
  int target;
  if (found >= 2) {
    if (!ConfirmReplace(name.c_str())) return;
    if (!WriteFilterRecord(static_cast<std::int16_t>(found))) return ReportUnsaved();
    ReplaceEntry(*list, found, name.c_str());
    target = found;
  } else {
    if (!AppendFilterSet()) return ReportUnsaved();
    // The new set was added at the end of the list, so its index is the last one.
    target = list->GetCount() - 1;
  }
  list->SetSelIndex(target);
  Enable(IDC_SAVESET, true);
  Enable(IDC_RENAMESET, true);
  Enable(IDC_DELETESET, true);
}

void FileFilterDialog::AddFilterSet() {
  TComboBox* list = SetList();
  if (!list) return;
  const int s = list->GetSelIndex();
  if (s == 0) {
    if (UseBeeps) MessageBeep(MB_ICONHAND);
    MessageBox(this, "Set is empty", "Reelbook - Error", MB_ICONSTOP | MB_OK);
    return;
  }
  // The criteria are collected before the name is asked for, because DialogToFilter puts the
  // list's text into setName.
  if (!DialogToFilter(workFilter)) return;
  if (!AskSetName(1)) return;
  const std::string name = plat::fieldText(workFilter.setName, sizeof workFilter.setName);
  const int found = list->FindExactString(0, name.c_str());
  int target;
  if (found < 0) {
    if (!AppendFilterSet()) return ReportUnsaved();
    target = list->GetCount() - 1;
  } else {
    if (!ConfirmReplace(name.c_str())) return;
    if (!WriteFilterRecord(static_cast<std::int16_t>(found))) return ReportUnsaved();
    // The two fixed entries keep their texts.
    if (found >= 2) ReplaceEntry(*list, found, name.c_str());
    target = found;
  }
  list->SetSelIndex(target);
  Enable(IDC_RENAMESET, true);
  Enable(IDC_SAVESET, true);
  Enable(IDC_DELETESET, true);
}

void FileFilterDialog::RenameFilterSet() {
  TComboBox* list = SetList();
  if (!list) return;
  const int s = list->GetSelIndex();
  if (s == 0 || s == 1) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, s == 0 ? "Cannot edit set: (No Set)" : "Cannot edit set: Unsaved Set",
               "Reelbook - Warning", MB_ICONEXCLAMATION | MB_OK);
    return;
  }
  if (s < 0) return;
  // The whole record is rewritten below, so renaming also stores the criteria now in the controls.
  if (!DialogToFilter(workFilter)) return;
  if (!AskSetName(0)) return;
  const std::string name = plat::fieldText(workFilter.setName, sizeof workFilter.setName);
  int target = s;
  // The set's own name is found as well, so confirming it unchanged also brings up the replace
  // question.
  if (const int found = list->FindExactString(0, name.c_str()); found >= 0) {
    if (!ConfirmReplace(name.c_str())) return;
    target = found;
  }
  if (!WriteFilterRecord(static_cast<std::int16_t>(target))) return ReportUnsaved();
  if (target >= 2) ReplaceEntry(*list, target, name.c_str());
  list->SetSelIndex(target);
}

void FileFilterDialog::DeleteFilterSet() {
  TComboBox* list = SetList();
  if (!list) return;
  const int s = list->GetSelIndex();
  if (s == 0 || s == 1) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, s == 0 ? "Cannot delete set: (No Set)" : "Cannot delete set: Unsaved Set",
               "Reelbook - Warning", MB_ICONEXCLAMATION | MB_OK);
    return;
  }
  if (s < 0) return;
  // The file is changed first; on failure the method returns with the list, the count and the set
  // numbers untouched.
  if (!::DeleteFilterRecord(filterPath, s)) {
    if (UseBeeps) MessageBeep(MB_ICONHAND);
    const std::string message = "Unable to delete the filter set from " + shown(filterPath) +
                                ". The filter file is unchanged.";
    MessageBox(this, message.c_str(), "Reelbook - Error", MB_ICONSTOP | MB_OK);
    return;
  }
  --filterRecordCount;
  list->DeleteString(s);
  // The later sets moved down one place. The criteria shown belong to no set
  // any more: they are the unsaved set now.
  if (entryFilterSet == s) entryFilterSet = 1;
  else if (entryFilterSet > s) --entryFilterSet;
  list->SetSelIndex(1);
  CurrentFilterSet = 1;
  SetButtons(false, false, true, true);
}

// --- EditFilterWin -------------------------------------------------------------------

EditFilterWin::EditFilterWin(TDialog* parent, int resourceId, void*) : TDialog(parent, resourceId), owner(parent) {}

void EditFilterWin::EvInitDialog() {
  auto* names = ControlWithId<TComboBox>(IDC_NAME);
  if (names) names->SetTextLimit(NAME_CHARS);
  const auto* source = owner ? owner->ControlWithId<TComboBox>(listControlId) : nullptr;
  if (names && source) {
    // Starts at 1 to leave out the no-set entry. The offered names come from the owner's list, so
    // the file is not read again.
    for (int i = 1; i < source->GetCount(); ++i) {
      names->AddString(ComboLine(*source, i).c_str());
      PumpOneMessage(0);
    }
  }
  // Adding starts with a blank name, editing with the one in nameBuffer.
  if (editMode == 1) {
    SetCaption("Reelbook - Add New Set");
    SetDlgItemText(IDC_NAME, "");
  } else {
    SetCaption("Reelbook - Edit Set");
    SetDlgItemText(IDC_NAME, nameBuffer ? plat::fieldText(nameBuffer, NAME_CHARS + 1).c_str() : "");
  }
}

bool EditFilterWin::CanClose() {
  char name[NAME_CHARS + 1] = "";
  GetDlgItemText(IDC_NAME, name, sizeof name);
  // Stored before the check for an empty name, so that the caller sees an empty name when the
  // dialog closes without one. The buffer must have room for NAME_CHARS + 1 bytes.
  if (nameBuffer) std::memcpy(nameBuffer, name, std::strlen(name) + 1);
  if (name[0]) return true;
  // OK in the message goes back to the name box; Cancel falls through and lets the dialog close
  // with the empty name, which AskSetName then turns down.
  if (MessageBox(this, "Invalid Data Entry", "Error", MB_ICONEXCLAMATION | MB_OKCANCEL) == IDOK) {
    if (TWindow* combo = ChildWithId(IDC_NAME)) combo->SetFocus();
    return false;
  }
  return true;
}

void EditFilterWin::CmCancel() { Destroy(IDCANCEL); }

// --- the frame's commands ---------------------------------------------------------------

bool RunFilterDialog(TWindow* owner) {
  FileFilterDialog dialog(owner, IDD_FILEFILTER, nullptr, 0);
  // True means that CanClose has already stored the new criteria in CurrentFilter.
  return dialog.Execute() == IDOK;
}

void RunDataSearchDialog(TWindow* owner) {
  FileFilterDialog dialog(owner, IDD_FILEFILTER, nullptr, 1);
  // The result is not needed, since the search was already opened from CanClose when OK was
  // pressed.
  dialog.Execute();
}

namespace {

bool FilterRestrictsList() {
  // FilterInForce alone is not enough, as OK sets it even for blank criteria. An empty description
  // is taken to mean that the filter leaves nothing out.
  if (!FilterInForce || CurrentFilter.showAll) return false;
  char description[TAPEFILTER::DESCRIPTION_SIZE] = "";
  CurrentFilter.DescribeFilter(description, sizeof description);
  return description[0] != '\0';
}

}  // namespace

std::string FilterCaptionSuffix() {
  if (!FilterRestrictsList()) return {};
  const std::string name = plat::fieldText(CurrentFilter.setName, sizeof CurrentFilter.setName);
  // Only a saved set is named, for example " (Filtered: Live)"; criteria from the unsaved entry
  // give the plain " (Filtered)".
  if (CurrentFilterSet >= 2 && !name.empty()) return " (Filtered: " + name + ")";
  return " (Filtered)";
}

std::string FilterStatusText() {
  if (!FilterRestrictsList()) return {};
  // Record 0 is not a tape, and deleted tapes are not counted: 101 records with 4 deleted make 96
  // tapes. An empty or closed catalog counts as 0 instead of going negative.
  const int tapes = RecordCount > 0 ? RecordCount - 1 - DeletedCount : 0;
  return "Filter in force: " + std::to_string(ListIndexMap.size()) + " of " + std::to_string(tapes) +
         (tapes == 1 ? " tape listed" : " tapes listed");
}
