// PersonalDataDialog: the modal box in which the owner's name, address,
// phones and notes are shown and edited for one catalog file. They live in
// the file's header record (record 0), where labels and tape lists find them.
//
// The Personal Data command runs it for the open catalog; a new catalog and a
// headerless file just rebuilt with a header run it for their new file. OK
// writes a complete header with the current version tag and nothing else in
// it; a header that cannot be written is reported and the box stays open, so
// nothing typed is lost. Cancel writes nothing.
#pragma once

#include <string>

#include "platform/gui/dialog.h"
#include "rbtape/rbtape.h"

class TApplication;

inline constexpr int IDD_PERSONALDATA = 8000;

class PersonalDataDialog : public TDialog {
 public:
  static constexpr int IDC_FILENAME = 200;
  static constexpr int IDC_NAME = 101;
  static constexpr int IDC_ADDRESS = 102;
  static constexpr int IDC_CITY = 103;
  static constexpr int IDC_STATE = 104;
  static constexpr int IDC_ZIP = 105;
  static constexpr int IDC_PHONE1 = 106;
  static constexpr int IDC_PHONE2 = 107;
  static constexpr int IDC_NOTES = 251;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 18;

  // For the open catalog (CatalogPath); module is the program (AppInstance).
  PersonalDataDialog(TWindow* parent, int resourceId, TApplication* module);
  // For the catalog file at the path, which need not be the open one yet.
  PersonalDataDialog(TWindow* parent, int resourceId, TApplication* module, std::string catalogPath);
  ~PersonalDataDialog() override;

  // Shows the file and its personal data: the fields of a header of a known
  // version, empty fields for anything else.
  void EvInitDialog() override;
  const char* GetClassName() const override;
  // OK: writes the header record; false (the box stays) when it cannot.
  bool CanClose() override;

 protected:
  // Cancel and the window's close write nothing.
  void CmCancel() override;

 private:
  std::string path;
  TAPE header;  // the working copy of record 0
};

// The header of a catalog without personal data: a zero-filled record,
// cleared, with the current version tag.
TAPE EmptyHeaderRecord();

// Writes the record as record 0 of the file. 1 on success; 0 with errno set
// when the file cannot be opened or written, which then stays as it was.
int WriteHeaderRecord(const std::string& path, TAPE& header);
