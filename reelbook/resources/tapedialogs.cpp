// Templates (in dialog units) of the custom date entry box and the tape
// details dialog. Groups come before the controls they frame, so that the
// frames lie under them and the tab order runs through each group in turn.
#include "reelbook/resources/tapedialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/app/datedialog.h"
#include "reelbook/app/flipsdialog.h"

namespace {

using plat::ControlGroup;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;

// 23505: month, day and year typed separately. The edits hold exactly what
// the stored date has room for.
DialogTemplate DateEntryBox() {
  return {
      IDD_DATEERROR,
      "Reelbook - Non-Standard Date",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 196, 90},
      {
          {-1, ControlKind::GroupBox, " Custom Date Entry: ", {6, 4, 184, 30}},
          {-1, ControlKind::RightText, "Month:", {10, 17, 30, 8}},
          {DateErrorDlg::IDC_MONTH, ControlKind::Edit, "", {42, 15, 18, 12}, 0, 2},
          {-1, ControlKind::RightText, "Day:", {66, 17, 22, 8}},
          {DateErrorDlg::IDC_DAY, ControlKind::Edit, "", {90, 15, 18, 12}, 0, 2},
          {-1, ControlKind::RightText, "Year:", {114, 17, 24, 8}},
          {DateErrorDlg::IDC_YEAR, ControlKind::Edit, "", {140, 15, 26, 12}, 0, 4},
          {-1,
           ControlKind::CenteredText,
           "Reelbook will automatically override the \"Use Weekdays\" preference setting for all "
           "non-standard dates.",
           {8, 39, 180, 26}},
          {IDOK, ControlKind::DefPushButton, "&Accept", {21, 70, 48, 14}},
          {IDCANCEL, ControlKind::PushButton, "&Cancel", {74, 70, 48, 14}},
          {TapeFuncs::IDC_HELP, ControlKind::PushButton, "&Help", {127, 70, 48, 14}},
      },
  };
}

// 23438: the tape details. Format, source and number of tapes on the left,
// noise reduction in the middle, generation and quality on the right, the
// side-B lists of the two tapes below. The caption is the tape's.
DialogTemplate TapeDetailsDialog() {
  std::vector<DialogControl> controls = {
      {-1, ControlKind::GroupBox, " Tape Format: ", {6, 4, 124, 30}},
      {TapeFuncs::IDC_FORMAT, ControlKind::ComboBox, "", {13, 15, 110, 100}, CBS_DROPDOWNLIST},
      {-1, ControlKind::GroupBox, " Tape Source: ", {6, 38, 124, 30}},
      {TapeFuncs::IDC_SOURCE, ControlKind::ComboBox, "", {13, 49, 110, 140}, CBS_DROPDOWNLIST},
      {-1, ControlKind::GroupBox, " Number of Tapes: ", {6, 72, 124, 30}},
      {TapeFuncs::IDC_TAPECOUNT, ControlKind::ComboBox, "", {13, 83, 110, 80}, CBS_DROPDOWNLIST},
      {-1, ControlKind::GroupBox, " NR / Speed ", {136, 4, 108, 98}},
  };
  AppendNoiseReductionButtons(controls, 143, 15, "None");
  const std::vector<DialogControl> rest = {
      {-1, ControlKind::GroupBox, " Recording Info: ", {250, 4, 90, 98}},
      {-1, ControlKind::LeftText, "Generation:", {257, 16, 76, 8}},
      {TapeFuncs::IDC_GENERATION, ControlKind::ComboBox, "", {257, 26, 76, 150}, CBS_DROPDOWNLIST},
      {-1, ControlKind::LeftText, "Quality:", {257, 48, 76, 8}},
      {TapeFuncs::IDC_QUALITY, ControlKind::ComboBox, "", {257, 58, 76, 150}, CBS_DROPDOWNLIST},

      {FlipsDialog::IDC_TAPE1_GROUP, ControlKind::GroupBox, " Tape 1 ", {6, 108, 164, 110}},
      {FlipsDialog::IDC_SIDEB1_CAPTION,
       ControlKind::LeftText,
       "Select First Song On Side B",
       {13, 120, 150, 8}},
      {TapeFuncs::IDC_SIDEB1, ControlKind::ListBox, "", {13, 130, 150, 82}, LBS_NOTIFY},
      {FlipsDialog::IDC_TAPE2_GROUP, ControlKind::GroupBox, " Tape 2 ", {176, 108, 164, 110}},
      {FlipsDialog::IDC_SIDEB2_CAPTION,
       ControlKind::LeftText,
       "Select First Song On Side B",
       {183, 120, 150, 8}},
      {TapeFuncs::IDC_SIDEB2, ControlKind::ListBox, "", {183, 130, 150, 82}, LBS_NOTIFY},

      {IDOK, ControlKind::DefPushButton, "&OK", {182, 224, 50, 14}},
      {IDCANCEL, ControlKind::PushButton, "&Cancel", {236, 224, 50, 14}},
      {TapeFuncs::IDC_HELP, ControlKind::PushButton, "&Help", {290, 224, 50, 14}},
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  return {IDD_FLIPS,
          "",
          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
          {0, 0, 346, 244},
          controls};
}

}  // namespace

void AppendNoiseReductionButtons(std::vector<DialogControl>& controls, int x, int y,
                                 const char* firstText) {
  const char* const texts[] = {firstText,  "Dolby B",  "Dolby C",  "dbx II",   "SP",
                               "EP",       "SLP",      "30.5 kHz", "44.1 kHz", "48.0 kHz",
                               "3.75 ips", "7.50 ips", "15.0 ips", "30.0 ips"};
  for (int n = 0; n < 14; ++n) {
    const int column = n / 7, row = n % 7;
    controls.push_back({TapeFuncs::IDC_NR_FIRST + n, ControlKind::AutoRadioButton, texts[n],
                        {x + 50 * column, y + 12 * row, 48, 10}, n == 0 ? ControlGroup : 0u});
  }
}

void RegisterTapeDialogResources() {
  plat::registerDialogTemplate(DateEntryBox());
  plat::registerDialogTemplate(TapeDetailsDialog());
}
