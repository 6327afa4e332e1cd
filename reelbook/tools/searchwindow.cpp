// DarIde_SongSearchDialog: the search result window, its light, its list of
// hits and its buttons, and the registry of open result windows.
#include "reelbook/tools/searchwindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/tools/searchruns.h"

// Runs the life of the search result windows, from opening to deletion. An Open function makes a
// window, enters it in SearchWindows and hands it to a run in searchruns.cpp, which collects hits
// through AddResult and RepeatLastResult and, if there are any, loads them into the list with
// FinishList. After that, choosing a row makes its record the current tape and tells the other
// windows. SearchWindows, SearchWindowCount and each window's windowIndex describe one gapless
// registry and must change together. A closed window deletes itself, so code that lets messages
// through holds a weak_ptr to its life and tests it before touching the window again.
DarIde_SongSearchDialog* SearchLightWindow = nullptr;
std::int16_t SearchWindowOpen[MAX_SEARCH_WINDOWS] = {};

namespace {

// The registry's open flags follow SearchWindowCount.
void NoteSearchWindowCount() {
  // The registry has no gaps, so the count alone tells which places are taken: with a count of 2,
  // entries 0 and 1 become 1 and the others 0.
  for (int i = 0; i < MAX_SEARCH_WINDOWS; ++i) SearchWindowOpen[i] = i < SearchWindowCount ? 1 : 0;
}

}  // namespace
// 0 while the cover is to be hidden at the next tick, 1 while it is to be shown. The phase is
// shared by all result windows, and Setup puts it back to 0 for a new one.
std::int16_t SearchLightPhase = 0;

// One timer tick: flips the cover over the light, so it blinks with a period of two ticks. It
// works on SearchLightWindow, whichever window's timer fired, and does nothing when no window
// holds the light.
int TIMERPROC() {
  DarIde_SongSearchDialog* window = SearchLightWindow;
  if (!window) return 0;
  TWindow* cover = window->ChildWithId(DarIde_SongSearchDialog::IDC_NOLIGHT);
  if (SearchLightPhase == 0) {
    if (cover) cover->Show(SW_HIDE);
    SearchLightPhase = 1;
  } else {
    if (cover) cover->Show(SW_SHOW);
    SearchLightPhase = 0;
  }
  return 0;
}

// --- construction -------------------------------------------------------------------

DarIde_SongSearchDialog::DarIde_SongSearchDialog(TWindow* parent, int resourceId, std::int16_t index)
    : TDialog(parent, resourceId), windowIndex(index) {
  searchKind = SONG_SEARCH;
  titleOrder = ANY_ORDER;
  Setup();
}

DarIde_SongSearchDialog::DarIde_SongSearchDialog(TWindow* parent, int resourceId, void*,
                                                 std::int16_t index, TAPEFILTER* criteria)
    : TDialog(parent, resourceId), windowIndex(index) {
  searchKind = DATA_SEARCH;
  titleOrder = ANY_ORDER;
  if (criteria) searchCriteria.AssignFilter(*criteria);
  Setup();
}

// The window takes over titleList. The run frees it at its end and clears the handle; otherwise
// the destructor frees it. The title order is not set here, since RunMultiSongSearch stores it
// before it searches.
DarIde_SongSearchDialog::DarIde_SongSearchDialog(TWindow* parent, int resourceId, std::int16_t index,
                                                 plat::BlockHandle titleList)
    : TDialog(parent, resourceId), titleListHandle(titleList), windowIndex(index) {
  searchKind = MULTI_SONG_SEARCH;
  Setup();
}

// The part common to the three constructors. The count goes up here, before OpenSearchWindow has
// stored the pointer, so the new window's index has to be taken from the count before
// construction.
void DarIde_SongSearchDialog::Setup() {
  ++SearchWindowCount;
  NoteSearchWindowCount();
  cancelRequested = 0;
  SearchLightPhase = 0;
  listFont = nullptr;
  OnNotify(IDC_RESULTLIST, LBN_SELCHANGE, [this] { SelectSearchResult(); });
  OnNotify(IDC_RESULTLIST, LBN_DBLCLK, [this] { EditOnDoubleClick(); });
  OnCommand(IDC_EDIT, [this] { EditSearchResult(); });
  OnCommand(IDC_PRINT, [this] { PrintSearchResult(); });
  OnCommand(IDC_FONTS, [this] { SearchResultFonts(); });
  OnCommand(IDC_PREVIEW, [this] { PreviewSearchResult(); });
}

