// The program's dialog templates (in dialog units) and its named icons.
#include "reelbook/resources/dialogs.h"

#include "platform/gui/dlgtemplate.h"
#include "reelbook/resources/icons/greenlight.xpm"
#include "reelbook/resources/icons/nolight.xpm"
#include "reelbook/resources/icons/printer.xpm"
#include "reelbook/resources/icons/redlight.xpm"
#include "reelbook/resources/icons/reelbook.xpm"
#include "reelbook/resources/icons/yellowlight.xpm"
#include "reelbook/resources/aboutdialog.h"
#include "reelbook/resources/addtapedialogs.h"
#include "reelbook/resources/jamcodedialogs.h"
#include "reelbook/resources/filterdialogs.h"
#include "reelbook/resources/fontdialogs.h"
#include "reelbook/resources/exportdialogs.h"
#include "reelbook/resources/packdialogs.h"
#include "reelbook/resources/personaldialogs.h"
#include "reelbook/resources/prefsdialogs.h"
#include "reelbook/resources/sortdialogs.h"
#include "reelbook/resources/printdialogs.h"
#include "reelbook/resources/listprintdialog.h"
#include "reelbook/resources/searchdialogs.h"
#include "reelbook/resources/tapedialogs.h"

namespace {

using plat::ControlHidden;
using plat::ControlKind;
using plat::DialogTemplate;

// Gathers the dialog resources behind one call, RegisterDialogResources. It registers the shared
// icons, then the two templates built here, then calls the register function of each dialog
// module, which adds its own. Templates name their icons by string, so a name given at
// registration and the text of an Icon control must agree: "AAA" is used by the wait box, "pr1"
// and the four light names by the progress dialog.
void RegisterIcons() {
  plat::registerIcon("AAA", reelbook_xpm);
  plat::registerIcon("pr1", printer_xpm);
  plat::registerIcon("GreenLight", green_light_xpm);
  plat::registerIcon("RedLight", red_light_xpm);
  plat::registerIcon("NoLight", no_light_xpm);
  plat::registerIcon("YellowLight", yellow_light_xpm);
}

// 6011: the progress dialog (CancelDlg). The four lights lie on top of one
// another; which one is visible is the light. Control 500 is never shown: its
// rectangle is where the bar is drawn.
DialogTemplate ProgressDialog() {
  // Rectangles are x, y, width, height. The printer icon and the lights start hidden, and the
  // lights share {125, 36, 16, 16}, so code that shows one has to hide the one before it. Text 780
  // and the bar's rectangle 500 also share a band, both starting at y 20.
  return {
      6011,
      "",
      WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | DS_MODALFRAME,
      {0, 0, 166, 56},
      {
          {778, ControlKind::CenteredText, "", {4, 7, 158, 8}},
          {777, ControlKind::PushButton, "&Cancel", {61, 36, 42, 15}},
          {780, ControlKind::CenteredText, "", {3, 20, 158, 8}},
          {791, ControlKind::Icon, "pr1", {22, 35, 16, 16}, ControlHidden},
          {792, ControlKind::Icon, "GreenLight", {125, 36, 16, 16}, ControlHidden},
          {793, ControlKind::Icon, "RedLight", {125, 36, 16, 16}, ControlHidden},
          {794, ControlKind::Icon, "NoLight", {125, 36, 16, 16}, ControlHidden},
          {795, ControlKind::Icon, "YellowLight", {125, 36, 16, 16}, ControlHidden},
          {500, ControlKind::LeftText, "", {7, 20, 150, 10}, ControlHidden},
      },
  };
}

// 23503: the wait dialog (WaitDialog), a framed pop-up without a caption.
DialogTemplate WaitBox() {
  // Controls that carry -1 share that id and so can't be told apart by it; only 778, the changing
  // line, has its own. Both centred texts have their middle at half the width of 142: 35 + 72 / 2
  // = 71 and 3 + 136 / 2 = 71.
  return {
      23503,
      "",
      WS_POPUP | DS_MODALFRAME,
      {0, 0, 142, 54},
      {
          {-1, ControlKind::Icon, "AAA", {8, 6, 16, 16}},
          {-1, ControlKind::RightText, "Please Wait...", {66, 42, 70, 8}},
          {778, ControlKind::CenteredText, "CANCELSTRING", {3, 27, 136, 8}},
          {-1, ControlKind::CenteredText, "Reelbook", {35, 12, 72, 8}},
      },
  };
}

}  // namespace

void RegisterDialogResources() {
  // Comes first so that the icon names are known by the time a template that uses them is
  // registered.
  RegisterIcons();
  plat::registerDialogTemplate(ProgressDialog());
  plat::registerDialogTemplate(WaitBox());
  // A new dialog module needs its register call in this list. Modules may bring icons as well: the
  // font module registers "FONTS" itself, so RegisterIcons does not hold the full set.
  RegisterTapeDialogResources();
  RegisterAddTapeDialogResources();
  RegisterPrintDialogResources();
  RegisterListPrintDialogResources();
  RegisterSearchDialogResources();
  RegisterFilterDialogResources();
  RegisterPackDialogResources();
  RegisterPersonalDialogResources();
  RegisterJamCodeDialogResources();
  RegisterPrefsDialogResources();
  RegisterAboutDialogResources();
  RegisterFontDialogResources();
  RegisterSortDialogResources();
  RegisterExportDialogResources();
}
