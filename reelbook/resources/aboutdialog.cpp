// The template of the about box, in dialog units: a framed pop-up without a
// caption, with three framed areas (the title, the figures of this build, the
// notice) and OK below them.
#include "reelbook/resources/aboutdialog.h"

#include "platform/gui/dlgtemplate.h"
#include "reelbook/app/aboutbox.h"

// Hands the platform layer the fixed layout of one dialog under the id IDD_ABOUT, as a single
// nested initializer: caption, style, box, then the controls. Nothing is computed and no state is
// kept here. The version, build date, build time and file size texts start empty and carry ids
// from AboutReelbook, so code can address them, while the labels, icons and frames have -1.
void RegisterAboutDialogResources() {
  using plat::ControlKind;
  using A = AboutReelbook;
  // Each box is x, y, width, height. The frames span 4 to 48, 52 to 118 and 122 to 202, and OK
  // ends at 223 of 230. Figure rows are 14 apart, so a fifth would need a taller second frame and
  // everything below moved down.
  plat::registerDialogTemplate(
      {IDD_ABOUT,
       "",
       WS_POPUP | DS_MODALFRAME,
       {0, 0, 198, 230},
       {
           {-1, ControlKind::GroupBox, "", {6, 4, 186, 44}},
           {-1, ControlKind::Icon, "AAA", {13, 14, 16, 16}},
           {-1, ControlKind::Icon, "AAA", {169, 14, 16, 16}},
           {-1, ControlKind::CenteredText, "Reelbook - Tape Management System", {30, 15, 138, 9}},
           {-1, ControlKind::CenteredText, "for Microsoft Windows", {30, 28, 138, 9}},

           {-1, ControlKind::GroupBox, "", {6, 52, 186, 66}},
           {-1, ControlKind::Icon, "AAA", {13, 62, 16, 16}},
           {-1, ControlKind::RightText, "version:", {44, 62, 56, 9}},
           {A::IDC_VERSION, ControlKind::LeftText, "", {104, 62, 80, 9}},
           {-1, ControlKind::RightText, "build date:", {44, 76, 56, 9}},
           {A::IDC_BUILDDATE, ControlKind::LeftText, "", {104, 76, 80, 9}},
           {-1, ControlKind::RightText, "build time:", {44, 90, 56, 9}},
           {A::IDC_BUILDTIME, ControlKind::LeftText, "", {104, 90, 80, 9}},
           {-1, ControlKind::RightText, "file size:", {44, 104, 56, 9}},
           {A::IDC_FILESIZE, ControlKind::LeftText, "", {104, 104, 80, 9}},

           {-1, ControlKind::GroupBox, "", {6, 122, 186, 80}},
           {-1, ControlKind::LeftText,
            "The makers of Reelbook do not condone illegal recordings, nor the illegal duplication "
            "of recordings of any kind.\n\nThe sample list enclosed with Reelbook is a demonstration "
            "only.",
            {14, 132, 170, 64}},

           {IDOK, ControlKind::DefPushButton, "&OK", {74, 209, 50, 14}},
       }});
}
