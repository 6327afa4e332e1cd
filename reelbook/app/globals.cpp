// The shared state of the main program and its initial values.
#include "reelbook/app/globals.h"

#include <algorithm>
#include <iterator>

#include "platform/gui/font.h"

// --- records and texts ---------------------------------------------------------
TAPE CurrentTape;
LABELPREFS LabelPrefs{};
// OpenCatalogFile hands the listing pass a pointer to this object. For a file picked in the dialog
// it sets showAll before the pass and calls ResetFilterRecord only after it.
TAPEFILTER CurrentFilter;

std::string CatalogPath;
// Emptied as soon as OpenCatalogFile takes the name, before the file is checked, so after a failed
// open the next one shows the dialog instead of retrying the same path.
std::string PendingFileName;
char SearchTitle[SEARCH_TITLE_SIZE] = {};

const char* IniSection = "Reelbook";
const char* IniFileName = "reelbook.ini";

// --- catalog state ---------------------------------------------------------------
std::int16_t CatalogOpen = 0;
// Sixteen bits suffice because OpenCatalogFile refuses a file above MAX_CATALOG_RECORDS before
// narrowing the count. A file of 3 records gives 3 here, and the listing loop visits records 1 and
// 2.
std::int16_t RecordCount = 0;
std::int16_t CurrentRecord = 0;
std::int16_t SelectionKind = 0;
std::int16_t AddingNewTape = 0;
std::int16_t EditListIndex = 0;
// OpenCatalogFile and NewCatalogFile return at once while this is nonzero.
std::int16_t BusyFlag = 0;
std::int16_t ListRebuildRequired = 0;
std::int16_t FilterInForce = 0;
std::int16_t CurrentFilterSet = 0;
std::int16_t DeletedCount = 0;
std::int16_t ArtistCount = 0;
std::int16_t LocationCount = 0;
std::int16_t PaneLayout = 0;
std::int16_t SongListFilled = 0;

// --- lists and tables ------------------------------------------------------------
std::vector<std::int16_t> ListIndexMap;
std::vector<std::int16_t> DeletedList;
DistinctTexts ArtistList;
DistinctTexts LocationList;
// Filled by an open only when ReadSongsAtOpen is set and SongPaneListBox exists; the open clears
// it again once the list box has the titles.
SongTitles SongTitleList;
DistinctTexts FontFaceList;
plat::BlockHandle JamCodeTable = nullptr;
plat::BlockHandle QualityTextTable = nullptr;

// --- list layouts and fonts --------------------------------------------------------
LISTDATA MainListColumns[LIST_COLUMNS_MAX] = {};
LISTDATA SongSearchColumns[LIST_COLUMNS_MAX] = {};
LISTDATA MultiSearchColumns[LIST_COLUMNS_MAX] = {};
LISTDATA DataSearchColumns[LIST_COLUMNS_MAX] = {};
LISTBOXFONT ListBoxFonts[LISTBOX_FONT_COUNT] = {};
// OpenCatalogFile reports a file error while this is null, so the font has to be made before the
// first open.
TFont* MainListFont = nullptr;
TFont* SongListFont = nullptr;
char DateSeparator = 0;
std::int16_t PresetJamCodes = 15;

// --- windows -----------------------------------------------------------------------
QdeckMain* MainFrame = nullptr;
TWindow* MainWindowHandle = nullptr;
TWindow* MainFrameHandle = nullptr;
TMenu* MainMenu = nullptr;
TApplication* AppInstance = nullptr;

rb32client* ClientWindow = nullptr;
QdeckWin* TapeListPane = nullptr;
TListBox* TapeListBox = nullptr;
SongWindow* SongPane = nullptr;
TListBox* SongPaneListBox = nullptr;
TControlBar* ControlBar = nullptr;
TStatusBar* StatusBar = nullptr;

CreditsWin* WelcomeWindow = nullptr;
std::int16_t WelcomeOpen = 0;
std::int16_t WelcomeTicks = 0;
PreviewWin* PreviewWindow = nullptr;
std::int16_t PreviewOpen = 0;
std::int16_t PreviewZoomCode = 0;
DarIde_RBFonts* LabelFontsWindow = nullptr;
std::int16_t LabelFontsOpen = 0;
DarIde_AddTapeDlg* AddTapeWindow = nullptr;
std::int16_t AddTapeOpen = 0;
DarIDE_RBMultiSearch* MultiSearchWindow = nullptr;
std::int16_t MultiSearchOpen = 0;
PrintLabelDialog* PrintLabelWindow = nullptr;
std::int16_t PrintLabelOpen = 0;
WaitDialog* WaitWindow = nullptr;

DarIde_SongSearchDialog* SearchWindows[MAX_SEARCH_WINDOWS] = {};
std::int16_t SearchWindowCount = 0;

DarIde_AddTapeDlg* ToolboxOwner = nullptr;

