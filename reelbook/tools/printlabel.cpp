// The print-label dialog: its controls, its two lower panels and the print run.
#include "reelbook/tools/printlabel.h"

#include <cctype>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/settings.h"
#include "reelbook/tools/listprinter.h"
#include "reelbook/tools/multisearch.h"
#include "reelbook/tools/searchwindow.h"

// Runs the print-label dialog as an editor over two globals, CurrentTape and LabelPrefs.
// EvInitDialog loads the controls from them, and the change handlers write a choice back and then
// call RefreshLabelPreview, so an open preview follows. Print goes through CloseWindow to
// CanClose, which collects the remaining choices, copies both globals and prints the copies page
// by page. DisableOtherWindows and WindowGone form a pair around the life of the window, with
// windowOpen_ recording that the second is still owed.
const char* const LineStyleNames[LINE_STYLE_COUNT] = {
    "*None*",        "Solid - 1 pt.", "Solid - 2 pt.",  "Solid - 3 pt.",  "Solid - 4 pt.",
    "Solid - 6 pt.", "Solid - 8 pt.", "Dashed - 1 pt.", "Dotted - 1 pt.", "Dash+Dot - 1 pt.",
};

namespace {

// The tape's song slots are numbered across both tapes, while the second list box counts its rows
// from 0. This is the offset between the two.
constexpr int kTape2FirstSlot = SideBLists::kTape2FirstSlot;
// These three names are both read and written under the label print section. Renaming one makes
// the saved style unreachable, and the dialog then falls back to line type 1.
constexpr char kOutlineKey[] = "OutlineType";
constexpr char kFoldKey[] = "FoldLineType";
constexpr char kOtherKey[] = "OtherLineType";

// N is deduced from the array, so this takes the field itself and not a pointer to it. The length
// is looked up with that size as the limit, and the result is an independent string.
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, plat::fieldLength(field, N));
}

// The buffer starts out empty, so the result is an empty string should ShortDate write nothing.
// The tape is taken as non-const because ShortDate is called on it directly.
std::string shortDateOf(TAPE& tape) {
  char date[32] = "";
  tape.ShortDate(date, DateSeparator);
  return date;
}

// The copies typed: the decimal number its first three characters begin
// with (blanks and a sign allowed), 0 when they begin with none.
std::int16_t CopiesOf(const std::string& typed) {
  // Cutting to three characters keeps the number at 999 or less, so it always fits the 16-bit
  // result. It also means that "1000" is read as 100, and " 12x" as 12.
  const std::string head = typed.substr(0, 3);
  std::size_t i = 0;
  while (i < head.size() && head[i] == ' ') ++i;
  bool negative = false;
  // Either sign is stepped over, but only a minus is remembered. "-5" therefore gives -5, which
  // CanClose refuses in the same way as 0.
  if (i < head.size() && (head[i] == '-' || head[i] == '+')) negative = head[i++] == '-';
  int n = 0;
  for (; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i)
    n = n * 10 + (head[i] - '0');
  return static_cast<std::int16_t>(negative ? -n : n);
}

