// Templates (in dialog units) of the print-label and custom zoom dialogs, the
// label preview's menu and accelerators, and their icons. Groups come before
// the controls they frame.
#include "reelbook/resources/printdialogs.h"

#include <vector>

#include "platform/gui/accel.h"
#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/menu.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/resources/tapedialogs.h"
#include "reelbook/resources/icons/bar-preview.xpm"
#include "reelbook/resources/icons/zoom-100.xpm"
#include "reelbook/resources/icons/zoom-200.xpm"
#include "reelbook/resources/icons/zoom-33.xpm"
#include "reelbook/resources/icons/zoom-400.xpm"
#include "reelbook/resources/icons/zoom-50.xpm"
#include "reelbook/resources/icons/zoom-75.xpm"
#include "reelbook/resources/icons/zoom-800.xpm"
#include "reelbook/tools/printlabel.h"

namespace {

using plat::ControlDisabled;
using plat::ControlGroup;
using plat::ControlHidden;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;
using D = PrintLabelDialog;

// 23450: the tape's fields on the left, noise reduction in the middle, what
// is printed and the buttons on the right; below, the panel of the side-B
// songs and the song layout, or in its place the line styles; the printer
// and the copies at the bottom.
DialogTemplate PrintLabelTemplate() {
  // The list is built in three steps because the noise reduction buttons come from a helper shared
  // through tapedialogs.h. Their frame is the last entry here, so that the buttons the helper
  // appends follow it directly. The ids come from two classes, TapeFuncs for the tape's fields and
  // PrintLabelDialog for the rest, and their values must not clash within this dialog.
  std::vector<DialogControl> controls = {
      {D::IDC_TAPETEXT, ControlKind::CenteredText, "", {6, 5, 328, 9}},
      {-1, ControlKind::GroupBox, " Tape Format: ", {6, 17, 120, 28}},
      {TapeFuncs::IDC_FORMAT, ControlKind::ComboBox, "", {12, 28, 108, 100}, CBS_DROPDOWNLIST},
      {-1, ControlKind::GroupBox, " Number of Tapes: ", {6, 48, 120, 28}},
      {TapeFuncs::IDC_TAPECOUNT, ControlKind::ComboBox, "", {12, 59, 108, 90}, CBS_DROPDOWNLIST},
      {-1, ControlKind::GroupBox, " Generation: ", {6, 79, 120, 28}},
      {TapeFuncs::IDC_GENERATION, ControlKind::ComboBox, "", {12, 90, 108, 150}, CBS_DROPDOWNLIST},
      {-1, ControlKind::GroupBox, " NR / Speed ", {132, 17, 106, 98}},
  };
  // The point 138, 28 lies 6 units right of and 11 below the corner of the "NR / Speed" frame.
  AppendNoiseReductionButtons(controls, 138, 28, "&None");
  // Two panels share the area below the heading. The side-B lists and the song format start
  // visible; the line styles must each carry ControlHidden, or they would be drawn over them: the
  // outline combo covers 66 to 176 across, and the first list reaches 120. Captions and the frame
  // in this area have ids instead of -1, so that they too can be found to be shown or hidden; a
  // control added to either panel needs one as well. The copies edit takes 3 characters, so 999 is
  // the largest number that fits.
  const std::vector<DialogControl> rest = {
      {-1, ControlKind::GroupBox, " Print: ", {244, 17, 90, 62}},
      {D::IDC_COMMENTS, ControlKind::CheckBox, "Co&mments:", {250, 28, 78, 10}},
      {D::IDC_INVERTED, ControlKind::CheckBox, "&Inverted", {262, 40, 66, 10}},
      {D::IDC_PRINTGENERATION, ControlKind::CheckBox, "&Generation", {250, 52, 78, 10}},
      {D::IDC_PERSONALDATA, ControlKind::CheckBox, "Personal &Data", {250, 64, 78, 10}},
      {D::IDC_SAVE, ControlKind::PushButton, "Sa&ve...", {250, 84, 38, 14}, ControlHidden | ControlDisabled},
      {D::IDC_LOAD, ControlKind::PushButton, "&Load...", {292, 84, 38, 14}, ControlHidden | ControlDisabled},

      {D::IDC_PANELHEADING, ControlKind::LeftText, "Select The First Song On Side B:", {6, 120, 234, 8}},
      // The side-B songs and the song layout.
      {D::IDC_SIDEB1_CAPTION, ControlKind::LeftText, "Tape 1:", {6, 131, 114, 8}},
      {TapeFuncs::IDC_SIDEB1, ControlKind::ListBox, "", {6, 140, 114, 66}, LBS_NOTIFY},
      {D::IDC_SIDEB2_CAPTION, ControlKind::LeftText, "Tape 2:", {126, 131, 114, 8}},
      {TapeFuncs::IDC_SIDEB2, ControlKind::ListBox, "", {126, 140, 114, 66}, LBS_NOTIFY},
      {D::IDC_SONGFORMAT_GROUP, ControlKind::GroupBox, " Song Format: ", {246, 118, 88, 56}},
      {D::IDC_ONECOLUMN, ControlKind::AutoRadioButton, "1 column", {254, 131, 74, 10}, ControlGroup},
      {D::IDC_TWOCOLUMN, ControlKind::AutoRadioButton, "2 column", {254, 144, 74, 10}},
      {D::IDC_PARAGRAPH, ControlKind::AutoRadioButton, "Paragraph", {254, 157, 74, 10}},
      // The line styles, in the same place.
      {D::IDC_OUTLINE_CAPTION, ControlKind::RightText, "Outline:", {6, 137, 56, 8}, ControlHidden},
      {D::IDC_OUTLINETYPE, ControlKind::ComboBox, "", {66, 135, 110, 120}, CBS_DROPDOWNLIST | ControlHidden},
      {D::IDC_FOLD_CAPTION, ControlKind::RightText, "Fold Lines:", {6, 157, 56, 8}, ControlHidden},
      {D::IDC_FOLDLINETYPE, ControlKind::ComboBox, "", {66, 155, 110, 120}, CBS_DROPDOWNLIST | ControlHidden},
      {D::IDC_OTHER_CAPTION, ControlKind::RightText, "Other Lines:", {6, 177, 56, 8}, ControlHidden},
      {D::IDC_OTHERLINETYPE, ControlKind::ComboBox, "", {66, 175, 110, 120}, CBS_DROPDOWNLIST | ControlHidden},
      {D::IDC_MAKEDEFAULT, ControlKind::PushButton, "Ma&ke Default", {186, 135, 64, 14}, ControlHidden},
      {D::IDC_RESETDEFAULT, ControlKind::PushButton, "&Reset Default", {186, 155, 64, 14}, ControlHidden},

      {-1, ControlKind::RightText, "Printer:", {6, 215, 34, 8}},
      {D::IDC_PRINTER, ControlKind::ComboBox, "", {44, 213, 168, 100}, CBS_DROPDOWNLIST},
      {D::IDC_SETUP, ControlKind::PushButton, "&Setup...", {216, 212, 48, 14}},
      {-1, ControlKind::RightText, "Copies:", {268, 215, 32, 8}},
      {D::IDC_COPIES, ControlKind::Edit, "1", {304, 213, 30, 12}, 0, 3},

      {IDOK, ControlKind::DefPushButton, "&Print", {6, 234, 50, 14}},
      {IDCANCEL, ControlKind::PushButton, "&Cancel", {62, 234, 50, 14}},
      {D::IDC_PREVIEW, ControlKind::PushButton, "Pre&view", {118, 234, 50, 14}},
      {D::IDC_FONTS, ControlKind::PushButton, "&Fonts...", {174, 234, 50, 14}},
      {D::IDC_PANELTOGGLE, ControlKind::PushButton, "&Lines...", {230, 234, 50, 14}},
      {TapeFuncs::IDC_HELP, ControlKind::PushButton, "&Help", {286, 234, 48, 14}},
  };
  // The fixed controls go last, after the noise reduction buttons, which gives the final order.
  controls.insert(controls.end(), rest.begin(), rest.end());
  // The bottom row sets the size: the last button ends at 286 + 48 = 334 across and 234 + 14 = 248
  // down, which leaves 6 units each way.
  return {IDD_PRINTLABEL,
          "Reelbook - Print Label",
          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
          {0, 0, 340, 254},
          controls};
}

// 23458: the custom zoom, a percentage.
DialogTemplate ZoomTemplate() {
  // The edit starts empty and has neither a character count nor a range, so the template itself
  // puts no bound on the percentage.
  return {
      IDD_ZOOM,
      "Reelbook - Preview Zoom",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 150, 52},
      {
          {-1, ControlKind::LeftText, "Enter custom zoom % :", {8, 11, 88, 8}},
          {ZoomWin::IDC_ZOOMPERCENT, ControlKind::Edit, "", {98, 9, 40, 12}},
          {IDOK, ControlKind::DefPushButton, "OK", {20, 31, 50, 14}},
          {IDCANCEL, ControlKind::PushButton, "Cancel", {80, 31, 50, 14}},
      },
  };
}

