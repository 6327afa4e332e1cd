// The main frame's command handlers: their guards, the small routines of
// their own, and the windows they open.
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/dirs.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/file.h"
#include "platform/core/text1252.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/gui/help.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/aboutbox.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/childwindows.h"
#include "reelbook/app/client.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/packfile.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/songwindow.h"
#include "reelbook/app/tapeblock.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tools/jamcodedlg.h"
#include "reelbook/tools/filterdialog.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/multisearch.h"
#include "reelbook/tools/printlabel.h"
#include "reelbook/tools/printlist.h"
#include "reelbook/tools/saveastext.h"
#include "reelbook/tools/searchwindow.h"

namespace {

// 0 < CurrentRecord < RecordCount: a saved tape is current.
bool savedTapeCurrent() { return CurrentRecord > 0 && CurrentRecord < RecordCount; }
// The same, or the new tape of the add/edit dialog (numbered RecordCount).
bool anyTapeCurrent() { return CurrentRecord > 0 && CurrentRecord <= RecordCount; }

}  // namespace

void QdeckMain::ShowNoObjectBox() {
  if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(this, "Cannot perform action: No object selected.", "Reelbook - User Error",
             MB_ICONEXCLAMATION | MB_OK);
}

void QdeckMain::FilterList() {
  if (!CatalogReady()) return;
  CloseChildWindows();
  // OK has set PendingFileName to the catalog: it is listed again through the filter.
  if (RunFilterDialog(this)) OpenCatalogFile();
}

void QdeckMain::DataSearch() {
  if (!CatalogReady()) return;
  if (SearchWindowCount >= MAX_SEARCH_WINDOWS) {
    MessageBox(this, "Can't open more than 10 search windows", "Reelbook - User Error", MB_OK);
    return;
  }
  RunDataSearchDialog(this);
}

void QdeckMain::MultiSongSearch() {
  if (!CatalogReady()) return;
  OpenMultiSearchDialog(this);
}

void QdeckMain::ShowAbout() {
  if (BusyFlag) return;
  AboutReelbook(this, IDD_ABOUT, AppInstance).Execute();
}

void QdeckMain::ShowHelpIndex() { plat::showHelp(this, "Reelbook.hlp", HELP_FORCEFILE, 0); }

void QdeckMain::RunReadme() {
  // [Extensions] txt of win.ini names the text editor; the program is its
  // text up to the first blank.
  char line[128] = "";
  plat::readProfileString("Extensions", "txt", "xdg-open", line, sizeof line, "win.ini");
  std::string editor = line;
  if (const std::size_t blank = editor.find(' '); blank != std::string::npos) editor.resize(blank);
  // The readme lies in the current directory, or beside the program.
  std::string readme = "readme.txt";
  if (!plat::fileExists(readme)) {
    const std::string beside = plat::programDirectory() + "/readme.txt";
    if (plat::fileExists(beside)) readme = beside;
  }
  if (editor.empty() || !plat::startProgram({editor, readme})) ASSERT("Cannot load editor", "Reelbook Error");
}

void QdeckMain::ExitProgram() {
  if (BusyFlag) return;
  CloseWindow();
}

void QdeckMain::AddTape() {
  if (!CatalogReady()) return;
  if (RefuseAddWhenCatalogFull(this)) return;
  if (TapeListBox) TapeListBox->SetSelIndex(-1);
  CurrentTape.ClearData();
  CloseLabelPreview();
  if (DarIde_AddTapeDlg* dialog = MakeAddTapeWindow()) {
    dialog->LoadTape(1);
    dialog->Show(SW_RESTORE);
    dialog->SetFocus();
  }
}

void QdeckMain::EditTape(int) {
  if (!CatalogReady()) return;
  plat::WaitCursor wait;
  if (!savedTapeCurrent()) {
    ShowNoObjectBox();
    return;
  }
  if (!ReadCurrentTape(CurrentRecord)) return;
  if (DarIde_AddTapeDlg* dialog = MakeAddTapeWindow()) {
    dialog->LoadTape(0);
    dialog->Show(SW_RESTORE);
    dialog->SetFocus();
  }
}

void QdeckMain::PrintTapeLabel() {
  if (!CatalogReady()) return;
  // An open print-label dialog comes forward whatever is current now (the
  // add/edit dialog's unsaved new tape, say).
  if (PrintLabelOpen && PrintLabelWindow) {
    OpenPrintLabelDialog(this);
    return;
  }
  if (!savedTapeCurrent()) {
    ShowNoObjectBox();
    return;
  }
  OpenPrintLabelDialog(this);
}

void QdeckMain::PreviewTapeLabel() {
  if (!CatalogReady() || (SelectionKind != 1 && SelectionKind != 3)) return;
  if (!anyTapeCurrent()) {
    ShowNoObjectBox();
    return;
  }
  OpenLabelPreview(this);
}

void QdeckMain::SelectLabelFonts() {
  if (!CatalogReady()) return;
  if (!anyTapeCurrent()) {
    ShowNoObjectBox();
    return;
  }
  ShowLabelFontsWindow();
}

void QdeckMain::RunAnotherInstance() {
  // Nothing is said when it cannot be started.
  plat::startProgram({plat::programDirectory() + "/reelbook"});
}

void QdeckMain::ExportText() {
  if (BusyFlag) return;
  RunExportDialog(this);
}
void QdeckMain::PrintTapeList() {
  // Ctrl+L reaches the frame without a catalog, and during a long operation.
  if (!CatalogReady()) return;
  RunPrintListDialog(this);
}
void QdeckMain::EditJamCodes() {
  if (!CatalogReady()) return;
  RunJamCodeDialog(this);
}

