// Templates (in dialog units) of the filter dialog and the set-name dialog.
// Groups come before the controls they frame; each group of radio buttons
// begins with the one that carries ControlGroup.
#include "reelbook/resources/filterdialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/msgbox.h"
#include "reelbook/tools/filterdialog.h"

namespace {

using plat::ControlDisabled;
using plat::ControlGroup;
using plat::ControlHidden;
using plat::ControlKind;
using plat::DialogTemplate;

// 6056: the file and the filter in force at the top, the set list with its
// buttons below them, the date on the left beside the artist and the
// location, source, quality and formats in a row, the buttons at the bottom.
DialogTemplate FileFilterTemplate() {
  using D = FileFilterDialog;
  // Date, Artist, Location and Quality each have their own radio group. If the ControlGroup flag
  // on Location's "All" were lost, its buttons would join Artist's, and a choice in one would
  // clear the other; a button added in front of the first must take over the flag. The two date
  // fields line up with the "Exact:" and "Range:" buttons, at y 91 and 130. The second starts
  // hidden, so the dialog's code must show it when a range is wanted. The 0 before DATE_CHARS only
  // fills the flags' place, so that the count lands in the next one.
  return {
      IDD_FILEFILTER,
      "Reelbook - File Filter Options",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 348, 244},
      {
          {-1, ControlKind::LeftText, "File:", {6, 6, 30, 8}},
          {D::IDC_CATALOGPATH, ControlKind::LeftText, "", {38, 6, 304, 8}},
          {-1, ControlKind::LeftText, "Filter:", {6, 16, 30, 8}},
          {D::IDC_FILTERNAME, ControlKind::LeftText, "(No Filter)", {38, 16, 304, 8}},

          {D::IDC_SETSLABEL, ControlKind::LeftText, "Filter Sets:", {6, 32, 52, 8}},
          {D::IDC_SETLIST, ControlKind::ComboBox, "", {62, 30, 170, 120}, CBS_DROPDOWNLIST},
          {D::IDC_ADDSET, ControlKind::PushButton, "&Add Set...", {62, 46, 54, 14}},
          {D::IDC_RENAMESET, ControlKind::PushButton, "&Edit Name...", {120, 46, 54, 14}},
          {D::IDC_SAVESET, ControlKind::PushButton, "&Save Set...", {178, 46, 54, 14}},
          {D::IDC_DELETESET, ControlKind::PushButton, "&Delete Set...", {236, 46, 54, 14}},

          {-1, ControlKind::GroupBox, " Date ", {6, 66, 166, 84}},
          {D::IDC_DATEIGNORE, ControlKind::CheckBox, "Ignore", {14, 78, 60, 10}},
          {D::IDC_DATEEXACT, ControlKind::AutoRadioButton, "Exact:", {14, 92, 44, 10}, ControlGroup},
          {D::IDC_DATEBEFORE, ControlKind::AutoRadioButton, "Before:", {14, 105, 44, 10}},
          {D::IDC_DATEAFTER, ControlKind::AutoRadioButton, "After:", {14, 118, 44, 10}},
          {D::IDC_DATERANGE, ControlKind::AutoRadioButton, "Range:", {14, 131, 44, 10}},
          {D::IDC_DATEFROM, ControlKind::Edit, "", {62, 91, 102, 12}, 0, D::DATE_CHARS},
          {D::IDC_DATETO, ControlKind::Edit, "", {62, 130, 102, 12}, ControlHidden, D::DATE_CHARS},

          {-1, ControlKind::GroupBox, " Artist ", {178, 66, 164, 40}},
          {D::IDC_ARTISTALL, ControlKind::AutoRadioButton, "All", {184, 77, 30, 10}, ControlGroup},
          {D::IDC_ARTISTSELECTED, ControlKind::AutoRadioButton, "Selected:", {216, 77, 52, 10}},
          {D::IDC_ARTISTEXCLUDE, ControlKind::AutoRadioButton, "Exclude:", {270, 77, 52, 10}},
          {D::IDC_ARTIST, ControlKind::ComboBox, "", {184, 89, 152, 100}, CBS_DROPDOWN | CBS_SORT},

          {-1, ControlKind::GroupBox, " Location ", {178, 110, 164, 40}},
          {D::IDC_LOCATIONALL, ControlKind::AutoRadioButton, "All", {184, 121, 30, 10}, ControlGroup},
          {D::IDC_LOCATIONSELECTED, ControlKind::AutoRadioButton, "Selected:", {216, 121, 52, 10}},
          {D::IDC_LOCATIONEXCLUDE, ControlKind::AutoRadioButton, "Exclude:", {270, 121, 52, 10}},
          {D::IDC_LOCATION, ControlKind::ComboBox, "", {184, 133, 110, 100}, CBS_DROPDOWN | CBS_SORT},
          {D::IDC_NOCASE, ControlKind::CheckBox, "No case", {298, 134, 40, 10}, ControlDisabled},

          {-1, ControlKind::GroupBox, " Source ", {6, 156, 106, 58}},
          {D::IDC_SOURCEIGNORE, ControlKind::CheckBox, "Ignore", {12, 168, 60, 10}},
          {D::IDC_SOURCE, ControlKind::ComboBox, "", {12, 184, 94, 120}, CBS_DROPDOWNLIST},

          {-1, ControlKind::GroupBox, " Quality ", {118, 156, 124, 58}},
          {D::IDC_QUALITYIGNORE, ControlKind::CheckBox, "Ignore", {124, 168, 56, 10}},
          {D::IDC_QUALITY, ControlKind::ComboBox, "", {124, 184, 56, 120}, CBS_DROPDOWNLIST},
          {D::IDC_ORBETTER, ControlKind::AutoRadioButton, "Or Better", {186, 167, 52, 10}, ControlGroup},
          {D::IDC_EQUALTO, ControlKind::AutoRadioButton, "Equal To", {186, 180, 52, 10}},
          {D::IDC_ORWORSE, ControlKind::AutoRadioButton, "Or Worse", {186, 193, 52, 10}},

          {-1, ControlKind::GroupBox, " Formats ", {248, 156, 94, 58}},
          {D::IDC_CASSETTE, ControlKind::CheckBox, "Cassette", {254, 166, 44, 10}},
          {D::IDC_DAT, ControlKind::CheckBox, "DAT", {254, 177, 44, 10}},
          {D::IDC_VHS, ControlKind::CheckBox, "VHS", {254, 188, 44, 10}},
          {D::IDC_VHSC, ControlKind::CheckBox, "VHS-C", {254, 199, 44, 10}},
          {D::IDC_8MM, ControlKind::CheckBox, "8mm", {300, 166, 38, 10}},
          {D::IDC_BETA, ControlKind::CheckBox, "BETA", {300, 177, 38, 10}},
          {D::IDC_REELS, ControlKind::CheckBox, "Reels", {300, 188, 38, 10}},

          {IDOK, ControlKind::DefPushButton, "&OK", {6, 222, 50, 14}},
          {IDCANCEL, ControlKind::PushButton, "&Cancel", {60, 222, 50, 14}},
          {D::IDC_RESET, ControlKind::PushButton, "&Reset/Clear", {114, 222, 58, 14}},
          {D::IDC_HELP, ControlKind::PushButton, "&Help", {292, 222, 50, 14}},
      },
  };
}