// Following stops and the widget goes before the members are freed, because the handlers and the
// list use them. The font is deleted only after the list that was given it.
DarIde_SongSearchDialog::~DarIde_SongSearchDialog() {
  StopFollowingCurrentTape(*this);
  dropResponseTable();
  destroyWidget();
  // A window deleted without its close leaves the registry here.
  LeaveRegistry();
  if (SearchLightWindow == this) SearchLightWindow = nullptr;
  delete listFont;
  if (titleListHandle) titleListHandle = plat::freeBlock(titleListHandle);
}

void DarIde_SongSearchDialog::EvInitDialog() {
  SetWindowIcon("SONGSEARCH");
  SearchLightWindow = this;
  // The id includes windowIndex, so each place in the registry has a timer id of its own.
  // StopLight computes the same id again to stop it.
  SetTimer(SEARCH_TIMER_ID + windowIndex, SEARCH_TIMER_MS, [] { TIMERPROC(); });
  plat::setWaitCursor(true);
  // A window after a normal one stands a caption and a half lower and to the
  // right, with the same size; after a minimised one it keeps its place.
  if (windowIndex > 0 && windowIndex <= MAX_SEARCH_WINDOWS) {
    DarIde_SongSearchDialog* before = SearchWindows[windowIndex - 1];
    if (before && before != this && before->widget() && !before->IsIconic()) {
      const TRect r = before->GetWindowRect();
      // With a caption 19 pixels high the step is 28.5, cut to 28 pixels both down and to the
      // right.
      const int step = static_cast<int>(std::trunc(1.5 * GetSystemMetrics(SM_CYCAPTION)));
      MoveWindow(r.left + step, r.top + step, r.Width(), r.Height());
    }
  }
  // The lines are built in a list of their own, never shown.
  scratchList = new TListBox(this, -1, 0, 0, 0, 0);
  scratchList->Show(SW_HIDE);
  SetSearchListFont();
  FollowCurrentTape(*this, Order::View);
  SetFocus();
}

// Refuses while a search is running, which keeps the window alive under the run that holds a
// reference to it. A run that ends without hits must therefore clear BusyFlag before it closes its
// window. Leaving the registry already here means that StillOpen answers false before the object
// is deleted.
bool DarIde_SongSearchDialog::CanClose() {
  if (BusyFlag) return false;
  SelectionKind = 2;
  LeaveRegistry();
  return true;
}

// Takes the window out and closes the gap. With three windows and this one at place 1, the window
// at place 2 moves to 1 and gets windowIndex 1, place 2 becomes null and the count drops to 2. A
// second call, from the destructor after a normal close, finds nothing and leaves the count alone.
void DarIde_SongSearchDialog::LeaveRegistry() {
  const int count = std::clamp<int>(SearchWindowCount, 0, MAX_SEARCH_WINDOWS);
  for (int i = 0; i < count; ++i) {
    if (SearchWindows[i] != this) continue;
    // The windows after it move down one place.
    for (int j = i; j + 1 < count; ++j) {
      SearchWindows[j] = SearchWindows[j + 1];
      if (SearchWindows[j]) SearchWindows[j]->windowIndex = static_cast<std::int16_t>(j);
    }
    SearchWindows[count - 1] = nullptr;
    --SearchWindowCount;
    NoteSearchWindowCount();
    break;
  }
  windowIndex = -1;
}

// The widget is tested before the base class destroys it, since afterwards there is no telling
// whether there was one. With a widget the object deletes itself here, so a caller must not use
// the window after closing it.
void DarIde_SongSearchDialog::Destroy(int result) {
  const bool hadWindow = widget() != nullptr;
  TDialog::Destroy(result);
  if (SearchLightWindow == this) SearchLightWindow = nullptr;
  // A closed result window is gone: its object goes with it.
  if (hadWindow) delete this;
}

// During a run Cancel only raises a flag, which the run tests after it has let messages through;
// the run then asks and closes the window itself. Afterwards the same command closes the window
// directly.
void DarIde_SongSearchDialog::CmCancel() {
  if (runActive)
    CancelSearchRun();
  else
    CloseWindow(IDCANCEL);
}

// --- the list -------------------------------------------------------------------------

TListBox* DarIde_SongSearchDialog::List() const { return ControlWithId<TListBox>(IDC_RESULTLIST); }