// The text in what is placed in the middle of the sentence, so it has to be a phrase such as "the
// line styles".
void ShowWriteError(TWindow* owner, const char* what) {
  MessageBox(owner,
             (std::string("Reelbook could not save ") + what +
              ". Check that the settings folder can be written.")
                 .c_str(),
             "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace

// The handlers are registered once for the object, not for each window, since the same object
// serves every opening. The line-type handlers pass a reference into the global LabelPrefs, so
// LineTypeChosen can serve all three combos.
PrintLabelDialog::PrintLabelDialog(TWindow* parent)
    : TDialog(parent, IDD_PRINTLABEL), printer(std::make_unique<LISTPRINTER>()) {
  owner = parent;
  OnNotify(IDC_FORMAT, CBN_SELCHANGE, [this] { FormatChanged(); });
  OnNotify(IDC_TAPECOUNT, CBN_SELCHANGE, [this] { TapeCountChanged(); });
  OnNotify(IDC_SIDEB1, LBN_SELCHANGE, [this] { SideB1Changed(); });
  OnNotify(IDC_SIDEB2, LBN_SELCHANGE, [this] { SideB2Changed(); });
  OnCommand(IDC_PANELTOGGLE, [this] { ToggleLinesPanel(); });
  OnCommand(IDC_ONECOLUMN, [this] { SongFormatChosen(1); });
  OnCommand(IDC_TWOCOLUMN, [this] { SongFormatChosen(2); });
  OnCommand(IDC_PARAGRAPH, [this] { SongFormatChosen(0); });
  OnNotify(IDC_OUTLINETYPE, CBN_SELCHANGE,
           [this] { LineTypeChosen(IDC_OUTLINETYPE, LabelPrefs.outlineType); });
  OnNotify(IDC_FOLDLINETYPE, CBN_SELCHANGE,
           [this] { LineTypeChosen(IDC_FOLDLINETYPE, LabelPrefs.foldLineType); });
  OnNotify(IDC_OTHERLINETYPE, CBN_SELCHANGE,
           [this] { LineTypeChosen(IDC_OTHERLINETYPE, LabelPrefs.otherLineType); });
  OnCommand(IDC_MAKEDEFAULT, [this] { WriteLineTypes(); });
  OnCommand(IDC_RESETDEFAULT, [this] { ResetLineTypes(); });
  // Only None and the three noise reductions draw differently at once.
  for (std::int16_t n = 0; n <= 3; ++n)
    OnCommand(IDC_NR_FIRST + n, [this, n] { NoiseReductionChosen(n); });
  OnCommand(IDC_COMMENTS, [this] { CommentsToggled(); });
  OnCommand(IDC_INVERTED, [this] { InvertedToggled(); });
  OnCommand(IDC_PRINTGENERATION, [this] { GenerationToggled(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
  OnCommand(IDC_SETUP, [this] { PrinterSetupPressed(); });
  OnCommand(IDC_PREVIEW, [this] { PreviewPressed(); });
  OnCommand(IDC_FONTS, [] {
    if (MainWindowHandle) MainWindowHandle->EvCommand(CM_LABELFONTS);
  });
}

// Deleting the object while its window is open must still give the other windows their input back,
// hence WindowGone here. Clearing PrintLabelWindow lets OpenPrintLabelDialog make a new object
// instead of using a dangling pointer.
PrintLabelDialog::~PrintLabelDialog() {
  dropResponseTable();
  if (windowOpen_) WindowGone();
  if (PrintLabelWindow == this) PrintLabelWindow = nullptr;
}

const char* PrintLabelDialog::GetClassName() const { return "PrintLabelDialog"; }

// --- opening ---------------------------------------------------------------------

void PrintLabelDialog::DisableOtherWindows() {
  // Each window disabled here has its counterpart in WindowGone. A window added to only one of the
  // two would either stay dead after the dialog goes or keep taking input while it is open.
  if (MainFrameHandle) MainFrameHandle->EnableWindow(false);
  if (AddTapeOpen && AddTapeWindow) AddTapeWindow->EnableWindow(false);
  if (MultiSearchOpen && MultiSearchWindow) MultiSearchWindow->EnableWindow(false);
  EnableSearchWindows(false);
}

// Undoes DisableOtherWindows. windowOpen_ is cleared first, so that the destructor does not run
// this a second time after Destroy has done so.
void PrintLabelDialog::WindowGone() {
  windowOpen_ = false;
  PrintLabelOpen = 0;
  if (MainFrameHandle) {
    MainFrameHandle->EnableWindow(true);
    MainFrameHandle->SetFocus();
  }
  if (AddTapeOpen && AddTapeWindow) AddTapeWindow->EnableWindow(true);
  if (MultiSearchOpen && MultiSearchWindow) MultiSearchWindow->EnableWindow(true);
  EnableSearchWindows(true);
}

// Runs for each new window of the same object, so anything left from the last opening has to be
// set again here, such as linesPanel. Combos are filled before a value is selected in them,
// because a selection needs its entry to exist.
void PrintLabelDialog::EvInitDialog() {
  windowOpen_ = true;
  PrintLabelOpen = 1;
  // Must be set before FillSongLists, which shows the side-B lists only while this is 0. The value
  // left by the last window could be 1.
  linesPanel = 0;
  DisableOtherWindows();

  hDlg = this;
  lowYearThresh = LowYearThresh;
  highYearThresh = HighYearThresh;
  if (MainFrame) MainFrame->EnableWindow(false);

  TrimTrailingBlanks(CurrentTape.artist);
  SetDlgItemText(IDC_TAPETEXT, (fieldText(CurrentTape.artist) + "  " + shortDateOf(CurrentTape) +
                                "  " + fieldText(CurrentTape.location))
                                   .c_str());

  FillSongLists();
  // The window is not shown yet, so FillSongLists selected nothing.
  if (auto* list = ControlWithId<TListBox>(IDC_SIDEB1)) list->SetSelIndex(CurrentTape.tape1SideB);
  // The stored value is a slot counted across both tapes, so the offset comes off: slot
  // kTape2FirstSlot is row 0, and kTape2FirstSlot + 3 is row 3.
  if (auto* list = ControlWithId<TListBox>(IDC_SIDEB2))
    list->SetSelIndex(CurrentTape.tape2SideB - kTape2FirstSlot);

  // The layout is worked out from the tape at each opening and replaces the one left in
  // LabelPrefs. CheckSongFormat then only has to mirror it in the radios.
  LabelPrefs.songFormat = static_cast<std::int16_t>(CurrentTape.GetSongFormat(LabelPrefs));
  CheckSongFormat();

  FillFormatCombo();
  SetFormatCode(CurrentTape.formatCode);
  SetNoiseReduction(CurrentTape.noiseReductionIndex);

  CheckDlgButton(IDC_COMMENTS, LabelPrefs.printComments ? BST_CHECKED : BST_UNCHECKED);
  if (TWindow* inverted = ChildWithId(IDC_INVERTED)) inverted->EnableWindow(LabelPrefs.printComments != 0);
  CheckDlgButton(IDC_PRINTGENERATION, LabelPrefs.printGeneration ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_INVERTED, LabelPrefs.invertComments ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_PERSONALDATA, LabelPrefs.printPersonalData ? BST_CHECKED : BST_UNCHECKED);

  FillTapeCountCombo(1);
  SetTapeCount(CurrentTape.arrangement);

  FillGenerationCombo();
  if (auto* generation = ControlWithId<TComboBox>(IDC_GENERATION)) {
    // Only what the list offers: a generation beyond it would show none.
    if (CurrentTape.generationIndex < 0 || CurrentTape.generationIndex >= generation->GetCount())
      CurrentTape.generationIndex = 0;
    generation->SetSelIndex(CurrentTape.generationIndex);
  }

  printerName = plat::readProfileString(LABEL_PRINT_SECTION, "Printer", "", IniFileName);
  printer->FillPrinterList(this, IDC_PRINTER);
  if (UseLocalSettings && !printerName.empty())
    if (auto* combo = ControlWithId<TComboBox>(IDC_PRINTER)) {
      // The saved name is selected only when the list still holds it. Otherwise the selection made
      // by FillPrinterList stands, and CanClose reads the printer from the combo, not from the
      // saved name.
      const int index = combo->FindExactString(-1, printerName.c_str());
      if (index >= 0) combo->SetSelIndex(index);
    }

  for (int id : {IDC_OUTLINETYPE, IDC_FOLDLINETYPE, IDC_OTHERLINETYPE})
    if (auto* combo = ControlWithId<TComboBox>(id))
      for (const char* name : LineStyleNames) combo->AddString(name);
  // The settings' line types, each time: a change not made the default lasts
  // only until the dialog opens again.
  LabelPrefs.outlineType = plat::readProfileInt(LABEL_PRINT_SECTION, kOutlineKey, 1, IniFileName);
  SelectLineType(IDC_OUTLINETYPE, LabelPrefs.outlineType);
  LabelPrefs.foldLineType = plat::readProfileInt(LABEL_PRINT_SECTION, kFoldKey, 1, IniFileName);
  SelectLineType(IDC_FOLDLINETYPE, LabelPrefs.foldLineType);
  LabelPrefs.otherLineType = plat::readProfileInt(LABEL_PRINT_SECTION, kOtherKey, 1, IniFileName);
  SelectLineType(IDC_OTHERLINETYPE, LabelPrefs.otherLineType);
}

void PrintLabelDialog::SelectLineType(int comboId, std::int16_t lineType) {
  // The line type is used directly as the row, which works because the combos are filled in the
  // order of LineStyleNames. Type 1, the default, is row 1, "Solid - 1 pt.".
  if (auto* combo = ControlWithId<TComboBox>(comboId)) combo->SetSelIndex(lineType);
}

// --- the lower panels ---------------------------------------------------------------

bool PrintLabelDialog::ListShows(int id) const {
  // The handlers use this to decide whether a list's selection counts. A list hidden by the
  // arrangement or by the line-style panel must not overwrite the side-B song stored in
  // CurrentTape.
  const TWindow* list = ChildWithId(id);
  return list && list->IsWindowVisible();
}

void PrintLabelDialog::ShowControl(int id, bool show) {
  if (TWindow* control = ChildWithId(id)) control->Show(show ? SW_SHOW : SW_HIDE);
}

void PrintLabelDialog::CheckSongFormat() {
  const struct {
    int id;
    std::int16_t format;
  } radios[] = {{IDC_PARAGRAPH, 0}, {IDC_ONECOLUMN, 1}, {IDC_TWOCOLUMN, 2}};
  for (const auto& radio : radios)
    CheckDlgButton(radio.id, LabelPrefs.songFormat == radio.format ? BST_CHECKED : BST_UNCHECKED);
}

void PrintLabelDialog::FillSongLists() {
  auto* list1 = ControlWithId<TListBox>(IDC_SIDEB1);
  auto* list2 = ControlWithId<TListBox>(IDC_SIDEB2);
  if (!list1 || !list2) return;
  const SideBLists lists = FillSideBLists(*list1, *list2, CurrentTape);
  // An unknown arrangement ("< default >" and the like): both empty, shown
  // as they were.
  if (lists.known) {
    // Each caption goes with its list. A negative tape1Last hides the first pair, so with
    // tape1Last at -1 and tape2 true only the second pair would show.
    const int tape1Last = lists.tape1Last;
    const bool tape2 = lists.tape2;
    // The lists belong to the songs panel: they show only there.
    const bool songsPanel = linesPanel == 0;
    for (int id : {IDC_SIDEB1_CAPTION, IDC_SIDEB1}) ShowControl(id, songsPanel && tape1Last >= 0);
    for (int id : {IDC_SIDEB2_CAPTION, IDC_SIDEB2}) ShowControl(id, songsPanel && tape2);
  }
  CheckSongFormat();
  // Tests visibility after the lists have been shown or hidden above, so only a list in use gets a
  // selection. While the line styles are up, neither does, and the selection is made when
  // ToggleLinesPanel comes back here.
  if (ListShows(IDC_SIDEB2)) SetTape2SideB(CurrentTape.tape2SideB);
  if (ListShows(IDC_SIDEB1)) SetTape1SideB(CurrentTape.tape1SideB);
}

void PrintLabelDialog::ToggleLinesPanel() {
  const int songsPanel[] = {IDC_SIDEB1_CAPTION, IDC_SIDEB2_CAPTION, IDC_SIDEB1,   IDC_SIDEB2,
                            IDC_ONECOLUMN,      IDC_TWOCOLUMN,      IDC_PARAGRAPH, IDC_SONGFORMAT_GROUP};
  const int linesPanelIds[] = {IDC_OUTLINE_CAPTION, IDC_FOLD_CAPTION,  IDC_OTHER_CAPTION,
                               IDC_OUTLINETYPE,     IDC_FOLDLINETYPE,  IDC_OTHERLINETYPE,
                               IDC_MAKEDEFAULT,     IDC_RESETDEFAULT};
  if (linesPanel == 0) {
    for (int id : songsPanel) ShowControl(id, false);
    for (int id : linesPanelIds) ShowControl(id, true);
    SetDlgItemText(IDC_PANELTOGGLE, "&Flips...");
    SetDlgItemText(IDC_PANELHEADING, "Line Styles:");
    linesPanel = 1;
  } else {
    for (int id : linesPanelIds) ShowControl(id, false);
    for (int id : songsPanel) ShowControl(id, true);
    // Has to come before FillSongLists, which would otherwise hide both lists again. The loop
    // above shows every control of the panel, and FillSongLists then hides the lists that a known
    // arrangement does not use.
    linesPanel = 0;
    // Shows the lists the arrangement uses and selects the side-B songs again.
    FillSongLists();
    SetDlgItemText(IDC_PANELTOGGLE, "&Lines...");
    SetDlgItemText(IDC_PANELHEADING, "Select The First Song On Side B:");
  }
}

// --- the controls ---------------------------------------------------------------------

void PrintLabelDialog::TapeLayoutChanged() {
  // Worked out before FillSongLists, because that call also checks the layout radio from
  // LabelPrefs. A layout the user picked by hand can be replaced here when the format or the tape
  // count changes.
  LabelPrefs.songFormat = static_cast<std::int16_t>(CurrentTape.GetSongFormat(LabelPrefs));
  FillSongLists();
  RefreshLabelPreview();
}

// Reads all the related controls back into CurrentTape before TapeLayoutChanged, which refills the
// lists and selects from CurrentTape. Read afterwards, the side-B choice made in the old lists
// would be lost.
void PrintLabelDialog::FormatChanged() {
  GetFormatCode(CurrentTape.formatCode);
  CurrentTape.arrangement = GetTapeCount();
  if (ListShows(IDC_SIDEB1)) CurrentTape.tape1SideB = GetTape1SideB();
  if (ListShows(IDC_SIDEB2)) CurrentTape.tape2SideB = GetTape2SideB();
  TapeLayoutChanged();
}

void PrintLabelDialog::TapeCountChanged() {
  CurrentTape.arrangement = GetTapeCount();
  GetFormatCode(CurrentTape.formatCode);
  if (ListShows(IDC_SIDEB1)) CurrentTape.tape1SideB = GetTape1SideB();
  if (ListShows(IDC_SIDEB2)) CurrentTape.tape2SideB = GetTape2SideB();
  TapeLayoutChanged();
}

void PrintLabelDialog::SideB1Changed() {
  if (!ListShows(IDC_SIDEB1)) return;
  CurrentTape.tape1SideB = GetTape1SideB();
  RefreshLabelPreview();
}

void PrintLabelDialog::SideB2Changed() {
  if (!ListShows(IDC_SIDEB2)) return;
  CurrentTape.tape2SideB = GetTape2SideB();
  RefreshLabelPreview();
}

// The values are 0 for paragraph, 1 for one column and 2 for two columns, as in CheckSongFormat.
// The choice holds until TapeLayoutChanged or the next opening works the layout out again.
void PrintLabelDialog::SongFormatChosen(std::int16_t songFormat) {
  LabelPrefs.songFormat = songFormat;
  RefreshLabelPreview();
}

void PrintLabelDialog::LineTypeChosen(int comboId, std::int16_t& lineType) {
  auto* combo = ControlWithId<TComboBox>(comboId);
  // With no selection the index is negative, which is no line type and would reach the label
  // drawing as an index. The stored type stays as it is.
  if (!combo || combo->GetSelIndex() < 0) return;
  lineType = static_cast<std::int16_t>(combo->GetSelIndex());
  RefreshLabelPreview();
}

void PrintLabelDialog::WriteLineTypes() {
  bool written = plat::writeProfileInt(LABEL_PRINT_SECTION, kOutlineKey, LabelPrefs.outlineType, IniFileName);
  // The write stands on the left of && so that it runs even when an earlier one failed. All three
  // styles are tried, and a failure among them gives a single message at the end.
  written = plat::writeProfileInt(LABEL_PRINT_SECTION, kFoldKey, LabelPrefs.foldLineType, IniFileName) && written;
  written = plat::writeProfileInt(LABEL_PRINT_SECTION, kOtherKey, LabelPrefs.otherLineType, IniFileName) && written;
  if (!written) ShowWriteError(this, "the line styles");
}

// Goes further than the combos: the reset values are saved as well, so the former defaults are
// gone without Make Default being pressed.
void PrintLabelDialog::ResetLineTypes() {
  LabelPrefs.outlineType = LabelPrefs.foldLineType = LabelPrefs.otherLineType = 1;
  for (int id : {IDC_OUTLINETYPE, IDC_FOLDLINETYPE, IDC_OTHERLINETYPE}) SelectLineType(id, 1);
  WriteLineTypes();
  RefreshLabelPreview();
}

void PrintLabelDialog::NoiseReductionChosen(std::int16_t index) {
  CurrentTape.noiseReductionIndex = index;
  RefreshLabelPreview();
}

void PrintLabelDialog::CommentsToggled() {
  LabelPrefs.printComments = IsDlgButtonChecked(IDC_COMMENTS) == BST_CHECKED ? 1 : 0;
  TWindow* inverted = ChildWithId(IDC_INVERTED);
  // Inverting applies only to printed comments, so switching comments off clears the box and the
  // stored preference along with it. Switching them on again enables the box but leaves it
  // unchecked.
  if (!LabelPrefs.printComments) {
    CheckDlgButton(IDC_INVERTED, BST_UNCHECKED);
    LabelPrefs.invertComments = 0;
  }
  if (inverted) inverted->EnableWindow(LabelPrefs.printComments != 0);
  RefreshLabelPreview();
}

void PrintLabelDialog::InvertedToggled() {
  LabelPrefs.invertComments = IsDlgButtonChecked(IDC_INVERTED) == BST_CHECKED ? 1 : 0;
  RefreshLabelPreview();
}

void PrintLabelDialog::GenerationToggled() {
  LabelPrefs.printGeneration = IsDlgButtonChecked(IDC_PRINTGENERATION) == BST_CHECKED ? 1 : 0;
  RefreshLabelPreview();
}

std::int16_t PrintLabelDialog::CheckedNoiseReduction() const {
  // The radios have consecutive ids, so the distance from the first is the index: the button
  // IDC_NR_FIRST + 5 gives 5. With none checked, the tape keeps the value it has.
  for (int id = IDC_NR_FIRST; id <= IDC_NR_LAST; ++id)
    if (IsDlgButtonChecked(id) == BST_CHECKED) return static_cast<std::int16_t>(id - IDC_NR_FIRST);
  return CurrentTape.noiseReductionIndex;
}

std::string PrintLabelDialog::ControlText(int id) const {
  const TWindow* combo = ChildWithId(id);
  if (!combo) return {};
  return combo->GetTextString();
}

void PrintLabelDialog::PrinterSetupPressed() {
  printerName = ControlText(IDC_PRINTER);
  printer->PrinterSetup(this, printerName.c_str());
}

void PrintLabelDialog::PreviewPressed() {
  // BusyFlag keeps a preview from being started during a long operation such as the print run,
  // which pumps messages and so could let this command in.
  if (!CatalogOpen || BusyFlag) return;
  // These two choices have no handler that stores every value, so they are fetched from the
  // controls before the preview draws.
  CurrentTape.noiseReductionIndex = CheckedNoiseReduction();
  if (auto* generation = ControlWithId<TComboBox>(IDC_GENERATION); generation && generation->GetSelIndex() >= 0)
    CurrentTape.generationIndex = static_cast<std::int16_t>(generation->GetSelIndex());
  // The preview opens for whatever was selected last.
  const std::int16_t selection = SelectionKind;
  SelectionKind = 1;
  if (MainFrameHandle) MainFrameHandle->EnableWindow(true);
  plat::drainMessages();
  if (MainFrame) MainFrame->PreviewTapeLabel();
  plat::drainMessages();
  // The dialog can be closed while messages are drained. WindowGone has then already enabled the
  // frame, and disabling it here would leave the program without a usable main window.
  if (MainFrameHandle && windowOpen_) MainFrameHandle->EnableWindow(false);
  plat::drainMessages();
  SelectionKind = selection;
}

// --- closing and the print run -----------------------------------------------------------

void PrintLabelDialog::CmCancel() { Destroy(IDCANCEL); }

// Whether the window was open is noted before the base call, since widget() cannot be relied on
// afterwards. Cancel comes straight here and so passes CanClose by, which is why it prints
// nothing.
void PrintLabelDialog::Destroy(int result) {
  const bool wasOpen = windowOpen_ && widget();
  TDialog::Destroy(result);
  if (wasOpen) WindowGone();
}

void PrintLabelDialog::CloseWindow(int result) {
  // The frame is enabled before the base class asks CanClose, because it has to stay usable during
  // the run. When CanClose refuses, the window is still there and the frame is disabled again
  // below.
  if (MainFrameHandle) {
    MainFrameHandle->EnableWindow(true);
    MainFrameHandle->SetFocus();
  }
  TDialog::CloseWindow(result);
  // Still open: the run did not start; the frame waits for the dialog again.
  if (widget() && windowOpen_ && MainFrameHandle) MainFrameHandle->EnableWindow(false);
}

void PrintLabelDialog::PrintPage(TAPE& tape, LABELPREFS& prefs, const std::string& catalog) {
  printer->StartPrintPage();
  // Without a device context nothing is drawn, but the page calls stay paired. The scale is 1.0
  // and the tape is the caller's copy, whose arrangement decides which tape's label appears.
  if (printer->hdc) DrawTapeLabel(catalog.c_str(), *printer->hdc, PRINT_CALL_CODE, tape, 1.0f, prefs);
  printer->EndPrintPage();
}

// The choices are stored before the copies and the printer are checked. A refused Print therefore
// still leaves them in CurrentTape and LabelPrefs, and the dialog stays open showing the same
// values.
bool PrintLabelDialog::CanClose() {
  // A run starts afresh: an earlier run's cancel must not stop this one.
  cancelFlag = 0;
  printerName = ControlText(IDC_PRINTER);

  // The dialog's choices into the tape and the preferences.
  LabelPrefs.invertComments = IsDlgButtonChecked(IDC_INVERTED) == BST_CHECKED ? 1 : 0;
  LabelPrefs.printPersonalData = IsDlgButtonChecked(IDC_PERSONALDATA) == BST_CHECKED ? 1 : 0;
  CurrentTape.noiseReductionIndex = CheckedNoiseReduction();
  GetFormatCode(CurrentTape.formatCode);
  CurrentTape.arrangement = GetTapeCount();
  if (auto* generation = ControlWithId<TComboBox>(IDC_GENERATION); generation && generation->GetSelIndex() >= 0)
    CurrentTape.generationIndex = static_cast<std::int16_t>(generation->GetSelIndex());
  copyCount = CopiesOf(ControlText(IDC_COPIES));
  if (copyCount < 1) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "Please enter the number of copies to print (1 or more).", "Reelbook - User Error",
               MB_ICONEXCLAMATION | MB_OK);
    return false;
  }
  // No printer, no job: LISTPRINTER has said why.
  if (!printer->CreatePrinterDC(printerName.c_str())) return false;
  const char* found = printer->LookUpPrinter(printerName.c_str());
  // Kept as a string of its own because the name is used in later texts. It is empty when the
  // lookup finds nothing.
  const std::string port = found ? found : "";

  // What prints is what the dialog shows now, whatever changes meanwhile.
  TAPE tape(CurrentTape);
  LABELPREFS prefs = LabelPrefs;
  const std::string catalog = CatalogPath;
  const std::string artist = fieldText(tape.artist);
  const std::string date = shortDateOf(tape);
  bool started = false;
  {
    // The run keeps the other commands out, though the frame stays usable.
    BusyScope busy;
    // Messages are pumped during the run, so without this Print could be pressed again and
    // CanClose entered a second time.
    EnableWindow(false);
    started = printer->StartJob((artist + "  " + date).c_str(), AppInstance) == 0;
    if (started) {
      ProgressRunSetup setup;
      setup.parent = this;
      setup.cancelFlag = &cancelFlag;
      setup.slot = &progress;
      setup.drawsBar = false;
      setup.lights = true;
      setup.ask = ProgressRunSetup::Ask::WhenVerifyingAborts;
      setup.question = "Stop printing " + date + " to printer " + printerName + " on " + port;
      setup.questionCaption = "Reelbook - Please Verify";
      // Needs the setup complete. progress is reached through setup.slot and used right after this
      // line, so the text calls cannot move above it. The run ends with this block, before the
      // dialog is enabled again.
      ProgressRun run(setup);
      messageText = "printing tape: " + artist + "  " + date;
      progress->SetProgressText(messageText.c_str());
      progress->SetProgressNote(("to the " + printerName + " on " + port).c_str());
      PumpOneMessage(cancelFlag);

      // Each tape of a VHS pair has a label of its own: one page each.
      const bool vhsPair = plat::fieldContains(tape.formatCode, sizeof tape.formatCode, 'V') &&
                           tape.arrangement == ARRANGEMENT_TWO_TAPES;
      // Three copies give six pages for a VHS pair and three for any other tape. vhsPair is
      // settled before the loop because the arrangement it tests is changed inside it.
      for (copyNumber = 1; copyNumber <= copyCount; ++copyNumber) {
        if (vhsPair) {
          tape.arrangement = ARRANGEMENT_TAPE1_ONLY;
          PrintPage(tape, prefs, catalog);
          tape.arrangement = ARRANGEMENT_TAPE2_ONLY;
          PrintPage(tape, prefs, catalog);
          tape.arrangement = ARRANGEMENT_TWO_TAPES;
        } else {
          PrintPage(tape, prefs, catalog);
        }
        // A page the printer could not take has ended the job.
        if (!printer->hdc || !printer->hdc->InDocument()) break;
        // A Cancel is acted on after the copy in progress.
        if (!run.Step()) break;
      }
      if (run.Stopped())
        printer->AbortJob();
      else
        printer->EndJob();
    }
    EnableWindow(true);
  }
  // The printer is remembered once its job has started, even if the user then cancels. A failed
  // save only gives a message and does not change the result, so the window still closes.
  if (started && !plat::writeProfileString(LABEL_PRINT_SECTION, "Printer", printerName.c_str(), IniFileName))
    ShowWriteError(this, "the printer");
  if (MainFrameHandle) {
    MainFrameHandle->EnableWindow(true);
    MainFrameHandle->SetFocus();
  }
  SetCatalogCaption();
  return started;
}

void OpenPrintLabelDialog(TWindow* mainFrame) {
  if (PrintLabelOpen && PrintLabelWindow) {
    PrintLabelWindow->SetFocus();
    return;
  }
  // The object outlives its window, so a later call only creates the window again. mainFrame
  // matters on the first call alone, since an existing object keeps the parent it was made with.
  if (!PrintLabelWindow) PrintLabelWindow = new PrintLabelDialog(mainFrame);
  PrintLabelWindow->Create();
  PrintLabelWindow->Show(SW_SHOWNORMAL);
}
