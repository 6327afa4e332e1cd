// The preferences dialog and the list box preferences dialog.
#include "reelbook/app/prefsdialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/childwindows.h"
#include "reelbook/app/client.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/settings.h"
#include "reelbook/app/songwindow.h"
#include "reelbook/app/sortcatalog.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/multisearch.h"
#include "reelbook/tools/searchwindow.h"

std::int16_t ParentModeChanged = 0;

namespace {
// The label fonts dialog showed when the parent change hid it.
bool labelFontsWereShown = false;
}  // namespace

namespace {

constexpr char kDateSeparators[] = {'/', '-', '.', ','};

int delimiterIndex(char separator) {
  for (int i = 0; i < 4; ++i)
    if (kDateSeparators[i] == separator) return i;
  return 0;
}

// The song radios in the order of defaultSongFormat 0 to 3.
constexpr int kSongRadios[] = {PrefWin::IDC_SONGS_PARAGRAPH, PrefWin::IDC_SONGS_ONE_COLUMN,
                               PrefWin::IDC_SONGS_TWO_COLUMNS, PrefWin::IDC_SONGS_DEFAULT};

struct CheckedValue {
  int id;
  std::int16_t* value;
};

// Every check box but the three-dimensional one, with the value it edits.
std::vector<CheckedValue> checkedValues() {
  return {
      {PrefWin::IDC_DELETE_WARNING, &DeleteWarning},
      {PrefWin::IDC_DRAG_WARNING, &DragWarning},
      {PrefWin::IDC_SAVE_WARNING, &SaveWarning},
      {PrefWin::IDC_SORT_WARNING, &SortWarning},
      {PrefWin::IDC_EXIT_WARNING, &ExitWarning},
      {PrefWin::IDC_BEEPS, &UseBeeps},
      {PrefWin::IDC_COMMENTS, &LabelPrefs.printComments},
      {PrefWin::IDC_GENERATION, &LabelPrefs.printGeneration},
      {PrefWin::IDC_QUALITY, &LabelPrefs.printQuality},
      {PrefWin::IDC_LOCAL_PRINTER, &UseLocalSettings},
      {PrefWin::IDC_PERSONAL_DATA, &LabelPrefs.printPersonalData},
      {PrefWin::IDC_SAVES_CLOSE, &SavesCloseDlgs},
      {PrefWin::IDC_VERIFY_ABORTS, &VerifyAbortedProcedures},
      {PrefWin::IDC_READ_SONGS, &ReadSongsAtOpen},
      {PrefWin::IDC_WEEKDAYS, &LabelPrefs.useWeekdayNames},
  };
}

// The first checked button of ids, as its position; -1 when none is.
template <std::size_t N>
int firstChecked(const TDialog& dialog, const int (&ids)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (dialog.IsDlgButtonChecked(ids[i]) == BST_CHECKED) return static_cast<int>(i);
  return -1;
}

int firstCheckedFrom(const TDialog& dialog, int firstId, int count) {
  for (int i = 0; i < count; ++i)
    if (dialog.IsDlgButtonChecked(firstId + i) == BST_CHECKED) return i;
  return -1;
}

bool saveSettingsFailed(TWindow* owner, const char* what) {
  if (UseBeeps) MessageBeep(MB_ICONSTOP);
  const std::string text = std::string("Reelbook could not write ") + what +
                           " into its settings file. Check that the settings directory can be "
                           "written; the changes hold until Reelbook ends.";
  MessageBox(owner, text.c_str(), "Reelbook - File Error", MB_OK | MB_ICONSTOP);
  return false;
}

// --- list box preferences ---------------------------------------------------------

constexpr int kColumnGroups = 4;
constexpr int kGroupColumns[kColumnGroups] = {6, 3, 3, 3};

LISTDATA* groupLayout(int group) {
  switch (group) {
    case 0: return MainListColumns;
    case 1: return SongSearchColumns;
    case 2: return MultiSearchColumns;
    default: return DataSearchColumns;
  }
}

constexpr int kSmallestListSize = 4;
constexpr int kLargestListSize = 50;

std::string comboText(const TDialog& dialog, int id) {
  const TWindow* combo = dialog.ChildWithId(id);
  return combo ? combo->GetTextString() : std::string();
}

}  // namespace