LISTDATA* DarIde_SongSearchDialog::Columns() const {
  switch (searchKind) {
    case MULTI_SONG_SEARCH: return MultiSearchColumns;
    case DATA_SEARCH: return DataSearchColumns;
    default: return SongSearchColumns;
  }
}

void DarIde_SongSearchDialog::SetSearchListFont() {
  delete listFont;
  // The entry for a search kind stands one place further on in the font table than the kind's own
  // number.
  const LISTBOXFONT& entry = ListBoxFonts[searchKind + 1];
  listFont = new TFont(plat::fieldText(entry.face, sizeof entry.face).c_str(), int(entry.size), FW_DONTCARE);
  if (TListBox* list = List()) list->SetFont(*listFont);
}

// Empties what a run fills: results holds one record per row, tapeLines one text per listed tape,
// and rowLines gives for each row the index of its text.
void DarIde_SongSearchDialog::BeginList() {
  results.clear();
  tapeLines.clear();
  rowLines.clear();
  widestLine = 0;
  // The list stays empty and keeps painting while the run goes on: the hits
  // arrive in one load at its end, so nothing is drawn row by row.
  if (TListBox* list = List()) list->ClearList();
}

namespace {

// The line WRITELISTENTRY makes for the tape, built in the scratch list,
// and its width in the font.
std::string ResultLine(TListBox& scratch, LISTDATA* columns, TAPE tape, TFont& font, int* width = nullptr) {
  // WRITELISTENTRY puts its line into a list box, so the text is read back from row 0 of the
  // scratch list. The tape comes in by value, which leaves the caller's record untouched whatever
  // is done to it.
  scratch.ClearList();
  const int w = WRITELISTENTRY(3, LISTENTRY_ADD, columns, tape, 0, scratch, QualityTextTable,
                               UseLetterGradeSystem, font, DateSeparator);
  if (width) *width = w;
  std::string line;
  if (scratch.GetCount() > 0) {
    // One byte more than the length leaves room for the terminator, and the second resize cuts the
    // string to what was read: 40 characters need 41 bytes and end as 40. A negative answer from
    // either call counts as 0 and gives an empty line.
    line.resize(static_cast<std::size_t>(std::max(scratch.GetStringLen(0), 0)) + 1);
    const int n = scratch.GetString(line.data(), 0);
    line.resize(static_cast<std::size_t>(std::max(n, 0)));
  }
  scratch.ClearList();
  return line;
}

}  // namespace

// Builds the tape's line once and adds its first row. Without a scratch list an empty text is
// stored all the same, so that the row added next refers to this tape and not to the one before.
void DarIde_SongSearchDialog::AddResult(TAPE& tape, std::int16_t record) {
  if (!listFont) SetSearchListFont();
  int width = 0;
  tapeLines.push_back(scratchList ? ResultLine(*scratchList, Columns(), tape, *listFont, &width)
                                  : std::string());
  widestLine = std::max(widestLine, width);
  RepeatLastResult(record);
}

// Adds a row that shares the newest text. A tape with three matching slots costs one text and
// three rows, all three with the same index. The record must be that of the last AddResult; before
// any AddResult the call does nothing.
void DarIde_SongSearchDialog::RepeatLastResult(std::int16_t record) {
  if (tapeLines.empty()) return;
  results.push_back(record);
  rowLines.push_back(static_cast<std::uint32_t>(tapeLines.size() - 1));
}

void DarIde_SongSearchDialog::FinishList() {
  TListBox* list = List();
  if (!list) return;
  // One load of the model, however many rows: a song search can list
  // hundreds of thousands.
  std::vector<std::string_view> lines;
  // The views point into tapeLines without copying, so the texts may be dropped only after
  // LoadStrings has returned. From then on row n of the list belongs to results[n], and both must
  // be changed together.
  lines.reserve(rowLines.size());
  for (std::uint32_t line : rowLines) lines.emplace_back(tapeLines[line]);
  list->LoadStrings(lines);
  tapeLines = {};
  rowLines = {};
  // The lines are wider than the window: they scroll across.
  list->SetHorizontalExtent(widestLine);
}

void DarIde_SongSearchDialog::StopLight() {
  plat::setWaitCursor(false);
  // This needs the windowIndex the timer was set with, so it has to run before LeaveRegistry sets
  // the index to -1.
  KillTimer(SEARCH_TIMER_ID + windowIndex);
  ShowControl(IDC_YELLOWLIGHT, false);
  ShowControl(IDC_NOLIGHT, false);
  ShowControl(IDC_GREENLIGHT, true);
}

