// QdeckMain::OpenCatalogFile: making a catalog file the open one.
//
// The open goes in two halves. First the file is chosen and checked, and an
// older file converted; any failure there leaves the catalog that was open
// exactly as it was, list and path included. Only then does the open take
// over the shared state and list the file in one pass (app/openpass.h) under
// the progress dialog.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/file.h"
#include "platform/core/tempfile.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/openpass.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/packfile.h"
#include "reelbook/app/personaldata.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/app/upgrade.h"
#include "reelbook/tools/filterdialog.h"
#include "reelbook/tools/labelfonts.h"

namespace {

constexpr const char kFileError[] = "Reelbook File Error";

// Paths are file-system bytes; message boxes take the code page.
std::string shown(const std::string& path) { return plat::utf8ToCp1252(path); }

void FileError(TWindow* owner, const std::string& text) {
  if (UseBeeps) MessageBeep(0);
  MessageBox(owner, text.c_str(), kFileError, MB_OK | MB_ICONSTOP);
}

// The listing and the conversion of an older header's file ask the same
// question after a Cancel.
ProgressRunSetup OpenRunSetup(QdeckMain& frame, std::string message) {
  ProgressRunSetup setup;
  setup.parent = &frame;
  setup.message = std::move(message);
  setup.cancelFlag = &frame.cancelFlag;
  setup.slot = &frame.progressDialog;
  setup.question = "Cancel File Open?";
  return setup;
}

// Record 0, whose date field tells the file's version.
bool ReadHeader(const std::string& path, TAPE& header) {
  CatalogReader reader;
  LABELPREFS prefs{};
  return reader.open(path) && reader.read(0, header, prefs) != 0;
}

// Converts an older catalog under the frame's progress dialog. The rebuild
// of a headerless file cannot be cancelled; the conversion of an older
// header's file asks as the open does and stops on Yes.
UpgradeResult ConvertOldCatalog(QdeckMain& frame, const std::string& path, bool headerless,
                                std::int64_t records) {
  // Nothing else may start while the box waits for its OK.
  BusyScope busy;
  if (headerless) {
    MessageBeep(0);
    MessageBox(&frame,
               "There has been a minor file revision in the Reelbook file format. This "
               "conversion will take a moment...",
               "Reelbook - File Version Warning", MB_ICONINFORMATION | MB_OK);
  } else if (StatusBar) {
    StatusBar->SetText("Converting to Reelbook 1.0 File Format while opening.");
  }
  ProgressRunSetup setup = OpenRunSetup(frame, "Updating File: " + shown(path));
  // Half a rebuild is no use to anyone.
  if (headerless) setup.cancel = ProgressRunSetup::Cancel::Disabled;
  UpgradeResult result;
  {
    ProgressRun run(setup, static_cast<std::uint32_t>(records));
    auto step = [&run](std::int32_t done, std::int32_t total) {
      return run.Step(static_cast<std::uint32_t>(done), static_cast<std::uint32_t>(total));
    };
    result = headerless ? RebuildHeaderlessCatalog(path, step) : ConvertCatalogTo100(path, step);
  }
  if (!headerless && StatusBar) StatusBar->SetText("");
  return result;
}

}  // namespace

