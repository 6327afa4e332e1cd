// The jam-code dialogs: GuzintaDlg lists the codes of JamCodeTable and edits
// their symbol, font and options in place; EditJamCodeDlg takes the name and
// description of a new or an existing code. RunJamCodeDialog is the Jam Codes
// command: it runs the dialog and brings the windows that show jam codes up
// to date after an OK.
//
// The dialog changes the table in the memory block itself, and its
// destructor loads the table again from the settings file: OK writes the
// codes there first, so only what OK stored survives, and Cancel leaves the
// codes as they were.
//
// Factory presets. The first codes are presets: their name and description
// stay, and they cannot be deleted. They are the codes numbered up to the
// smaller of PresetJamCodes and the number of codes the table held when the
// dialog opened, so a settings file with fewer codes than that still lets
// the user add codes of his own, and every added code stays his to edit.
#pragma once

#include <memory>

#include "platform/gui/dialog.h"

class TFont;
struct JAMCODE;

inline constexpr int IDD_JAMCODES = 23500;
inline constexpr int IDD_EDITJAMCODE = 23501;

class GuzintaDlg : public TDialog {
 public:
  static constexpr int IDC_CODES = 200;         // drop-down list of the names
  static constexpr int IDC_FACE = 1069;         // sorted drop-down list of faces
  static constexpr int IDC_SYMBOL = 1074;       // the symbol: typed or picked
  static constexpr int IDC_DESCRIPTION = 510;   // static text
  static constexpr int IDC_EXCLUDE = 106;
  static constexpr int IDC_PRECEDES = 107;
  static constexpr int IDC_NEXTLINE = 110;
  static constexpr int IDC_BLANKLINE = 115;
  static constexpr int IDC_PADDING = 113;
  static constexpr int IDC_NORMAL = 108;        // radios: superscript 0 and 1
  static constexpr int IDC_SUPERSCRIPT = 109;
  static constexpr int IDC_BOLD = 111;
  static constexpr int IDC_ITALIC = 112;
  static constexpr int IDC_ADD = 500;
  static constexpr int IDC_EDIT = 502;
  static constexpr int IDC_DELETE = 501;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 2;

  // The height of the symbol's preview font in the symbol field.
  static constexpr int PREVIEW_HEIGHT = 28;

  explicit GuzintaDlg(TWindow* parent, int resourceId = IDD_JAMCODES);
  // Loads the table from the settings again and drops the preview font.
  ~GuzintaDlg() override;

  // Fills the lists and shows code 1.
  void EvInitDialog() override;
  const char* GetClassName() const override;
  // OK: the symbol field into the code shown, then every code into the
  // settings file. A store that fails says so and keeps the dialog open with
  // the edits.
  bool CanClose() override;

  // Shows code n (1 to jamCodeCount) and makes it the code shown; without
  // such a code the fields are emptied and nothing is shown.
  void ShowJamCode(int n);
  void AddJamCode();
  void EditJamCode();
  void DeleteJamCode();

  // The code shown, 0 while there is none.
  int ShownCode() const { return shown_; }
  // Codes 1 to this are the presets of this run.
  int PresetCount() const { return presets_; }

 protected:
  // Cancel and the window's close store nothing.
  void CmCancel() override;

 private:
  void SelectCode();
  void SelectFace();
  void ToggleOption(int id);
  void SetSuperscript(int value);
  void ToggleBold();
  void ToggleItalic();
  // The symbol field's text into the code shown.
  void StoreSymbolText();
  // Gives the symbol field a font for a face, the weight and the italic.
  void SetPreviewFont(const char* face, int weight, bool italic);
  // Add is there while the table has room for a code; the code's buttons
  // and options while a code is shown.
  void EnableButtons();
  // The record of code n in the block, or null when the block has none.
  JAMCODE* Code(int n);

  int shown_ = 0;
  int presets_ = 0;
};

class EditJamCodeDlg : public TDialog {
 public:
  static constexpr int IDC_NAME = 200;
  static constexpr int IDC_DESCRIPTION = 510;
  static constexpr int IDC_PRESETNOTE = 760;
  static constexpr int NAME_CHARS = 32;
  static constexpr int DESCRIPTION_CHARS = 127;

  // Code index of the table (in add mode the number the new code gets);
  // preset: a factory code, shown but not changed.
  EditJamCodeDlg(TWindow* parent, int index, bool addMode, bool preset);
  ~EditJamCodeDlg() override;

  void EvInitDialog() override;
  const char* GetClassName() const override;
  // OK: the name (never empty) and description into the code; in add mode
  // the table first grows by the new code, which starts with the song-title
  // font, a blank symbol and every option 0. An edited code keeps its face,
  // symbol and options.
  bool CanClose() override;

 protected:
  // Cancel and the window's close change nothing.
  void CmCancel() override;

 private:
  int index_;
  bool addMode_;
  bool preset_;
};

// The Jam Codes command: the dialog runs modally with the owner as parent;
// after OK the label preview, the add/edit dialog's jam-code lists and the
// song window (when the codes left out of searches changed) show the codes
// as stored.
void RunJamCodeDialog(TWindow* owner);
