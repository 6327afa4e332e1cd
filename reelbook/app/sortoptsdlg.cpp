// The Sort Options dialog and the frame's sort command.
#include <string>

#include "platform/core/profile.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/sortcatalog.h"
#include "reelbook/app/tapefuncs.h"

namespace {

// Takes the user from the sort options to a reopened, sorted catalog. The dialog fills its
// controls from the profile, and on OK CanClose copies them into the shared sort globals and
// CurrentFilter before writing them back to the profile. SortCatalog passes SortCatalogFile a path
// and callbacks but no options, so the dialog has to finish first. The callbacks drive one
// progress run through reading, merging and rewriting, and the result then selects a message or a
// reopening of the catalog.
struct FieldKeys {
  const char* field;
  const char* comp;
  const char* defaultName;
};
// Entry f serves the combo and the radio pair with index f, so the order here must match the
// control ids.
constexpr FieldKeys kFieldKeys[3] = {
    {"Field1", "Field1Comp", "Artist"},
    {"Field2", "Field2Comp", "Date"},
    {"Field3", "Field3Comp", "Location"},
};

int fieldCombo(int field) { return SortOptsDlg::IDC_FIELD1 + field; }
// The radio ids run in pairs, ascending first: field 2 gives 204 + 4 = 208, and 209 is its
// descending button.
int ascendingRadio(int field) { return SortOptsDlg::IDC_ASCENDING1 + 2 * field; }

// For captions and messages; the file operations take CatalogPath itself.
std::string shownPath() { return plat::utf8ToCp1252(CatalogPath); }

void sortErrorBox(TWindow* owner, const char* text) {
  if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(owner, text, "Reelbook - Sort Error", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

SortOptsDlg::SortOptsDlg(TWindow* parent, int resourceId, TApplication* module)
    : TDialog(parent, resourceId) {
  (void)module;
  OnCommand(IDC_RESET, [this] { Reset(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

SortOptsDlg::~SortOptsDlg() = default;

void SortOptsDlg::EvInitDialog() {
  char names[3][FIELD_NAME_CHARS + 1] = {};
  int comps[3] = {};
  for (int f = 0; f < 3; ++f) {
    plat::readProfileString(SORT_OPTIONS_SECTION, kFieldKeys[f].field, kFieldKeys[f].defaultName,
                            names[f], sizeof names[f], IniFileName);
    comps[f] = plat::readProfileInt(SORT_OPTIONS_SECTION, kFieldKeys[f].comp, 0, IniFileName);
  }
  // This one goes straight into the global, so opening the dialog reloads it even when the user
  // then cancels.
  PackWhileSorting = plat::readProfileInt(SORT_OPTIONS_SECTION, "PackWhileSorting", 0, IniFileName);
  const int clearFilter = plat::readProfileInt(SORT_OPTIONS_SECTION, "ClearFilter", 1, IniFileName);

  // Centres the dialog, 15 pixels above the middle: a height of 300 on a screen 1080 high gives a
  // top of 540 - 150 - 15 = 375.
  const TRect r = GetWindowRect();
  MoveWindow(GetSystemMetrics(SM_CXSCREEN) / 2 - r.Width() / 2,
             GetSystemMetrics(SM_CYSCREEN) / 2 - r.Height() / 2 - 15, r.Width(), r.Height());

  for (int f = 0; f < 3; ++f) {
    auto* combo = ControlWithId<TComboBox>(fieldCombo(f));
    if (!combo) continue;
    // The entries go in by table order because CanClose stores the selected position as the field
    // kind.
    for (const char* name : SortFieldNames) combo->AddString(name);
    combo->SetSelIndex(f);
    combo->SetSelIndex(combo->FindExactString(0, names[f]));
    // A direction other than 0 or 1 checks neither button of the pair.
    CheckDlgButton(ascendingRadio(f), comps[f] == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(ascendingRadio(f) + 1, comps[f] == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  CheckDlgButton(IDC_PACK, PackWhileSorting ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_CLEARFILTER, clearFilter ? BST_CHECKED : BST_UNCHECKED);
  if (TWindow* box = ChildWithId(IDC_PACK)) box->EnableWindow(DeletedCount != 0);
  if (TWindow* box = ChildWithId(IDC_CLEARFILTER)) box->EnableWindow(CurrentFilter.showAll == 0);
}

// Commits the options as well as allowing the close. A failed save is reported but does not hold
// the dialog open, so the sort still runs with the options in memory.
bool SortOptsDlg::CanClose() {
  char names[3][FIELD_NAME_CHARS + 1] = {};
  for (int f = 0; f < 3; ++f) {
    // Tests the ascending button alone: a pair with neither button checked is stored as
    // descending.
    SortDescending[f] = IsDlgButtonChecked(ascendingRadio(f)) == BST_CHECKED ? 0 : 1;
    auto* combo = ControlWithId<TComboBox>(fieldCombo(f));
    SortFieldKinds[f] = static_cast<std::int16_t>(combo ? combo->GetSelIndex() : -1);
    // The profile keeps the field's name, not its position, and EvInitDialog looks the name up
    // again.
    GetDlgItemText(fieldCombo(f), names[f], FIELD_NAME_CHARS + 1);
  }
  PackWhileSorting = IsDlgButtonChecked(IDC_PACK) == BST_CHECKED ? 1 : 0;
  CurrentFilter.showAll = IsDlgButtonChecked(IDC_CLEARFILTER) == BST_CHECKED ? 1 : 0;

  bool written = true;
  for (int f = 0; f < 3; ++f) {
    // With &= the right side is still evaluated after a failure, so one failed write does not skip
    // the remaining ones.
    written &= plat::writeProfileString(SORT_OPTIONS_SECTION, kFieldKeys[f].field, names[f],
                                        IniFileName);
    written &= plat::writeProfileInt(SORT_OPTIONS_SECTION, kFieldKeys[f].comp, SortDescending[f],
                                     IniFileName);
  }
  written &= plat::writeProfileInt(SORT_OPTIONS_SECTION, "PackWhileSorting", PackWhileSorting,
                                   IniFileName);
  written &= plat::writeProfileInt(SORT_OPTIONS_SECTION, "ClearFilter", CurrentFilter.showAll,
                                   IniFileName);
  if (!written)
    MessageBox(this,
               "Reelbook could not save the sort options. Check that the settings folder can be "
               "written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
  return true;
}

// Cancel takes none of the options.
void SortOptsDlg::CmCancel() { Destroy(IDCANCEL); }

// Touches the controls alone; the globals and the profile change when CanClose runs.
void SortOptsDlg::Reset() {
  for (int f = 0; f < 3; ++f) {
    if (auto* combo = ControlWithId<TComboBox>(fieldCombo(f)))
      combo->SetSelIndex(combo->FindExactString(0, kFieldKeys[f].defaultName));
    CheckDlgButton(ascendingRadio(f), BST_CHECKED);
    CheckDlgButton(ascendingRadio(f) + 1, BST_UNCHECKED);
  }
}

// --- the command --------------------------------------------------------------------

void QdeckMain::SortCatalog() {
  {
    // The inner block destroys the dialog before the sort begins.
    SortOptsDlg dialog(this);
    if (dialog.Execute() != IDOK) return;
  }
  // Tested after the dialog, so options confirmed with OK are kept even when no sort can follow.
  if (BusyFlag || !CatalogOpen) return;
  // RecordCount includes record 0, which is no tape: 1 is an empty list, 2 a single tape, and 3
  // the first count with something to order.
  if (RecordCount < 3) {
    sortErrorBox(this, RecordCount == 1   ? "Cannot sort an empty list."
                       : RecordCount == 2 ? "Cannot sort a list of only one item."
                                          : "List? What list?");
    return;
  }
  CloseChildWindows();
  plat::pumpOneMessage();

  const std::string path = shownPath();
  // Declared outside the block so that the progress run is gone before any message box or
  // reopening.
  SortResult result;
  {
    ProgressRunSetup setup;
    setup.parent = this;
    setup.caption = "Reelbook - File Sort";
    setup.message = "Calculating...";
    setup.cancelFlag = &cancelFlag;
    setup.slot = &progressDialog;
    setup.cancel = ProgressRunSetup::Cancel::Asks;
    setup.ask = ProgressRunSetup::Ask::WhenVerifyingAborts;
    setup.question = "Cancel File Sort?";
    ProgressRun run(setup, static_cast<std::uint32_t>(RecordCount));
    // Lets the first merge step change the progress text once instead of on each call.
    bool sorting = false;
    SortSteps steps;
    // The result of Step is passed on: false makes SortCatalogFile stop.
    steps.keys = [&run](int done, int total) {
      return run.Step(static_cast<std::uint32_t>(done), static_cast<std::uint32_t>(total));
    };
    steps.sorting = [&](int done, int total) {
      if (!sorting) {
        sorting = true;
        if (run.Dialog()) run.Dialog()->SetProgressText(("Sorting File: " + path).c_str());
      }
      return run.Step(static_cast<std::uint32_t>(done), static_cast<std::uint32_t>(total));
    };
    steps.rewriting = [&] {
      if (CancelDialog* dialog = run.Dialog()) {
        dialog->SetProgressText(("Updating File: " + path).c_str());
        dialog->EnableCancel(false);
      }
      // A Cancel pressed just now comes too late: the rewrite runs to its end.
      cancelFlag = 0;
      // Puts the progress back to 0 of 1 for the writing phase. The result is dropped because the
      // rewrite can no longer be stopped.
      run.Step(0, 1);
    };
    steps.written = [&run](int done, int total) {
      run.Step(static_cast<std::uint32_t>(done), static_cast<std::uint32_t>(total));
    };
    // The callbacks hold references to run and sorting, so the call must stay inside this block.
    result = SortCatalogFile(CatalogPath, steps);
  }
  plat::drainMessages();

  switch (result) {
    case SortResult::Sorted:
      // The open lists the sorted file and rebuilds the maps, the deleted
      // list and the song list; no tape is current after it.
      PendingFileName = CatalogPath;
      OpenCatalogFile();
      return;
    case SortResult::Stopped:
      return;
    case SortResult::NoMemory:
      ASSERT("Failed Allocate", "Reelbook Error");
      return;
    case SortResult::Locked:
      if (UseBeeps) MessageBeep(MB_ICONHAND);
      MessageBox(this,
                 ("Another copy of Reelbook is using the file " + path +
                  ". The file was not sorted. Try again when it has finished.")
                     .c_str(),
                 "Reelbook - File Sort", MB_OK | MB_ICONSTOP);
      return;
    // Covers Unreadable and Unwritten; both leave the catalog as it was, so one text fits.
    default:
      if (UseBeeps) MessageBeep(0);
      MessageBox(this,
                 ("Unable to sort the file: " + path +
                  "  The file could not be read or the sorted file could not be written. The "
                  "file is unchanged.")
                     .c_str(),
                 "Reelbook File Error", MB_OK | MB_ICONSTOP);
      return;
  }
}
