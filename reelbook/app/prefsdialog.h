// PrefWin, the preferences dialog, and LBPrefWin, the list box preferences
// dialog it opens from "Listboxes...".
//
// PrefWin shows the program-wide preferences held in memory. Its OK stores
// them back, writes every one of them (and the list fonts LBPrefWin chose)
// to the settings file and makes the list fonts again; its destructor then
// applies what needs windows made again: the three-dimensional switch
// (which has no look of its own here, but keeps its key and re-creates the
// dialogs as it always did) and the parent mode of the modeless windows.
//
// LBPrefWin chooses the columns of the four tape lists and the font of the
// five list boxes. Its OK writes the column layouts at once and keeps the
// fonts in memory for PrefWin's OK.
//
// Either sets ListRebuildRequired when what the tape list shows changed
// (grading, date delimiter, columns); the Preferences command then lists the
// tapes again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/dialog.h"

class TApplication;

inline constexpr int IDD_PREFERENCES = 23460;
inline constexpr int IDD_LISTBOX_PREFERENCES = 1994;

class PrefWin : public TDialog {
 public:
  static constexpr int IDC_LISTBOXES = 103;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 6;

  // Check boxes.
  static constexpr int IDC_DELETE_WARNING = 700;
  static constexpr int IDC_DRAG_WARNING = 701;
  static constexpr int IDC_SAVE_WARNING = 702;
  static constexpr int IDC_SORT_WARNING = 703;
  static constexpr int IDC_EXIT_WARNING = 704;
  static constexpr int IDC_BEEPS = 705;
  static constexpr int IDC_COMMENTS = 708;
  static constexpr int IDC_QUALITY = 709;
  static constexpr int IDC_GENERATION = 710;
  static constexpr int IDC_SAVES_CLOSE = 722;
  static constexpr int IDC_WEEKDAYS = 723;
  static constexpr int IDC_INVERT_COMMENTS = 724;
  static constexpr int IDC_LOCAL_PRINTER = 725;
  static constexpr int IDC_VERIFY_ABORTS = 757;
  static constexpr int IDC_PERSONAL_DATA = 104;
  static constexpr int IDC_READ_SONGS = 108;
  static constexpr int IDC_COOL3D = 106;
  // Radio groups.
  static constexpr int IDC_SONGS_PARAGRAPH = 19;
  static constexpr int IDC_SONGS_ONE_COLUMN = 17;
  static constexpr int IDC_SONGS_TWO_COLUMNS = 18;
  static constexpr int IDC_SONGS_DEFAULT = 16;
  static constexpr int IDC_GRADE_LETTERS = 4000;  // + UseLetterGradeSystem
  static constexpr int IDC_SLASH = 713;           // + the delimiter's index
  static constexpr int IDC_PARENT_MAIN = 750;
  static constexpr int IDC_PARENT_NONE = 751;

  PrefWin(TWindow* parent, int resourceId, TApplication* module);
  // Applies the three-dimensional switch and the parent mode (after OK or
  // Cancel; Cancel changed neither).
  ~PrefWin() override;

  void EvInitDialog() override;
  const char* GetClassName() const override;

  // Whether the last OK stored everything into the settings file.
  bool SettingsWritten() const { return settingsWritten_; }

 protected:
  // OK stores and writes before the dialog closes.
  void CmOk() override;

 private:
  void Store();
  void Listboxes();

  std::int16_t cool3dChanged = 0;
  bool settingsWritten_ = true;
};

class LBPrefWin : public TDialog {
 public:
  static constexpr int IDC_RESET_DEFAULTS = 112;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 19;
  static constexpr int IDC_MULTIPLE_SELECT = 108;
  static constexpr int IDC_EXTENDED_SELECT = 109;
  static constexpr int IDC_SYSTEM_FIXED = 113;
  static constexpr int IDC_COURIER_14 = 114;
  // Column combos: group g (0 main, 1 song, 2 multi-song, 3 data search)
  // column j (0-based) is (g + 1) * 100 + j + 1.
  static constexpr int ColumnCombo(int group, int column) { return (group + 1) * 100 + column + 1; }
  // Face and size combos of list box k (ListBoxFonts order).
  static constexpr int FaceCombo(int k) { return 1069 + k; }
  static constexpr int SizeCombo(int k) { return 1074 + k; }

  LBPrefWin(TWindow* parent, int resourceId, TApplication* module);

  void EvInitDialog() override;
  const char* GetClassName() const override;

  // Whether the last OK wrote the column layouts into the settings file.
  bool LayoutsWritten() const { return layoutsWritten_; }

 protected:
  void CmOk() override;

 private:
  void ResetDefaults();
  // Selects the line that equals the text; a text no line equals is added
  // as a line of its own and selected, so what is stored stays as it is.
  void SelectOrKeep(int comboId, const std::string& text);

  bool layoutsWritten_ = true;
};

// OK of the preferences changed what the program was told about windows'
// parent: the child windows were closed and are made again with the new
// parent.
extern std::int16_t ParentModeChanged;
