// Templates (in dialog units) of the search result window and the
// multi-song search dialog. Groups come before the controls they frame.
#include "reelbook/resources/searchdialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "platform/gui/msgbox.h"
#include "reelbook/tools/multisearch.h"
#include "reelbook/tools/searchwindow.h"
#include "reelbook/resources/icons/bar-multisearch.xpm"

namespace {

using plat::ControlDisabled;
using plat::ControlGroup;
using plat::ControlHidden;
using plat::ControlKind;
using plat::DialogTemplate;

// 23441: what is searched for at the top with the status light beside it,
// the hits below, the buttons at the bottom. Cancel covers the places of
// Close and Edit... until the run ends. The yellow light comes before its
// cover, NoLight, which lies on top of it.
DialogTemplate SearchResultTemplate() {
  using W = DarIde_SongSearchDialog;
  return {
      IDD_SEARCHRESULTS,
      "",
      WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX | DS_MODALFRAME,
      {0, 0, 230, 144},
      {
          {-1, ControlKind::GroupBox, " Searching for: ", {6, 2, 176, 38}},
          {W::IDC_SEARCHTEXT, ControlKind::Edit, "", {12, 13, 164, 22}, ES_MULTILINE | ControlDisabled},
          {-1, ControlKind::CenteredText, "Search", {186, 5, 40, 8}},
          {-1, ControlKind::CenteredText, "Status:", {186, 13, 40, 8}},
          {W::IDC_GREENLIGHT, ControlKind::Icon, "GreenLight", {198, 23, 16, 16}, ControlHidden},
          {W::IDC_YELLOWLIGHT, ControlKind::Icon, "YellowLight", {198, 23, 16, 16}},
          {W::IDC_NOLIGHT, ControlKind::Icon, "NoLight", {198, 23, 16, 16}},
          {W::IDC_RESULTLIST, ControlKind::ListBox, "", {6, 44, 218, 76}, LBS_NOTIFY},
          {IDCANCEL, ControlKind::PushButton, "&Cancel", {6, 124, 84, 14}},
          {IDOK, ControlKind::PushButton, "&Close", {6, 124, 40, 14}, ControlHidden},
          {W::IDC_EDIT, ControlKind::PushButton, "&Edit...", {50, 124, 40, 14}, ControlHidden},
          {W::IDC_PREVIEW, ControlKind::PushButton, "Pre&view", {94, 124, 40, 14}, ControlHidden},
          {W::IDC_PRINT, ControlKind::PushButton, "&Print...", {138, 124, 40, 14}, ControlHidden},
          {W::IDC_FONTS, ControlKind::PushButton, "&Fonts...", {182, 124, 42, 14}, ControlHidden},
      },
  };
}

// 23504: the file and the filter at the top, the "Search For" list on the
// left and the song list on the right with the buttons between them, the
// custom title, the order options and the search buttons below.
DialogTemplate MultiSearchTemplate() {
  using D = DarIDE_RBMultiSearch;
  return {
      IDD_MULTISEARCH,
      "Reelbook - Multi-Song Search",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
      {0, 0, 330, 204},
      {
          {-1, ControlKind::LeftText, "File:", {6, 6, 22, 8}},
          {D::IDC_FILENAME, ControlKind::LeftText, "", {30, 6, 294, 8}},
          {-1, ControlKind::LeftText, "Filter:", {6, 16, 22, 8}},
          {D::IDC_FILTERNAME, ControlKind::LeftText, "", {30, 16, 294, 8}},
          {-1, ControlKind::LeftText, "Search For", {6, 30, 130, 8}},
          {D::IDC_SEARCHFOR, ControlKind::ListBox, "", {6, 40, 130, 108}, LBS_NOTIFY},
          {D::IDC_ADD, ControlKind::PushButton, "<- &ADD <-", {142, 56, 46, 14}, ControlDisabled},
          {D::IDC_REMOVE, ControlKind::PushButton, "&Remove", {142, 76, 46, 14}, ControlDisabled},
          {D::IDC_CLEARALL, ControlKind::PushButton, "&Clear All", {142, 96, 46, 14}, ControlDisabled},
          {-1, ControlKind::LeftText, "Songlist", {194, 30, 130, 8}},
          {D::IDC_SONGLIST, ControlKind::ListBox, "", {194, 40, 130, 108}, LBS_NOTIFY | LBS_SORT},
          {-1, ControlKind::LeftText, "Custom Search:", {6, 154, 130, 8}},
          {D::IDC_CUSTOMTITLE, ControlKind::Edit, "", {6, 164, 130, 12}},
          {D::IDC_ADDCUSTOM, ControlKind::DefPushButton, "Add to \"Search For\" &List", {6, 182, 130, 14},
           ControlDisabled},
          {-1, ControlKind::GroupBox, "Options: ", {142, 152, 92, 46}},
          {D::IDC_EXACTORDER, ControlKind::AutoRadioButton, "&Exact order", {148, 162, 82, 10}, ControlGroup},
          {D::IDC_THISORDER, ControlKind::AutoRadioButton, "&This order", {148, 173, 82, 10}},
          {D::IDC_ANYORDER, ControlKind::AutoRadioButton, "Any or&der", {148, 184, 82, 10}},
          {D::IDC_SEARCH, ControlKind::PushButton, "&Search...", {240, 160, 84, 14}, ControlDisabled},
          {IDOK, ControlKind::PushButton, "Cl&ose", {240, 182, 40, 14}},
          {D::IDC_HELP, ControlKind::PushButton, "&Help", {284, 182, 40, 14}},
      },
  };
}

}  // namespace

void RegisterSearchDialogResources() {
  plat::registerDialogTemplate(SearchResultTemplate());
  plat::registerDialogTemplate(MultiSearchTemplate());
  // The windows' own icons: a magnifying glass over two notes.
  plat::registerIcon("SONGSEARCH", bar_multisearch_xpm);
  plat::registerIcon("MAGNIFY", bar_multisearch_xpm);
}
