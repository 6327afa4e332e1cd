// Templates (in dialog units) of the preferences dialog and the list box
// preferences dialog. Groups come before the controls they frame.
#include "reelbook/resources/prefsdialogs.h"

#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "reelbook/app/prefsdialog.h"

namespace {

using plat::ControlDisabled;
using plat::ControlGroup;
using plat::ControlHidden;
using plat::ControlKind;
using plat::DialogControl;
using plat::DialogTemplate;
using P = PrefWin;
using L = LBPrefWin;

// Shared by both dialogs, so a change here alters the window style of each.
constexpr unsigned kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Fixes the height at 10 units, which is also the distance between the rows of checks below. Extra
// bits such as ControlHidden go in through style.
DialogControl check(int id, const char* text, int x, int y, int w, unsigned style = 0) {
  return {id, ControlKind::CheckBox, text, {x, y, w, 10}, style};
}
// An auto radio button clears the others of its set, and a set runs from one ControlGroup to the
// next. So the first button of each set must pass true; without it the set would join the one
// before, and a choice in one would clear the choice in the other.
DialogControl radio(int id, const char* text, int x, int y, int w, bool first = false) {
  return {id, ControlKind::AutoRadioButton, text, {x, y, w, 10}, first ? ControlGroup : 0u};
}

// 23460: two columns of groups, the buttons in a row below.
DialogTemplate Preferences() {
  // "Print Quality" has the same place as "Print Generation", 13, 109, and can stand there only
  // because it is hidden and disabled. The tape grades use IDC_GRADE_LETTERS to + 2 and the
  // delimiters IDC_SLASH to + 3, so those ids must stay consecutive and free of other controls.
  // The four song layouts stand in two columns but form one set, since only "Paragraph" starts a
  // group. The delimiter frame lies inside the date frame: 158 to 189 within 138 to 192.
  return {
      IDD_PREFERENCES,
      "Reelbook - Preferences",
      kDialogStyle,
      {0, 0, 306, 213},
      {
          {109, ControlKind::GroupBox, "Verify prompts:", {6, 3, 150, 73}},
          check(P::IDC_DELETE_WARNING, "&Deletions", 13, 13, 136),
          check(P::IDC_DRAG_WARNING, "Dropped &Files", 13, 23, 136),
          check(P::IDC_SAVE_WARNING, "Data Aler&ts", 13, 33, 136),
          check(P::IDC_SORT_WARNING, "&List Sort", 13, 43, 136),
          check(P::IDC_EXIT_WARNING, "Program E&xit", 13, 53, 136),
          check(P::IDC_BEEPS, "Audible &Beeps", 13, 63, 136),

          {110, ControlKind::GroupBox, "Label defaults:", {6, 79, 150, 63}},
          check(P::IDC_COMMENTS, "Print &Comments", 13, 89, 136),
          check(P::IDC_INVERT_COMMENTS, "&Invert Comments", 13, 99, 136),
          check(P::IDC_GENERATION, "Print &Generation", 13, 109, 136),
          check(P::IDC_QUALITY, "&Print Quality", 13, 109, 136, ControlHidden | ControlDisabled),
          check(P::IDC_LOCAL_PRINTER, "&Use Local Printer", 13, 119, 136),
          check(P::IDC_PERSONAL_DATA, "&Personal Data", 13, 129, 136),

          {102, ControlKind::GroupBox, "Program windowing:", {6, 145, 150, 36}},
          radio(P::IDC_PARENT_MAIN, "&Main window acts as parent window", 13, 155, 140, true),
          radio(P::IDC_PARENT_NONE, "&All windows act independently", 13, 166, 140),

          {105, ControlKind::GroupBox, "Other options:", {162, 3, 138, 53}},
          check(P::IDC_SAVES_CLOSE, "&Save button closes dialog boxes", 169, 13, 128),
          check(P::IDC_VERIFY_ABORTS, "&Verify/prompt aborted procedures", 169, 23, 128),
          check(P::IDC_READ_SONGS, "&Read songs during file open", 169, 33, 128),
          check(P::IDC_COOL3D, "Use cool &3-D dialog boxes", 169, 43, 128),

          {113, ControlKind::GroupBox, "Songs", {162, 58, 138, 33}},
          radio(P::IDC_SONGS_PARAGRAPH, "Paragraph", 169, 67, 60, true),
          radio(P::IDC_SONGS_ONE_COLUMN, "1 Column", 234, 67, 60),
          radio(P::IDC_SONGS_TWO_COLUMNS, "2 Column", 169, 78, 60),
          radio(P::IDC_SONGS_DEFAULT, "Default", 234, 78, 60),

          {107, ControlKind::GroupBox, "Tape quality display:", {162, 93, 138, 43}},
          radio(P::IDC_GRADE_LETTERS, "Letter Grading", 169, 102, 128, true),
          radio(P::IDC_GRADE_LETTERS + 1, "Descriptive Grading", 169, 112, 128),
          radio(P::IDC_GRADE_LETTERS + 2, "Number Grading", 169, 122, 128),

          {111, ControlKind::GroupBox, "Date display options:", {162, 138, 138, 54}},
          check(P::IDC_WEEKDAYS, "Use days of &week on label fronts", 169, 147, 128),
          {112, ControlKind::GroupBox, "Date delimiter:", {168, 158, 126, 31}},
          radio(P::IDC_SLASH, "/ (slash)", 174, 167, 56, true),
          radio(P::IDC_SLASH + 1, "- (hyphen)", 234, 167, 56),
          radio(P::IDC_SLASH + 2, ". (period)", 174, 177, 56),
          radio(P::IDC_SLASH + 3, ", (comma)", 234, 177, 56),

          {IDOK, ControlKind::DefPushButton, "OK", {6, 194, 50, 14}},
          {IDCANCEL, ControlKind::PushButton, "Cancel", {62, 194, 50, 14}},
          {P::IDC_LISTBOXES, ControlKind::PushButton, "Listboxes...", {162, 194, 66, 14}},
          {P::IDC_HELP, ControlKind::PushButton, "&Help", {250, 194, 50, 14}},
      }};
}

// A row of column combos, each under its "Column n" label.
void AppendColumnCombos(std::vector<DialogControl>& controls, int group, int count, int x, int y) {
  // The columns are 47 units apart and 44 wide, which leaves gaps of 3. With x = 12 and six
  // columns the last starts at 12 + 5 * 47 = 247 and ends at 291, inside the frame that ends at
  // 299.
  for (int column = 0; column < count; ++column) {
    // Six labels, so count must not exceed 6; a larger one would read past the end of the array.
    static const char* const kLabels[] = {"Column 1", "Column 2", "Column 3",
                                          "Column 4", "Column 5", "Column 6"};
    controls.push_back({-1, ControlKind::LeftText, kLabels[column], {x + column * 47, y, 44, 8}});
    // The id comes from the group and the column together, so the same column of two list boxes
    // gets its id from different arguments.
    controls.push_back({L::ColumnCombo(group, column),
                        ControlKind::ComboBox,
                        "",
                        {x + column * 47, y + 9, 44, 110},
                        CBS_DROPDOWNLIST});
  }
}

// Adds a label, a face combo and a size combo. Here k picks the ids: 0 to 3 go with the column
// groups of the same number, and 4 is the song list window, which has no columns.
void AppendFontCombos(std::vector<DialogControl>& controls, int k, int x, int y) {
  controls.push_back({-1, ControlKind::LeftText, "Font:", {x, y, 60, 8}});
  controls.push_back(
      {L::FaceCombo(k), ControlKind::ComboBox, "", {x, y + 9, 84, 110}, CBS_DROPDOWNLIST});
  // The size starts 4 units after the face, which is 84 wide, and the pair ends at x + 116.
  // Callers need that much room inside their frame.
  controls.push_back(
      {L::SizeCombo(k), ControlKind::ComboBox, "", {x + 88, y + 9, 28, 110}, CBS_DROPDOWNLIST});
}

// 1994: a group for each list box; the default font and the buttons last.
DialogTemplate ListboxPreferences() {
  // Filled step by step because the helpers append to it; each frame is pushed before the helpers
  // add what it surrounds.
  std::vector<DialogControl> controls;
  controls.push_back({-1, ControlKind::GroupBox, " Main Window List Box: ", {6, 3, 293, 56}});
  AppendColumnCombos(controls, 0, 6, 12, 12);
  AppendFontCombos(controls, 0, 12, 34);
  controls.push_back(radio(L::IDC_MULTIPLE_SELECT, "Multiple Select", 150, 36, 70, true));
  // radio() takes no style, so the disabled bit is added to the control just pushed. This must
  // come right after the push, and |= is needed to keep the ControlGroup bit that radio() has set.
  controls.back().style |= ControlDisabled;
  controls.push_back(radio(L::IDC_EXTENDED_SELECT, "Extended Select", 150, 46, 70));
  controls.back().style |= ControlDisabled;

  const char* const kSearchGroups[] = {" Song Search List Box: ", " Multi-Song Search List Box: ",
                                       " Data Search List Box: "};
  // Starts at 1 because group 0 is the main window's list box. The frames start at 61, 96 and 131;
  // each is 33 high, so there are gaps of 2 and the last ends at 164, just above the next frame at
  // 166.
  for (int group = 1; group <= 3; ++group) {
    const int y = 61 + (group - 1) * 35;
    controls.push_back({-1, ControlKind::GroupBox, kSearchGroups[group - 1], {6, y, 293, 33}});
    AppendColumnCombos(controls, group, 3, 12, y + 9);
    // The three columns end at 12 + 2 * 47 + 44 = 150, so the font combos fit beside them, from
    // 165 to 281.
    AppendFontCombos(controls, group, 165, y + 9);
  }

  controls.push_back({-1, ControlKind::GroupBox, " Song List Window: ", {6, 166, 130, 36}});
  AppendFontCombos(controls, 4, 12, 175);
  // The number 111 also belongs to a frame of the preferences dialog; an id needs to be unique
  // only within its own dialog.
  controls.push_back({111, ControlKind::GroupBox, " Default Font: ", {140, 166, 74, 36}});
  // Passing true starts a new set, which keeps the default font apart from the Multiple and
  // Extended Select buttons.
  controls.push_back(radio(L::IDC_SYSTEM_FIXED, "System Fixed", 146, 176, 64, true));
  controls.push_back(radio(L::IDC_COURIER_14, "Courier New 14", 146, 187, 64));

  controls.push_back({IDOK, ControlKind::DefPushButton, "OK", {218, 168, 38, 14}});
  controls.push_back({IDCANCEL, ControlKind::PushButton, "Cancel", {261, 168, 38, 14}});
  controls.push_back({L::IDC_RESET_DEFAULTS, ControlKind::PushButton, "&Reset Defaults", {218, 186, 56, 14}});
  controls.push_back({L::IDC_HELP, ControlKind::PushButton, "?", {279, 186, 20, 14}});
  return {IDD_LISTBOX_PREFERENCES, "Reelbook - List Box Preferences", kDialogStyle, {0, 0, 305, 208},
          controls};
}

}  // namespace

// Each template is a separate registration under its own id; the button in the first dialog that
// is labelled "Listboxes..." has no link to the second template here.
void RegisterPrefsDialogResources() {
  plat::registerDialogTemplate(Preferences());
  plat::registerDialogTemplate(ListboxPreferences());
}
