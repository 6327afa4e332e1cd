// The add/edit tape dialog: its lists, loading, reading back, the change
// test, the save and the save questions, and its buttons.
#include "reelbook/app/addtapedlg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/memblock.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/edit.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/datedialog.h"
#include "reelbook/app/flipsdialog.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/songstoolbox.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tools/fontgroups.h"
#include "reelbook/tools/labelfonts.h"

namespace {

constexpr char kDataChangeAlert[] = "Reelbook - Data Change Alert:";
constexpr char kErrorCaption[] = "Reelbook Error";
constexpr char kNoJamCode[] = "    ";  // position 0 of every jam-code list

template <std::size_t N>
std::string textOf(const char (&field)[N]) {
  return plat::fieldText(field, N);
}

// The medium form of a stored date ("05-08-1977", "Assorted", "GDH # 12").
std::string mediumDate(const char (&date)[9]) {
  TAPE tape;
  tape.ClearData();
  std::memcpy(tape.date, date, sizeof tape.date);
  char text[32] = "";
  tape.MediumDate(text);
  return text;
}

std::string shortDate(const char (&date)[9]) {
  TAPE tape;
  tape.ClearData();
  std::memcpy(tape.date, date, sizeof tape.date);
  char text[32] = "";
  tape.ShortDate(text, DateSeparator);
  return text;
}

bool excludedFromSearch(int code) {
  if (code < 0 || code > LabelPrefs.jamCodeCount) code = 0;
  if (!JamCodeTable) return false;
  const std::size_t offset = static_cast<std::size_t>(code) * sizeof(JAMCODE);
  if (offset + sizeof(JAMCODE) > plat::blockSize(JamCodeTable)) return false;
  std::int16_t exclude = 0;
  std::memcpy(&exclude,
              plat::lockBlock(JamCodeTable) + offset + offsetof(JAMCODE, excludeFromSearch),
              sizeof exclude);
  plat::unlockBlock(JamCodeTable);
  return exclude != 0;
}

// The song list's lookups ignore case; a title is there only when it is
// there with the same letters.
bool songListHolds(TListBox& list, const std::string& title) {
  const int first = list.FindExactString(-1, title.c_str());
  int at = first;
  while (at >= 0) {
    char line[40] = "";
    list.GetString(line, at, sizeof line);
    if (title == line) return true;
    at = list.FindExactString(at, title.c_str());
    if (at <= first) break;
  }
  return false;
}

// The catalog cannot take the tape (read-only, removed, full disk ...): say
// so, and why.
void reportUnwritable(TWindow* owner, int error) {
  if (UseBeeps) MessageBeep(MB_ICONSTOP);
  const std::string text = "Unable to save the tape to the file: " + plat::utf8ToCp1252(CatalogPath) +
                           "  The file cannot be written: " + std::generic_category().message(error) +
                           ". The tape was not saved.";
  MessageBox(owner, text.c_str(), kErrorCaption, MB_OK | MB_ICONSTOP);
}

}  // namespace

