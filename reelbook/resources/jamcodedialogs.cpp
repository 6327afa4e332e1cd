// The templates of the jam-code dialogs, in dialog units. Groups come before
// the controls they frame, so that the tab order runs through each in turn.
#include "reelbook/resources/jamcodedialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "platform/gui/static.h"
#include "reelbook/tools/jamcodedlg.h"

namespace {

using plat::ControlGroup;
using plat::ControlHidden;
using plat::ControlKind;
using plat::DialogTemplate;
using G = GuzintaDlg;

// 23500: the code, its face and symbol on the left with the description
// below them, the options in two groups at the bottom, the buttons on the
// right. The symbol field grows with its preview font.
DialogTemplate JamCodeDialog() {
  // Each entry gives an id, a kind, a text and a place as x, y, width and height, with style bits
  // last where needed; -1 marks labels and frames that have no id of their own. A combo's height
  // counts its dropped list, as in Win32: the code combo starts at 8 and is 150 high, yet the
  // controls below it start at 26. The right edge leaves 6 units free: the buttons end at 200 + 52
  // = 252 and the symbol frame at 134 + 118 = 252, of 258. ControlGroup on "Normal text" starts
  // the radio set that Superscript belongs to.
  return {
      IDD_JAMCODES,
      "Reelbook - Jam Codes",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 258, 206},
      {
          {-1, ControlKind::RightText, "JamCode:", {4, 10, 46, 8}},
          {G::IDC_CODES, ControlKind::ComboBox, "", {54, 8, 136, 150}, CBS_DROPDOWNLIST},
          {-1, ControlKind::RightText, "Font:", {4, 28, 46, 8}},
          {G::IDC_FACE, ControlKind::ComboBox, "", {54, 26, 136, 150}, CBS_DROPDOWNLIST | CBS_SORT},
          {-1, ControlKind::RightText, "Character(s)", {4, 48, 46, 8}},
          {G::IDC_SYMBOL, ControlKind::ComboBox, "", {54, 44, 80, 150}, CBS_DROPDOWN},
          {-1, ControlKind::GroupBox, " Description: ", {6, 70, 184, 44}},
          {G::IDC_DESCRIPTION, ControlKind::LeftText, "", {12, 82, 172, 28}},
          {-1, ControlKind::GroupBox, " Options: ", {6, 118, 124, 82}},
          {G::IDC_EXCLUDE, ControlKind::CheckBox, "E&xcludes from song search", {12, 130, 114, 10}},
          {G::IDC_PRECEDES, ControlKind::CheckBox, "&Precedes song on line", {12, 144, 114, 10}},
          {G::IDC_NEXTLINE, ControlKind::CheckBox, "Print song on ne&xt line", {12, 158, 114, 10}},
          {G::IDC_BLANKLINE, ControlKind::CheckBox, "Blan&k line preceding", {12, 172, 114, 10}},
          {G::IDC_PADDING, ControlKind::CheckBox, "&Leading/trailing blank", {12, 186, 114, 10}},
          {-1, ControlKind::GroupBox, " Symbol: ", {134, 118, 118, 82}},
          {G::IDC_NORMAL, ControlKind::AutoRadioButton, "&Normal text", {140, 130, 100, 10}, ControlGroup},
          {G::IDC_SUPERSCRIPT, ControlKind::AutoRadioButton, "&Superscript", {140, 144, 100, 10}},
          {G::IDC_BOLD, ControlKind::CheckBox, "&Boldface", {140, 166, 100, 10}},
          {G::IDC_ITALIC, ControlKind::CheckBox, "&Italic", {140, 180, 100, 10}},
          {IDOK, ControlKind::DefPushButton, "&OK", {200, 6, 52, 14}},
          {IDCANCEL, ControlKind::PushButton, "&Cancel", {200, 24, 52, 14}},
          {G::IDC_HELP, ControlKind::PushButton, "&Help", {200, 42, 52, 14}},
          {G::IDC_ADD, ControlKind::PushButton, "&Add", {200, 70, 52, 14}},
          {G::IDC_EDIT, ControlKind::PushButton, "&Edit", {200, 88, 52, 14}},
          {G::IDC_DELETE, ControlKind::PushButton, "&Delete", {200, 106, 52, 14}},
      },
  };
}

// 23501: the name and description; the caption comes from the dialog.
DialogTemplate JamCodeNameDialog() {
  // The sixth value of an edit is a count of characters, so the name must write out a style of 0
  // to reach it. Both counts are constants of EditJamCodeDlg, which keeps the template and the
  // class in step when a length changes. The note about preset codes starts hidden but has its own
  // strip: the description ends at 25 + 48 = 73, the note runs from 79 to 87 and the buttons start
  // at 96, so it can appear without anything moving.
  return {
      IDD_EDITJAMCODE,
      "",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 204, 118},
      {
          {-1, ControlKind::RightText, "Name:", {4, 9, 44, 8}},
          {EditJamCodeDlg::IDC_NAME, ControlKind::Edit, "", {52, 7, 146, 12}, 0,
           EditJamCodeDlg::NAME_CHARS},
          {-1, ControlKind::RightText, "Description:", {4, 27, 44, 8}},
          {EditJamCodeDlg::IDC_DESCRIPTION, ControlKind::Edit, "", {52, 25, 146, 48}, ES_MULTILINE,
           EditJamCodeDlg::DESCRIPTION_CHARS},
          {EditJamCodeDlg::IDC_PRESETNOTE, ControlKind::CenteredText,
           "( cannot edit preset jam-codes )", {6, 79, 192, 8}, ControlHidden},
          {IDOK, ControlKind::DefPushButton, "&OK", {46, 96, 50, 14}},
          {IDCANCEL, ControlKind::PushButton, "&Cancel", {108, 96, 50, 14}},
      },
  };
}

}  // namespace

// The only function here with external linkage, since the two builders sit in the unnamed
// namespace. Each call builds its template afresh from constants, so nothing is kept here between
// calls.
void RegisterJamCodeDialogResources() {
  plat::registerDialogTemplate(JamCodeDialog());
  // Neither template refers to the other, so the order of the two calls doesn't matter here.
  plat::registerDialogTemplate(JamCodeNameDialog());
}
