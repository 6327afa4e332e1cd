// The template (in dialog units) of the export dialog: the six column
// combos in their group, the options, the file and the clipboard, and the
// buttons along the bottom. Groups come before the controls they frame.
#include "reelbook/resources/exportdialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "reelbook/tools/saveastext.h"

namespace {

using plat::ControlDisabled;
using plat::ControlGroup;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;
using D = SaveAsTextDialog;

// Builds the export dialog's template in two steps and registers it. The six column rows are
// computed in a loop because they differ only in number and place; the remaining controls are a
// fixed list appended after them. The group box goes in first, so the final order keeps it ahead
// of the combos it frames. Options that depend on a check box start disabled, and the dialog's
// code has to enable them.
DialogTemplate SaveAsTextTemplate() {
  std::vector<DialogControl> controls = {
      {-1, ControlKind::GroupBox, " Column contents: ", {6, 4, 308, 50}},
  };
  // Lays the six out as two rows of three. For j = 4, x = 12 + 1 * 102 = 114 and y = 17 + 1 * 18 =
  // 35, which puts "Column 5" in the middle of the second row.
  for (int j = 0; j < 6; ++j) {
    const int x = 12 + (j % 3) * 102;
    const int y = 17 + (j / 3) * 18;
    // The label sits two units lower than its combo so that the two texts line up.
    controls.push_back({-1, ControlKind::LeftText, "Column " + std::to_string(j + 1), {x, y + 2, 36, 8}});
    // The ids run on from IDC_COLUMN1, so the five numbers after it must stay reserved for columns
    // 2 to 6. The height of 150 covers the opened list, which is why it is larger than the group
    // box.
    controls.push_back({D::IDC_COLUMN1 + j, ControlKind::ComboBox, "", {x + 38, y, 58, 150}, CBS_DROPDOWNLIST});
  }
  // ControlGroup on "CR Only" starts the radio pair; "CR + LF" must follow it without the flag, or
  // the two would no longer exclude each other.
  const std::vector<DialogControl> rest = {
      {D::IDC_USEFILTER, ControlKind::CheckBox, "Use current filter", {12, 62, 110, 10}},
      {D::IDC_FORMFEEDS, ControlKind::CheckBox, "Add form feeds:", {12, 77, 68, 10}},
      {D::IDC_EVERY, ControlKind::LeftText, "Every", {84, 78, 22, 8}, ControlDisabled},
      {D::IDC_FORMFEEDCOUNT, ControlKind::Edit, "", {108, 76, 24, 12}, ControlDisabled, 5},
      {D::IDC_LINES, ControlKind::LeftText, "Lines", {136, 78, 24, 8}, ControlDisabled},
      {D::IDC_DELIMITED, ControlKind::CheckBox, "Delimited fields:", {12, 93, 72, 10}},
      {D::IDC_DELIMITERTEXT, ControlKind::LeftText, "delimiter:", {86, 94, 36, 8}, ControlDisabled},
      {D::IDC_DELIMITER, ControlKind::ComboBox, "", {124, 92, 40, 120}, CBS_DROPDOWNLIST | ControlDisabled},

      {D::IDC_SAVETOFILE, ControlKind::CheckBox, "Save to file:", {12, 113, 64, 10}},
      {D::IDC_BROWSE, ControlKind::PushButton, "Browse...", {260, 111, 54, 14}, ControlDisabled},
      {D::IDC_FILENAMETEXT, ControlKind::LeftText, "Filename:", {24, 130, 36, 8}, ControlDisabled},
      {D::IDC_FILENAME, ControlKind::Edit, "", {62, 128, 252, 12}, ControlDisabled},
      {D::IDC_RUNEDITOR, ControlKind::CheckBox, "&Run Editor", {62, 144, 70, 10}, ControlDisabled},

      {D::IDC_CLIPBOARD, ControlKind::CheckBox, "Copy to Windows clipboard", {12, 162, 120, 10}},
      {D::IDC_LINEENDS, ControlKind::LeftText, "terminating lines with...", {24, 177, 88, 8}, ControlDisabled},
      {D::IDC_CRONLY, ControlKind::AutoRadioButton, "CR Only", {116, 176, 50, 10}, ControlGroup | ControlDisabled},
      {D::IDC_CRLF, ControlKind::AutoRadioButton, "CR + LF", {170, 176, 50, 10}, ControlDisabled},

      {IDOK, ControlKind::DefPushButton, "&OK", {6, 196, 54, 14}},
      {IDCANCEL, ControlKind::PushButton, "&Cancel", {66, 196, 54, 14}},
      {D::IDC_MAKEDEFAULT, ControlKind::PushButton, "&Make Default", {126, 196, 60, 14}},
      {D::IDC_HELP, ControlKind::PushButton, "&Help", {260, 196, 54, 14}},
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  // The size leaves a margin of 6 around the contents: the Help button ends at 260 + 54 = 314 of
  // 320 across and at 196 + 14 = 210 of 216 down.
  return {IDD_SAVEASTEXT, "Reelbook - Export as Text", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
          {0, 0, 320, 216}, controls};
}

}  // namespace

void RegisterExportDialogResources() { plat::registerDialogTemplate(SaveAsTextTemplate()); }
