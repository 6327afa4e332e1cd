// 5000, the tape-list print dialog, in dialog units: the six columns on the
// left, the options beside them, the buttons on the right; below, the line
// spacing, the margins, the list font, the printer and the copies. Groups
// come before the controls they frame.
#include "reelbook/resources/listprintdialog.h"

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/tools/printlist.h"

namespace {

using plat::ControlGroup;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;
using D = PrintListDialog;

// Built in two parts, because the column rows come from a loop while everything else is a fixed
// list. The order in the vector is the order of the controls, so the parts must be joined with the
// columns first.
DialogTemplate PrintListTemplate() {
  // The frame goes in before the loop so that it precedes the combos it surrounds.
  std::vector<DialogControl> controls = {{-1, ControlKind::GroupBox, " Columns: ", {6, 4, 132, 104}}};
  // Rows are 14 units apart. The last, i = 5, puts its label at 19 + 70 = 89 and its combo at 17 +
  // 70 = 87, inside the frame that ends at 4 + 104 = 108; a seventh row would not fit.
  for (int i = 0; i < 6; ++i) {
    // The label sits 2 units lower than its combo, which lines its text up with the text in the
    // field. Labels count from 1, i from 0.
    controls.push_back({-1, ControlKind::RightText, "Column " + std::to_string(i + 1) + ":", {10, 19 + i * 14, 40, 8}});
    // The ids run from IDC_COLUMN1 to IDC_COLUMN1 + 5, so those six values must stay consecutive
    // and be used by no other control of this dialog.
    controls.push_back({D::IDC_COLUMN1 + i, ControlKind::ComboBox, "", {54, 17 + i * 14, 78, 110}, CBS_DROPDOWNLIST});
  }
  // ControlGroup on "Single" makes the three spacings one radio set. The margin edits take at most
  // 8 characters, their sixth value, while the copies edit names no count and starts out as "1".
  const std::vector<DialogControl> rest = {
      {-1, ControlKind::GroupBox, " Options: ", {144, 4, 120, 104}},
      {D::IDC_USEFILTER, ControlKind::CheckBox, "Use Current &Filter", {150, 16, 110, 10}},
      {D::IDC_SYSTEMDATE, ControlKind::CheckBox, "Add Printing &Date", {150, 28, 110, 10}},
      {D::IDC_PERSONALINFO, ControlKind::CheckBox, "Add Personal &Info", {150, 40, 110, 10}},
      {D::IDC_COLUMNHEADINGS, ControlKind::CheckBox, "Column &Headings", {150, 52, 110, 10}},
      {D::IDC_PAGENUMBERS, ControlKind::CheckBox, "Page Num&bers", {150, 64, 110, 10}},
      {D::IDC_FILENAME, ControlKind::CheckBox, "Add File&name", {150, 76, 110, 10}},
      {D::IDC_FILTERNAME, ControlKind::CheckBox, "Add Fi&lter Name", {150, 88, 110, 10}},

      {-1, ControlKind::GroupBox, " Line Spacing: ", {6, 112, 132, 26}},
      {D::IDC_SINGLE, ControlKind::AutoRadioButton, "Single", {12, 123, 38, 10}, ControlGroup},
      {D::IDC_ONEANDHALF, ControlKind::AutoRadioButton, "1 1/2", {54, 123, 36, 10}},
      {D::IDC_DOUBLE, ControlKind::AutoRadioButton, "Double", {92, 123, 42, 10}},

      {-1, ControlKind::GroupBox, " Margins (inches): ", {144, 112, 120, 44}},
      {-1, ControlKind::RightText, "left:", {148, 125, 20, 8}},
      {D::IDC_LEFTMARGIN, ControlKind::Edit, "", {170, 123, 30, 12}, 0, 8},
      {-1, ControlKind::RightText, "right:", {202, 125, 26, 8}},
      {D::IDC_RIGHTMARGIN, ControlKind::Edit, "", {230, 123, 30, 12}, 0, 8},
      {-1, ControlKind::RightText, "top:", {148, 140, 20, 8}},
      {D::IDC_TOPMARGIN, ControlKind::Edit, "", {170, 138, 30, 12}, 0, 8},
      {-1, ControlKind::RightText, "bot:", {202, 140, 26, 8}},
      {D::IDC_BOTTOMMARGIN, ControlKind::Edit, "", {230, 138, 30, 12}, 0, 8},

      {-1, ControlKind::GroupBox, " List Font: ", {6, 142, 132, 28}},
      {D::IDC_LISTFONT, ControlKind::ComboBox, "", {12, 153, 82, 120}, CBS_DROPDOWNLIST | CBS_SORT},
      {D::IDC_LISTFONTSIZE, ControlKind::ComboBox, "", {98, 153, 34, 120}, CBS_DROPDOWNLIST},

      {-1, ControlKind::RightText, "Printer:", {6, 179, 34, 8}},
      {D::IDC_PRINTER, ControlKind::ComboBox, "", {44, 177, 168, 100}, CBS_DROPDOWNLIST},
      {D::IDC_SETUP, ControlKind::PushButton, "&Setup", {216, 176, 48, 14}},
      {-1, ControlKind::RightText, "Number of copies:", {6, 197, 70, 8}},
      {D::IDC_COPIES, ControlKind::Edit, "1", {80, 195, 24, 12}},

      {IDOK, ControlKind::DefPushButton, "&Print", {272, 6, 56, 14}},
      {IDCANCEL, ControlKind::PushButton, "&Cancel", {272, 24, 56, 14}},
      {D::IDC_MAKEDEFAULT, ControlKind::PushButton, "&Make Default", {272, 42, 56, 14}},
      {D::IDC_HELP, ControlKind::PushButton, "&Help", {272, 60, 56, 14}},
  };
  // Appending at the end keeps the order of both parts; rest is const, so its entries are copied.
  controls.insert(controls.end(), rest.begin(), rest.end());
  // The size follows from the outermost controls: the buttons end at 272 + 56 = 328, which leaves
  // 6 of the 334 units of width.
  return {IDD_PRINTLIST, "Reelbook - Print Tape List", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
          {0, 0, 334, 214}, controls};
}

}  // namespace

// The builder's result goes straight to the platform layer, and no copy is kept here.
void RegisterListPrintDialogResources() { plat::registerDialogTemplate(PrintListTemplate()); }
