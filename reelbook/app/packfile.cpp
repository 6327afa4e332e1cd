// Delete Tape, the Pack / Un-Delete dialog and the pack itself.
#include "reelbook/app/packfile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/searchwindow.h"

namespace {

// RecordCount includes the header, record 0. With a RecordCount of 5 the tapes are records 1 to 4,
// and a CurrentRecord of 0 means that no tape is current.
bool savedTapeCurrent() { return CurrentRecord > 0 && CurrentRecord < RecordCount; }

// For message text only: the file calls take CatalogPath itself, unconverted.
std::string shownPath() { return plat::utf8ToCp1252(CatalogPath); }

void fileErrorBox(TWindow* owner, const std::string& text) {
  if (UseBeeps) MessageBeep(0);
  MessageBox(owner ? owner : MainWindowHandle, text.c_str(), "Reelbook File Error",
             MB_OK | MB_ICONSTOP);
}

// The pack reads the records through its own handle.
bool readRecord(plat::File& file, int number, TAPE& tape) {
  // The record number is widened before the multiplication, so the offset is computed in 64 bits.
  // A short read counts as a failure, so a partial record is never taken for a tape.
  return file.seek(static_cast<std::int64_t>(number) * TAPE_RECORD_SIZE) &&
         file.read(&tape, TAPE_RECORD_SIZE) == TAPE_RECORD_SIZE;
}

}  // namespace

// The cast keeps the division from being an integer one, which would give 0 for 1 of 4. As the
// header counts, one marked tape among three gives 1/4 = 0.25 and already brings the advice. The
// test for a positive count also guards the division.
bool PackAdvised(std::int16_t deletedCount, std::int16_t recordCount) {
  return recordCount > 0 && static_cast<double>(deletedCount) / recordCount >= 0.25;
}

void GrayMenuItems(TMenu* menu, int mode) {
  if (!menu || (mode != 0 && mode != 1)) return;
  static constexpr int kItems[] = {CM_FILEOPEN,   CM_FILENEW,      CM_EXITAPP,    CM_EDITTAPE,
                                   CM_PRINTLABEL, CM_PREVIEWLABEL, CM_LABELFONTS, CM_ADDTAPE,
                                   CM_DELETETAPE, CM_SORTLIST,     CM_ABOUT};
  for (int id : kItems) menu->EnableMenuItem(id, mode == 0 ? MF_GRAYED : MF_ENABLED);
}

// The file is changed first and the windows after it, so both failure returns come before any
// line, result or selection has been touched.
bool MarkTapeDeleted(std::int16_t record, TWindow* owner) {
  if (!CatalogOpen || record < 1 || record >= RecordCount) return false;
  TAPE tape;
  // The file calls get a variable of their own, set again before the write, so record still names
  // the right tape for the list updates below.
  std::int16_t number = record;
  if (!READTAPE(CatalogPath.c_str(), tape, number, LabelPrefs)) {
    fileErrorBox(owner, "Unable to read the tape from the file: " + shownPath() +
                            "  The tape was not deleted.");
    return false;
  }
  SHORTNAME(tape.location, sizeof tape.location);
  tape.deleted = 1;
  number = record;
  if (!WRITETAPE(CatalogPath.c_str(), tape, number, LabelPrefs)) {
    fileErrorBox(owner,
                 "Unable to write to the file: " + shownPath() + "  The tape was not deleted.");
    return false;
  }
  CurrentTape = tape;

  CloseLabelPreview();
  HideLabelFontsWindow();
  ForgetLabelFontsTape();
  // The selection has to be read before the line is removed and the selection cleared; -1 stands
  // for no list box as well as for no selected line.
  const int selected = TapeListBox ? TapeListBox->GetSelIndex() : -1;
  const int line = LineOfRecord(record, selected);
  // A marked tape need not have a line in the list. The search results and the note of the mark
  // are brought up to date either way.
  if (line >= 0) RemoveTapeLine(line);
  RemoveTapeFromAllResults(record);
  NoteTapeMarked(record);

  // No tape stays current; the windows that showed the deleted one let it go.
  const bool wasCurrent = CurrentRecord == record;
  SelectionKind = 0;
  CurrentRecord = 0;
  if (TapeListBox) TapeListBox->SetSelIndex(-1);
  // The status bar no longer offers the deleted tape for editing.
  if (StatusBar) StatusBar->SetText("");
  // Followers are told only after CurrentRecord is 0, so one that looks at it finds no current
  // tape. They hear nothing when another tape was deleted.
  if (wasCurrent) TellTapeFollowers(TapeFollower::Change::Gone);
  return true;
}

