// PrintLabelDialog: the print-label dialog (23450). It prints the label of
// the current tape on a chosen printer, one or more copies, after the user
// has adjusted the label: format, arrangement, first songs of side B, song
// layout, generation, noise reduction or speed, the extras printed and the
// three line styles.
//
// Most choices go at once into CurrentTape or LabelPrefs and redraw an open
// label preview; the generation, the noise-reduction radios after the first
// four and the Personal Data box reach them when Preview or Print is pressed.
// The dialog never writes the catalog file. The object is made once (kept in
// PrintLabelWindow) and deleted at shutdown; its window is made each time the
// command runs and goes after Print or Cancel. While the window is open the
// main frame takes no input.
//
// The print run (Print) works from a copy of the tape and the preferences
// taken when it starts, so the windows that stay usable meanwhile (the
// preview, the label fonts) change nothing on paper. It counts as a long
// operation: the main frame stays enabled but refuses, like every window
// that tests BusyFlag, to exit, to open another catalog or to select another
// tape until the run ends. A VHS tape with two tapes prints each tape's label
// on a page of its own, so every copy has two pages.
//
// Unlike the old dialog:
// - the cancel flag is cleared at the start of every run, so a cancelled run
//   does not stop the next one after its first copy;
// - a printer that cannot be had (none chosen, gone from the list) gets a
//   clear error and no job, and is not saved; a copies text that is no
//   number from 1 up gets a message; in both cases the dialog stays open;
// - texts are kept whole: a printer name of any length is shown, saved and
//   read back whole;
// - the generation is kept within the entries the generation list holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/dialog.h"
#include "reelbook/app/tapefuncs.h"

class CancelDialog;
class LISTPRINTER;

inline constexpr int IDD_PRINTLABEL = 23450;

// The ten line styles, in the order of their line types 0 to 9.
inline constexpr int LINE_STYLE_COUNT = 10;
extern const char* const LineStyleNames[LINE_STYLE_COUNT];

class PrintLabelDialog : public TDialog, public TapeFuncs {
 public:
  static constexpr int IDC_TAPETEXT = 500;      // "artist  date  location"
  static constexpr int IDC_PANELHEADING = 10;   // heading of the lower panel
  static constexpr int IDC_OUTLINE_CAPTION = 11;
  static constexpr int IDC_FOLD_CAPTION = 12;
  static constexpr int IDC_OTHER_CAPTION = 13;
  static constexpr int IDC_OUTLINETYPE = 14;    // line-style combos
  static constexpr int IDC_FOLDLINETYPE = 15;
  static constexpr int IDC_OTHERLINETYPE = 16;
  static constexpr int IDC_ONECOLUMN = 17;      // song layout radios
  static constexpr int IDC_TWOCOLUMN = 18;
  static constexpr int IDC_PARAGRAPH = 19;
  static constexpr int IDC_SONGFORMAT_GROUP = 20;
  static constexpr int IDC_MAKEDEFAULT = 35;
  static constexpr int IDC_RESETDEFAULT = 36;
  static constexpr int IDC_SIDEB1_CAPTION = 98;
  static constexpr int IDC_SIDEB2_CAPTION = 99;
  static constexpr int IDC_PERSONALDATA = 104;
  static constexpr int IDC_COPIES = 107;
  static constexpr int IDC_PANELTOGGLE = 112;   // "&Lines..." / "&Flips..."
  static constexpr int IDC_FONTS = 253;
  static constexpr int IDC_PREVIEW = 255;
  static constexpr int IDC_COMMENTS = 260;
  static constexpr int IDC_PRINTGENERATION = 272;
  static constexpr int IDC_SAVE = 288;          // hidden, disabled
  static constexpr int IDC_LOAD = 289;
  static constexpr int IDC_INVERTED = 724;
  static constexpr int IDC_PRINTER = 1000;
  static constexpr int IDC_SETUP = 1001;
  static constexpr int HELP_CONTEXT = 4;

  // The dialog object with its printer; the window is made by Create.
  explicit PrintLabelDialog(TWindow* parent);
  ~PrintLabelDialog() override;

  void EvInitDialog() override;
  // Print: enables the main frame and runs the print (CanClose); the window
  // goes when the run has printed, and stays (the frame disabled again)
  // when it could not start.
  void CloseWindow(int result = IDCANCEL) override;
  void Destroy(int result = IDCANCEL) override;
  const char* GetClassName() const override;
  // The print run. True when the window may go: the job ran, or was
  // cancelled by the user.
  bool CanClose() override;

  // Fills the side-B lists from CurrentTape's song titles by its
  // arrangement, shows the lists the arrangement uses, checks the song
  // layout's radio and selects the side-B songs in the lists that show.
  void FillSongLists();
  // Switches the lower panel between the side-B songs and the line styles.
  void ToggleLinesPanel();
  // Make Default and Reset Default: the three line types into [Label Print].
  void WriteLineTypes();
  void ResetLineTypes();

  std::string messageText;  // the progress lines and the stop question
  std::string printerName;  // the printer combo's text, whole
  std::unique_ptr<LISTPRINTER> printer;
  std::int16_t copyNumber = 0;  // the copy being printed, from 1
  std::int16_t copyCount = 0;
  std::int16_t cancelFlag = 0;  // set by the progress dialog's Cancel
  CancelDialog* progress = nullptr;
  std::int16_t linesPanel = 0;  // 0 the side-B songs show, 1 the line styles

 protected:
  // Cancel and the window's close print nothing.
  void CmCancel() override;

 private:
  void FormatChanged();
  void TapeCountChanged();
  void SideB1Changed();
  void SideB2Changed();
  void SongFormatChosen(std::int16_t songFormat);
  void LineTypeChosen(int comboId, std::int16_t& lineType);
  void CommentsToggled();
  void InvertedToggled();
  void GenerationToggled();
  void NoiseReductionChosen(std::int16_t index);
  void PrinterSetupPressed();
  void PreviewPressed();
  void TapeLayoutChanged();
  void CheckSongFormat();
  bool ListShows(int id) const;
  void ShowControl(int id, bool show);
  std::int16_t CheckedNoiseReduction() const;
  std::string ControlText(int id) const;
  void SelectLineType(int comboId, std::int16_t lineType);
  // The other windows while the dialog is open: disabled, and enabled again.
  void DisableOtherWindows();
  void WindowGone();
  void PrintPage(TAPE& tape, LABELPREFS& prefs, const std::string& catalog);

  bool windowOpen_ = false;
};

// The frame's Print Tape Label after its guards: an open dialog gets the
// focus; otherwise the dialog object is made on first use (the frame its
// parent) and its window is created and shown.
void OpenPrintLabelDialog(TWindow* mainFrame);