void DarIde_SongSearchDialog::ShowControl(int id, bool show) {
  if (TWindow* control = ChildWithId(id)) control->Show(show ? SW_SHOW : SW_HIDE);
}

// Swaps the run's Cancel button for the buttons that work on a hit; a run calls it only when it
// ends with hits.
void DarIde_SongSearchDialog::ShowResultButtons() {
  ShowControl(IDCANCEL, false);
  for (int id : {IDOK, IDC_EDIT, IDC_PREVIEW, IDC_PRINT, IDC_FONTS}) ShowControl(id, true);
}

std::int16_t DarIde_SongSearchDialog::GetResultCount() const {
  // Held at 32767 because the result is 16 bits wide: 40000 rows would otherwise come out as
  // -25536, and the run's test for more than 0 would take a full list for an empty one.
  return static_cast<std::int16_t>(std::min<std::size_t>(results.size(), 32767));
}

// Selects the first row of the record: for a tape in rows 4, 5 and 6 that is row 4. A negative
// record clears the selection. The answer is 0 when the tape is not listed, and then the selection
// stays as it was.
std::int16_t DarIde_SongSearchDialog::SelectTapeInResults(std::int16_t record) {
  TListBox* list = List();
  if (record < 0) {
    if (list) list->SetSelIndex(-1);
    return 1;
  }
  const auto it = std::find(results.begin(), results.end(), record);
  if (it == results.end()) return 0;
  if (list) list->SetSelIndex(static_cast<int>(it - results.begin()));
  return 1;
}

std::int16_t DarIde_SongSearchDialog::RemoveTapeFromResults(std::int16_t record) {
  TListBox* list = List();
  // From the bottom up, so that an erased row does not shift those still to be looked at. For a
  // tape in rows 2 and 5, row 5 goes first and row 2 still has its number.
  for (int row = static_cast<int>(results.size()) - 1; row >= 0; --row) {
    if (results[static_cast<std::size_t>(row)] != record) continue;
    results.erase(results.begin() + row);
    if (list) list->DeleteString(row);
  }
  return 1;
}

// Rewrites every row of a saved tape, in place. During a run it does nothing, as the list has no
// rows until FinishList loads them.
void DarIde_SongSearchDialog::UpdateTapeInResults(std::int16_t record, const TAPE& tape) {
  TListBox* list = List();
  if (!list || !scratchList || !listFont || runActive) return;
  const int selected = list->GetSelIndex();
  std::string line;
  for (std::size_t row = 0; row < results.size(); ++row) {
    if (results[row] != record) continue;
    // The first matching row builds the line and the tape's other rows reuse it. The scroll width
    // only grows here; it does not shrink when the widest line gets shorter.
    if (line.empty()) {
      int width = 0;
      line = ResultLine(*scratchList, Columns(), tape, *listFont, &width);
      if (width > widestLine) list->SetHorizontalExtent(widestLine = width);
    }
    list->DeleteString(static_cast<int>(row));
    list->InsertString(line.c_str(), static_cast<int>(row));
  }
  // Replacing a row deletes it and its selection with it, so the row selected before is selected
  // again.
  if (selected >= 0) list->SetSelIndex(selected);
}

void DarIde_SongSearchDialog::CurrentTapeChanged(Change change) {
  switch (change) {
    case Change::Selected:
      SelectTapeInResults(CurrentRecord);
      break;
    case Change::Saved:
      UpdateTapeInResults(CurrentRecord, CurrentTape);
      break;
    case Change::Gone:
      SelectTapeInResults(-1);
      break;
  }
}

// --- making a hit current --------------------------------------------------------------

int DarIde_SongSearchDialog::TakeRow(bool fallback) {
  // Gives the selected row, or -1 when there is none or results has no such row. With fallback the
  // first row is selected and taken instead; the buttons ask for that, while a click in the list
  // does not.
  TListBox* list = List();
  if (!list || results.empty()) return -1;
  int row = list->GetSelIndex();
  if (row < 0 && fallback) {
    row = 0;
    list->SetSelIndex(0);
  }
  return row >= 0 && row < static_cast<int>(results.size()) ? row : -1;
}

// Accepts the -1 of TakeRow and answers false for it. CurrentRecord is set before the read, so it
// names the row's record even when the read fails.
bool DarIde_SongSearchDialog::ReadRowTape(int row) {
  if (row < 0 || row >= static_cast<int>(results.size())) return false;
  CurrentRecord = results[static_cast<std::size_t>(row)];
  return ReadCurrentTape(CurrentRecord, this);
}

