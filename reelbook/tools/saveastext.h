// SaveAsTextDialog: the export dialog (414). The user picks six columns,
// the filter, the separator and the outputs (a text file, the clipboard or
// both); OK exports every tape record of the open catalog with a progress
// dialog and then, for a file, opens it in the text editor. The options come
// from [Save As Text] when the dialog opens and go back only by Make Default.
//
// Unlike the old dialog:
// - ".txt" replaces only the extension of the file's own name, never a
//   folder's, and the whole name typed is used, however long;
// - an existing file is replaced only after a question (once for a name the
//   file dialog has asked about already);
// - a file that cannot be written is said so, and then no editor starts;
// - the file is written beside the old one and renamed over it at the end,
//   so a failed export leaves an earlier export whole;
// - the editor gets the file's name as one argument, never through a shell;
// - the clipboard text grows as it needs, however long the lines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/dialog.h"

class CancelDialog;

inline constexpr int IDD_SAVEASTEXT = 414;

class SaveAsTextDialog : public TDialog {
 public:
  static constexpr int IDC_COLUMN1 = 101;  // to 106
  static constexpr int IDC_SAVETOFILE = 107;
  static constexpr int IDC_MAKEDEFAULT = 108;
  static constexpr int IDC_BROWSE = 109;
  static constexpr int IDC_CRONLY = 110;
  static constexpr int IDC_CRLF = 111;
  static constexpr int IDC_LINEENDS = 112;
  static constexpr int IDC_EVERY = 113;
  static constexpr int IDC_FORMFEEDCOUNT = 114;
  static constexpr int IDC_LINES = 115;
  static constexpr int IDC_RUNEDITOR = 116;
  static constexpr int IDC_DELIMITERTEXT = 196;
  static constexpr int IDC_DELIMITER = 197;
  static constexpr int IDC_DELIMITED = 198;
  static constexpr int IDC_CLIPBOARD = 199;
  static constexpr int IDC_USEFILTER = 210;
  static constexpr int IDC_FORMFEEDS = 211;
  static constexpr int IDC_HELP = 219;
  static constexpr int IDC_FILENAMETEXT = 1000;
  static constexpr int IDC_FILENAME = 4095;
  static constexpr int HELP_CONTEXT = 1;

  explicit SaveAsTextDialog(TWindow* parent);
  ~SaveAsTextDialog() override;

  void EvInitDialog() override;
  // The export (OK); true closes the dialog.
  bool CanClose() override;
  const char* GetClassName() const override;

  void SaveToFileToggled();
  void DelimitedToggled();
  void ClipboardToggled();
  void FormFeedsToggled();
  void BrowseTextFile();
  void SaveTextDefaults();

  std::int16_t exportCancelled = 0;
  CancelDialog* progressDialog = nullptr;
  std::int16_t useFilter = 0;
  std::int16_t formFeeds = 0;
  std::int16_t copyToClipboard = 0;
  std::int16_t delimitedFile = 0;
  char delimiterText[3] = "\t";
  std::int16_t delimiterID = 0;
  std::int16_t lineFeed = 0;
  std::int16_t runEditor = 0;

 protected:
  // Cancel and the window's close export nothing.
  void CmCancel() override;

 private:
  void EnableControls(std::initializer_list<int> ids, bool enable);
  bool Checked(int id) const;
  void SetFileName(const std::string& path);
  // The file the edit names: the path as the file system has it.
  std::string FileNameTyped() const;
  std::string EditText(int id) const;
  // Tells that the file cannot be written; false.
  bool ReportFileError(const std::string& shownName, int error);

  std::string shownName_;     // the edit's text when the program put a name there
  std::string realName_;      // that name in the file system's bytes
  std::string confirmedName_; // a name the file dialog asked about replacing
};

// The frame's Export As Text: runs the dialog modally and deletes it.
void RunExportDialog(TWindow* frame);