void QdeckMain::ToggleSongWindow() {
  if (!CatalogReady()) return;
  TMenu* menu = GetMenu();
  if (PaneLayout == 1) {
    PaneLayout = 2;
    if (menu) menu->SetMenuItemText(CM_SONGWINDOW, "&Close Song Window\tShift + !");
    if (!SongListFilled && SongPane) SongPane->ReadSongTitles();
  } else {
    PaneLayout = 1;
    if (menu) menu->SetMenuItemText(CM_SONGWINDOW, "&Open Song Window\tShift + !");
  }
  if (ClientWindow) {
    const TRect r = ClientWindow->GetClientRect();
    ClientWindow->EvSize(SIZE_RESTORED, TSize{r.Width(), r.Height()});
  }
}

void QdeckMain::RefreshSongWindow() {
  if (!SongListFilled || !SongPane) return;
  SongPane->ReadSongTitles();
  // The dialog's song list was taken from the old titles.
  CloseMultiSearchDialog();
}

void QdeckMain::CloseChildWindows() {
  for (const ChildWindowSlot& slot : ChildWindowSlots())
    if (*slot.open) slot.close();
}

void QdeckMain::MinimizeChildren() {
  for (TWindow* window : OpenChildWindows()) window->Show(SW_MINIMIZE);
}

void QdeckMain::MinimizeAll() {
  // Windows the frame owns go with it; the others are hidden until the
  // frame is opened from its icon again.
  if (MainWindowAsParent == 0) {
    for (TWindow* window : OpenChildWindows()) window->Show(SW_HIDE);
    childrenHidden = 3;
  }
  Show(SW_MINIMIZE);
}

void QdeckMain::RestoreChildren() {
  if (MainWindowAsParent) return;
  for (TWindow* window : OpenChildWindows()) window->Show(SW_RESTORE);
}

void QdeckMain::ImportNotAvailable() {
  MessageBeep(0);
  MessageBox(this, "Sorry, this import feature is temporarily disabled.", "Reelbook Notification",
             MB_ICONSTOP | MB_OK);
}

void QdeckMain::CutTape() {
  if (!CatalogReady() || SelectionKind == 2) return;
  // One tape is copied and then deleted: the one whose line the user sees
  // selected, whatever another window made current meanwhile.
  const std::int16_t record = SelectedTapeRecord();
  if (!savedTapeCurrent() || record == 0) {
    ShowNoObjectBox();
    return;
  }
  CurrentRecord = record;
  CopyTape();
  // A tape that could no longer be read was not copied, so it stays.
  if (CurrentRecord != record) return;
  const std::int16_t warning = DeleteWarning;
  DeleteWarning = 0;
  DeleteTape();
  DeleteWarning = warning;
}
void QdeckMain::CopyTape() {
  if (!CatalogReady() || SelectionKind == 2) return;
  if (!savedTapeCurrent()) {
    ShowNoObjectBox();
    return;
  }
  // The record as the file holds it, not as a window may have changed it.
  if (!ReadCurrentTape(CurrentRecord, this)) return;
  plat::setClipboardData(kTapeClipboardType, TapeClipboardBlock(CurrentTape));
}

void QdeckMain::PasteTape() {
  if (!CatalogReady()) return;
  // Only a block this program put there, and one that holds a whole record.
  const std::optional<std::string> block = plat::clipboardData(kTapeClipboardType);
  TAPE tape;
  if (!block || !TapeFromClipboardBlock(*block, tape)) {
    if (UseBeeps) MessageBeep(0);
    MessageBox(this, "Clipboard does not contain valid Reelbook data.", "Reelbook - Clipboard Error",
               MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const auto refuseFull = [this] {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this,
               "The tape cannot be pasted: the catalog already holds 32,767 records, as many as "
               "a catalog file can hold.",
               "Reelbook - User Error", MB_OK | MB_ICONEXCLAMATION);
  };
  if (RecordCount >= MAX_CATALOG_RECORDS) {
    refuseFull();
    return;
  }

  // At the file's real end: another copy of the program may have appended
  // since this one counted. Nothing changes here until the tape is written.
  std::int16_t record = RecordCount;
  errno = 0;
  if (!APPENDTAPE(CatalogPath.c_str(), tape, record, LabelPrefs)) {
    int error = errno;
    if (error == EFBIG) {
      refuseFull();
      return;
    }
    if (!error) error = plat::writeAccessError(CatalogPath);
    if (UseBeeps) MessageBeep(MB_ICONSTOP);
    const std::string text = "Unable to paste the tape into the file: " + plat::utf8ToCp1252(CatalogPath) +
                             "  The file cannot be written: " +
                             std::generic_category().message(error ? error : EIO) +
                             ". The tape was not pasted.";
    MessageBox(this, text.c_str(), "Reelbook Error", MB_OK | MB_ICONSTOP);
    return;
  }

  // The tape keeps every field as copied, its deletion mark included.
  if (tape.deleted) NoteTapeMarked(record);
  const int line = AppendTapeLine(tape, record);
  // Every byte, as the file now has it (assignment leaves the spare bytes).
  std::memcpy(static_cast<void*>(&CurrentTape), &tape, sizeof tape);
  CurrentRecord = record;
  SelectionKind = 1;
  if (TapeListBox) TapeListBox->SetSelIndex(line);
  TellTapeFollowers(TapeFollower::Change::Selected);
}
