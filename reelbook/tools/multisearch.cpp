// DarIDE_RBMultiSearch: the multi-song search dialog's lists, buttons and
// its Search button.
#include "reelbook/tools/multisearch.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/edit.h"
#include "platform/gui/help.h"
#include "platform/gui/msgbox.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/songwindow.h"
#include "reelbook/tools/searchruns.h"
#include "reelbook/tools/searchwindow.h"

namespace {

// Lets the user collect song titles, picked from the song window's titles or typed in, and starts
// a search for them in a result window. Titles enter the search list through AppendTitle, and
// selecting in one list clears the other's selection and switches the Add and Remove buttons to
// match. StartMultiSongSearch copies the titles into a block that the search works from, apart
// from the dialog. The dialog lives on the heap: MultiSearchOpen and MultiSearchWindow track it,
// and Destroy deletes it once its window goes.
std::string LineOf(const TListBox& list, int index) {
  const int length = list.GetStringLen(index);
  // A negative length means there is no such line; it must not reach the size computation below.
  if (length < 0) return {};
  // One char more than the text leaves room for the terminator: a title of 5 characters gets a
  // buffer of 6, and the resize to the returned count cuts it back to 5.
  std::string line(static_cast<std::size_t>(length) + 1, '\0');
  const int n = list.GetString(line.data(), index);
  line.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return line;
}

}  // namespace

DarIDE_RBMultiSearch::DarIDE_RBMultiSearch(TWindow* parent, int resourceId, void*)
    : TDialog(parent, resourceId) {
  MultiSearchOpen = 1;
  OnCommand(IDC_ADD, [this] { AddSearchSong(); });
  OnCommand(IDC_REMOVE, [this] { RemoveSearchSong(); });
  OnCommand(IDC_ADDCUSTOM, [this] { AddCustomSong(); });
  OnCommand(IDC_CLEARALL, [this] { ClearSearchSongs(); });
  OnCommand(IDC_SEARCH, [this] { StartMultiSongSearch(); });
  OnCommand(IDC_HELP, [this] { plat::showHelp(this, "Reelbook.hlp", ::HELP_CONTEXT, HELP_TOPIC); });
  OnNotify(IDC_SEARCHFOR, LBN_SELCHANGE, [this] { SearchForSelected(); });
  // The selection handler runs first so that the buttons match the clicked line; RemoveSearchSong
  // then adjusts them to what is left.
  OnNotify(IDC_SEARCHFOR, LBN_DBLCLK, [this] {
    SearchForSelected();
    RemoveSearchSong();
  });
  OnNotify(IDC_SONGLIST, LBN_SELCHANGE, [this] { SongListSelected(); });
  OnNotify(IDC_SONGLIST, LBN_DBLCLK, [this] {
    SongListSelected();
    AddSearchSong();
  });
  OnNotify(IDC_CUSTOMTITLE, EN_CHANGE, [this] { CustomTitleChanged(); });
}

DarIDE_RBMultiSearch::~DarIDE_RBMultiSearch() {
  // The handlers hold this, so they are dropped before the window is destroyed and cannot be
  // called on an object that is going away.
  dropResponseTable();
  destroyWidget();
  MultiSearchOpen = 0;
  // Only the dialog's own entry is cleared. CanClose resets the flag early, so a newer dialog may
  // already be recorded here.
  if (MultiSearchWindow == this) MultiSearchWindow = nullptr;
}

void DarIDE_RBMultiSearch::EvInitDialog() {
  SetWindowIcon("MAGNIFY");
  CheckDlgButton(IDC_ANYORDER, BST_CHECKED);
  FillSongList();
}

bool DarIDE_RBMultiSearch::CanClose() {
  MultiSearchOpen = 0;
  return true;
}

void DarIDE_RBMultiSearch::Destroy(int result) {
  // Read before the base call, which takes the window down. A dialog that never had a window is
  // not deleted here; OpenMultiSearchDialog or CloseMultiSearchDialog does that. After the delete
  // no member may be touched.
  const bool hadWindow = widget() != nullptr;
  TDialog::Destroy(result);
  // The next Multi-Song Search command makes a new dialog.
  if (hadWindow) delete this;
}

void DarIDE_RBMultiSearch::Enable(int id, bool enable) {
  if (TWindow* control = ChildWithId(id)) control->EnableWindow(enable);
}

