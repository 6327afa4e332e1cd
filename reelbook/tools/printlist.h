// PrintListDialog: the tape-list print dialog (5000) and its print run.
//
// The dialog prints the tapes of the open catalog as a table of up to six
// columns on Letter or Legal paper, optionally only the tapes that pass the
// current filter, with a page header, column headings and page numbers. Its
// options are kept in [List Print] of the settings file by Make Default; the
// number of copies is not kept. One object per Print Tape List command, run
// modally and deleted after it.
//
// Print runs the list print (CanClose): the paper is checked, the catalog
// read once, the font size found when it is "Auto", the columns measured and
// the pages printed copy by copy under the progress dialog, whose Cancel
// stops the run (with the question when VerifyAbortedProcedures is on). The
// dialog stays open when the run could not start (no printer, paper that is
// not Letter or Legal, no copies to print, a list that does not fit, the
// PDF file not chosen); otherwise Print closes it.
//
// Unlike the old dialog:
// - numbers go to and come from the settings file in the C locale, and a
//   margin is read digit by digit (".29" is 29 hundredths, truncated beyond
//   them), so what Make Default writes is what was typed;
// - texts (the printer's name, messages) are kept whole;
// - a copies text that is no number from 1 up gets a message and prints
//   nothing, as in the print-label dialog;
// - the run leaves CurrentTape and LabelPrefs alone: it reads the catalog
//   into records of its own, so the selected tape stays current as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/dialog.h"

class CancelDialog;
class LISTPRINTER;

inline constexpr int IDD_PRINTLIST = 5000;

class PrintListDialog : public TDialog {
 public:
  static constexpr int IDC_COLUMN1 = 101;  // to 106
  static constexpr int IDC_COPIES = 107;
  static constexpr int IDC_MAKEDEFAULT = 108;
  static constexpr int IDC_USEFILTER = 210;
  static constexpr int IDC_SYSTEMDATE = 212;
  static constexpr int IDC_PERSONALINFO = 213;
  static constexpr int IDC_COLUMNHEADINGS = 214;
  static constexpr int IDC_PAGENUMBERS = 215;
  static constexpr int IDC_HELP = 219;
  static constexpr int IDC_SINGLE = 250;
  static constexpr int IDC_ONEANDHALF = 251;
  static constexpr int IDC_DOUBLE = 252;
  static constexpr int IDC_FILENAME = 414;
  static constexpr int IDC_FILTERNAME = 920;
  static constexpr int IDC_PRINTER = 1000;
  static constexpr int IDC_SETUP = 1001;
  static constexpr int IDC_LISTFONT = 1069;
  static constexpr int IDC_LISTFONTSIZE = 1074;
  static constexpr int IDC_LEFTMARGIN = 1109;
  static constexpr int IDC_RIGHTMARGIN = 1110;
  static constexpr int IDC_TOPMARGIN = 1111;
  static constexpr int IDC_BOTTOMMARGIN = 1112;
  static constexpr int HELP_CONTEXT = 5;

  explicit PrintListDialog(TWindow* parent);
  ~PrintListDialog() override;

  void EvInitDialog() override;
  const char* GetClassName() const override;
  // The print run (RunListPrint): false only when the run could not start,
  // so that the dialog stays open.
  bool CanClose() override;
  bool RunListPrint();

  // The controls into the dialog's state, PrintColumns and ListMargins.
  void ReadPrintDialog();
  // The options into [List Print]; false (after the message) when the
  // settings file could not be written.
  bool SavePrintDefaults();
  // The paper of the printer: PaperArea, PrintableArea and ListTextArea, or
  // the message and 0 for paper that is not Letter or Legal.
  int CheckPaperSize();

  std::int16_t cancelFlag = 0;
  CancelDialog* progress = nullptr;
  std::int16_t useFilter = 1;
  std::int16_t systemDate = 1;
  std::int16_t personalInfo = 1;
  std::int16_t columnHeadings = 1;
  std::int16_t pageNumbers = 1;
  std::int16_t copyCount = 1;
  std::string listFontFace;
  std::int16_t listFontSize = 0;  // 4 to 50, 0 for "Auto"
  float lineSpacing = 1.0f;
  std::string messageText;
  std::string printerName;
  std::unique_ptr<LISTPRINTER> printer;

 protected:
  // Cancel and the window's close print nothing.
  void CmCancel() override;

 private:
  void MakeDefaultPressed();
  void SetupPressed();
  std::string ControlText(int id) const;
};

// The frame's Print Tape List: the dialog, modal on the frame, then deleted.
void RunPrintListDialog(TWindow* frame);