std::int16_t SelectedTapeRecord() {
  const int line = TapeListBox ? TapeListBox->GetSelIndex() : -1;
  if (line < 0 || line >= static_cast<int>(ListIndexMap.size())) return 0;
  const std::int16_t record = ListIndexMap[static_cast<std::size_t>(line)];
  return record > 0 && record < RecordCount ? record : 0;
}

void QdeckMain::DeleteTape() {
  if (!CatalogOpen || BusyFlag || SelectionKind == 2) return;
  const std::int16_t record = SelectedTapeRecord();
  if (!savedTapeCurrent() || record == 0) {
    ShowNoObjectBox();
    return;
  }
  // From here the selected line decides which tape is meant, even if another was current. This
  // happens before the question, so answering No leaves the selected tape current.
  CurrentRecord = record;
  if (!ReadCurrentTape(record, this)) return;
  SHORTNAME(CurrentTape.location, sizeof CurrentTape.location);
  char date[16] = "";
  CurrentTape.ShortDate(date, DateSeparator);

  if (DeleteWarning) {
    if (UseBeeps) MessageBeep(0);
    const std::string question = std::string("Are you sure you want to delete ") + date + "?";
    if (MessageBox(this, question.c_str(), "Reelbook - Delete Tape", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
      return;
  }

  bool marked = false;
  {
    // The busy state and the grayed menu cover the marking only. Both end before the pack advice,
    // which may go on to run a whole pack.
    BusyScope busy;
    GrayMenuItems(MainMenu, 0);
    marked = MarkTapeDeleted(record, this);
    GrayMenuItems(MainMenu, 1);
  }
  if (!marked) return;

  AdvisePack();
}

// Yes does not pack at once: PackFile shows its own dialog first, where the user can still
// un-delete tapes or cancel.
void QdeckMain::AdvisePack() {
  if (PackAdvised(DeletedCount, RecordCount) &&
      MessageBox(this,
                 "More than 25% of the tapes in this file are marked for deletion. Reelbook "
                 "performance may be adversely affected. It is recommended that you pack the file. "
                 "Pack the file now?",
                 "Reelbook - Warning", MB_YESNO | MB_ICONSTOP) == IDYES)
    PackFile();
}

// --- the pack ---------------------------------------------------------------------

PackResult PackCatalog(const std::string& path, const std::function<bool(int, int)>& step,
                       std::int16_t* kept) {
  // This handle is only read and locked; the kept records go through the separate writer. Each
  // return before the commit therefore leaves the catalog's own bytes alone.
  plat::File catalog;
  if (!catalog.open(path, plat::FileMode::ReadWrite)) return PackResult::Unreadable;
  // Held until the new file is in place: no other copy writes meanwhile.
  if (!catalog.lockExclusive(0)) return PackResult::Locked;
  // The size is taken under the lock, so an append by another copy cannot fall between the count
  // and the reads.
  const std::int64_t length = catalog.size();
  if (length < TAPE_RECORD_SIZE) return PackResult::Unreadable;
  // The division drops a partial record at the end, and the limit is applied in 64 bits before the
  // value is narrowed to int.
  const int records =
      static_cast<int>(std::min<std::int64_t>(length / TAPE_RECORD_SIZE, MAX_CATALOG_RECORDS));

  plat::AtomicFileWriter packed;
  if (!packed.open(path)) return PackResult::Unwritten;
  TAPE tape;
  std::int64_t keptRecords = 0;
  for (int r = 0; r < records; ++r) {
    // One unreadable record gives up the whole pack; skipping it would silently lose a tape.
    if (!readRecord(catalog, r, tape)) return PackResult::Unreadable;
    // Record 0, the header, goes over as it is.
    if (r == 0 || tape.deleted == 0) {
      if (!packed.write(&tape, TAPE_RECORD_SIZE)) return PackResult::Unwritten;
      ++keptRecords;
    }
    // Dropped records are reported too, so the progress reaches the total. An empty step is
    // allowed.
    if (step && !step(r + 1, records)) return PackResult::Stopped;
  }
  // The byte count is checked before the commit, which is not tried on a mismatch. Of 10 records
  // with 3 marked, 7 are kept, so exactly 7 times TAPE_RECORD_SIZE must have been written.
  if (packed.written() != keptRecords * TAPE_RECORD_SIZE || !packed.commit())
    return PackResult::Unwritten;
  if (kept) *kept = static_cast<std::int16_t>(keptRecords);
  return PackResult::Packed;
}

// The child windows close before the dialog opens, so they stay closed even when the user then
// cancels the pack.
void QdeckMain::PackFile() {
  if (DeletedCount == 0) {
    if (UseBeeps) MessageBeep(MB_ICONHAND);
    MessageBox(this, "File contains no tapes marked for deletion.", shownPath().c_str(),
               MB_OK | MB_ICONSTOP);
    return;
  }
  CloseChildWindows();
  {
    PackDlg dialog(this, IDD_PACK, nullptr);
    if (dialog.Execute() != IDOK) return;
  }

  PackResult result;
  {
    ProgressRunSetup setup;
    setup.parent = this;
    setup.message = "Packing file: " + shownPath();
    setup.cancelFlag = &cancelFlag;
    setup.slot = &progressDialog;
    setup.cancel = ProgressRunSetup::Cancel::DisabledPumpAll;
    ProgressRun run(setup, static_cast<std::uint32_t>(RecordCount));
    // This step always returns true, so PackResult::Stopped cannot come back here.
    result = PackCatalog(CatalogPath, [&run](int done, int total) {
      run.Step(static_cast<std::uint32_t>(done), static_cast<std::uint32_t>(total));
      return true;
    });
  }
  plat::drainMessages();

  switch (result) {
    case PackResult::Packed:
      // The pack renumbers the tapes: with record 3 dropped, the old record 4 is now 3. Record
      // numbers held in memory no longer fit the file, so the marks are cleared and the catalog is
      // opened again.
      DeletedCount = 0;
      DeletedList.clear();
      PendingFileName = CatalogPath;
      OpenCatalogFile();
      return;
    case PackResult::Locked:
      if (UseBeeps) MessageBeep(MB_ICONHAND);
      MessageBox(this,
                 ("Another copy of Reelbook is using the file " + shownPath() +
                  ". The file was not packed. Try again when it has finished.")
                     .c_str(),
                 "Reelbook - Pack", MB_OK | MB_ICONSTOP);
      return;
    // One text serves the remaining outcomes, because the catalog is as it was in each of them.
    default:
      fileErrorBox(this, "Unable to pack the file: " + shownPath() +
                             "  The file could not be read or the packed file could not be "
                             "written. The file is unchanged; no tapes were removed.");
      return;
  }
}

// --- the dialog -------------------------------------------------------------------

PackDlg::PackDlg(TWindow* parent, int resourceId, TApplication* module)
    : TDialog(parent, resourceId) {
  (void)module;
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
  OnCommand(IDC_UNDELETE, [this] { UnDeleteTape(); });
}

PackDlg::~PackDlg() = default;

void PackDlg::SetupWindow() {
  TDialog::SetupWindow();
  list = ControlWithId<TListBox>(IDC_LIST);
  if (!list) return;
  TAPE tape;
  // UnDeleteTape uses the line number as an index into DeletedList, so every entry needs one line,
  // in the same order.
  for (std::int16_t record : DeletedList) {
    std::int16_t number = record;
    std::string line;
    if (READTAPE(CatalogPath.c_str(), tape, number, LabelPrefs)) {
      char date[16] = "";
      tape.ShortDate(date, '-');
      line = plat::fieldText(tape.artist, sizeof tape.artist) + " " + date + " " +
             plat::fieldText(tape.location, sizeof tape.location);
    } else {
      // An unreadable record still gets a line; leaving it out would shift the later lines onto
      // the wrong records.
      line = "(record " + std::to_string(record) + " cannot be read)";
    }
    list->AddString(line.c_str());
  }
}

void PackDlg::UnDeleteTape() {
  if (!list) return;
  const int line = list->GetSelIndex();
  if (line < 0 || line >= static_cast<int>(DeletedList.size())) return;
  const std::int16_t record = DeletedList[static_cast<std::size_t>(line)];
  TAPE tape;
  std::int16_t number = record;
  if (!READTAPE(CatalogPath.c_str(), tape, number, LabelPrefs)) {
    fileErrorBox(this, "Unable to read the tape from the file: " + shownPath() +
                           "  The tape is still marked for deletion.");
    return;
  }
  // The mark is cleared in the file first. If the read or the write fails, the dialog's line and
  // the tape list stay as they are.
  tape.deleted = 0;
  number = record;
  if (!WRITETAPE(CatalogPath.c_str(), tape, number, LabelPrefs)) {
    fileErrorBox(this, "Unable to write to the file: " + shownPath() +
                           "  The tape is still marked for deletion.");
    return;
  }
  // The line and the note of the mark go together, which keeps line positions matching DeletedList
  // for the next un-delete.
  list->DeleteString(line);
  NoteTapeUnmarked(record);
  const int shown = AppendTapeLine(tape, record);
  if (TapeListBox) TapeListBox->SetSelIndex(shown);
  if (savedTapeCurrent()) ReadCurrentTape(CurrentRecord, this);
  // Closing with IDCANCEL makes PackFile return without packing, as no marked tape is left to
  // remove.
  if (list->GetCount() == 0) CloseWindow(IDCANCEL);
}