// 20574: the name in a frame, with the names already taken in its list.
DialogTemplate EditFilterTemplate() {
  using E = EditFilterWin;
  // CBS_DROPDOWN gives an edit field with a list, so a new name can be typed or a taken one
  // picked; the set list of the filter dialog uses CBS_DROPDOWNLIST, which allows picking only.
  // The 32 in the hint is plain text, and this template puts no length limit on the combo, so a
  // change to the number here changes the wording and nothing else. The buttons are centred: 36
  // units on the left, 50 + 8 + 50 for the pair, and 36 left over out of 180. The combo's height
  // of 90 reaches past the dialog's 72 because it counts the opened list.
  return {
      IDD_EDITFILTER,
      "Reelbook - Add New Set",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 180, 72},
      {
          {-1, ControlKind::GroupBox, " Name: ", {6, 4, 168, 42}},
          {E::IDC_NAME, ControlKind::ComboBox, "", {12, 16, 156, 90}, CBS_DROPDOWN},
          {-1, ControlKind::CenteredText, "( maximum 32 characters )", {12, 32, 156, 8}},
          {IDOK, ControlKind::DefPushButton, "&OK", {36, 52, 50, 14}},
          {IDCANCEL, ControlKind::PushButton, "&Cancel", {94, 52, 50, 14}},
      },
  };
}

}  // namespace

// Builds both templates afresh and hands them over; nothing is kept in this module between calls.
// A template is found by the id in its first field, IDD_FILEFILTER or IDD_EDITFILTER, so the two
// must stay different from each other and from the ids of the other dialog modules, which are
// registered with the same platform function.
void RegisterFilterDialogResources() {
  // The control ids come from FileFilterDialog's own constants, so renumbering them there carries
  // over to the template. IDOK, IDCANCEL and the -1 of the fixed labels and frames are the
  // exceptions.
  plat::registerDialogTemplate(FileFilterTemplate());
  // This template takes its one named control id from EditFilterWin. The ids only have to be
  // unique within a dialog, so it may reuse a number that the filter dialog has.
  plat::registerDialogTemplate(EditFilterTemplate());
}
