// The tape details dialog.
#include "reelbook/app/flipsdialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"

namespace {

// The grades the descriptive scale offers, one for each of its words.
constexpr int kDescriptiveGrades[] = {0, 1, 2, 4, 6, 9, 11, 14};

// A record field's text, at most its width (a full song title has no terminator).
template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, plat::fieldLength(field, N));
}

}  // namespace

FlipsDialog::FlipsDialog(TWindow* parent, int resourceId, TApplication* module)
    : TDialog(parent, resourceId) {
  (void)module;
  owner = parent;
  // The main window takes no input while the details are open. (The search
  // result windows are disabled with it once they exist.)
  if (MainFrameHandle && MainFrameHandle->IsWindowEnabled()) {
    MainFrameHandle->EnableWindow(false);
    // Noted only when this dialog did the disabling, so that the destructor does not enable a
    // frame that was already disabled when the dialog opened.
    frameDisabled_ = true;
  }
  OnNotify(IDC_FORMAT, CBN_SELCHANGE, [this] { FormatChanged(); });
  OnNotify(IDC_TAPECOUNT, CBN_SELCHANGE, [this] { TapeCountChanged(); });
  OnNotify(IDC_SIDEB1, LBN_SELCHANGE, [this] { SideB1Changed(); });
  OnNotify(IDC_SIDEB2, LBN_SELCHANGE, [this] { SideB2Changed(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

FlipsDialog::~FlipsDialog() {
  if (frameDisabled_ && MainFrameHandle) MainFrameHandle->EnableWindow(true);
}

const char* FlipsDialog::GetClassName() const { return "FlipsDialog"; }

void FlipsDialog::EvInitDialog() {
  hDlg = this;
  lowYearThresh = LowYearThresh;
  highYearThresh = HighYearThresh;

  SetNoiseReduction(CurrentTape.noiseReductionIndex);

  FillGenerationCombo();
  // An index outside 0 to 25, say 30, becomes 0 in CurrentTape itself, so the correction stays
  // there even after Cancel.
  if (CurrentTape.generationIndex < 0 || CurrentTape.generationIndex > 25)
    CurrentTape.generationIndex = 0;
  if (auto* list = ControlWithId<plat::ListControl>(IDC_GENERATION))
    list->SetSelIndex(CurrentTape.generationIndex);

  FillSourceCombo();
  if (auto* list = ControlWithId<plat::ListControl>(IDC_SOURCE))
    list->SetSelIndex(CurrentTape.sourceIndex);

  FillFormatCombo();
  SetFormatCode(CurrentTape.formatCode);

  FillTapeCountCombo(0);
  SetTapeCount(CurrentTape.arrangement);

  FillSongLists();

  // Trims the field in CurrentTape, not a copy, so that the caption has no gap beyond its own two
  // blanks before the date.
  TrimTrailingBlanks(CurrentTape.artist);
  char date[32];
  CurrentTape.ShortDate(date, DateSeparator);
  SetCaption((fieldText(CurrentTape.artist) + "  " + date).c_str());

  FillQualityList();
}

void FlipsDialog::FillQualityList() {
  auto* list = ControlWithId<plat::ListControl>(IDC_QUALITY);
  if (!list) return;
  const int scale = UseLetterGradeSystem;
  std::uint8_t* table = plat::lockBlock(QualityTextTable);
  // A table that cannot be locked or is shorter than QUALITY_TABLE_SIZE adds no lines; the size
  // check keeps the offsets below inside the block.
  if (table && plat::blockSize(QualityTextTable) >= static_cast<std::size_t>(QUALITY_TABLE_SIZE)) {
    auto add = [&](int grade, int slot) {
      // The table is a row of grades, each with its text slots side by side: grade 4 in slot 1
      // starts at 4 * QUALITY_GRADE_SIZE + 1 * QUALITY_TEXT_SLOT. A text that fills its slot may
      // lack a terminator, hence the bounded length.
      const char* text = reinterpret_cast<const char*>(table) + grade * QUALITY_GRADE_SIZE +
                         slot * QUALITY_TEXT_SLOT;
      list->AddString(std::string(text, plat::fieldLength(text, QUALITY_TEXT_SLOT)).c_str());
    };
    if (scale == 1) {
      for (int grade : kDescriptiveGrades) add(grade, 1);
    } else {
      for (int grade = 0; grade < QUALITY_GRADES; ++grade) add(grade, scale == 2 ? 2 : 0);
    }
  }
  plat::unlockBlock(QualityTextTable);
  list->SetSelIndex(CurrentTape.GetQualityInt(scale));
}

void FlipsDialog::ShowSide(int list, int caption, int group, bool show) {
  for (int id : {list, caption, group})
    if (TWindow* control = ChildWithId(id)) control->Show(show ? SW_SHOW : SW_HIDE);
}

void FlipsDialog::FillSongLists() {
  auto* list1 = ControlWithId<TListBox>(IDC_SIDEB1);
  auto* list2 = ControlWithId<TListBox>(IDC_SIDEB2);
  if (!list1 || !list2) return;
  // Which slots each list holds, by arrangement; a list of no slots is hidden.
  const SideBLists lists = FillSideBLists(*list1, *list2, CurrentTape);
  if (!lists.known) return;  // lists stay empty; what shows stays as it was
  const int tape1Last = lists.tape1Last;
  const bool tape2 = lists.tape2;
  // A tape1Last of -1 means that the first list has no slots. Both flags are set before any
  // handler or CanClose reads a list again, so a list now hidden no longer writes its field.
  list1Shown_ = tape1Last >= 0;
  list2Shown_ = tape2;
  ShowSide(IDC_SIDEB1, IDC_SIDEB1_CAPTION, IDC_TAPE1_GROUP, list1Shown_);
  ShowSide(IDC_SIDEB2, IDC_SIDEB2_CAPTION, IDC_TAPE2_GROUP, list2Shown_);

  // Selected last, from the fields of CurrentTape, because the lists have just been filled anew.
  SetTape1SideB(CurrentTape.tape1SideB);
  SetTape2SideB(CurrentTape.tape2SideB);
}

void FlipsDialog::FormatChanged() {
  GetFormatCode(CurrentTape.formatCode);
  CurrentTape.arrangement = GetTapeCount();
  // The selections must be saved before FillSongLists, which refills the lists and selects again
  // from these two fields. The flags still describe the lists as the user last saw them.
  if (list1Shown_) CurrentTape.tape1SideB = GetTape1SideB();
  if (list2Shown_) CurrentTape.tape2SideB = GetTape2SideB();
  FillSongLists();
  // Comes after the new format and arrangement are in CurrentTape, from which the song format is
  // worked out.
  TapeLayoutChanged();
}

void FlipsDialog::TapeCountChanged() {
  CurrentTape.arrangement = GetTapeCount();
  FillSongLists();
  // The arrangement decides the song layout as much as the format does.
  TapeLayoutChanged();
}

void FlipsDialog::SideB1Changed() {
  if (!list1Shown_) return;
  CurrentTape.tape1SideB = GetTape1SideB();
  RefreshPreview();
}

void FlipsDialog::SideB2Changed() {
  if (!list2Shown_) return;
  CurrentTape.tape2SideB = GetTape2SideB();
  RefreshPreview();
}

void FlipsDialog::TapeLayoutChanged() {
  // Goes into the shared LabelPrefs before the preview is redrawn; Cancel does not put the former
  // value back.
  LabelPrefs.songFormat = static_cast<std::int16_t>(CurrentTape.GetSongFormat(LabelPrefs));
  RefreshPreview();
}

// An open label preview draws CurrentTape with the change at once.
void FlipsDialog::RefreshPreview() { RefreshLabelPreview(); }

bool FlipsDialog::CanClose() {
  // The button ids run without a gap, so the button IDC_NR_FIRST + 2 stores index 2. With no
  // button checked the old index stays.
  for (int n = 0; n <= IDC_NR_LAST - IDC_NR_FIRST; ++n)
    if (IsDlgButtonChecked(IDC_NR_FIRST + n) == BST_CHECKED) {
      CurrentTape.noiseReductionIndex = static_cast<std::int16_t>(n);
      break;
    }
  CurrentTape.arrangement = GetTapeCount();
  GetFormatCode(CurrentTape.formatCode);
  if (list1Shown_) CurrentTape.tape1SideB = GetTape1SideB();
  if (list2Shown_) CurrentTape.tape2SideB = GetTape2SideB();

  auto selected = [this](int id) {
    auto* list = ControlWithId<plat::ListControl>(id);
    // A missing control counts as -1. Stored as the generation, that becomes 0 when EvInitDialog
    // next runs on this tape.
    return static_cast<std::int16_t>(list ? list->GetSelIndex() : -1);
  };
  CurrentTape.generationIndex = selected(IDC_GENERATION);
  CurrentTape.sourceIndex = selected(IDC_SOURCE);
  CurrentTape.SetQualityID(selected(IDC_QUALITY), UseLetterGradeSystem);
  return true;
}

// Ends the dialog without the reads in CanClose, so noise reduction, generation, source and
// quality keep the values they had in CurrentTape.
void FlipsDialog::CmCancel() { Destroy(IDCANCEL); }
