// The template of the personal data dialog, in dialog units.
#include "reelbook/resources/personaldialogs.h"

#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "reelbook/app/personaldata.h"

// 8000: the file's name above a frame round the eight fields, the buttons
// in a row below. The edits take any length; the dialog cuts what it reads.
void RegisterPersonalDialogResources() {
  using plat::ControlKind;
  using D = PersonalDataDialog;
  // The rows are 15 units apart, from the name at 26 to the notes at 131, with each label 2 units
  // below the top of its edit. The notes are 26 high and end at 157, so the line about the 78
  // characters fits at 159 inside the frame, which ends at 171. That line is plain text and sets
  // no limit: no edit here has a character count, so a change of the length must be made in the
  // dialog's code as well as in this text. The file name starts empty and has an id so that it can
  // be filled in.
  plat::registerDialogTemplate(
      {IDD_PERSONALDATA,
       "Reelbook - Personal Data",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
       {0, 0, 164, 195},
       {
           {D::IDC_FILENAME, ControlKind::CenteredText, "", {4, 5, 156, 8}},
           {-1, ControlKind::GroupBox, "", {6, 16, 152, 155}},
           {-1, ControlKind::RightText, "Name:", {10, 28, 36, 8}},
           {D::IDC_NAME, ControlKind::Edit, "", {50, 26, 102, 12}},
           {-1, ControlKind::RightText, "Address:", {10, 43, 36, 8}},
           {D::IDC_ADDRESS, ControlKind::Edit, "", {50, 41, 102, 12}},
           {-1, ControlKind::RightText, "City:", {10, 58, 36, 8}},
           {D::IDC_CITY, ControlKind::Edit, "", {50, 56, 102, 12}},
           {-1, ControlKind::RightText, "State:", {10, 73, 36, 8}},
           {D::IDC_STATE, ControlKind::Edit, "", {50, 71, 102, 12}},
           {-1, ControlKind::RightText, "Zip:", {10, 88, 36, 8}},
           {D::IDC_ZIP, ControlKind::Edit, "", {50, 86, 102, 12}},
           {-1, ControlKind::RightText, "Phone 1:", {10, 103, 36, 8}},
           {D::IDC_PHONE1, ControlKind::Edit, "", {50, 101, 102, 12}},
           {-1, ControlKind::RightText, "Phone 2:", {10, 118, 36, 8}},
           {D::IDC_PHONE2, ControlKind::Edit, "", {50, 116, 102, 12}},
           {-1, ControlKind::RightText, "Notes:", {10, 133, 36, 8}},
           {D::IDC_NOTES, ControlKind::Edit, "", {50, 131, 102, 26}, ES_MULTILINE},
           {-1, ControlKind::CenteredText, "(78 characters max)", {50, 159, 102, 8}},
           {IDOK, ControlKind::DefPushButton, "&OK", {11, 176, 42, 14}},
           {IDCANCEL, ControlKind::PushButton, "&Cancel", {61, 176, 42, 14}},
           {D::IDC_HELP, ControlKind::PushButton, "&Help", {111, 176, 42, 14}},
       }});
}