void DarIDE_RBMultiSearch::FillSongList() {
  // The song window's titles are in the list's own order already: they are
  // taken in one load, which is instant even for a hundred thousand titles.
  if (auto* songs = ControlWithId<TListBox>(IDC_SONGLIST); songs && SongPaneListBox) {
    std::vector<std::string> titles;
    titles.reserve(static_cast<std::size_t>(SongPaneListBox->GetCount()));
    for (int i = 0; i < SongPaneListBox->GetCount(); ++i) titles.push_back(LineOf(*SongPaneListBox, i));
    // The views point into the strings of titles, so they are made only after the last push_back
    // and titles must live until the load returns.
    songs->LoadStrings(std::vector<std::string_view>(titles.begin(), titles.end()));
  }
  Enable(IDC_ADD, false);
  Enable(IDC_REMOVE, false);
  SetDlgItemText(IDC_FILENAME, CatalogPath.c_str());
  // The field's size bounds the read, so a name that fills the whole field is not read past its
  // end.
  const std::string filter = CurrentFilterSet != 0
                                 ? plat::fieldText(CurrentFilter.setName, sizeof CurrentFilter.setName)
                                 : std::string("(No Filter)");
  SetDlgItemText(IDC_FILTERNAME, filter.c_str());
}

// The answer tells the callers whether to move on: after a refusal the song list keeps its
// selection and the custom title its text, so the user can correct it. Duplicates are accepted,
// and the limit on the number of titles is checked only when the search starts.
bool DarIDE_RBMultiSearch::AppendTitle(const std::string& title) {
  if (title.find('~') != std::string::npos) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "A song title to search for cannot contain \"~\".", "Reelbook - Search Error",
               MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (auto* searchFor = ControlWithId<TListBox>(IDC_SEARCHFOR)) searchFor->AddString(title.c_str());
  Enable(IDC_SEARCH, true);
  Enable(IDC_CLEARALL, true);
  return true;
}

void DarIDE_RBMultiSearch::AddSearchSong() {
  auto* songs = ControlWithId<TListBox>(IDC_SONGLIST);
  if (!songs) return;
  const int selected = songs->GetSelIndex();
  if (selected < 0) return;
  if (!AppendTitle(LineOf(*songs, selected))) return;
  songs->SetSelIndex(selected + 1);
}

void DarIDE_RBMultiSearch::RemoveSearchSong() {
  auto* searchFor = ControlWithId<TListBox>(IDC_SEARCHFOR);
  if (!searchFor) return;
  const int selected = searchFor->GetSelIndex();
  if (selected < 0) return;
  searchFor->DeleteString(selected);
  if (searchFor->GetCount() == 0) {
    Enable(IDC_SEARCH, false);
    Enable(IDC_CLEARALL, false);
    Enable(IDC_REMOVE, false);
  }
  Enable(IDC_ADD, false);
  searchFor->SetSelIndex(selected < searchFor->GetCount() ? selected : -1);
}

std::string DarIDE_RBMultiSearch::CustomTitle() const {
  // The extra char is for the terminator; longer text is cut to CUSTOM_TITLE_CHARS.
  char text[CUSTOM_TITLE_CHARS + 1] = "";
  GetDlgItemText(IDC_CUSTOMTITLE, text, sizeof text);
  return text;
}

void DarIDE_RBMultiSearch::AddCustomSong() {
  const std::string title = CustomTitle();
  if (title.empty() || !AppendTitle(title)) return;
  SetDlgItemText(IDC_CUSTOMTITLE, "");
}

void DarIDE_RBMultiSearch::ClearSearchSongs() {
  SetDlgItemText(IDC_CUSTOMTITLE, "");
  if (auto* searchFor = ControlWithId<TListBox>(IDC_SEARCHFOR)) searchFor->ClearList();
  if (auto* songs = ControlWithId<TListBox>(IDC_SONGLIST)) {
    songs->SetTopIndex(0);
    songs->SetSelIndex(-1);
  }
  // With no title collected and no line selected, these four buttons have nothing to act on.
  for (int id : {IDC_ADD, IDC_REMOVE, IDC_SEARCH, IDC_CLEARALL}) Enable(id, false);
}

void DarIDE_RBMultiSearch::SearchForSelected() {
  auto* searchFor = ControlWithId<TListBox>(IDC_SEARCHFOR);
  // A click can arrive while the list is empty; Remove must not be enabled then.
  if (!searchFor || searchFor->GetCount() == 0) return;
  if (auto* songs = ControlWithId<TListBox>(IDC_SONGLIST)) songs->SetSelIndex(-1);
  Enable(IDC_ADD, false);
  Enable(IDC_REMOVE, true);
}