DarIde_AddTapeDlg::DarIde_AddTapeDlg(TWindow* parent, int resourceId, TApplication* module)
    : TDialog(parent, resourceId) {
  (void)module;
  owner = this;
  editedTape.ClearData();
  savedTape.ClearData();
  loadedRecord_.ClearData();
  FollowCurrentTape(*this, Order::Editor);

  OnCommand(IDC_PRINT, [this] { PrintFromDialog(); });
  OnCommand(IDC_DATA, [this] { EditTapeDetails(); });
  OnCommand(IDC_FONTS, [this] { ShowLabelFonts(); });
  OnCommand(IDC_SAVE, [this] { SaveEditedTape(); });
  OnCommand(IDC_DATEBUTTON, [this] { EnterCustomDate(); });
  OnCommand(IDC_SONGS, [this] { OpenSongsToolbox(); });
  OnCommand(IDC_PREVIEW, [this] { PreviewFromDialog(); });
  OnCommand(IDC_CUT, [this] { CutSongLine(); });
  OnCommand(IDC_COPY, [this] { CopySongLine(); });
  OnCommand(IDC_PASTE, [this] { PasteSongLine(); });
  OnCommand(IDC_INSERT, [this] { InsertSongLine(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });

  for (int id : {IDC_ARTIST, IDC_LOCATION, IDC_TAPE1TYPE, IDC_TAPE2TYPE})
    OnNotify(id, CBN_SETFOCUS, [this, id] { TrackFocus(id); });
  for (int id : {IDC_SORTKEY, IDC_DATE, IDC_COMMENT1, IDC_COMMENT2})
    OnNotify(id, EN_SETFOCUS, [this, id] { TrackFocus(id); });
  for (int id = IDC_FIRSTSONG; id <= IDC_LASTSONG; ++id)
    OnNotify(id, EN_SETFOCUS, [this, id] { TrackFocus(id); });
}

DarIde_AddTapeDlg::~DarIde_AddTapeDlg() {
  StopFollowingCurrentTape(*this);
  dropResponseTable();
  delete toolbox;
  toolbox = nullptr;
  if (ToolboxOwner == this) ToolboxOwner = nullptr;
  if (widget()) {
    // Deleted while open: nothing holds a tape in the dialog any more.
    AddTapeOpen = 0;
    AddingNewTape = 0;
  }
  if (AddTapeWindow == this) AddTapeWindow = nullptr;
}

const char* DarIde_AddTapeDlg::GetClassName() const { return "DarIde_AddTapeDlg"; }

void DarIde_AddTapeDlg::CurrentTapeChanged(Change change) {
  // Another tape selected elsewhere comes into the dialog, after the offer to
  // save the one shown; a tape gone from the file leaves the edits here.
  if (change == Change::Selected && AddTapeOpen && widget()) LoadTape(0);
}

// --- set-up --------------------------------------------------------------------------

void DarIde_AddTapeDlg::EvInitDialog() {
  hDlg = this;
  lowYearThresh = LowYearThresh;
  highYearThresh = HighYearThresh;

  if (focusedField < IDC_FIRSTSONG || focusedField > IDC_LASTSONG) focusedField = IDC_FIRSTSONG;
  delete toolbox;
  toolbox = new SongsToolBox(this, IDD_SONGSTOOLBOX, focusedField);
  toolboxOpen = 0;

  AddTapeOpen = 1;
  newTapeMode = 0;
  editedTape.ClearData();
  savedTape.ClearData();
  recordNumber = 0;
  hasLoadedRecord_ = false;

  FillChoiceLists();
  firstLoad = 1;
}

void DarIde_AddTapeDlg::FillJamCodeLists() {
  // "No code" first, then the names of the table up to the first empty one;
  // a code's position is its number.
  std::vector<std::string> codes;
  if (JamCodeTable) {
    const std::size_t records = plat::blockSize(JamCodeTable) / sizeof(JAMCODE);
    const std::uint8_t* table = plat::lockBlock(JamCodeTable);
    for (std::size_t n = 1; n < records && n <= static_cast<std::size_t>(MAX_JAM_CODES); ++n) {
      JAMCODE code;
      std::memcpy(&code, table + n * sizeof(JAMCODE), sizeof code);
      const std::string name = textOf(code.codeName);
      if (name.empty()) break;
      codes.push_back(name);
    }
    plat::unlockBlock(JamCodeTable);
  }
  for (int slot = 0; slot < SLOTS; ++slot) {
    auto* list = ControlWithId<plat::ListControl>(IDC_FIRSTJAM + slot);
    if (!list) continue;
    list->AddString(kNoJamCode);
    for (const std::string& name : codes) list->AddString(name.c_str());
  }
}

void DarIde_AddTapeDlg::ReloadJamCodeLists() {
  if (!widget()) return;
  std::int16_t selected[SLOTS];
  for (int slot = 0; slot < SLOTS; ++slot) {
    auto* list = ControlWithId<plat::ListControl>(IDC_FIRSTJAM + slot);
    selected[slot] = static_cast<std::int16_t>(list ? list->GetSelIndex() : 0);
    if (list) list->ClearList();
  }
  FillJamCodeLists();
  // Each song keeps its code number; a number the table no longer has shows
  // as no code, and the change test compares with what the lists can show.
  for (int slot = 0; slot < SLOTS; ++slot) {
    std::int16_t code = selected[slot];
    if (code < 0 || code > LabelPrefs.jamCodeCount) code = 0;
    if (auto* list = ControlWithId<plat::ListControl>(IDC_FIRSTJAM + slot)) list->SetSelIndex(code);
  }
  ClampJamCodes(savedTape);
}

void DarIde_AddTapeDlg::ClampJamCodes(TAPE& tape) {
  for (TAPESONG& song : tape.songs)
    if (song.jamCode < 0 || song.jamCode > LabelPrefs.jamCodeCount) song.jamCode = 0;
}

void DarIde_AddTapeDlg::FillChoiceLists() {
  FillJamCodeLists();

  char text[32];
  for (int n = 0; TAPE::EnumTapeTypes(text, n); ++n)
    for (int id : {IDC_TAPE1TYPE, IDC_TAPE2TYPE})
      if (auto* list = ControlWithId<plat::ListControl>(id)) list->AddString(text);
  for (int n = 0; TAPE::EnumTapeTimes(text, n); ++n)
    for (int id : {IDC_TAPE1TIME, IDC_TAPE2TIME})
      if (auto* list = ControlWithId<plat::ListControl>(id)) list->AddString(text);

  auto fill = [this](int id, const DistinctTexts& texts) {
    auto* combo = ControlWithId<TComboBox>(id);
    if (!combo) return;
    for (const std::string& t : texts)
      if (!t.empty()) combo->AddString(t.c_str());
  };
  fill(IDC_ARTIST, ArtistList);
  fill(IDC_LOCATION, LocationList);

  // The combos' edit fields hold no more than is stored.
  auto limit = [this](int id, int bytes) {
    if (auto* combo = ControlWithId<TComboBox>(id)) combo->SetTextLimit(bytes);
  };
  limit(IDC_ARTIST, ARTIST_CHARS);
  limit(IDC_LOCATION, LOCATION_CHARS);
  limit(IDC_TAPE1TIME, TIME_CHARS);
  limit(IDC_TAPE2TIME, TIME_CHARS);
}

// --- the date field ------------------------------------------------------------------

void DarIde_AddTapeDlg::ShowDate(const char (&date)[9]) {
  std::memcpy(shownDate_, date, sizeof shownDate_);
  char text[32];
  std::snprintf(text, sizeof text, "%s", mediumDate(date).c_str());
  SetDate(text);
}

std::int16_t DarIde_AddTapeDlg::ReadDate(char (&out)[9]) {
  char typed[DATE_CHARS + 1] = "";
  GetDlgItemText(IDC_DATE, typed, sizeof typed);
  // The medium form of a date the field cannot read back (assorted,
  // numbered, partly unknown) stands for the stored date it was made from.
  if (mediumDate(shownDate_) == typed) {
    std::memcpy(out, shownDate_, sizeof out);
    return 1;
  }
  char stored[9] = "";
  const std::int16_t valid = ReadDateField(stored);
  plat::setFieldText(out, sizeof out, stored);
  return valid;
}

// --- loading -------------------------------------------------------------------------

bool DarIde_AddTapeDlg::AskToSave(const char* artist, const char (&date)[9]) {
  if (UseBeeps) MessageBeep(0);
  const std::string question =
      std::string("Save changes to ") + artist + " " + shortDate(date) + "?";
  BusyScope busy;  // a question or a dialog: other windows stay out meanwhile
  return MessageBox(this, question.c_str(), kDataChangeAlert, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void DarIde_AddTapeDlg::SetCaptionFor(const char* prefix, const TAPE& tape) {
  SetCaption((prefix + shortDate(tape.date)).c_str());
}

void DarIde_AddTapeDlg::LoadTape(std::int16_t mode) {
  if (!widget()) return;
  const int line = TapeListBox ? TapeListBox->GetSelIndex() : -1;
  const std::int16_t modeBefore = newTapeMode;
  newTapeMode = mode;

  if (!firstLoad && HasTapeChanged() && SaveWarning &&
      AskToSave(textOf(editedTape.artist).c_str(), editedTape.date)) {
    const std::int16_t adding = AddingNewTape;
    const std::int16_t loading = newTapeMode;
    const std::int16_t current = CurrentRecord;
    CurrentRecord = recordNumber;
    const bool saved = SaveTape();
    CurrentRecord = current;
    if (!saved) {
      // The edits stay in the dialog; the user has been told why.
      newTapeMode = modeBefore;
      return;
    }
    AddingNewTape = adding;
    newTapeMode = loading;
    // The save made its tape current and selected it; the tape being
    // loaded comes back.
    if (TapeListBox) TapeListBox->SetSelIndex(line);
    if (mode == 0) {
      if (CurrentRecord > 0 && CurrentRecord < RecordCount && !ReadCurrentTape(CurrentRecord, this)) {
        // The tape to be loaded can no longer be read: the dialog keeps the
        // tape it has just saved.
        newTapeMode = 0;
        AddingNewTape = 0;
        return;
      }
    } else {
      CurrentTape.ClearData();
    }
  }

  AddingNewTape = newTapeMode;
  if (newTapeMode) {
    editedTape.ClearData();
    savedTape.ClearData();
    CurrentRecord = RecordCount;
  } else {
    editedTape = CurrentTape;
    savedTape = CurrentTape;
    // A code the table does not hold shows (and reads back) as no code: the
    // change test compares with that, or every such tape would ask to be
    // saved though nothing was edited.
    ClampJamCodes(savedTape);
  }
  firstLoad = 0;
  recordNumber = CurrentRecord;
  EditListIndex = static_cast<std::int16_t>(line);
  plat::WaitCursor wait;

  // What the file holds for the tape now: a save writes only over these bytes.
  loadedPath_ = CatalogPath;
  hasLoadedRecord_ = false;
  if (!newTapeMode && recordNumber > 0 && recordNumber < RecordCount) {
    std::int16_t record = recordNumber;
    LABELPREFS prefs = LabelPrefs;
    hasLoadedRecord_ = READTAPE(CatalogPath.c_str(), loadedRecord_, record, prefs) != 0;
  }

  SetArtist(editedTape.artist);
  ShowDate(editedTape.date);
  SetLocation(editedTape.location);
  SetComment1(editedTape.comment1);
  SetComment2(editedTape.comment2);
  SetDlgItemText(IDC_SORTKEY, textOf(editedTape.artistSortKey).c_str());

  if (newTapeMode) {
    AddingNewTape = 1;
    SetCaption("Reelbook - Add New Tape");
    plat::setFieldText(editedTape.formatCode, sizeof editedTape.formatCode, "C");
    editedTape.arrangement = ARRANGEMENT_TWO_TAPES;
    // The default label fonts: without them the label text would not scale.
    ReadDefaultLabelFonts(editedTape);
    ReadDefaultLabelFonts(CurrentTape);
    ReloadLabelFonts();
    char today[32] = "";
    TODAYSDATE(today);
    plat::setFieldText(editedTape.date, sizeof editedTape.date, today);
    ShowDate(editedTape.date);
  } else {
    SetCaptionFor("Edit Tape - ", editedTape);
  }

  for (int slot = 0; slot < SLOTS; ++slot) {
    TAPESONG& song = editedTape.songs[slot];
    TrimTrailingBlanks(song.title);
    if (song.jamCode < 0 || song.jamCode > LabelPrefs.jamCodeCount) song.jamCode = 0;
    SetDlgItemText(IDC_FIRSTSONG + slot, textOf(song.title).c_str());
    if (auto* list = ControlWithId<plat::ListControl>(IDC_FIRSTJAM + slot))
      list->SetSelIndex(song.jamCode);
  }

  if (auto* list = ControlWithId<plat::ListControl>(IDC_TAPE1TYPE))
    list->SetSelIndex(editedTape.tape1TypeIndex);
  if (auto* list = ControlWithId<plat::ListControl>(IDC_TAPE2TYPE))
    list->SetSelIndex(editedTape.tape2TypeIndex);
  char length[32] = "";
  editedTape.GetTape1Time(length);
  SetDlgItemText(IDC_TAPE1TIME, length);
  editedTape.GetTape2Time(length);
  SetDlgItemText(IDC_TAPE2TIME, length);
}

// --- reading back ----------------------------------------------------------------------

void DarIde_AddTapeDlg::ReadTapeFromDialog(TAPE& tape) {
  GetArtist(tape.artist);
  TrimTrailingBlanks(tape.artist);
  ReadDate(tape.date);
  GetDlgItemText(IDC_LOCATION, tape.location, LOCATION_CHARS + 1);
  TrimTrailingBlanks(tape.location);

  for (int slot = 0; slot < SLOTS; ++slot) {
    // A full title fills its 32 bytes without a terminator; its jam code
    // behind it is never touched by the text.
    char title[TITLE_CHARS + 1] = "";
    GetDlgItemText(IDC_FIRSTSONG + slot, title, sizeof title);
    plat::setFieldText(tape.songs[slot].title, sizeof tape.songs[slot].title, title);
    auto* list = ControlWithId<plat::ListControl>(IDC_FIRSTJAM + slot);
    tape.songs[slot].jamCode = static_cast<std::int16_t>(list ? list->GetSelIndex() : -1);
  }

  GetDlgItemText(IDC_COMMENT1, tape.comment1, COMMENT_CHARS + 1);
  GetDlgItemText(IDC_COMMENT2, tape.comment2, COMMENT_CHARS + 1);
  GetDlgItemText(IDC_SORTKEY, tape.artistSortKey, SORTKEY_CHARS + 1);
  auto selected = [this](int id) {
    auto* list = ControlWithId<plat::ListControl>(id);
    return static_cast<std::int16_t>(list ? list->GetSelIndex() : -1);
  };
  tape.tape1TypeIndex = selected(IDC_TAPE1TYPE);
  tape.tape2TypeIndex = selected(IDC_TAPE2TYPE);

  char length[TIME_CHARS + 1] = "";
  GetDlgItemText(IDC_TAPE1TIME, length, sizeof length);
  tape.SetTape1Time(length);
  GetDlgItemText(IDC_TAPE2TIME, length, sizeof length);
  tape.SetTape2Time(length);
}

std::int16_t DarIde_AddTapeDlg::HasTapeChanged() {
  ReadTapeFromDialog(editedTape);
  return (editedTape == savedTape) ? 0 : 1;
}

// --- saving ----------------------------------------------------------------------------

const char* DarIde_AddTapeDlg::SaveRefusal(std::int16_t record) const {
  constexpr const char* kGone =
      "This tape was changed or deleted in the catalog while it was open here. Your changes "
      "were not saved.";
  constexpr const char* kOtherCatalog =
      "The catalog this tape belongs to is no longer the open one. Your changes were not saved.";
  if (!CatalogOpen || CatalogPath != loadedPath_) return kOtherCatalog;
  if (AddingNewTape) {
    if (record != RecordCount || record < 1 || record >= MAX_CATALOG_RECORDS) return kGone;
    return nullptr;
  }
  if (!hasLoadedRecord_ || record < 1 || record >= RecordCount) return kGone;
  TAPE now;
  now.ClearData();
  std::int16_t number = record;
  LABELPREFS prefs = LabelPrefs;
  if (!READTAPE(CatalogPath.c_str(), now, number, prefs) ||
      std::memcmp(&now, &loadedRecord_, sizeof now) != 0)
    return kGone;
  return nullptr;
}

bool DarIde_AddTapeDlg::SaveTape() {
  // 1. The date: one the field cannot read goes through the custom date box.
  char date[9] = "";
  if (!ReadDate(date)) {
    char typed[16] = "";
    GetDlgItemText(IDC_DATE, typed, DATE_CHARS + 1);
    int answer;
    {
      BusyScope busy;
      DateErrorDlg dialog(this, IDD_DATEERROR, AppInstance, typed);
      answer = dialog.Execute();
    }
    if (answer == IDCANCEL || !widget()) return false;
    plat::setFieldText(date, sizeof date, typed);
  }
  std::memcpy(editedTape.date, date, sizeof editedTape.date);
  ShowDate(editedTape.date);

  // 2. The label fonts dialog's unsaved choices go into the tape.
  TakeUnsavedLabelFonts(editedTape);

  // 3. The record: a new tape is appended, an edited one goes over its own.
  if (AddingNewTape && RefuseAddWhenCatalogFull(this)) return false;
  std::int16_t record = AddingNewTape ? RecordCount : recordNumber;
  // A file that cannot be written is reported as such, not as a changed tape.
  if (CatalogOpen && CatalogPath == loadedPath_) {
    if (const int error = plat::writeAccessError(CatalogPath)) {
      reportUnwritable(this, error);
      return false;
    }
  }
  if (const char* refusal = SaveRefusal(record)) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, refusal, kDataChangeAlert, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CurrentRecord = record;

  // 4. The save works on a copy of its own, trimmed as records are stored.
  TAPE tape;
  tape.ClearData();
  tape = editedTape;
  std::int16_t number = record;
  const bool added = AddingNewTape != 0;
  // A new tape goes to the file's real end: another copy of the program may
  // have appended since this one counted.
  errno = 0;
  const std::int16_t written = added ? APPENDTAPE(CatalogPath.c_str(), tape, number, LabelPrefs)
                                     : WRITETAPE(CatalogPath.c_str(), tape, number, LabelPrefs);
  if (!written) {
    int error = errno;
    if (!error) error = plat::writeAccessError(CatalogPath);
    reportUnwritable(this, error ? error : EIO);
    return false;
  }
  if (added) {
    // The record the file gave it, appends of another copy included.
    record = number;
    CurrentRecord = record;
  }
  recordNumber = record;
  std::memcpy(static_cast<void*>(&loadedRecord_), &tape, sizeof tape);  // the bytes as written
  hasLoadedRecord_ = true;
  CurrentTape = tape;
  savedTape = tape;

  // 5. Its line: appended for a new tape, replaced in place for an edited one
  // (a tape the list does not show keeps the list as it is).
  const int line =
      added ? AppendTapeLine(tape, record) : ReplaceTapeLine(LineOfRecord(record, EditListIndex), tape);
  if (TapeListBox && line >= 0) TapeListBox->SetSelIndex(line);
  EditListIndex = static_cast<std::int16_t>(line);

  // 6. Its titles join the song list.
  AddSongTitles(tape);

  // 7. The windows that show the tape show it as saved.
  TellTapeFollowers(Change::Saved, this);

  newTapeMode = 0;
  AddingNewTape = 0;
  return true;
}

void DarIde_AddTapeDlg::AddSongTitles(TAPE& tape) {
  TListBox* list = SongPaneListBox;
  if (!list) return;
  for (TAPESONG& song : tape.songs) {
    SHORTNAME(song.title, sizeof song.title);
    const std::string title = textOf(song.title);
    if (title.empty() || excludedFromSearch(int(song.jamCode))) continue;
    if (!songListHolds(*list, title)) list->AddString(title.c_str());
  }
}

void DarIde_AddTapeDlg::SaveEditedTape() {
  if (BusyFlag) return;
  ReadTapeFromDialog(editedTape);
  CurrentRecord = recordNumber;
  char caption[256] = "";
  GetText(caption, sizeof caption);
  SetCaptionFor("Saving Tape - ", editedTape);
  if (!SaveTape()) {
    // Nothing was saved: the dialog stays as it was, edits and all.
    if (widget()) SetCaption(caption);
    return;
  }
  SetCaptionFor("Edit Tape - ", editedTape);
  if (SavesCloseDlgs) CloseWindow(IDOK);
}

// --- closing ---------------------------------------------------------------------------

bool DarIde_AddTapeDlg::CanClose() {
  if (toolboxOpen) {
    if (toolbox) toolbox->CloseWindow(IDCANCEL);
    toolboxOpen = 0;
  }
  return true;
}

void DarIde_AddTapeDlg::Destroy(int result) {
  if (!widget()) {
    TDialog::Destroy(result);
    return;
  }
  if (HasTapeChanged() && SaveWarning) {
    char typed[9] = "";
    ReadDate(typed);
    if (AskToSave(textOf(savedTape.artist).c_str(), typed)) {
      const std::int16_t current = CurrentRecord;
      CurrentRecord = recordNumber;
      const bool saved = SaveTape();
      CurrentRecord = current;
      if (!saved) return;  // the window stays, with the edits
      if (CurrentRecord > 0 && CurrentRecord < RecordCount && ReadCurrentTape(CurrentRecord, this) &&
          TapeListBox)
        TapeListBox->SetSelIndex(LineOfRecord(CurrentRecord, EditListIndex));
    }
  }
  AddTapeOpen = 0;
  if (toolboxOpen) {
    if (toolbox) toolbox->CloseWindow(IDCANCEL);
    toolboxOpen = 0;
  }
  if (AddingNewTape) {
    // The new tape was not saved: no tape is current.
    CurrentRecord = -1;
    if (TapeListBox) TapeListBox->SetSelIndex(-1);
    HideLabelFontsWindow();
  }
  TDialog::Destroy(result);
}

// --- buttons ---------------------------------------------------------------------------

void DarIde_AddTapeDlg::EditTapeDetails() {
  for (int slot = 0; slot < SLOTS; ++slot) {
    char title[TITLE_CHARS + 1] = "";
    GetDlgItemText(IDC_FIRSTSONG + slot, title, sizeof title);
    plat::setFieldText(editedTape.songs[slot].title, sizeof editedTape.songs[slot].title, title);
  }
  CurrentTape = editedTape;
  int answer;
  {
    BusyScope busy;
    FlipsDialog details(this, IDD_FLIPS, AppInstance);
    answer = details.Execute();
  }
  if (answer == IDOK) editedTape.CopyFlipData(CurrentTape);
}

void DarIde_AddTapeDlg::ShowLabelFonts() {
  ReadTapeFromDialog(CurrentTape);
  ReloadLabelFonts();
  if (MainWindowHandle) MainWindowHandle->EvCommand(CM_LABELFONTS);
}

void DarIde_AddTapeDlg::OpenSongsToolbox() {
  if (toolboxOpen || !toolbox) return;
  toolbox->Create();
  // A window closed while its list was being filled counts as not open.
  toolboxOpen = toolbox->widget() ? 1 : 0;
}

void DarIde_AddTapeDlg::PrintFromDialog() {
  for (int slot = 0; slot < SLOTS; ++slot) {
    char title[TITLE_CHARS + 1] = "";
    GetDlgItemText(IDC_FIRSTSONG + slot, title, sizeof title);
    plat::setFieldText(editedTape.songs[slot].title, sizeof editedTape.songs[slot].title, title);
  }
  ReadDate(editedTape.date);
  GetDlgItemText(IDC_LOCATION, editedTape.location, LOCATION_CHARS + 1);
  GetDlgItemText(IDC_COMMENT1, editedTape.comment1, COMMENT_CHARS + 1);
  GetDlgItemText(IDC_COMMENT2, editedTape.comment2, COMMENT_CHARS + 1);
  if (MainFrame) MainFrame->PrintTapeLabel();
}

void DarIde_AddTapeDlg::PreviewFromDialog() {
  if (MainFrame) MainFrame->PreviewTapeLabel();
}

void DarIde_AddTapeDlg::EnterCustomDate() {
  ReadDate(editedTape.date);
  char buffer[16] = "";
  std::snprintf(buffer, sizeof buffer, "%s", mediumDate(editedTape.date).c_str());
  int answer;
  {
    BusyScope busy;
    DateErrorDlg dialog(this, IDD_DATEERROR, AppInstance, buffer);
    answer = dialog.Execute();
  }
  if (answer == IDCANCEL || !widget()) return;
  plat::setFieldText(editedTape.date, sizeof editedTape.date, buffer);
  ShowDate(editedTape.date);
}

void DarIde_AddTapeDlg::RecordFontsRewritten(std::int16_t record) {
  if (!AddTapeOpen || newTapeMode || record != recordNumber || !CatalogOpen) return;
  TAPE now;
  std::int16_t number = record;
  LABELPREFS prefs = LabelPrefs;
  if (!READTAPE(CatalogPath.c_str(), now, number, prefs)) return;
  editedTape.CopyFonts(now);
  savedTape.CopyFonts(now);
  // The record still counts as the one loaded when nothing but its fonts changed.
  if (hasLoadedRecord_ && CatalogPath == loadedPath_) {
    TAPE expected;
    std::memcpy(static_cast<void*>(&expected), &loadedRecord_, sizeof expected);
    std::memcpy(expected.fonts, now.fonts, sizeof now.fonts);
    expected.dateSetFrontSize = now.dateSetFrontSize;
    expected.locationSpineSize = now.locationSpineSize;
    if (std::memcmp(&expected, &now, sizeof now) == 0)
      std::memcpy(static_cast<void*>(&loadedRecord_), &now, sizeof now);
  }
}

// --- the frame's side --------------------------------------------------------------------

DarIde_AddTapeDlg* MakeAddTapeWindow() {
  if (AddTapeOpen && AddTapeWindow) return AddTapeWindow;
  delete AddTapeWindow;
  AddTapeWindow = nullptr;
  TWindow* parent = MainWindowAsParent ? static_cast<TWindow*>(MainFrame) : nullptr;
  auto* dialog = new DarIde_AddTapeDlg(parent, IDD_ADDTAPE, AppInstance);
  AddTapeWindow = dialog;
  if (!dialog->Create()) {
    delete dialog;
    return nullptr;
  }
  return dialog;
}

void CloseAddTapeWindow() {
  if (!AddTapeWindow) return;
  if (AddTapeOpen) AddTapeWindow->CloseWindow(IDCANCEL);
  delete AddTapeWindow;
  AddTapeWindow = nullptr;
  AddTapeOpen = 0;
}

bool RefuseAddWhenCatalogFull(TWindow* owner) {
  if (RecordCount < MAX_CATALOG_RECORDS) return false;
  if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(owner,
             "This file holds 32,766 tapes, as many as a Reelbook file can hold. No more tapes can "
             "be added to it.",
             kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
  return true;
}
