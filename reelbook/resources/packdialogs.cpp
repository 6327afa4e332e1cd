// The template of the Pack / Un-Delete dialog, in dialog units.
#include "reelbook/resources/packdialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/app/packfile.h"

// 200: the marked tapes and the four buttons in a row below them.
void RegisterPackDialogResources() {
  using plat::ControlKind;
  plat::registerDialogTemplate(
      {IDD_PACK,
       "Reelbook - Pack / Un-Delete Tapes",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
       {0, 0, 231, 112},
       {
           {-1, ControlKind::LeftText, "Tapes currently marked for deletion:", {9, 3, 200, 9}},
           {PackDlg::IDC_LIST, ControlKind::ListBox, "", {9, 15, 213, 69}, LBS_NOTIFY},
           {IDOK, ControlKind::DefPushButton, "&Pack", {13, 92, 42, 14}},
           {IDCANCEL, ControlKind::PushButton, "&Cancel", {67, 92, 42, 14}},
           {PackDlg::IDC_UNDELETE, ControlKind::PushButton, "&UnDelete", {121, 92, 42, 14}},
           {PackDlg::IDC_HELP, ControlKind::PushButton, "&Help", {175, 92, 42, 14}},
       }});
}
