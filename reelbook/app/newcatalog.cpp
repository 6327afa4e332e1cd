// QdeckMain::NewCatalogFile: an empty catalog file, its header with the
// owner's personal data, and the open of the new file.
//
// Nothing changes until the name is settled and the file is created: a
// Cancel, a No to a question or a file that cannot be created leaves the
// open catalog as it was. After that the new file is the open one; when its
// header cannot be written it is not left behind as a catalog that opens as
// "too short", and no catalog is open.
#include "reelbook/app/newcatalog.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/core/file.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/personaldata.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapelist.h"

namespace {

constexpr const char kCaption[] = "Reelbook - Create A New File";
constexpr const char kExtension[] = ".rbf";

std::string shown(const std::string& path) { return plat::utf8ToCp1252(path); }

void FileError(TWindow* owner, const std::string& text) {
  if (UseBeeps) MessageBeep(0);
  MessageBox(owner, text.c_str(), "Reelbook File Error", MB_OK | MB_ICONSTOP);
}

std::string reason(int error) { return std::generic_category().message(error ? error : EIO); }

// The save dialog asked about the name it returned; the name the extension
// makes of it is another file, which is replaced only after its own question.
bool MayReplace(TWindow* owner, const std::string& path) {
  if (!plat::fileExists(path)) return true;
  const std::string text = shown(path) + " already exists.\nDo you want to replace it?";
  return MessageBox(owner, text.c_str(), kCaption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

std::string NewCatalogFileName(const std::string& chosen) {
  const std::size_t slash = chosen.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = chosen.rfind('.');
  if (dot != std::string::npos && dot >= nameStart) return chosen.substr(0, dot) + kExtension;
  return chosen + kExtension;
}

void QdeckMain::NewCatalogFile() {
  if (BusyFlag) return;

  // --- which file: nothing has changed yet -------------------------------------------
  plat::FileDialogRequest request;
  request.owner = this;
  request.caption = kCaption;
  request.filter = "Reelbook Files (*.rbf)|*.rbf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";
  request.defaultExtension = kExtension;
  request.save = true;
  const std::optional<plat::FileDialogResult> chosen = plat::runFileDialog(request);
  if (!chosen || chosen->path.empty()) return;
  const std::string path = NewCatalogFileName(chosen->path);
  if (path != chosen->path && !MayReplace(this, path)) return;

  // The windows of the old file close while it is still the open one, so a
  // tape the add/edit dialog offers to save goes into its own file (which
  // may be the very file about to be emptied).
  CloseChildWindows();

  const bool existed = plat::fileExists(path);
  errno = 0;
  if (!CREATENEWFILE(path.c_str())) {
    const int error = errno ? errno : plat::writeAccessError(path);
    FileError(this, "Unable to create the file: " + shown(path) + "  " + reason(error) + ".");
    return;
  }

  // --- from here on the new file is the open one ---------------------------------------
  AssignMenu(IDM_CATALOG);
  MainMenu = GetMenu();
  CatalogPath = path;
  CatalogOpen = 1;
  RecordCount = 1;
  CurrentRecord = 0;
  if (TapeListBox) {
    TapeListBox->ClearList();
    TapeListBox->SetHorizontalExtent(0);
  }
  SetCatalogCaption();
  // No tape is current: the per-tape commands stay off until the open.
  SelectionKind = 2;
  if (SongListFilled) {
    PaneLayout = 2;
    ToggleSongWindow();
    SongListFilled = 0;
  }
  ClearTapeListMaps();
  CurrentTape.ClearData();

  // OK writes the header with the personal data itself; otherwise the file
  // gets an empty one.
  int answer;
  {
    BusyScope busy;
    PersonalDataDialog dialog(this, IDD_PERSONALDATA, AppInstance);
    answer = dialog.Execute();
  }
  if (answer != IDOK) {
    TAPE header = EmptyHeaderRecord();
    if (!WriteHeaderRecord(path, header)) {
      const int error = errno;
      // A file that did not exist before is removed again; either way the
      // file is no catalog, so none is open.
      if (!existed) std::remove(path.c_str());
      CatalogPath.clear();
      CatalogOpen = 0;
      RecordCount = 0;
      SelectionKind = 0;
      AssignMenu(IDM_NOCATALOG);
      MainMenu = GetMenu();
      SetCatalogCaption();
      FileError(this, "Unable to write to the new file: " + shown(path) + "  " + reason(error) +
                          (existed ? ". The file is empty and no catalog is open."
                                   : ". The file has been removed and no catalog is open."));
      return;
    }
  }

  PendingFileName = CatalogPath;
  OpenCatalogFile();
}