// The part of an item after the tab is only text shown at the right; the keys themselves work
// through PreviewAccelerators. A changed shortcut must be changed in both places.
plat::MenuDescription PreviewMenu() {
  // "Tape" and "Zoom" open lists of items. "Exit !" has an empty list and carries a command
  // itself, so it acts as a button on the menu bar, and it has no key in the accelerator table.
  return {{"&Tape",
           {{CM_EDITTAPE, "&Edit Tape...\tCtrl+E"},
            {CM_PRINTLABEL, "&Print Tape Label...\tCtrl+P"},
            {CM_LABELFONTS, "Select Label &Fonts...\tCtrl+F"}}},
          {"&Zoom",
           {{CM_ZOOM800, "&800%\tAlt+8"},
            {CM_ZOOM400, "&400%\tAlt+4"},
            {CM_ZOOM200, "&200%\tAlt+2"},
            plat::MenuSeparator,
            {CM_ZOOM100, "&Normal\tAlt+1"},
            plat::MenuSeparator,
            {CM_ZOOM75, "&75%\tAlt+7"},
            {CM_ZOOM50, "&50%\tAlt+5"},
            {CM_ZOOM33, "&33%\tAlt+3"},
            plat::MenuSeparator,
            {CM_ZOOMCUSTOM, "&Custom...\tCtrl+Z"}}},
          {"E&xit !", {}, false, CM_PREVIEWEXIT}};
}

