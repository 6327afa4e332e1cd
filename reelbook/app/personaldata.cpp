// The personal data dialog and the header record it writes.
#include "reelbook/app/personaldata.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/text1252.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"

namespace {

// Characters of the path that the line above the fields has room for.
constexpr std::size_t kShownPathChars = 40;

// Which control edits which field of the header, and how many characters
// of it are kept (one less than the field's width: the terminator).
struct PersonalField {
  int control;
  char* (*field)(TAPE&);
  std::size_t width;
};

char* songTitle(TAPE& tape, int slot) { return tape.songs[slot].title; }

const PersonalField kFields[] = {
    {PersonalDataDialog::IDC_NAME, [](TAPE& t) { return songTitle(t, PERSONAL_NAME); }, sizeof(TAPESONG::title)},
    {PersonalDataDialog::IDC_ADDRESS, [](TAPE& t) { return t.location; }, sizeof(TAPE::location)},
    {PersonalDataDialog::IDC_CITY, [](TAPE& t) { return songTitle(t, PERSONAL_CITY); }, sizeof(TAPESONG::title)},
    {PersonalDataDialog::IDC_STATE, [](TAPE& t) { return songTitle(t, PERSONAL_STATE); }, sizeof(TAPESONG::title)},
    {PersonalDataDialog::IDC_ZIP, [](TAPE& t) { return songTitle(t, PERSONAL_ZIP); }, sizeof(TAPESONG::title)},
    {PersonalDataDialog::IDC_PHONE1, [](TAPE& t) { return songTitle(t, PERSONAL_PHONE1); }, sizeof(TAPESONG::title)},
    {PersonalDataDialog::IDC_PHONE2, [](TAPE& t) { return songTitle(t, PERSONAL_PHONE2); }, sizeof(TAPESONG::title)},
    {PersonalDataDialog::IDC_NOTES, [](TAPE& t) { return t.comment1; }, sizeof(TAPE::comment1)},
};

// A long path loses its beginning, whole folders at a time where it can:
// the file's name is what tells files apart.
std::string shownPath(const std::string& path) {
  const std::string text = plat::utf8ToCp1252(path);
  if (text.size() <= kShownPathChars) return text;
  std::string tail = text.substr(text.size() - (kShownPathChars - 3));
  if (const std::size_t slash = tail.find('/'); slash != std::string::npos) tail.erase(0, slash);
  return "..." + tail;
}

}  // namespace

TAPE EmptyHeaderRecord() {
  TAPE header;
  std::memset(static_cast<void*>(&header), 0, sizeof header);
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  return header;
}

int WriteHeaderRecord(const std::string& path, TAPE& header) {
  std::int16_t zero = 0;
  errno = 0;
  if (WRITETAPE(path.c_str(), header, zero, LabelPrefs)) return 1;
  if (errno == 0) errno = path.empty() ? ENOENT : plat::writeAccessError(path);
  if (errno == 0) errno = EIO;
  return 0;
}

PersonalDataDialog::PersonalDataDialog(TWindow* parent, int resourceId, TApplication* module)
    : PersonalDataDialog(parent, resourceId, module, CatalogPath) {}

PersonalDataDialog::PersonalDataDialog(TWindow* parent, int resourceId, TApplication* module,
                                       std::string catalogPath)
    : TDialog(parent, resourceId), path(std::move(catalogPath)), header(EmptyHeaderRecord()) {
  (void)module;
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

PersonalDataDialog::~PersonalDataDialog() = default;

const char* PersonalDataDialog::GetClassName() const { return "PersonalDataDialog"; }

void PersonalDataDialog::EvInitDialog() {
  SetDlgItemText(IDC_FILENAME, ("File: " + shownPath(path)).c_str());
  std::int16_t zero = 0;
  TAPE record = EmptyHeaderRecord();
  // A file that cannot be read, a headerless one and an unknown version
  // carry no personal data; every known header does.
  const bool known = READTAPE(path.c_str(), record, zero, LabelPrefs) &&
                     (CLASSIFYCATALOG(record) == CATALOG_CURRENT ||
                      CLASSIFYCATALOG(record) == CATALOG_NEEDS_CONVERSION);
  header = known ? record : EmptyHeaderRecord();
  for (const PersonalField& f : kFields)
    SetDlgItemText(f.control, known ? plat::fieldText(f.field(header), f.width).c_str() : "");
}

bool PersonalDataDialog::CanClose() {
  // Nothing but the tag and what the fields hold: no byte of the old header
  // survives, not even behind a terminator.
  TAPE record = EmptyHeaderRecord();
  for (const PersonalField& f : kFields)
    GetDlgItemText(f.control, f.field(record), static_cast<int>(f.width));
  if (WriteHeaderRecord(path, record)) {
    header = record;
    return true;
  }
  const int error = errno;
  if (UseBeeps) MessageBeep(MB_ICONSTOP);
  const std::string text =
      path.empty() ? std::string("No catalog file is open, so there is no file to keep the personal data in.")
                   : "Unable to save the personal data in the file: " + plat::utf8ToCp1252(path) + "  " +
                         std::generic_category().message(error) + ". The file has not been changed.";
  MessageBox(this, text.c_str(), "Reelbook File Error", MB_OK | MB_ICONSTOP);
  return false;
}

void PersonalDataDialog::CmCancel() { Destroy(IDCANCEL); }

void QdeckMain::EditPersonalData() {
  // A pass that rewrites the file would lose a header written meanwhile.
  if (BusyFlag) return;
  PersonalDataDialog dialog(this, IDD_PERSONALDATA, AppInstance);
  // The preview draws the personal data from the file.
  if (dialog.Execute() == IDOK) RefreshLabelPreview();
}