void DarIDE_RBMultiSearch::SongListSelected() {
  auto* songs = ControlWithId<TListBox>(IDC_SONGLIST);
  if (!songs || songs->GetCount() == 0) return;
  if (auto* searchFor = ControlWithId<TListBox>(IDC_SEARCHFOR)) searchFor->SetSelIndex(-1);
  Enable(IDC_ADD, true);
  Enable(IDC_REMOVE, false);
}

void DarIDE_RBMultiSearch::CustomTitleChanged() {
  const std::string title = CustomTitle();
  Enable(IDC_ADDCUSTOM, !title.empty());
  auto* songs = ControlWithId<TListBox>(IDC_SONGLIST);
  if (!songs) return;
  // The song list follows the typing to a title that begins with the text; no match gives -1,
  // which clears the selection just as empty text does.
  songs->SetSelIndex(title.empty() ? -1 : songs->FindString(0, title.c_str()));
}

void DarIDE_RBMultiSearch::StartMultiSongSearch() {
  if (BusyFlag) return;
  // The order code is 0 for exact order, 1 for this order and 2 for any order; 2 also stands when
  // none of the buttons is checked.
  const std::int16_t order = IsDlgButtonChecked(IDC_EXACTORDER) == BST_CHECKED  ? 0
                             : IsDlgButtonChecked(IDC_THISORDER) == BST_CHECKED ? 1
                                                                                 : 2;
  if (SearchWindowCount >= MAX_SEARCH_WINDOWS) {
    MessageBox(this, "Can't open more than 10 search windows.", "Reelbook - User Error", MB_OK);
    return;
  }
  auto* searchFor = ControlWithId<TListBox>(IDC_SEARCHFOR);
  if (!searchFor) return;
  const int count = searchFor->GetCount();
  // Exactly MAX_TITLES titles still pass. This and the window limit are tested before the block is
  // made, so a refusal has nothing to free.
  if (count > MAX_TITLES) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "You cannot search for more than 32 songs.", "Reelbook - Search Error",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i) titles.push_back(LineOf(*searchFor, i));
  plat::BlockHandle list = MakeTitleList(titles);
  if (!list) {
    MessageBox(this, "There is not enough memory to start the search.", "Reelbook - Search Error",
               MB_OK | MB_ICONSTOP);
    return;
  }
  // Changed only after the checks above, so a refused search leaves it as it was.
  AddingNewTape = 0;
  // The result window takes the list; the run frees it. This dialog may be
  // closed while the run lets messages through: nothing of it is used after.
  OpenMultiSongSearch(list, order);
}

// --- the frame's side ------------------------------------------------------------------

void OpenMultiSearchDialog(TWindow* mainFrame) {
  // Both are tested because CanClose clears the flag while the pointer may still name the closing
  // dialog, which must not be brought back.
  if (MultiSearchOpen && MultiSearchWindow) {
    MultiSearchWindow->Show(SW_RESTORE);
    MultiSearchWindow->SetFocus();
    return;
  }
  // The dialog offers the song window's titles: the list is filled first,
  // also when the song window shows but was not filled at the open.
  if (!SongListFilled) {
    // Layout 2, or a missing main frame, reads the titles straight into the pane; the other
    // layouts go through the frame's toggle.
    if (PaneLayout != 2 && MainFrame)
      MainFrame->ToggleSongWindow();
    else if (SongPane)
      SongPane->ReadSongTitles();
  }
  TWindow* parent = MainWindowAsParent ? mainFrame : nullptr;
  auto* dialog = new DarIDE_RBMultiSearch(parent, IDD_MULTISEARCH);
  MultiSearchWindow = dialog;
  // Messages handled during Create may close the dialog, and Destroy then deletes it. The weak
  // pointer shows whether the object still exists before Show uses it.
  const std::weak_ptr<char> life = dialog->Life();
  if (!dialog->Create()) {
    // The destructor also resets MultiSearchWindow and MultiSearchOpen, so the next command starts
    // afresh.
    delete dialog;
    return;
  }
  if (!life.expired()) dialog->Show(SW_RESTORE);
}

void CloseMultiSearchDialog() {
  // Closing an open window ends in Destroy, whose delete sets MultiSearchWindow to null through
  // the destructor; the delete below then does nothing.
  if (MultiSearchOpen && MultiSearchWindow) MultiSearchWindow->CloseWindow(IDCANCEL);
  delete MultiSearchWindow;  // a window that never opened
  MultiSearchWindow = nullptr;
  MultiSearchOpen = 0;
}
