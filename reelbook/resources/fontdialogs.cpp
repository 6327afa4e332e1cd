// The templates of the label fonts and copy-fonts dialogs, in dialog units.
#include "reelbook/resources/fontdialogs.h"

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/msgbox.h"
#include "reelbook/resources/icons/bar-fonts.xpm"
#include "reelbook/tools/copyfonts.h"
#include "reelbook/tools/labelfonts.h"

namespace {

using plat::ControlDisabled;
using plat::ControlGroup;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;

// 23439: the tape line; six rows of a label field with its face, front and
// spine sizes; the sample; the font groups; the buttons down the right.
DialogTemplate LabelFontsDialog() {
  using D = DarIde_RBFonts;
  // Starts with an empty control list and fills it step by step, because the places of the rows
  // and buttons are computed from a running y.
  DialogTemplate t{IDD_LABELFONTS,
                   "Reelbook - Label Fonts",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME,
                   {0, 0, 302, 198},
                   {}};
  // A reference to the template's own list, not a copy: what is pushed to c is what the returned t
  // holds.
  auto& c = t.controls;
  c.push_back({D::IDC_TAPETEXT, ControlKind::Edit, "", {8, 6, 230, 12}, ControlDisabled});
  c.push_back({-1, ControlKind::LeftText, "Typeface:", {60, 24, 60, 8}});
  c.push_back({-1, ControlKind::LeftText, "Front:", {168, 24, 30, 8}});
  c.push_back({-1, ControlKind::LeftText, "Spine:", {206, 24, 30, 8}});
  // One line of the font table. A -1 for front or spine means that the field has no size of that
  // kind; face must be a real id, since it is used without a test.
  struct Row {
    const char* label;
    int face, front, spine;
  };
  // These ids are plain numbers that follow no sequence, so they can't be derived from the row's
  // position and must match those the dialog's code uses.
  const Row rows[] = {{"Date/Set:", 1069, 1082, 1074},   {"Location:", 1070, 1075, 1079},
                      {"Artist:", 1080, -1, 1081},       {"Song Titles:", 1071, 1076, -1},
                      {"Tape Data:", 1073, 1078, -1},    {"Comments:", 1072, 1077, -1}};
  int y = 34;
  // Rows start at y 34, 50, 66, 82, 98 and 114. After the sixth, y is 130, just above the sample
  // at 132, so a seventh row would need everything below moved down.
  for (const Row& r : rows) {
    c.push_back({-1, ControlKind::LeftText, r.label, {8, y + 2, 50, 8}});
    // Typefaces are sorted by the combo itself. The size combos have no CBS_SORT, which sorts as
    // text and would put "10" ahead of "8"; they show their entries in the order they are added.
    c.push_back({r.face, ControlKind::ComboBox, "", {58, y, 106, 120}, CBS_DROPDOWNLIST | CBS_SORT});
    // Artist has -1 here and gets "n/a" in place of the combo, lowered by two units like the row's
    // label.
    if (r.front > 0)
      c.push_back({r.front, ControlKind::ComboBox, "", {166, y, 36, 120}, CBS_DROPDOWNLIST});
    else
      c.push_back({-1, ControlKind::CenteredText, "n/a", {166, y + 2, 36, 8}});
    // Unlike the front column, a missing spine size leaves the place empty: Song Titles, Tape Data
    // and Comments have no control here.
    if (r.spine > 0) c.push_back({r.spine, ControlKind::ComboBox, "", {204, y, 34, 120}, CBS_DROPDOWNLIST});
    y += 16;
  }
  c.push_back({D::IDC_SAMPLE, ControlKind::Edit, "", {8, 132, 230, 26}, ControlDisabled});
  c.push_back({-1, ControlKind::LeftText, "Font Groups:", {8, 166, 50, 8}});
  c.push_back({D::IDC_GROUPS, ControlKind::ComboBox, "", {58, 164, 180, 100}, CBS_DROPDOWNLIST});
  c.push_back({D::IDC_ADDGROUP, ControlKind::PushButton, "Add Group...", {8, 180, 54, 14}});
  c.push_back({D::IDC_SAVEGROUP, ControlKind::PushButton, "Save Group...", {66, 180, 54, 14}});
  c.push_back({D::IDC_EDITGROUP, ControlKind::PushButton, "Edit Group...", {124, 180, 54, 14}, ControlDisabled});
  c.push_back({D::IDC_DELETEGROUP, ControlKind::PushButton, "Delete Group...", {182, 180, 56, 14},
               ControlDisabled});
  const std::pair<int, const char*> buttons[] = {
      {D::IDC_CLOSE, "&Close"},         {D::IDC_SAVE, "&Save"},
      {D::IDC_PREVIEW, "&Preview"},     {D::IDC_COPY, "&Copy..."},
      {D::IDC_GETDEFAULT, "Get &Default"}, {D::IDC_MAKEDEFAULT, "&Make Default"},
      {D::IDC_RESETDEFAULT, "&Reset Default"}, {D::IDC_HELP, "&Help"}};
  y = 6;
  // Close is the default button, the one Enter presses.
  for (const auto& [id, text] : buttons) {
    c.push_back({id, id == D::IDC_CLOSE ? ControlKind::DefPushButton : ControlKind::PushButton, text,
                 {246, y, 50, 14}});
    // The wider step after Copy sets the default-related buttons and Help apart: the tops are 6,
    // 24, 42, 60, then 86, 104, 122, 140.
    y += id == D::IDC_COPY ? 26 : 18;
  }
  return t;
}

// 23470: which tapes, which fields, which formats, what to copy.
DialogTemplate CopyFontsDialog() {
  using D = DefaultFontDialog;
  DialogTemplate t{IDD_COPYFONTS,
                   "Reelbook - Copy Fonts",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                   {0, 0, 258, 178},
                   {}};
  auto& c = t.controls;
  c.push_back({-1, ControlKind::GroupBox, "Tapes:", {6, 4, 246, 40}});
  c.push_back({D::IDC_ALL, ControlKind::AutoRadioButton, "&All", {12, 14, 60, 10}, ControlGroup});
  c.push_back({D::IDC_SELECTEDARTIST, ControlKind::AutoRadioButton, "Selected Artist:", {12, 28, 70, 10}});
  c.push_back({D::IDC_ARTIST, ControlKind::ComboBox, "", {84, 26, 160, 120}, CBS_DROPDOWN | CBS_SORT});
  c.push_back({-1, ControlKind::GroupBox, "Fonts to Copy:", {6, 48, 120, 84}});
  // Listed in display order, not by number. These are control ids of this dialog; the control
  // bar's use of 205 to 207 for Cut, Copy and Paste is separate.
  const std::pair<int, const char*> fields[] = {{205, "Artist"},      {200, "Date"},
                                                {201, "Location"},    {202, "Song Titles"},
                                                {203, "Comments"},    {204, "Tape Data"}};
  int y = 60;
  // The six boxes start at y 60 to 120 in steps of 12; the last ends at 130, inside the group,
  // whose lower edge is 48 + 84 = 132.
  for (const auto& [id, text] : fields) {
    c.push_back({id, ControlKind::CheckBox, text, {14, y, 100, 10}});
    y += 12;
  }
  c.push_back({-1, ControlKind::GroupBox, "Formats:", {132, 48, 120, 84}});
  const std::pair<int, const char*> formats[] = {{232, "Tape"}, {233, "DAT"},  {234, "VHS"},
                                                 {236, "8mm"},  {235, "BETA"}, {237, "Reels"}};
  // Back to the top, so that the formats stand level with the fields on the left.
  y = 60;
  for (const auto& [id, text] : formats) {
    c.push_back({id, ControlKind::CheckBox, text, {140, y, 100, 10}});
    y += 12;
  }
  c.push_back({D::IDC_VERIFY, ControlKind::CheckBox, "&Verify Changes", {8, 138, 80, 10}});
  c.push_back({D::IDC_COPYSIZES, ControlKind::CheckBox, "Copy Sizes", {94, 138, 70, 10}});
  c.push_back({D::IDC_COPYFACES, ControlKind::CheckBox, "Copy Typefaces", {170, 138, 80, 10}});
  c.push_back({D::IDC_COPY, ControlKind::DefPushButton, "Copy &Fonts", {12, 156, 70, 14}});
  c.push_back({IDCANCEL, ControlKind::PushButton, "&Close", {94, 156, 70, 14}});
  c.push_back({D::IDC_HELP, ControlKind::PushButton, "&Help", {176, 156, 70, 14}});
  return t;
}

}  // namespace

void RegisterFontDialogResources() {
  // The same picture that the control bar registers as "reelbook-label-fonts", here under a second
  // name.
  plat::registerIcon("FONTS", bar_fonts_xpm);
  plat::registerDialogTemplate(LabelFontsDialog());
  plat::registerDialogTemplate(CopyFontsDialog());
}