// --- settings mirrored in globals ----------------------------------------------------
std::int16_t Cool3D = 1;
std::int16_t MainWindowAsParent = 0;
std::int16_t DragWarning = 0;
std::int16_t ExitWarning = 0;
std::int16_t SortWarning = 0;
std::int16_t DeleteWarning = 0;
std::int16_t SaveWarning = 0;
std::int16_t UseBeeps = 0;
std::int16_t DateFormat = 0;
std::int16_t SavesCloseDlgs = 0;
std::int16_t ReadSongsAtOpen = 0;
std::int16_t VerifyAbortedProcedures = 0;
std::int16_t UseLetterGradeSystem = 0;
std::int16_t LowYearThresh = 0;
std::int16_t HighYearThresh = 0;
std::int16_t UseLocalSettings = 0;
float PreviewZoomFactor = 0.0f;
std::int16_t SaveToTextFileFlag = 0;

// --- resets --------------------------------------------------------------------------

void ResetCatalogState() {
  // A terminator in the first character makes the text empty; the remaining bytes keep their old
  // contents.
  SearchTitle[0] = '\0';
  CatalogOpen = 0;
  RecordCount = 0;
  CurrentRecord = 0;
  SelectionKind = 0;
  AddingNewTape = 0;
  EditListIndex = 0;
  BusyFlag = 0;
  ListRebuildRequired = 0;
  FilterInForce = 0;
  CurrentFilterSet = 0;
  // The counts drop to zero together with the lists cleared below, so that neither is left
  // describing the other's old contents.
  DeletedCount = 0;
  ArtistCount = 0;
  LocationCount = 0;
  SongListFilled = 0;

  ListIndexMap.clear();
  DeletedList.clear();
  ArtistList.clear();
  LocationList.clear();
  SongTitleList.clear();
  FontFaceList.clear();
  // The handle is overwritten with the call's result, so the freed block's handle is not kept for
  // a later reset.
  JamCodeTable = plat::freeBlock(JamCodeTable);
  QualityTextTable = plat::freeBlock(QualityTextTable);

  // Each slot is cleared along with its open flag, because either one alone tells callers whether
  // the window exists.
  WelcomeWindow = nullptr;
  WelcomeOpen = 0;
  WelcomeTicks = 0;
  PreviewWindow = nullptr;
  PreviewOpen = 0;
  PreviewZoomCode = 0;
  LabelFontsWindow = nullptr;
  LabelFontsOpen = 0;
  AddTapeWindow = nullptr;
  AddTapeOpen = 0;
  MultiSearchWindow = nullptr;
  MultiSearchOpen = 0;
  PrintLabelWindow = nullptr;
  PrintLabelOpen = 0;
  WaitWindow = nullptr;
  // The loop variable is a reference to the pointer, so the array itself is written. Every slot is
  // cleared, whatever SearchWindowCount says.
  for (DarIde_SongSearchDialog*& window : SearchWindows) window = nullptr;
  SearchWindowCount = 0;
  ToolboxOwner = nullptr;
}

void ResetSharedState() {
  ResetCatalogState();

  CurrentTape.ClearData();
  LabelPrefs = LABELPREFS{};
  CurrentFilter.ResetFilterRecord();
  CatalogPath.clear();
  PendingFileName.clear();
  PaneLayout = 0;

  // The arrays decay to pointers in this list and lose their length, hence the explicit
  // LIST_COLUMNS_MAX bound, which all four share.
  for (LISTDATA* columns : {MainListColumns, SongSearchColumns, MultiSearchColumns, DataSearchColumns})
    std::fill(columns, columns + LIST_COLUMNS_MAX, LISTDATA{});
  std::fill(std::begin(ListBoxFonts), std::end(ListBoxFonts), LISTBOXFONT{});
  // Deleting needs the full TFont type from font.h, since globals.h only declares it. A null font
  // is harmless here, and nulling the pointer afterwards lets the reset run twice.
  delete MainListFont;
  MainListFont = nullptr;
  delete SongListFont;
  SongListFont = nullptr;
  DateSeparator = 0;
  PresetJamCodes = 15;

  MainFrame = nullptr;
  MainWindowHandle = nullptr;
  MainFrameHandle = nullptr;
  MainMenu = nullptr;
  AppInstance = nullptr;
  ClientWindow = nullptr;
  TapeListPane = nullptr;
  TapeListBox = nullptr;
  SongPane = nullptr;
  SongPaneListBox = nullptr;
  ControlBar = nullptr;
  StatusBar = nullptr;

  Cool3D = 1;
  // The loop writes through the addresses, so a new 16-bit setting that starts at zero has to join
  // this list to be reset.
  for (std::int16_t* setting :
       {&MainWindowAsParent, &DragWarning, &ExitWarning, &SortWarning, &DeleteWarning, &SaveWarning,
        &UseBeeps, &DateFormat, &SavesCloseDlgs, &ReadSongsAtOpen, &VerifyAbortedProcedures,
        &UseLetterGradeSystem, &LowYearThresh, &HighYearThresh, &UseLocalSettings})
    *setting = 0;
  // A float cannot go through the loop's 16-bit pointers.
  PreviewZoomFactor = 0.0f;
  SaveToTextFileFlag = 0;
}
