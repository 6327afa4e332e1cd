// The shared state of the main program: every global that its windows and
// tools share, with its initial value. One thread touches all of it; long
// operations guard it with BusyFlag alone.
//
// Everything is zero before the entry function runs except where globals.cpp
// says otherwise (Cool3D 1, PresetJamCodes 15); CurrentTape and CurrentFilter
// are constructed then. The frame's set-up reads the settings into the
// mirrors below (app/settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/distincttexts.h"
#include "reelbook/app/songtitles.h"
#include "reelbook/tools/tapefilter.h"

// The windows of the program. The registry below holds at most one object of
// each (search result windows: up to MAX_SEARCH_WINDOWS); a null pointer or a
// cleared open flag means that the window does not exist.
class TWindow;
class TApplication;
class TMenu;
class TListBox;
class TControlBar;
class TStatusBar;
class TFont;
class QdeckMain;
class rb32client;
class QdeckWin;
class SongWindow;
class CreditsWin;
class PreviewWin;
class DarIde_RBFonts;
class DarIde_AddTapeDlg;
class DarIDE_RBMultiSearch;
class PrintLabelDialog;
class WaitDialog;
class DarIde_SongSearchDialog;

// --- records and texts ---------------------------------------------------------
extern TAPE CurrentTape;          // the selected tape, and scratch record of the passes
extern LABELPREFS LabelPrefs;     // handed to every library call that reads or draws a tape
extern TAPEFILTER CurrentFilter;  // the criteria the tape list and the song list honour

// Paths are kept whole, whatever their length.
extern std::string CatalogPath;      // the open catalog file, as given (never case-folded)
extern std::string PendingFileName;  // opened without a dialog by the next OpenCatalogFile

constexpr std::size_t SEARCH_TITLE_SIZE = 50;
extern char SearchTitle[SEARCH_TITLE_SIZE];  // what the next search window looks for

extern const char* IniSection;   // "Reelbook"
extern const char* IniFileName;  // "reelbook.ini", in the settings directory

// --- catalog state ---------------------------------------------------------------
extern std::int16_t CatalogOpen;
extern std::int16_t RecordCount;    // records of the open file, header record 0 included
extern std::int16_t CurrentRecord;  // valid when 0 < CurrentRecord < RecordCount
// What was selected last: 0 nothing, 1 a tape of the tape list, 2 a song of the
// song window (no tape), 3 a tape of a search result window.
extern std::int16_t SelectionKind;
extern std::int16_t AddingNewTape;  // the add/edit dialog holds a new, unsaved tape
extern std::int16_t EditListIndex;  // tape-list line of the tape in the add/edit dialog
extern std::int16_t BusyFlag;       // a long operation runs
extern std::int16_t ListRebuildRequired;
extern std::int16_t FilterInForce;     // CurrentFilter restricts the list
extern std::int16_t CurrentFilterSet;  // 0 none, 1 unsaved, 2 and up saved sets
extern std::int16_t DeletedCount;      // always DeletedList.size()
extern std::int16_t ArtistCount;       // ArtistList.size() after an open
extern std::int16_t LocationCount;     // LocationList.size() after an open
extern std::int16_t PaneLayout;        // 1 the tape list alone, 2 with the song window
extern std::int16_t SongListFilled;    // the song window lists the open file's titles

// --- lists and tables ------------------------------------------------------------
extern std::vector<std::int16_t> ListIndexMap;  // record number of each tape-list line
extern std::vector<std::int16_t> DeletedList;   // records marked for deletion, in record order
extern DistinctTexts ArtistList;      // distinct artists of the listed tapes
extern DistinctTexts LocationList;    // distinct locations of the listed tapes
extern SongTitles SongTitleList;      // distinct song titles, only while the song list is built
extern DistinctTexts FontFaceList;    // font faces, while the label fonts dialog lives
extern plat::BlockHandle JamCodeTable;      // JAMCODE records (tools/jamcodes.h)
extern plat::BlockHandle QualityTextTable;  // FILLQUALITYSTRINGS' table

// --- list layouts and fonts --------------------------------------------------------
extern LISTDATA MainListColumns[LIST_COLUMNS_MAX];
extern LISTDATA SongSearchColumns[LIST_COLUMNS_MAX];
extern LISTDATA MultiSearchColumns[LIST_COLUMNS_MAX];
extern LISTDATA DataSearchColumns[LIST_COLUMNS_MAX];

// The font of one list: its face (at most 31 characters) and its size, used
// unchanged as the font height.
struct LISTBOXFONT {
  char face[32];
  std::int16_t size;
};

