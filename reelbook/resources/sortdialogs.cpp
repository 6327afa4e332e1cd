// The template of the Sort Options dialog, in dialog units.
#include "reelbook/resources/sortdialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/app/sortcatalog.h"

// 215: a row for each field (its name, then its direction), the two boxes
// below, and the four buttons in a row at the bottom.
void RegisterSortDialogResources() {
  using plat::ControlKind;
  using Dlg = SortOptsDlg;
  // The control list starts empty and is filled below; the order in which controls are added is
  // also their tab order.
  plat::DialogTemplate dialog{IDD_SORTOPTIONS,
                              "Reelbook - Sort Options",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                              {0, 0, 236, 124},
                              {}};
  static const char* const kLabels[3] = {"Field 1:", "Field 2:", "Field 3:"};
  for (int f = 0; f < 3; ++f) {
    // Rows lie 19 units apart, at y = 9, 28 and 47.
    const int y = 9 + 19 * f;
    dialog.controls.push_back({-1, ControlKind::RightText, kLabels[f], {6, y + 2, 30, 8}});
    // The IDs of the three field lists must be consecutive. The height of 130 includes the
    // dropped-down list.
    dialog.controls.push_back(
        {Dlg::IDC_FIELD1 + f, ControlKind::ComboBox, "", {40, y, 80, 130}, CBS_DROPDOWNLIST});
    // Direction IDs run in pairs, so row 2 uses IDC_ASCENDING1 + 2 and + 3. ControlGroup starts a
    // new radio group in each row; without it, choosing a direction in one row would clear the
    // others.
    dialog.controls.push_back({Dlg::IDC_ASCENDING1 + 2 * f, ControlKind::AutoRadioButton,
                               "Ascending", {128, y + 1, 46, 10}, plat::ControlGroup});
    dialog.controls.push_back({Dlg::IDC_ASCENDING1 + 2 * f + 1, ControlKind::AutoRadioButton,
                               "Descending", {178, y + 1, 52, 10}});
  }
  // ControlGroup here ends the radio group of the third row. Both check boxes start disabled.
  dialog.controls.push_back({Dlg::IDC_PACK, ControlKind::CheckBox, "&Pack file while sorting",
                             {40, 68, 150, 10}, plat::ControlDisabled | plat::ControlGroup});
  dialog.controls.push_back({Dlg::IDC_CLEARFILTER, ControlKind::CheckBox,
                             "Clear &Filter after sorting", {40, 82, 150, 10},
                             plat::ControlDisabled});
  dialog.controls.push_back({IDOK, ControlKind::DefPushButton, "&OK", {10, 102, 44, 14}});
  dialog.controls.push_back({IDCANCEL, ControlKind::PushButton, "&Cancel", {66, 102, 44, 14}});
  dialog.controls.push_back({Dlg::IDC_RESET, ControlKind::PushButton, "&Reset", {122, 102, 44, 14}});
  dialog.controls.push_back({Dlg::IDC_HELP, ControlKind::PushButton, "&Help", {178, 102, 44, 14}});
  // Registration comes last, when the template holds all its controls.
  plat::registerDialogTemplate(dialog);
}
