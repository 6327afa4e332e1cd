// SongWindow: the list of distinct song titles, its fill, selection and
// double-click.
#include "reelbook/app/songwindow.h"

#include <cstdint>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/frame.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/msgbox.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tools/searchwindow.h"
#include "rbutils/rbutils.h"

SongWindow::SongWindow(TWindow* parent, const char* title, void*) : TWindow(parent, title) {
  // Other code reaches the list through this global, so the pane built last is the one they use.
  // LBS_SORT keeps titles added one by one in order.
  SongPaneListBox = new TListBox(this, IDC_SONGLIST, 15, 15, 585, 300, LBS_NOTIFY | LBS_SORT);
  // A new list is empty; zero here makes the songs toolbox ask for a fill before it copies the
  // titles.
  SongListFilled = 0;
  OnCommand(CM_READSONGS, [this] { ReadSongTitles(); });
  OnNotify(IDC_SONGLIST, LBN_SELCHANGE, [this] { SelectSongTitle(); });
  OnNotify(IDC_SONGLIST, LBN_DBLCLK, [this] { FindSongOccurrences(); });
}

SongWindow::~SongWindow() {
  dropResponseTable();
  // The pointer is cleared so that the null checks here and in the songs toolbox see that the list
  // is gone.
  SongPaneListBox = nullptr;
}

void SongWindow::SetSongListFont() {
  delete SongListFont;
  const LISTBOXFONT& entry = ListBoxFonts[LISTFONT_SONGWINDOW];
  SongListFont = new TFont(plat::fieldText(entry.face, sizeof entry.face).c_str(), int(entry.size),
                           FW_DONTCARE);
  if (SongPaneListBox) SongPaneListBox->SetFont(*SongListFont);
}

void SongWindow::ReadSongTitles() {
  TListBox* list = SongPaneListBox;
  // While busy, the old list and SongListFilled stay as they were.
  if (!list || BusyFlag) return;
  list->ClearList();
  list->SetRedraw(false);
  SongTitleList.clear();

  // Without a tape list n is 0: the loop is skipped, and the song list ends up empty but marked as
  // filled.
  const int n = TapeListBox ? TapeListBox->GetCount() : 0;
  {
    ProgressRunSetup setup;
    setup.parent = MainWindowHandle;
    setup.message = "Reading Song Titles...";
    setup.cancelFlag = &cancelFlag;
    // A cancel asks whether to stop; the tape being looked at is finished first.
    setup.question = "Stop Reading Song Titles?";
    setup.questionOwner = this;
    ProgressRun run(setup, static_cast<std::uint32_t>(n));

    CatalogReader reader;
    reader.open(CatalogPath);
    TAPE tape;
    // Both bounds count: a row without an entry in ListIndexMap is never looked up.
    for (int i = 0; i < n && i < static_cast<int>(ListIndexMap.size()); ++i) {
      const std::int32_t record = ListIndexMap[static_cast<std::size_t>(i)];
      // The filter looks at the tape just read, so the read comes first. A record that fails to
      // read adds no titles, but the progress still advances.
      if (reader.read(record, tape, LabelPrefs) && (!FilterInForce || CurrentFilter.MatchTape(tape)))
        SongTitleList.AddTape(tape, JamCodeTable, int(LabelPrefs.jamCodeCount));
      if (!run.Step(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n))) break;
    }

    // What was collected, also after a stop, goes into the list in one go.
    const std::vector<std::string_view> titles = SongTitleList.TakeSorted();
    // The order matters: TakeSorted needs the entries that TakeText clears. The views in titles
    // stay valid because TakeText moves the character block without copying it.
    list->LoadStrings(SongTitleList.TakeText(), titles);
    SongTitleList.clear();
  }
  list->SetRedraw(true);
  // Set after a cancel too, so a partly read list counts as filled and the toolbox does not start
  // another fill.
  SongListFilled = 1;
  SetCatalogCaption();
  // The pass read into its own record; the current tape is read again as
  // the file now holds it.
  if (CurrentRecord > 0 && CurrentRecord < RecordCount) ReadCurrentTape(CurrentRecord);
}

void SongWindow::SelectSongTitle() {
  TListBox* list = SongPaneListBox;
  if (BusyFlag || !list || list->GetCount() == 0) return;
  SelectionKind = 2;
  if (TapeListBox) TapeListBox->SetSelIndex(-1);
  SelectTapeInAllResults(-1);
  const int index = list->GetSelIndex();
  if (index < 0 || !StatusBar) return;
  // Room for a full title of 32 characters and its NUL.
  char title[40] = "";
  list->GetString(title, index, sizeof title);
  std::string hint = "double-click to find occurrences of ";
  hint += title;
  StatusBar->SetText(hint.c_str());
}

void SongWindow::FindSongOccurrences() {
  TListBox* list = SongPaneListBox;
  if (BusyFlag || !list || list->GetCount() == 0) return;
  SelectionKind = 2;
  // The message spells out the limit, so its text must change along with MAX_SEARCH_WINDOWS.
  if (SearchWindowCount >= MAX_SEARCH_WINDOWS) {
    MessageBox(this, "Cannot open more than 10 search windows", "Reelbook - User Error", MB_OK);
    return;
  }
  const int index = list->GetSelIndex();
  // With no row selected, SearchTitle and AddingNewTape keep their values, though SelectionKind is
  // already 2.
  if (index < 0) return;
  AddingNewTape = 0;
  list->GetString(SearchTitle, index, sizeof SearchTitle);
  OpenSongSearch();
}
