// SongWindow: the list of distinct song titles, its fill, selection and
// double-click.
#include "reelbook/app/songwindow.h"

#include <memory>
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
#include "reelbook/app/progress.h"
#include "reelbook/app/qdeckmain.h"
#include "rbutils/rbutils.h"

SongWindow::SongWindow(TWindow* parent, const char* title, void*) : TWindow(parent, title) {
  SongPaneListBox = new TListBox(this, IDC_SONGLIST, 15, 15, 585, 300, LBS_NOTIFY | LBS_SORT);
  SongListFilled = 0;
  OnCommand(CM_READSONGS, [this] { ReadSongTitles(); });
  OnNotify(IDC_SONGLIST, LBN_SELCHANGE, [this] { SelectSongTitle(); });
  OnNotify(IDC_SONGLIST, LBN_DBLCLK, [this] { FindSongOccurrences(); });
}

SongWindow::~SongWindow() {
  dropResponseTable();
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
  if (!list || BusyFlag) return;
  cancelFlag = 0;
  list->ClearList();
  list->SetRedraw(false);
  SongTitleList.clear();
  BusyFlag = 1;

  auto progress = std::make_unique<CancelDialog>(MainWindowHandle, IDD_PROGRESS, "Reelbook",
                                                 "Reading Song Titles...", &cancelFlag, AppInstance);
  progress->Create();
  progress->Show(SW_SHOW);

  CatalogReader reader;
  reader.open(CatalogPath);
  const int n = TapeListBox ? TapeListBox->GetCount() : 0;
  TAPE tape;
  bool stop = false;
  // A cancel asks whether to stop; the tape being looked at is finished first.
  auto pump = [&] {
    if (PumpOneMessage(cancelFlag)) return;
    if (UseBeeps) MessageBeep(0);
    cancelFlag = 0;
    if (MessageBox(this, "Stop Reading Song Titles?", "Reelbook - Verify", MB_YESNO | MB_ICONQUESTION) ==
        IDYES)
      stop = true;
    progress->ResumeProgress();
  };
  for (int i = 0; i < n && !stop && i < static_cast<int>(ListIndexMap.size()); ++i) {
    std::int32_t record = ListIndexMap[static_cast<std::size_t>(i)];
    progress->UpdateProgress(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n));
    if (!reader.read(record, tape, LabelPrefs)) {
      pump();
      continue;
    }
    if (FilterInForce && !CurrentFilter.MatchTape(tape)) {
      pump();
      continue;
    }
    SongTitleList.AddTape(tape, JamCodeTable, int(LabelPrefs.jamCodeCount));
    pump();
  }

  // What was collected, also after a stop, goes into the list in one go.
  list->LoadStrings(SongTitleList.TakeSorted());
  SongTitleList.clear();
  BusyFlag = 0;
  progress->CloseWindow(IDCANCEL);
  progress.reset();
  list->SetRedraw(true);
  SongListFilled = 1;
  SetCatalogCaption();
  if (CurrentRecord > 0 && CurrentRecord < RecordCount) {
    std::int16_t record = CurrentRecord;
    READTAPE(CatalogPath.c_str(), CurrentTape, record, LabelPrefs);
  }
}

void SongWindow::SelectSongTitle() {
  TListBox* list = SongPaneListBox;
  if (BusyFlag || !list || list->GetCount() == 0) return;
  SelectionKind = 2;
  if (TapeListBox) TapeListBox->SetSelIndex(-1);
  // Search result windows clear their selection here once they exist.
  const int index = list->GetSelIndex();
  if (index < 0 || !StatusBar) return;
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
  if (SearchWindowCount >= MAX_SEARCH_WINDOWS) {
    MessageBox(this, "Cannot open more than 10 search windows", "Reelbook - User Error", MB_OK);
    return;
  }
  const int index = list->GetSelIndex();
  if (index < 0) return;
  AddingNewTape = 0;
  list->GetString(SearchTitle, index, sizeof SearchTitle);
  // The song search result window opens here once it exists.
}