void QdeckMain::OpenCatalogFile() {
  if (BusyFlag) return;

  // --- which file ---------------------------------------------------------------
  std::string path;
  bool named = false;  // a name handed over (command line, drop, re-open), not chosen here
  if (!PendingFileName.empty()) {
    path = PendingFileName;
    PendingFileName.clear();
    named = true;
  } else {
    plat::FileDialogRequest request;
    request.owner = this;
    request.caption = "Reelbook - Open File";
    request.filter = "Reelbook Files (*.rbf)|*.rbf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";
    request.defaultExtension = ".rbf";
    const std::optional<plat::FileDialogResult> chosen = plat::runFileDialog(request);
    if (!chosen || chosen->path.empty()) return;
    path = chosen->path;
  }

  // --- checks: nothing has changed yet -----------------------------------------
  if (!DOESFILEEXIST(path.c_str())) {
    FileError(this, "Unable to open the file: " + shown(path) + "  ");
    return;
  }
  // What a conversion, pack or sort killed part-way left beside the file.
  plat::removeRewriteLeftovers(path);
  const std::int64_t length = plat::fileLength(path);
  const std::int64_t records = length < 0 ? 0 : length / TAPE_RECORD_SIZE;
  if (records < 1) {
    FileError(this, "Unable to open the file: " + shown(path) +
                        "  It is too short to be a Reelbook file.");
    return;
  }
  TAPE header;
  if (!ReadHeader(path, header)) {
    FileError(this, "Unable to open the file: " + shown(path) + "  ");
    return;
  }
  const CATALOGKIND kind = CLASSIFYCATALOG(header);
  if (kind == CATALOG_UNKNOWN) {
    FileError(this, "Unable to open the file: " + shown(path) +
                        "  It is not a Reelbook file, or it was made by a version of Reelbook "
                        "that this one does not know.");
    return;
  }
  // A headerless file gains its header record when it is converted.
  if (records > MAX_CATALOG_RECORDS || (kind == CATALOG_HEADERLESS && records >= MAX_CATALOG_RECORDS)) {
    FileError(this, "Unable to open the file: " + shown(path) +
                        "  It holds more tapes than a Reelbook file can hold (32,766).");
    return;
  }

  // --- older versions: converted as a whole before anything is listed -----------
  if (kind != CATALOG_CURRENT) {
    const UpgradeResult result = ConvertOldCatalog(*this, path, kind == CATALOG_HEADERLESS, records);
    if (!result.ok()) {
      if (result.status == UpgradeStatus::Cancelled)
        MessageBox(this, result.Message(shown(path)).c_str(), "Reelbook", MB_OK | MB_ICONINFORMATION);
      else
        FileError(this, result.Message(shown(path)));
      return;
    }
    // A rebuilt file's new header is empty: the owner fills it in now, or
    // it stays empty after a Cancel.
    if (kind == CATALOG_HEADERLESS) {
      BusyScope busy;
      PersonalDataDialog dialog(this, IDD_PERSONALDATA, AppInstance, path);
      dialog.Execute();
    }
  }

  OpenPassSetup setup;
  setup.list = TapeListBox;
  setup.font = MainListFont;
  setup.columns = MainListColumns;
  setup.columnCount = LIST_COLUMNS_MAX;
  setup.qualityTable = QualityTextTable;
  setup.qualityScale = UseLetterGradeSystem;
  setup.dateSeparator = DateSeparator;
  setup.filter = &CurrentFilter;
  setup.prefs = LabelPrefs;
  TListBox* songList = ReadSongsAtOpen ? SongPaneListBox : nullptr;
  if (songList) {
    setup.songTitles = &SongTitleList;
    setup.jamCodes = JamCodeTable;
    setup.jamCodeCount = LabelPrefs.jamCodeCount;
  }
  OpenPass pass(setup);
  if (!TapeListBox || !MainListFont || !pass.Open(path)) {
    FileError(this, "Unable to open the file: " + shown(path) + "  ");
    return;
  }

  // The windows of the old file close while it is still the open one, so a
  // tape the add/edit dialog offers to save goes into its own file.
  CloseChildWindows();
  // Unsaved label fonts must not go into a tape of the reopened file.
  ForgetLabelFontsTape();

  // --- from here on the file is the open one ---------------------------------------
  CatalogPath = path;
  RecordCount = static_cast<std::int16_t>(pass.Records());
  // A file chosen in the dialog lists every tape; a named one keeps the filter
  // (the filter dialog and the pack re-open their file by name).
  if (!named) {
    FilterInForce = 0;
    CurrentFilter.showAll = 1;
  }
  // No tape of the old file may stay current for the commands to act on.
  CurrentRecord = 0;
  SelectionKind = 0;

  TapeListBox->SetHorizontalExtent(0);
  if (SongListFilled) {
    PaneLayout = 2;
    ToggleSongWindow();
    SongListFilled = 0;
  }

  SetCatalogCaption();
  ClearTapeListMaps();

  AssignMenu(IDM_CATALOG);
  MainMenu = GetMenu();
  CatalogOpen = 1;
  TapeListBox->ClearList();
  TapeListBox->SetRedraw(false);

  OpenPassResult listing;
  {
    ProgressRun run(OpenRunSetup(*this, "Opening File: " + shown(CatalogPath)),
                    static_cast<std::uint32_t>(RecordCount));
    if (songList) {
      SongTitleList.clear();
      songList->ClearList();
      songList->SetRedraw(false);
    }

    for (std::int32_t n = 1; n < RecordCount; ++n) {
      pass.ListRecord(n);
      // A Yes stops after the record just listed.
      if (!run.Step(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(RecordCount))) break;
    }

    if (songList) {
      // The titles of the tapes listed, also after a cancel, in one go.
      const std::vector<std::string_view> titles = SongTitleList.TakeSorted();
      songList->LoadStrings(SongTitleList.TakeText(), titles);
      SongTitleList.clear();
      songList->SetRedraw(true);
      SongListFilled = 1;
    }
    listing = pass.TakeResult();
    ListIndexMap = std::move(listing.listIndexMap);
    DeletedList = std::move(listing.deletedList);
    DeletedCount = static_cast<std::int16_t>(DeletedList.size());
    ArtistList = std::move(listing.artists);
    LocationList = std::move(listing.locations);
    ArtistCount = static_cast<std::int16_t>(ArtistList.size());
    LocationCount = static_cast<std::int16_t>(LocationList.size());
  }

  AddingNewTape = 0;
  SelectionKind = 0;

  TapeListBox->SetHorizontalExtent(listing.widestLine);
  TapeListBox->SetRedraw(true);
  SetCatalogCaption();
  if (const std::string filtered = FilterStatusText(); !filtered.empty() && StatusBar)
    StatusBar->SetText(filtered.c_str());

  if (!named) {
    CurrentFilterSet = 0;
    CurrentFilter.ResetFilterRecord();
  }

  AdvisePack();
}