void DarIde_SongSearchDialog::SelectSearchResult() {
  // A run reads the tapes meanwhile: the current tape stays as it is.
  if (BusyFlag) return;
  plat::WaitCursor wait;
  SelectionKind = 3;
  if (!ReadRowTape(TakeRow(false))) return;
  if (SongListFilled && SongPaneListBox) SongPaneListBox->SetSelIndex(-1);
  if (TapeListBox) {
    const int line = LineOfRecord(CurrentRecord);
    if (line >= 0) TapeListBox->SetSelIndex(line);
  }
  // The add/edit dialog, the preview and the other result windows.
  const std::weak_ptr<char> life = alive_;
  // The followers can let messages through, and this window may be closed and deleted meanwhile.
  // That is why life is taken before this call and tested after it.
  TellTapeFollowers(Change::Selected, this);
  // The add/edit dialog's save question lets messages through, and its save
  // may have found this tape gone.
  if (life.expired() || SelectionKind == 0) return;
  if (StatusBar) {
    char shortDate[32] = "";
    CurrentTape.ShortDate(shortDate, DateSeparator);
    const std::string status = "double-click to edit " +
                               plat::fieldText(CurrentTape.artist, sizeof CurrentTape.artist) + "  " +
                               shortDate + "  " +
                               plat::fieldText(CurrentTape.location, sizeof CurrentTape.location);
    StatusBar->SetText(status.c_str());
  }
}

// The first TakeRow selects row 0 when nothing is selected, so SelectSearchResult, which takes no
// fallback, then finds a row. As that call can end with this window deleted, the command goes out
// only if life still holds.
void DarIde_SongSearchDialog::EditSearchResult() {
  if (BusyFlag || !ReadRowTape(TakeRow(true))) return;
  const std::weak_ptr<char> life = alive_;
  SelectSearchResult();
  if (!life.expired() && MainWindowHandle) MainWindowHandle->EvCommand(CM_EDITTAPE);
}

// Unlike EditSearchResult, this reads the row's tape and opens the editor without telling the
// followers or moving the tape list's selection.
void DarIde_SongSearchDialog::EditOnDoubleClick() {
  // No row selected: nothing to open.
  if (BusyFlag || !ReadRowTape(TakeRow(false))) return;
  if (MainWindowHandle) MainWindowHandle->EvCommand(CM_EDITTAPE);
}

void DarIde_SongSearchDialog::PrintSearchResult() {
  if (BusyFlag || !ReadRowTape(TakeRow(true))) return;
  const std::weak_ptr<char> life = alive_;
  SelectSearchResult();
  if (!life.expired() && MainFrame) MainFrame->PrintTapeLabel();
}

void DarIde_SongSearchDialog::SearchResultFonts() {
  if (BusyFlag) return;
  plat::WaitCursor wait;
  if (!ReadRowTape(TakeRow(true))) return;
  const std::weak_ptr<char> life = alive_;
  SelectSearchResult();
  if (life.expired()) return;
  if (!AddTapeOpen && TapeListBox) {
    const int line = LineOfRecord(CurrentRecord);
    if (line >= 0) TapeListBox->SetSelIndex(line);
  }
  if (MainWindowHandle) MainWindowHandle->EvCommand(CM_LABELFONTS);
}

void DarIde_SongSearchDialog::PreviewSearchResult() {
  if (BusyFlag) return;
  if (PreviewOpen) {
    OpenLabelPreview(MainFrame);
    return;
  }
  // The preview opens for the current tape whatever was selected last.
  const std::int16_t kind = SelectionKind;
  // Set only for the length of the command and then put back, so opening the preview leaves the
  // kind of the last selection as it was.
  SelectionKind = 1;
  if (MainWindowHandle) MainWindowHandle->EvCommand(CM_PREVIEWLABEL);
  SelectionKind = kind;
}

// The question comes from the run's Step, not from here. Answering No there sets the flag back to
// 0, and the search goes on.
void DarIde_SongSearchDialog::CancelSearchRun() { cancelRequested = 1; }

// --- the registry ----------------------------------------------------------------------

