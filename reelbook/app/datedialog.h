// DateErrorDlg: the modal "Custom Date Entry" box, in which the user types a
// show date's month, day and year separately and may leave parts unknown.
//
// The add/edit tape dialog opens it for a date its date field cannot read
// and from its "da&te..." button. The caller's buffer (16 bytes) holds the
// text to start from; after "&Accept" (IDOK) it holds the stored date, after
// Cancel (IDCANCEL) it is unchanged.
#pragma once

#include "platform/gui/dialog.h"

class TApplication;

inline constexpr int IDD_DATEERROR = 23505;

class DateErrorDlg : public TDialog {
 public:
  static constexpr int IDC_MONTH = 101;
  static constexpr int IDC_DAY = 102;
  static constexpr int IDC_YEAR = 103;
  static constexpr int HELP_CONTEXT = 17;

  // Keeps the buffer's address; module is the program (AppInstance).
  DateErrorDlg(TWindow* parent, int resourceId, TApplication* module, char* dateBuffer);
  ~DateErrorDlg() override;

  // Proposes the three parts of the caller's text, as the date field reads
  // them, with question marks for what it cannot read.
  void EvInitDialog() override;
  const char* GetClassName() const override;
  // Accept: the three parts, each brought to its width, as the stored date
  // (8 characters and a terminator) into the caller's buffer. Always closes.
  bool CanClose() override;

 protected:
  // Cancel and the window's close take nothing into the buffer.
  void CmCancel() override;

 private:
  char* date;  // the caller's buffer
};
