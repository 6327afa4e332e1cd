// rb32client and QdeckWin: the client's layout, the tape list's font,
// selection and double-click.
#include "reelbook/app/client.h"

#include <algorithm>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/pump.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/songwindow.h"
#include "reelbook/app/tapelist.h"

namespace {
// Gap in pixels that EvSize leaves on each side of a list box inside its pane, so a list is 16
// smaller than its pane in both directions.
constexpr int kMargin = 8;
}

// --- rb32client -------------------------------------------------------------------

rb32client::rb32client(TWindow* parent, const char* title, void*) : TWindow(parent, title) {
  // Making the pane also sets the global TapeListBox, which EvSize positions. The song pane starts
  // hidden and appears only when EvSize finds PaneLayout at 2.
  TapeListPane = new QdeckWin(this);
  SongPane = new SongWindow(this);
  SongPane->Show(SW_HIDE);
}

rb32client::~rb32client() {
  dropResponseTable();
  delete SongPane;
  delete TapeListPane;
  SongPane = nullptr;
  TapeListPane = nullptr;
  // Cleared only while it still points here, so destroying this client cannot unregister another
  // one.
  if (ClientWindow == this) ClientWindow = nullptr;
}

// Any PaneLayout other than 2 counts as the single-pane layout, so layout is also a sound divisor
// for the pane width. With a client of 800 by 600, layout 1 gives a pane 800 wide and a list of
// 784 by 584; layout 2 gives two panes of 400, each with a list of 384 by 584.
void rb32client::EvSize(unsigned, const TSize& size) {
  const int cx = size.cx;
  const int cy = size.cy;
  const int layout = PaneLayout == 2 ? 2 : 1;
  int listWidth;
  if (layout == 1) {
    listWidth = cx - 2 * kMargin;
    if (SongPane) SongPane->Show(SW_HIDE);
  } else {
    if (SongPane) SongPane->Show(SW_SHOW);
    listWidth = cx / 2 - 2 * kMargin;
  }
  // A client narrower than the margins would give a negative size: a width of 10 in layout 1
  // yields -6, which becomes 0.
  listWidth = std::max(0, listWidth);
  const int listHeight = std::max(0, cy - 2 * kMargin);
  if (TapeListPane) TapeListPane->MoveWindow(0, 0, cx / layout, cy, true);
  if (TapeListBox) TapeListBox->MoveWindow(kMargin, kMargin, listWidth, listHeight, true);
  if (layout == 2) {
    if (SongPane) SongPane->MoveWindow(cx / 2, 0, cx / 2, cy, true);
    if (SongPaneListBox) SongPaneListBox->MoveWindow(kMargin, kMargin, listWidth, listHeight, true);
  }
}

// --- QdeckWin ---------------------------------------------------------------------

QdeckWin::QdeckWin(TWindow* parent, const char* title, void*) : TWindow(parent, title) {
  TapeListBox = new TListBox(this, IDC_TAPELIST, 15, 15, 585, 300, LBS_NOTIFY);
  OnNotify(IDC_TAPELIST, LBN_SELCHANGE, [this] { SelectTape(); });
  OnNotify(IDC_TAPELIST, LBN_DBLCLK, [this] { EditSelectedTape(); });
}

QdeckWin::~QdeckWin() {
  dropResponseTable();
  TapeListBox = nullptr;
}

// Measures each line in the given font and returns the largest width, or 0 for an empty list.
// Lines that come back empty or fail to read are skipped.
int WidestListLine(const TListBox& list, const TFont& font) {
  int widest = 0;
  char line[256];
  const int count = list.GetCount();
  for (int i = 0; i < count; ++i) {
    const int n = list.GetString(line, i, sizeof line);
    if (n > 0) widest = std::max(widest, font.GetTextExtent(line, n).cx);
  }
  return widest;
}

void QdeckWin::CreateMainListFont() {
  delete MainListFont;
  const LISTBOXFONT& entry = ListBoxFonts[LISTFONT_MAIN];
  MainListFont = new TFont(plat::fieldText(entry.face, sizeof entry.face).c_str(), int(entry.size),
                           FW_DONTCARE);
  if (!TapeListBox) return;
  TapeListBox->SetFont(*MainListFont);
  TapeListBox->SetHorizontalExtent(0);
  // A list box does not work out its own scroll width, so it is measured here with the new font; a
  // width taken with the old one would not fit.
  TapeListBox->SetHorizontalExtent(WidestListLine(*TapeListBox, *MainListFont));
}

namespace {

// The selected line of the tape list when it names a listed tape, else -1.
int selectedTapeLine() {
  if (!TapeListBox) return -1;
  const int line = TapeListBox->GetSelIndex();
  if (line < 0 || line >= RecordCount || line >= static_cast<int>(ListIndexMap.size())) return -1;
  return line;
}

bool listUsable() { return !BusyFlag && CatalogOpen && TapeListBox && TapeListBox->GetCount() > 0; }

}  // namespace

void QdeckWin::SelectTape() {
  if (!listUsable()) return;
  SelectionKind = 1;
  const int line = selectedTapeLine();
  if (line < 0) return;
  if (SongListFilled && SongPaneListBox) SongPaneListBox->SetSelIndex(-1);
  CurrentRecord = ListIndexMap[static_cast<std::size_t>(line)];
  if (!ReadCurrentTape(CurrentRecord)) return;
  // CurrentRecord and CurrentTape must both be set by now, because a follower such as the add/edit
  // dialog loads from them.
  TellTapeFollowers(TapeFollower::Change::Selected);
  // A follower that saved its own tape first may have found this one gone.
  if (SelectionKind == 0) return;
  if (StatusBar) {
    char shortDate[32] = "";
    CurrentTape.ShortDate(shortDate, DateSeparator);
    std::string status = "double-click to edit ";
    status += plat::fieldText(CurrentTape.artist, sizeof CurrentTape.artist);
    status += "  ";
    status += shortDate;
    status += "  ";
    status += plat::fieldText(CurrentTape.location, sizeof CurrentTape.location);
    StatusBar->SetText(status.c_str());
  }
}

void QdeckWin::EditSelectedTape() {
  if (!listUsable()) return;
  const int line = selectedTapeLine();
  if (line < 0) return;
  SelectionKind = 1;
  plat::WaitCursor wait;
  CurrentRecord = ListIndexMap[static_cast<std::size_t>(line)];
  // A failed read stops here, so the editor is not opened on a tape that could not be loaded.
  if (!ReadCurrentTape(CurrentRecord)) return;
  if (MainFrame) MainFrame->EditTape(0);
}
