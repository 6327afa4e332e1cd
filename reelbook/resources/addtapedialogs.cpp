// Templates (in dialog units) of the add/edit tape dialog and the songs
// toolbox. Controls are listed in tab order: the tape's fields from the top,
// then each column of song lines with a title and its jam code line by line,
// the comments, and the buttons.
#include "reelbook/resources/addtapedialogs.h"

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/songstoolbox.h"

namespace {

using plat::ControlDisabled;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;
using Dlg = DarIde_AddTapeDlg;

constexpr int kLinesPerTape = 17;
constexpr int kColumnWidth = 248;  // from one column of song lines to the next
constexpr int kFirstLineY = 60;
constexpr int kLinePitch = 15;
constexpr int kButtonX = 502;
constexpr int kButtonWidth = 56;

// 23456: the tape's fields along the top, the two tapes' song lines side by
// side below with each tape's set name and length above its column, the
// comments at the bottom and the buttons down the right. The caption is the
// tape's.
DialogTemplate AddTapeDialog() {
  std::vector<DialogControl> c = {
      {-1, ControlKind::RightText, "Artist:", {4, 7, 36, 8}},
      {Dlg::IDC_ARTIST, ControlKind::ComboBox, "", {42, 5, 120, 120}, CBS_DROPDOWN | CBS_SORT},
      {-1, ControlKind::RightText, "Artist alpha sort:", {166, 7, 66, 8}},
      {Dlg::IDC_SORTKEY, ControlKind::Edit, "", {234, 5, 90, 12}, 0, Dlg::SORTKEY_CHARS},
      {-1, ControlKind::RightText, "Date:", {328, 7, 22, 8}},
      {Dlg::IDC_DATE, ControlKind::Edit, "", {352, 5, 58, 12}, 0, Dlg::DATE_CHARS},
      {Dlg::IDC_DATEBUTTON, ControlKind::PushButton, "da&te...", {414, 4, 42, 14}},
      {-1, ControlKind::RightText, "Location:", {4, 25, 36, 8}},
      {Dlg::IDC_LOCATION, ControlKind::ComboBox, "", {42, 23, 300, 120}, CBS_DROPDOWN | CBS_SORT},
  };

  for (int tape = 0; tape < 2; ++tape) {
    const int x = 6 + tape * kColumnWidth;
    const bool first = tape == 0;
    c.push_back({-1, ControlKind::LeftText, first ? "Tape 1:" : "Tape 2:", {x, 44, 26, 8}});
    c.push_back({first ? Dlg::IDC_TAPE1TYPE : Dlg::IDC_TAPE2TYPE,
                 ControlKind::ComboBox,
                 "",
                 {x + 28, 42, 110, 150},
                 CBS_DROPDOWNLIST});
    c.push_back({-1, ControlKind::RightText, "min:", {x + 142, 44, 20, 8}});
    c.push_back({first ? Dlg::IDC_TAPE1TIME : Dlg::IDC_TAPE2TIME,
                 ControlKind::ComboBox,
                 "",
                 {x + 164, 42, 50, 120},
                 CBS_DROPDOWN});
    for (int line = 0; line < kLinesPerTape; ++line) {
      const int id = Dlg::IDC_FIRSTSONG + tape * kLinesPerTape + line;
      const int y = kFirstLineY + line * kLinePitch;
      c.push_back({-1, ControlKind::RightText, std::to_string(line + 1), {x, y + 2, 12, 8}});
      c.push_back({id, ControlKind::Edit, "", {x + 14, y, 126, 12}, 0, Dlg::TITLE_CHARS});
      c.push_back({id + Dlg::JAM_LIST_OFFSET,
                   ControlKind::ComboBox,
                   "",
                   {x + 142, y, 96, 120},
                   CBS_DROPDOWNLIST});
    }
  }

  const int commentY = kFirstLineY + kLinesPerTape * kLinePitch + 4;
  const std::vector<DialogControl> rest = {
      {-1, ControlKind::LeftText, "comments:", {6, commentY + 2, 40, 8}},
      {-1, ControlKind::RightText, "1", {44, commentY + 2, 10, 8}},
      {Dlg::IDC_COMMENT1, ControlKind::Edit, "", {56, commentY, 436, 12}, 0, Dlg::COMMENT_CHARS},
      {-1, ControlKind::RightText, "2", {44, commentY + 16, 10, 8}},
      {Dlg::IDC_COMMENT2, ControlKind::Edit, "", {56, commentY + 14, 436, 12}, 0, Dlg::COMMENT_CHARS},

      {Dlg::IDC_SAVE, ControlKind::DefPushButton, "&Save", {kButtonX, 4, kButtonWidth, 14}},
      {Dlg::IDC_CLOSE, ControlKind::PushButton, "&Close", {kButtonX, 21, kButtonWidth, 14}},
      {Dlg::IDC_HELP, ControlKind::PushButton, "&Help", {kButtonX, 38, kButtonWidth, 14}},
      {Dlg::IDC_DATA, ControlKind::PushButton, "&Data...", {kButtonX, 62, kButtonWidth, 14}},
      {Dlg::IDC_FONTS, ControlKind::PushButton, "&Fonts...", {kButtonX, 79, kButtonWidth, 14}},
      {Dlg::IDC_SONGS, ControlKind::PushButton, "So&ngs...", {kButtonX, 96, kButtonWidth, 14}},
      {Dlg::IDC_PRINT, ControlKind::PushButton, "&Print...", {kButtonX, 113, kButtonWidth, 14}},
      {Dlg::IDC_PREVIEW, ControlKind::PushButton, "Pre&view", {kButtonX, 130, kButtonWidth, 14}},
      {Dlg::IDC_CUT, ControlKind::PushButton, "Cut", {kButtonX, 154, kButtonWidth, 14}},
      {Dlg::IDC_COPY, ControlKind::PushButton, "Copy", {kButtonX, 171, kButtonWidth, 14}},
      {Dlg::IDC_PASTE, ControlKind::PushButton, "Paste", {kButtonX, 188, kButtonWidth, 14}},
      {Dlg::IDC_INSERT, ControlKind::PushButton, "Insert", {kButtonX, 205, kButtonWidth, 14}},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return {IDD_ADDTAPE,
          "",
          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
          {0, 0, kButtonX + kButtonWidth + 6, commentY + 32},
          c};
}

// 8989: the title to paste above the list of every title; the buttons on
// the right. Select, Paste and Insert wait for a song line to paste into.
DialogTemplate SongsToolboxDialog() {
  using Box = SongsToolBox;
  return {
      IDD_SONGSTOOLBOX,
      "Reelbook - Song Toolbox",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
      {0, 0, 218, 158},
      {
          {Box::IDC_TITLE, ControlKind::Edit, "", {6, 6, 150, 12}, 0, Box::TITLE_CHARS},
          {Box::IDC_TITLES, ControlKind::ListBox, "", {6, 22, 150, 130}, LBS_NOTIFY | LBS_SORT},
          {Box::IDC_SELECT, ControlKind::PushButton, "&Select", {162, 5, 50, 14}, ControlDisabled},
          {Box::IDC_PASTE, ControlKind::DefPushButton, "&Paste", {162, 22, 50, 14}, ControlDisabled},
          {Box::IDC_INSERT, ControlKind::PushButton, "&Insert", {162, 39, 50, 14}, ControlDisabled},
          {IDOK, ControlKind::PushButton, "&Close", {162, 121, 50, 14}},
          {TapeFuncs::IDC_HELP, ControlKind::PushButton, "&Help", {162, 138, 50, 14}},
      },
  };
}

}  // namespace

void RegisterAddTapeDialogResources() {
  plat::registerDialogTemplate(AddTapeDialog());
  plat::registerDialogTemplate(SongsToolboxDialog());
}
