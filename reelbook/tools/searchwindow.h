// DarIde_SongSearchDialog: a search result window (dialog 23441). It runs one
// search (a song, multi-song or data search, tools/searchruns.h) over the
// tapes of the tape list, showing what it looks for, a blinking status light
// and Cancel; afterwards it lists one line per hit and lets the user make a
// hit the current tape, edit it, print or preview its label and open the
// label fonts for it.
//
// Up to MAX_SEARCH_WINDOWS stand in SearchWindows (app/globals.h), the
// newest last; a window's place there is its windowIndex. The rest of the
// program keeps them in step with the current tape: a tape selected
// elsewhere is selected here, a deleted tape leaves every list, a saved tape
// shows its new line, a changed list font reaches every window.
//
// The object deletes itself when its window goes (Close, the end of a run
// without hits or cancelled, CloseChildWindows); whoever closes it must not
// use it afterwards.
//
// Unlike the old window:
// - while a run is active (BusyFlag) the windows refuse to change the
//   current tape: selecting, Edit..., Print..., Fonts... and Preview do
//   nothing, so no window reads a record into CurrentTape under a run;
// - a double-click with no row selected does nothing;
// - the caption is built whole, not in a 50-byte buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/memblock.h"
#include "platform/gui/dialog.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/tapelist.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/tools/tapefilter.h"

class TFont;
class TListBox;

inline constexpr int IDD_SEARCHRESULTS = 23441;

// The light's timer: id SEARCH_TIMER_ID + windowIndex, every SEARCH_TIMER_MS.
inline constexpr int SEARCH_TIMER_ID = 31056;
inline constexpr int SEARCH_TIMER_MS = 200;

class DarIde_SongSearchDialog : public TDialog, public TapeFollower {
 public:
  static constexpr int IDC_RESULTLIST = 224;
  static constexpr int IDC_SEARCHTEXT = 778;
  static constexpr int IDC_EDIT = 208;
  static constexpr int IDC_PREVIEW = 255;
  static constexpr int IDC_PRINT = 256;
  static constexpr int IDC_FONTS = 253;
  static constexpr int IDC_GREENLIGHT = 792;
  static constexpr int IDC_NOLIGHT = 794;
  static constexpr int IDC_YELLOWLIGHT = 795;

  enum : std::int16_t { SONG_SEARCH = 0, MULTI_SONG_SEARCH = 1, DATA_SEARCH = 2 };
  enum : std::int16_t { EXACT_ORDER = 0, THIS_ORDER = 1, ANY_ORDER = 2 };

  // Song search.
  DarIde_SongSearchDialog(TWindow* parent, int resourceId, std::int16_t windowIndex);
  // Data search: the window keeps a copy of the criteria.
  DarIde_SongSearchDialog(TWindow* parent, int resourceId, void* module, std::int16_t windowIndex,
                          TAPEFILTER* criteria);
  // Multi-song search: the window takes the title list (titles each
  // followed by "~"); its run frees it.
  DarIde_SongSearchDialog(TWindow* parent, int resourceId, std::int16_t windowIndex,
                          plat::BlockHandle titleList);
  ~DarIde_SongSearchDialog() override;

  void EvInitDialog() override;
  // Refused while a long operation runs; otherwise the window leaves the
  // registry and the windows after it move down one place.
  bool CanClose() override;
  void Destroy(int result = IDCANCEL) override;
  const char* GetClassName() const override { return "DarIde_SongSearchDialog"; }

  // -1 clears the selection (1); otherwise the first row of the record is
  // selected without a notification (1), or 0 when no row holds it.
  std::int16_t SelectTapeInResults(std::int16_t record);
  // Every row of the record leaves the list. Returns 1.
  std::int16_t RemoveTapeFromResults(std::int16_t record);
  // Every row of the record shows the tape as it is now (it was saved).
  void UpdateTapeInResults(std::int16_t record, const TAPE& tape);
  // Another window made a tape current (its first row is selected), saved
  // the current tape (its rows show it anew) or lost it (no row selected).
  void CurrentTapeChanged(Change change) override;
  std::int16_t GetResultCount() const;
  // (Re)makes listFont from the ListBoxFonts entry of the kind.
  void SetSearchListFont();
  // Hides Cancel, shows Close, Edit..., Preview, Print... and Fonts....
  void ShowResultButtons();