std::vector<plat::Accelerator> PreviewAccelerators() {
  // With FVIRTKEY the key is matched as a virtual-key code and not as a typed character. For
  // letters and digits these codes equal the capital letters and digits in ASCII, so a letter must
  // be written as 'E', not 'e'.
  constexpr unsigned VC = FVIRTKEY | FCONTROL;
  constexpr unsigned VA = FVIRTKEY | FALT;
  // Eleven entries, one for each command inside the two menus. Alt goes with the first digit of a
  // fixed zoom, as 8 for 800% and 3 for 33%. A new zoom whose first digit is taken, such as 25%
  // beside 200%, would need another key.
  return {
      {VC, 'E', CM_EDITTAPE}, {VC, 'P', CM_PRINTLABEL}, {VC, 'F', CM_LABELFONTS},
      {VA, '8', CM_ZOOM800},  {VA, '4', CM_ZOOM400},    {VA, '2', CM_ZOOM200},
      {VA, '1', CM_ZOOM100},  {VA, '7', CM_ZOOM75},     {VA, '5', CM_ZOOM50},
      {VA, '3', CM_ZOOM33},   {VC, 'Z', CM_ZOOMCUSTOM},
  };
}

}  // namespace

void RegisterPrintDialogResources() {
  plat::registerDialogTemplate(PrintLabelTemplate());
  plat::registerDialogTemplate(ZoomTemplate());
  // The menu and the accelerators are registered under the same id, IDM_PREVIEW, through separate
  // calls, so a change of the id must be made in both.
  plat::registerMenu(IDM_PREVIEW, PreviewMenu());
  plat::registerAccelerators(IDM_PREVIEW, PreviewAccelerators());
  // The pictures are arrays from the included xpm files, registered under a name. The names are
  // plain strings that the compiler can't check, so code that asks for an icon must spell its name
  // exactly like this.
  plat::registerIcon("PREVWIND", bar_preview_xpm);
  // One icon for each of the seven fixed zooms in the menu, with the percentage in its name; the
  // custom zoom has none here.
  plat::registerIcon("reelbook-zoom-800", zoom_800_xpm);
  plat::registerIcon("reelbook-zoom-400", zoom_400_xpm);
  plat::registerIcon("reelbook-zoom-200", zoom_200_xpm);
  plat::registerIcon("reelbook-zoom-100", zoom_100_xpm);
  plat::registerIcon("reelbook-zoom-75", zoom_75_xpm);
  plat::registerIcon("reelbook-zoom-50", zoom_50_xpm);
  plat::registerIcon("reelbook-zoom-33", zoom_33_xpm);
}