// Entries of ListBoxFonts.
enum : int {
  LISTFONT_MAIN = 0,         // the tape list
  LISTFONT_SONGSEARCH = 1,   // song search results
  LISTFONT_MULTISEARCH = 2,  // multi-song search results
  LISTFONT_DATASEARCH = 3,   // data search results
  LISTFONT_SONGWINDOW = 4,   // the song window
  LISTBOX_FONT_COUNT = 5,
};
extern LISTBOXFONT ListBoxFonts[LISTBOX_FONT_COUNT];

extern TFont* MainListFont;  // the tape list's font; null until made
extern TFont* SongListFont;  // the song window's font; null until made

extern char DateSeparator;           // '/', '-', '.' or ','; 0 until the settings are read
extern std::int16_t PresetJamCodes;  // codes 1 to 15 are the factory presets

// --- windows -----------------------------------------------------------------------
// The layer addresses a window by its object, so the window "handles" are
// pointers to the window objects.
extern QdeckMain* MainFrame;
extern TWindow* MainWindowHandle;  // the frame; target of commands from other windows
extern TWindow* MainFrameHandle;   // the frame again, stored when the welcome window opens
extern TMenu* MainMenu;            // menu 415 once it has been assigned
extern TApplication* AppInstance;

extern rb32client* ClientWindow;
extern QdeckWin* TapeListPane;
extern TListBox* TapeListBox;
extern SongWindow* SongPane;
extern TListBox* SongPaneListBox;
extern TControlBar* ControlBar;
extern TStatusBar* StatusBar;

extern CreditsWin* WelcomeWindow;
extern std::int16_t WelcomeOpen;
extern std::int16_t WelcomeTicks;
extern PreviewWin* PreviewWindow;
extern std::int16_t PreviewOpen;
extern std::int16_t PreviewZoomCode;  // the zoom level the open preview shows (app/preview.h)
extern DarIde_RBFonts* LabelFontsWindow;
extern std::int16_t LabelFontsOpen;
extern DarIde_AddTapeDlg* AddTapeWindow;
extern std::int16_t AddTapeOpen;
extern DarIDE_RBMultiSearch* MultiSearchWindow;
extern std::int16_t MultiSearchOpen;
extern PrintLabelDialog* PrintLabelWindow;
extern std::int16_t PrintLabelOpen;
extern WaitDialog* WaitWindow;

// Open search result windows: entries 0 to SearchWindowCount - 1, the newest last.
constexpr int MAX_SEARCH_WINDOWS = 10;
extern DarIde_SongSearchDialog* SearchWindows[MAX_SEARCH_WINDOWS];
extern std::int16_t SearchWindowCount;

extern DarIde_AddTapeDlg* ToolboxOwner;  // the add/edit dialog the songs toolbox serves

// --- settings mirrored in globals ----------------------------------------------------
extern std::int16_t Cool3D;  // three-dimensional dialog controls; 1 until read
extern std::int16_t MainWindowAsParent;
extern std::int16_t DragWarning;
extern std::int16_t ExitWarning;
extern std::int16_t SortWarning;
extern std::int16_t DeleteWarning;
extern std::int16_t SaveWarning;
extern std::int16_t UseBeeps;
extern std::int16_t DateFormat;
extern std::int16_t SavesCloseDlgs;
extern std::int16_t ReadSongsAtOpen;
extern std::int16_t VerifyAbortedProcedures;
extern std::int16_t UseLetterGradeSystem;  // quality scale: 0 letters, 1 words, 2 numbers
extern std::int16_t LowYearThresh;
extern std::int16_t HighYearThresh;
extern std::int16_t UseLocalSettings;
extern float PreviewZoomFactor;  // the label preview's zoom, 1.0 = 100 %
// The export dialog's "Save to file:", kept from one export to the next.
extern std::int16_t SaveToTextFileFlag;

// --- resets --------------------------------------------------------------------------
// The catalog state, the lists and tables, the search title and the child
// windows' slots back to their initial values: what the frame's set-up
// starts from. The start-up's own globals (PendingFileName, PaneLayout, the
// frame, its client, panes and bars, AppInstance), the records and the
// settings mirrors are left as they are.
void ResetCatalogState();
// Every global of this file back to its initial value, as the program is
// loaded: ResetCatalogState and all the rest. The shared blocks are freed
// and the fonts deleted; window pointers are only cleared (each window
// belongs to its owner).
void ResetSharedState();
