// The templates of the setup program's two dialogs, in dialog units, and its icon.
#include "install/ddeprogtalk.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/resources/icons/reelbook.xpm"

void RegisterSetupResources() {
  using plat::ControlKind;
  plat::registerIcon("AAA", reelbook_xpm);

  // 100: the directories on the left, the buttons down the right side.
  plat::registerDialogTemplate(
      {IDD_PROGTALK,
       "Reelbook Installation",
       WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
       {0, 0, 216, 112},
       {
           {-1, ControlKind::GroupBox, "", {9, 4, 132, 36}},
           {-1, ControlKind::Icon, "AAA", {16, 12, 20, 20}},
           {-1, ControlKind::LeftText, "Reelbook Installation", {44, 18, 92, 10}},
           {-1, ControlKind::LeftText, "Install from:", {9, 43, 132, 8}},
           {IDC_SOURCEDIR, ControlKind::Edit, "", {9, 52, 132, 12}},
           {-1, ControlKind::LeftText, "To directory:", {9, 69, 132, 8}},
           {IDC_TARGETDIR, ControlKind::Edit, "", {9, 78, 132, 12}},
           {IDC_RUNAFTER, ControlKind::CheckBox, "&Run program after installation.", {9, 94, 132, 12}},
           {IDC_INSTALL, ControlKind::DefPushButton, "&Install...", {151, 10, 56, 26}},
           {IDCANCEL, ControlKind::PushButton, "&Cancel", {151, 44, 56, 26}},
           {IDC_README, ControlKind::PushButton, "&Readme File", {151, 78, 56, 26}},
       }});

  // 5001: which file is being copied, without a caption. Each path has two
  // lines, so a long one wraps instead of losing its file name.
  plat::registerDialogTemplate(
      {IDD_WAITDLG,
       "",
       WS_POPUP | DS_MODALFRAME,
       {0, 0, 220, 100},
       {
           {-1, ControlKind::Icon, "AAA", {8, 6, 20, 20}},
           {-1, ControlKind::LeftText, "Reelbook Install", {36, 12, 120, 10}},
           {-1, ControlKind::CenteredText, "now copying file:", {4, 30, 212, 8}},
           {IDC_SOURCEDIR, ControlKind::CenteredText, "", {4, 40, 212, 16}},
           {-1, ControlKind::CenteredText, "to file:", {4, 62, 212, 8}},
           {IDC_TARGETDIR, ControlKind::CenteredText, "", {4, 72, 212, 16}},
       }});
}