// === PrefWin ========================================================================

PrefWin::PrefWin(TWindow* parent, int resourceId, TApplication* module) : TDialog(parent, resourceId) {
  (void)module;
  ParentModeChanged = 0;
  ListRebuildRequired = 0;
  cool3dChanged = 0;
  OnCommand(IDC_LISTBOXES, [this] { Listboxes(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

const char* PrefWin::GetClassName() const { return "PrefWin"; }

void PrefWin::EvInitDialog() {
  for (const CheckedValue& check : checkedValues())
    CheckDlgButton(check.id, *check.value ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_INVERT_COMMENTS, LabelPrefs.invertComments ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_COOL3D, Cool3D ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SLASH + delimiterIndex(DateSeparator), BST_CHECKED);
  CheckDlgButton(MainWindowAsParent ? IDC_PARENT_MAIN : IDC_PARENT_NONE, BST_CHECKED);
  if (UseLetterGradeSystem >= 0 && UseLetterGradeSystem <= 2)
    CheckDlgButton(IDC_GRADE_LETTERS + UseLetterGradeSystem, BST_CHECKED);
  if (LabelPrefs.defaultSongFormat >= 0 && LabelPrefs.defaultSongFormat <= 3)
    CheckDlgButton(kSongRadios[LabelPrefs.defaultSongFormat], BST_CHECKED);
}

void PrefWin::Listboxes() {
  LBPrefWin dialog(this, IDD_LISTBOX_PREFERENCES, nullptr);
  dialog.Execute();
}

void PrefWin::CmOk() {
  Store();
  TDialog::CmOk();
}

void PrefWin::Store() {
  // 1. The three-dimensional switch.
  const std::int16_t cool3d = IsDlgButtonChecked(IDC_COOL3D) == BST_CHECKED;
  if (cool3d != Cool3D) cool3dChanged = 1;
  Cool3D = cool3d;

  // 2. The other check boxes.
  for (const CheckedValue& check : checkedValues())
    *check.value = IsDlgButtonChecked(check.id) == BST_CHECKED;

  // 3. The grading scale.
  if (const int grade = firstCheckedFrom(*this, IDC_GRADE_LETTERS, 3); grade >= 0) {
    if (grade != UseLetterGradeSystem) ListRebuildRequired = 1;
    UseLetterGradeSystem = static_cast<std::int16_t>(grade);
  }

  // 4. The parent of the modeless windows: they go now and come back with
  // the new parent.
  const std::int16_t asParent = IsDlgButtonChecked(IDC_PARENT_MAIN) == BST_CHECKED;
  if (asParent != MainWindowAsParent) {
    labelFontsWereShown = LabelFontsWindow && LabelFontsWindow->IsWindowVisible();
    if (MainFrame) MainFrame->CloseChildWindows();
    ParentModeChanged = 1;
  }
  MainWindowAsParent = asParent;

  // 5. Inverted comments show in an open preview at once.
  const std::int16_t invert = IsDlgButtonChecked(IDC_INVERT_COMMENTS) == BST_CHECKED;
  if (invert != LabelPrefs.invertComments) {
    LabelPrefs.invertComments = invert;
    RefreshLabelPreview();
  }

  // 6. The date delimiter.
  const int oldDelimiter = delimiterIndex(DateSeparator);
  int newDelimiter = firstCheckedFrom(*this, IDC_SLASH, 4);
  if (newDelimiter < 0) newDelimiter = 0;
  DateSeparator = kDateSeparators[newDelimiter];
  LabelPrefs.dateSeparator = DateSeparator;
  if (newDelimiter != oldDelimiter) ListRebuildRequired = 1;

  // 7. The default song layout.
  if (const int format = firstChecked(*this, kSongRadios); format >= 0)
    LabelPrefs.defaultSongFormat = static_cast<std::int16_t>(format);

  // 8. The layout the current tape's label draws its songs in.
  LabelPrefs.songFormat = static_cast<std::int16_t>(CurrentTape.GetSongFormat(LabelPrefs));

  // 9. Every key.
  settingsWritten_ = WritePreferenceSettings();
  if (!settingsWritten_) saveSettingsFailed(this, "the preferences");

  // 10. The list fonts.
  if (TapeListPane) TapeListPane->CreateMainListFont();
  if (SongPane) SongPane->SetSongListFont();
  SetAllSearchListFonts();
}

PrefWin::~PrefWin() {
  if (cool3dChanged) {
    // The switch changes no look on this desktop; the dialogs it affected
    // are still made again, as they always were, and come back as they were
    // shown. The add/edit dialog is made again only for a saved tape:
    // reloading it with no tape current would show the header record, and a
    // save would then write over it.
    if (AddTapeOpen && AddTapeWindow && AddTapeWindow->IsWindowVisible() && !AddingNewTape &&
        CurrentRecord > 0 && CurrentRecord < RecordCount) {
      CloseAddTapeWindow();
      if (DarIde_AddTapeDlg* dialog = MakeAddTapeWindow()) {
        dialog->LoadTape(0);
        dialog->Show(SW_SHOW);
      }
    }
    if (MultiSearchOpen && MultiSearchWindow && MultiSearchWindow->IsWindowVisible() && MainFrame) {
      CloseMultiSearchDialog();
      OpenMultiSearchDialog(MainFrame);
    }
    if (SearchWindowCount > 0 && Cool3D == 0)
      MessageBox(nullptr,
                 "May not be able remove 3-D attributes from open search result windows.\n\r"
                 "However, any new search result windows will reflect your new preferences.",
                 "Reelbook Notification", MB_OK | MB_ICONINFORMATION);
  }
  // The label fonts dialog is made again with its new parent, and shows
  // again when it showed.
  if (cool3dChanged || ParentModeChanged) {
    const bool shown = labelFontsWereShown || (LabelFontsWindow && LabelFontsWindow->IsWindowVisible());
    labelFontsWereShown = false;
    RebuildLabelFontsWindow(MainFrame, shown);
  }
}

// === LBPrefWin ======================================================================

LBPrefWin::LBPrefWin(TWindow* parent, int resourceId, TApplication* module) : TDialog(parent, resourceId) {
  (void)module;
  OnCommand(IDC_RESET_DEFAULTS, [this] { ResetDefaults(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

const char* LBPrefWin::GetClassName() const { return "LBPrefWin"; }

void LBPrefWin::SelectOrKeep(int comboId, const std::string& text) {
  auto* combo = ControlWithId<plat::ListControl>(comboId);
  if (!combo) return;
  int index = combo->FindExactString(-1, text.c_str());
  if (index < 0) index = combo->AddString(text.c_str());
  combo->SetSelIndex(index);
}

void LBPrefWin::EvInitDialog() {
  // 1. The column combos: the ten kinds, then the stored layouts.
  for (int group = 0; group < kColumnGroups; ++group) {
    const LISTDATA* layout = groupLayout(group);
    for (int column = 0; column < kGroupColumns[group]; ++column) {
      auto* combo = ControlWithId<plat::ListControl>(ColumnCombo(group, column));
      if (!combo) continue;
      // The sort's field names: the file names two kinds otherwise
      // ("Generation", "Tapes").
      for (const char* item : SortFieldNames) combo->AddString(item);
      combo->SetSelIndex(column);
      const int type = layout[column].columnType;
      combo->SetSelIndex(type >= 0 && type < COLUMN_TYPES ? type : -1);
    }
  }

  // 2.-4. Faces and sizes. A face that is not installed, or a size the list
  // does not offer, is shown as stored rather than dropped.
  const std::vector<std::string> faces = OfferedFontFaces();
  for (int k = 0; k < LISTBOX_FONT_COUNT; ++k) {
    if (auto* combo = ControlWithId<plat::ListControl>(FaceCombo(k)))
      for (const std::string& face : faces) combo->AddString(face.c_str());
    if (auto* combo = ControlWithId<plat::ListControl>(SizeCombo(k)))
      for (int size = kSmallestListSize; size <= kLargestListSize; ++size)
        combo->AddString(std::to_string(size).c_str());
    const LISTBOXFONT& font = ListBoxFonts[k];
    SelectOrKeep(FaceCombo(k), plat::fieldText(font.face, sizeof font.face));
    SelectOrKeep(SizeCombo(k), std::to_string(font.size));
  }

  // 5.
  CheckDlgButton(IDC_SYSTEM_FIXED, BST_CHECKED);
}

void LBPrefWin::ResetDefaults() {
  const bool courier = IsDlgButtonChecked(IDC_COURIER_14) == BST_CHECKED;
  const std::string face = courier ? "Courier New" : "Fixedsys";
  const std::string size = courier ? "14" : "10";
  for (int group = 0; group < kColumnGroups; ++group)
    for (int column = 0; column < kGroupColumns[group]; ++column)
      if (auto* combo = ControlWithId<plat::ListControl>(ColumnCombo(group, column)))
        combo->SetSelIndex(column);
  for (int k = 0; k < LISTBOX_FONT_COUNT; ++k) {
    SelectOrKeep(FaceCombo(k), face);
    SelectOrKeep(SizeCombo(k), size);
  }
}

void LBPrefWin::CmOk() {
  // 1.-2. The columns; a combo left without a selection keeps its column.
  bool changed = false;
  for (int group = 0; group < kColumnGroups; ++group) {
    LISTDATA* layout = groupLayout(group);
    for (int column = 0; column < kGroupColumns[group]; ++column) {
      auto* combo = ControlWithId<plat::ListControl>(ColumnCombo(group, column));
      const int selected = combo ? combo->GetSelIndex() : -1;
      if (selected < 0) continue;
      if (selected != layout[column].columnType) changed = true;
      layout[column].columnType = static_cast<std::int16_t>(selected);
    }
  }

  // 3. The fonts, into memory only. An empty face or a size that is no
  // number keeps what was stored.
  for (int k = 0; k < LISTBOX_FONT_COUNT; ++k) {
    LISTBOXFONT& font = ListBoxFonts[k];
    std::string face = comboText(*this, FaceCombo(k));
    if (face.size() > 30) face.resize(30);
    if (!face.empty()) {
      std::memset(font.face, 0, sizeof font.face);
      std::memcpy(font.face, face.data(), face.size());
    }
    std::string size = comboText(*this, SizeCombo(k));
    if (size.size() > 2) size.resize(2);
    const int value = std::atoi(size.c_str());
    if (value > 0) font.size = static_cast<std::int16_t>(value);
  }

  // 4. The layouts go into the settings file at once.
  layoutsWritten_ = true;
  for (int group = 0; group < kColumnGroups; ++group) {
    LISTDATA* layout = groupLayout(group);
    SAVEALISTSTRUCTURE(layout, static_cast<std::int16_t>(group));
    // The writer reports nothing: what reads back tells.
    for (int column = 0; column < kGroupColumns[group]; ++column) {
      char key[24];
      std::snprintf(key, sizeof key, "Column%d", column + 1);
      const std::string stored =
          plat::readProfileString(LISTSECTION(group), key, "\x01", IniFileName);
      if (stored != COLUMNNAME(layout[column].columnType)) layoutsWritten_ = false;
    }
  }
  if (!layoutsWritten_) saveSettingsFailed(this, "the list columns");

  // 5.
  if (changed) ListRebuildRequired = 1;
  TDialog::CmOk();
}

// === the Preferences command ========================================================

void QdeckMain::EditPreferences() {
  {
    PrefWin dialog(this, IDD_PREFERENCES, AppInstance);
    if (dialog.Execute() != IDOK || !ListRebuildRequired) return;
  }
  ListRebuildRequired = 0;
  if (!CatalogOpen) return;  // nothing is listed that could show the change
  MessageBox(this, "You have made changes which require the re-opening of this file.",
             "Reelbook - Notification", MB_OK | MB_ICONEXCLAMATION);
  CloseChildWindows();
  if (!TapeListBox || !MainListFont) return;
  RebuildTapeList();
}

void QdeckMain::RebuildTapeList() {
  // The lines as they stand, for a tape that can no longer be read.
  const int lines = TapeListBox->GetCount();
  std::vector<std::string> before(static_cast<std::size_t>(lines));
  for (int i = 0; i < lines; ++i) {
    before[static_cast<std::size_t>(i)].resize(
        static_cast<std::size_t>(std::max(0, TapeListBox->GetStringLen(i))) + 1);
    TapeListBox->GetString(before[static_cast<std::size_t>(i)].data(), i);
    before[static_cast<std::size_t>(i)].resize(std::strlen(before[static_cast<std::size_t>(i)].c_str()));
  }

  ProgressRunSetup setup;
  setup.parent = this;
  setup.caption = "Reelbook - File Reset";
  setup.message = "Reading File: " + plat::utf8ToCp1252(CatalogPath);
  setup.cancelFlag = &cancelFlag;
  setup.slot = &progressDialog;
  setup.setsBusy = false;  // the dialog keeps the frame disabled
  setup.cancel = ProgressRunSetup::Cancel::Disabled;

  std::int32_t unreadable = 0;
  std::int64_t widest = 0;
  {
    ProgressRun run(setup, static_cast<std::uint32_t>(lines));
    CatalogReader reader;
    const bool opened = reader.open(CatalogPath);
    TapeListBox->ClearList();
    TapeListBox->SetRedraw(false);
    LABELPREFS prefs = LabelPrefs;
    for (int i = 0; i < lines; ++i) {
      const std::int16_t record =
          static_cast<std::size_t>(i) < ListIndexMap.size() ? ListIndexMap[static_cast<std::size_t>(i)] : 0;
      TAPE tape;
      if (opened && record > 0 && reader.read(record, tape, prefs)) {
        const int width = WRITELISTENTRY(LIST_COLUMNS_MAX, LISTENTRY_ADD, MainListColumns, tape, 0,
                                         *TapeListBox, QualityTextTable, UseLetterGradeSystem,
                                         *MainListFont, DateSeparator);
        widest = std::max<std::int64_t>(widest, width);
      } else {
        ++unreadable;
        TapeListBox->AddString(before[static_cast<std::size_t>(i)].c_str());
      }
      run.Step(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(lines));
    }
    // The new columns may be wider or narrower than the old ones.
    TapeListBox->SetHorizontalExtent(static_cast<int>(std::min<std::int64_t>(widest, 0x7fffffff)));
    TapeListBox->SetRedraw(true);
  }
  SetCatalogCaption();
  if (unreadable) {
    if (UseBeeps) MessageBeep(MB_ICONSTOP);
    const std::string text = "Reelbook could not read " + std::to_string(unreadable) +
                             (unreadable == 1 ? " tape" : " tapes") + " of the file: " +
                             plat::utf8ToCp1252(CatalogPath) +
                             "  Their lines are shown as they were; open the file again to list it anew.";
    MessageBox(this, text.c_str(), "Reelbook File Error", MB_OK | MB_ICONSTOP);
  }
}