  // The buttons and the list.
  void SelectSearchResult();
  void EditSearchResult();
  void EditOnDoubleClick();
  void PrintSearchResult();
  void SearchResultFonts();
  void PreviewSearchResult();
  void CancelSearchRun();

  // The record of each row, in row order.
  const std::vector<std::int16_t>& ResultRecords() const { return results; }
  bool RunActive() const { return runActive; }
  // Expires when the object goes.
  std::weak_ptr<char> Life() const { return alive_; }

  // --- for the runs (tools/searchruns.cpp) ---------------------------------------
  // Empties the list; the hits wait for FinishList.
  void BeginList();
  // A hit: the tape's line and its record, shown when FinishList runs.
  void AddResult(TAPE& tape, std::int16_t record);
  // Another row for the same tape as the last AddResult.
  void RepeatLastResult(std::int16_t record);
  // Hands the collected lines to the list in one load.
  void FinishList();
  // The light goes off: the timer stops, the yellow light and its cover
  // hide, the green light shows; the arrow cursor.
  void StopLight();
  // The list kind's column layout.
  LISTDATA* Columns() const;

  plat::BlockHandle titleListHandle = nullptr;
  std::int16_t windowIndex = 0;
  std::int16_t cancelRequested = 0;
  std::int16_t searchKind = SONG_SEARCH;
  std::int16_t titleOrder = ANY_ORDER;
  TAPEFILTER searchCriteria;
  TFont* listFont = nullptr;
  bool runActive = false;

 protected:
  // Escape and Cancel stop a run; once the run has ended they close.
  void CmCancel() override;

 private:
  void Setup();
  // Out of SearchWindows, the windows after it moving down one place.
  void LeaveRegistry();
  TListBox* List() const;
  // The selected row, or -1; with fallback, row 0 is selected and taken
  // when none is (and the list is not empty).
  int TakeRow(bool fallback);
  // CurrentRecord := the row's record, read into CurrentTape.
  bool ReadRowTape(int row);
  void ShowControl(int id, bool show);

  std::vector<std::int16_t> results;    // the record of each row
  // What the run collects: each hit tape's line once, and for each row the
  // line it shows (a tape with several matching slots has several rows).
  std::vector<std::string> tapeLines;
  std::vector<std::uint32_t> rowLines;
  int widestLine = 0;                     // pixels, in listFont
  TListBox* scratchList = nullptr;        // where a line is built
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// The result window whose light blinks, the light's next step, and the
// timer's callback, which ignores its arguments.
extern DarIde_SongSearchDialog* SearchLightWindow;
extern std::int16_t SearchLightPhase;
int TIMERPROC();

// The creators' protocol: refused (null, nothing built) while
// SearchWindowCount is MAX_SEARCH_WINDOWS; otherwise the window is built at
// place SearchWindowCount (the main frame its parent when
// MainWindowAsParent), created, shown and its run called. Returns the window
// when it still shows its hits, null when it closed itself.
DarIde_SongSearchDialog* OpenSongSearch();                   // SearchTitle
DarIde_SongSearchDialog* OpenMultiSongSearch(plat::BlockHandle titleList, std::int16_t order);
DarIde_SongSearchDialog* OpenDataSearch(TAPEFILTER& criteria);

// What the rest of the program tells every open result window.
void SelectTapeInAllResults(std::int16_t record, const DarIde_SongSearchDialog* except = nullptr);
// The deleted tape leaves every window; windows left without rows close.
// (Selections and saves reach the windows as followers of the current tape.)
void RemoveTapeFromAllResults(std::int16_t record);
void SetAllSearchListFonts();
void EnableSearchWindows(bool enable);

// For the child-window registry (app/childwindows.h): 1 for each place of
// SearchWindows that holds an open window, and the close of the window at a
// place, which then lets one waiting message through.
extern std::int16_t SearchWindowOpen[MAX_SEARCH_WINDOWS];
void CloseSearchWindow(int index);
