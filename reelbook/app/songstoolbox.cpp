// The songs toolbox: its list, the type-ahead, and Select, Paste and Insert.
#include "reelbook/app/songstoolbox.h"

#include <algorithm>
#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/edit.h"
#include "platform/gui/window.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/songlines.h"
#include "reelbook/app/tapefuncs.h"

namespace {
constexpr int kGap = 6;  // pixels between the dialog and the toolbox
}

SongsToolBox::SongsToolBox(DarIde_AddTapeDlg* parent, int resourceId, std::int16_t focus)
    : TDialog(parent, resourceId), initialFocus(focus), owner_(parent) {
  ToolboxOwner = parent;
  OnCommand(IDC_SELECT, [this] { SelectSong(); });
  OnCommand(IDC_PASTE, [this] { PasteFromToolbox(); });
  OnCommand(IDC_INSERT, [this] { InsertFromToolbox(); });
  OnNotify(IDC_TITLE, EN_CHANGE, [this] { MatchTypedSong(); });
  OnNotify(IDC_TITLES, LBN_SELCHANGE, [this] { ShowListedSong(); });
  OnCommand(TapeFuncs::IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

SongsToolBox::~SongsToolBox() {
  dropResponseTable();
  if (ToolboxOwner == owner_) ToolboxOwner = nullptr;
}

const char* SongsToolBox::GetClassName() const { return "SongsToolBox"; }

bool SongsToolBox::CanClose() { return true; }

void SongsToolBox::EvInitDialog() {
  if (!SongListFilled && MainFrame) MainFrame->ToggleSongWindow();
  // Filling the song window lets other messages through; this window may
  // have been closed meanwhile.
  if (!widget()) return;

  auto* list = ControlWithId<TListBox>(IDC_TITLES);
  if (list && SongPaneListBox) {
    // The titles are copied in one go: a sorted list takes tens of
    // thousands of them in a moment, and nothing else can run in between.
    list->SetRedraw(false);
    char title[TITLE_CHARS + 8];
    const int count = SongPaneListBox->GetCount();
    for (int i = 0; i < count; ++i) {
      SongPaneListBox->GetString(title, i, sizeof title);
      list->AddString(title);
    }
    list->SetRedraw(true);
  }
  EnableButtons({IDC_SELECT, IDC_PASTE, IDC_INSERT}, songlines::IsSongLine(initialFocus));

  PlaceBesideOwner();
}

void SongsToolBox::PlaceBesideOwner() {
  if (!owner_ || !owner_->widget()) return;
  // On the dialog's right when the screen has room, else on its left; on a
  // screen too small for either, in its lower right corner, where it covers
  // the last lines of tape 2 rather than the first ones or the buttons.
  // Level with the dialog's top, and always inside the screen's work area.
  const TRect dialog = owner_->GetWindowRect();
  const TRect self = GetWindowRect();
  const TRect area = owner_->GetWorkArea();
  // Before its first show the toolbox's rectangle lacks the window
  // manager's border; the dialog's border tells how much that adds.
  const TRect dialogClient = owner_->GetClientRect();
  const TRect selfClient = GetClientRect();
  const bool bordered = self.Width() > selfClient.Width() || self.Height() > selfClient.Height();
  const int width = self.Width() + (bordered ? 0 : dialog.Width() - dialogClient.Width());
  const int height = self.Height() + (bordered ? 0 : dialog.Height() - dialogClient.Height());
  int x = dialog.right + kGap;
  int y = dialog.top;
  if (x + width > area.right) {
    x = dialog.left - kGap - width;
    if (x < area.left) {
      x = area.right - width;
      y = area.bottom - height;
    }
  }
  x = std::max<int>(area.left, std::min<int>(x, area.right - width));
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
  MoveWindow(x, y, self.Width(), self.Height());
}

void SongsToolBox::Destroy(int result) {
  if (ToolboxOwner) ToolboxOwner->toolboxOpen = 0;
  TDialog::Destroy(result);
}

void SongsToolBox::EnableButtons(std::initializer_list<int> ids, bool enable) {
  for (int id : ids)
    if (TWindow* button = ChildWithId(id)) button->EnableWindow(enable);
}

void SongsToolBox::EnableSongEditButtons(std::int16_t id) {
  EnableButtons({IDC_SELECT, IDC_PASTE, IDC_INSERT}, songlines::IsSongLine(id));
}

std::string SongsToolBox::TypedTitle() const {
  char title[TITLE_CHARS + 1] = "";
  GetDlgItemText(IDC_TITLE, title, sizeof title);
  return title;
}

void SongsToolBox::ShowListedSong() {
  auto* list = ControlWithId<TListBox>(IDC_TITLES);
  if (!list) return;
  const int index = list->GetSelIndex();
  if (index < 0) return;
  char title[TITLE_CHARS + 1] = "";
  list->GetString(title, index, sizeof title);
  SetDlgItemText(IDC_TITLE, title);
  if (TWindow* edit = ChildWithId(IDC_TITLE)) edit->SetFocus();
}

void SongsToolBox::SelectSong() {
  ShowListedSong();
  if (TWindow* edit = ChildWithId(IDC_TITLE)) edit->SetFocus();
}

void SongsToolBox::MatchTypedSong() {
  auto* list = ControlWithId<TListBox>(IDC_TITLES);
  if (!list) return;
  const std::string typed = TypedTitle();
  if (typed.empty()) {
    list->SetSelIndex(-1);
    EnableButtons({IDC_PASTE, IDC_INSERT}, false);
    return;
  }
  // The list's prefix search: from the second entry on, round to the first.
  list->SetSelIndex(list->FindString(0, typed.c_str()));
  EnableButtons({IDC_PASTE, IDC_INSERT}, true);
}

void SongsToolBox::PasteFromToolbox() {
  if (ToolboxOwner) ToolboxOwner->PutToolboxSong(TypedTitle().c_str());
  StartAgain();
}

void SongsToolBox::InsertFromToolbox() {
  if (ToolboxOwner) ToolboxOwner->InsertToolboxSong(TypedTitle().c_str());
  StartAgain();
}

void SongsToolBox::StartAgain() {
  if (auto* list = ControlWithId<TListBox>(IDC_TITLES)) list->SetSelIndex(-1);
  SetDlgItemText(IDC_TITLE, "");
  EnableButtons({IDC_PASTE, IDC_INSERT}, false);
  if (TWindow* edit = ChildWithId(IDC_TITLE)) edit->SetFocus();
}