namespace {

// Opens a window and runs its search to the end before returning. With two windows open the index
// is 2, and the constructor then raises the count to 3. The answer is null when the registry is
// full, when the window cannot be created, or when the run closed it for want of hits or after a
// cancel.
template <class Make, class Run>
DarIde_SongSearchDialog* OpenSearchWindow(Make make, Run run) {
  if (SearchWindowCount >= MAX_SEARCH_WINDOWS) return nullptr;
  const auto index = static_cast<std::int16_t>(SearchWindowCount);
  TWindow* parent = MainWindowAsParent ? static_cast<TWindow*>(MainFrame) : nullptr;
  DarIde_SongSearchDialog* window = make(parent, index);
  SearchWindows[index] = window;
  if (!window->Create()) {
    // The destructor also takes the window out of the registry and frees a title list it still
    // holds, so nothing more is undone here.
    delete window;
    return nullptr;
  }
  window->Show(SW_SHOW);
  const std::weak_ptr<char> life = window->Life();
  run(*window);
  return life.expired() ? nullptr : window;
}

}  // namespace

// The text to look for comes from SearchTitle, which must be set before the call.
DarIde_SongSearchDialog* OpenSongSearch() {
  return OpenSearchWindow(
      [](TWindow* parent, std::int16_t index) {
        return new DarIde_SongSearchDialog(parent, IDD_SEARCHRESULTS, index);
      },
      [](DarIde_SongSearchDialog& w) { RunSongSearch(w); });
}

// Owns titleList from the call on, whatever the outcome. The full registry is tested here as well
// as in OpenSearchWindow because no window would exist yet to free the block.
DarIde_SongSearchDialog* OpenMultiSongSearch(plat::BlockHandle titleList, std::int16_t order) {
  if (SearchWindowCount >= MAX_SEARCH_WINDOWS) {
    plat::freeBlock(titleList);
    return nullptr;
  }
  return OpenSearchWindow(
      [titleList](TWindow* parent, std::int16_t index) {
        return new DarIde_SongSearchDialog(parent, IDD_SEARCHRESULTS, index, titleList);
      },
      [order](DarIde_SongSearchDialog& w) { RunMultiSongSearch(w, order); });
}

DarIde_SongSearchDialog* OpenDataSearch(TAPEFILTER& criteria) {
  return OpenSearchWindow(
      [&criteria](TWindow* parent, std::int16_t index) {
        return new DarIde_SongSearchDialog(parent, IDD_SEARCHRESULTS, nullptr, index, &criteria);
      },
      [](DarIde_SongSearchDialog& w) { RunDataSearch(w); });
}

namespace {

// The open windows, oldest first: a copy, since what they are told can
// close some.
std::vector<DarIde_SongSearchDialog*> OpenWindows() {
  return {SearchWindows, SearchWindows + std::clamp<int>(SearchWindowCount, 0, MAX_SEARCH_WINDOWS)};
}

// Compares pointers without following them, so it can be asked about a window that has been
// deleted.
bool StillOpen(const DarIde_SongSearchDialog* window) {
  for (int i = 0; i < SearchWindowCount; ++i)
    if (SearchWindows[i] == window) return true;
  return false;
}

}  // namespace

void SelectTapeInAllResults(std::int16_t record, const DarIde_SongSearchDialog* except) {
  for (DarIde_SongSearchDialog* w : OpenWindows())
    if (w != except && StillOpen(w)) w->SelectTapeInResults(record);
}

// Works in two passes: first the record leaves every window, then the windows left without rows
// are closed, newest first. A window whose run is still going is spared, since it may simply have
// found nothing yet.
void RemoveTapeFromAllResults(std::int16_t record) {
  for (DarIde_SongSearchDialog* w : OpenWindows())
    if (StillOpen(w)) w->RemoveTapeFromResults(record);
  std::vector<DarIde_SongSearchDialog*> windows = OpenWindows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (StillOpen(*it) && !(*it)->RunActive() && (*it)->GetResultCount() == 0) (*it)->CloseWindow(IDCANCEL);
}

void SetAllSearchListFonts() {
  for (DarIde_SongSearchDialog* w : OpenWindows()) w->SetSearchListFont();
}

// The index is the window's place at this moment. After a close the later windows move down one,
// so closing several by index has to start with the highest.
void CloseSearchWindow(int index) {
  if (index < 0 || index >= SearchWindowCount || !SearchWindows[index]) return;
  SearchWindows[index]->CloseWindow(IDCANCEL);
  plat::pumpOneMessage();
}

void EnableSearchWindows(bool enable) {
  for (DarIde_SongSearchDialog* w : OpenWindows()) w->EnableWindow(enable);
}
