// DarIde_AddTapeDlg: the add/edit tape dialog, where the user types a tape:
// artist, sort key, date, location, the set names and lengths of the two
// tapes, 17 songs a tape with a jam code each, and two comment lines.
//
// It is modeless and exists at most once (AddTapeWindow). It edits a copy of
// the tape and writes the catalog file only on Save or when the user agrees
// to a save question: a new tape is appended as a new record with a new
// tape-list line, an edited one replaces its record and its line. While it
// is open, every change of the current tape elsewhere reloads it (LoadTape),
// after offering to save unsaved changes.
//
// A save goes only to the record the dialog loaded, and only while that
// record still holds the bytes it held then: a tape deleted or replaced
// meanwhile is not overwritten. A save that cannot be done says so and
// changes nothing (file, list, maps); the dialog keeps the user's edits.
//
// The song-line editing (cut, copy, paste, insert, the focus tracking and the
// songs toolbox's paste and insert) lives in songlines.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/dialog.h"
#include "rbtape/rbtape.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/app/tapelist.h"

class TApplication;
class SongsToolBox;

inline constexpr int IDD_ADDTAPE = 23456;

class DarIde_AddTapeDlg : public TDialog, public TapeFuncs, public TapeFollower {
 public:
  // Controls beside the ones TapeFuncs names.
  static constexpr int IDC_SORTKEY = 102;
  static constexpr int IDC_DATEBUTTON = 245;
  static constexpr int IDC_TAPE1TYPE = 97;
  static constexpr int IDC_TAPE2TYPE = 98;
  static constexpr int IDC_TAPE1TIME = 100;  // editable combos of the lengths
  static constexpr int IDC_TAPE2TIME = 101;
  static constexpr int IDC_FIRSTSONG = 4001;  // titles 4001 to 4034, slot = id - 4001
  static constexpr int IDC_LASTSONG = 4034;
  static constexpr int IDC_FIRSTJAM = 5001;  // the jam-code list of a title: its id + 1000
  static constexpr int JAM_LIST_OFFSET = 1000;
  static constexpr int IDC_SAVE = 288;
  static constexpr int IDC_CLOSE = IDOK;
  static constexpr int IDC_DATA = 254;
  static constexpr int IDC_FONTS = 253;
  static constexpr int IDC_SONGS = 99;
  static constexpr int IDC_PRINT = 256;
  static constexpr int IDC_PREVIEW = 211;
  static constexpr int IDC_CUT = 205;
  static constexpr int IDC_COPY = 206;
  static constexpr int IDC_PASTE = 207;
  static constexpr int IDC_INSERT = 655;
  static constexpr int HELP_CONTEXT = 8;

  // What is read back from the controls, in bytes (the edits hold no more).
  static constexpr int SORTKEY_CHARS = 18;
  static constexpr int LOCATION_CHARS = 41;
  static constexpr int TIME_CHARS = 7;
  static constexpr int TITLE_CHARS = 32;
  static constexpr int COMMENT_CHARS = 77;

  static constexpr int SLOTS = 34;

  // module is the program (AppInstance); the window is made by Create.
  DarIde_AddTapeDlg(TWindow* parent, int resourceId, TApplication* module);
  ~DarIde_AddTapeDlg() override;

  // Fills the choice lists; the first LoadTape then fills the fields.
  void EvInitDialog() override;
  // Every way of closing: the save question, then the toolbox and the new
  // tape go. When the user wanted the save and it could not be done, the
  // window stays open with the edits.
  void Destroy(int result = IDCANCEL) override;
  const char* GetClassName() const override;
  // Close: the toolbox window goes first.
  bool CanClose() override;
  // Another tape made current elsewhere is loaded (LoadTape(0)).
  void CurrentTapeChanged(Change change) override;

  // Mode 1: a new empty tape (its record will be RecordCount); mode 0:
  // CurrentTape, the record CurrentRecord. Offers to save the changes of the
  // tape shown first (not on the window's first load).
  void LoadTape(std::int16_t mode);
  // The controls into the tape; the fields the dialog does not show keep
  // their values.
  void ReadTapeFromDialog(TAPE& tape);
  // 1 when the controls differ from the tape as loaded or last saved.
  std::int16_t HasTapeChanged();
  // Writes editedTape (the caller has read the controls into it) and updates
  // the tape list and the song list. False when nothing was written: the
  // date dialog was cancelled, or the save was refused or failed (the user
  // has been told).
  bool SaveTape();
  // The Save button.
  void SaveEditedTape();

  // The jam codes changed: the jam-code lists show the table's names again,
  // each song keeping its code number.
  void ReloadJamCodeLists();

  // --- buttons
  void EditTapeDetails();
  void ShowLabelFonts();
  void OpenSongsToolbox();
  void PrintFromDialog();
  void PreviewFromDialog();
  void EnterCustomDate();
  // The label fonts dialog or the font copy wrote new fonts into the record:
  // when it is the tape shown, the tape here takes them (and a later save
  // keeps them).
  void RecordFontsRewritten(std::int16_t record);

  // --- song lines (songlines.cpp)
  void CutSongLine();
  void CopySongLine();
  void PasteSongLine();
  void InsertSongLine();
  // A tracked control got the focus.
  void TrackFocus(int id);
  // The songs toolbox's Paste and Insert.
  void PutToolboxSong(const char* text);
  void InsertToolboxSong(const char* text);

  std::int16_t toolboxOpen = 0;     // the songs toolbox's window exists
  std::int16_t newTapeMode = 0;     // the tape shown is not yet in the catalog file
  TAPE editedTape;                  // the controls are read into it
  TAPE savedTape;                   // as loaded or last saved: the change test's reference
  std::int16_t firstLoad = 0;       // from EvInitDialog until the first LoadTape
  std::int16_t recordNumber = 0;    // the tape's record; for a new tape the one it is to get
  SongsToolBox* toolbox = nullptr;  // made by EvInitDialog, deleted with this dialog
  std::int16_t focusedField = IDC_FIRSTSONG;  // the tracked control focused last

 private:
  // The date field as a stored date into out; 1 when it is a date to keep.
  // A field still showing the date the dialog put there gives that date
  // back as it is stored (assorted, numbered and partly unknown dates
  // included); anything else is read as a typed date.
  std::int16_t ReadDate(char (&out)[9]);
  // Shows the medium form of a stored date and remembers which date it is.
  void ShowDate(const char (&date)[9]);
  // "Save changes to %s %s?"; true for Yes.
  bool AskToSave(const char* artist, const char (&date)[9]);
  // Why the record may not be written; null when it may.
  const char* SaveRefusal(std::int16_t record) const;
  void SetCaptionFor(const char* prefix, const TAPE& tape);
  void AddSongTitles(TAPE& tape);
  void FillChoiceLists();
  void FillJamCodeLists();
  // Song codes outside the table become 0, as the jam-code lists show them.
  static void ClampJamCodes(TAPE& tape);

  // What the file held for the tape when it was loaded or last saved here.
  TAPE loadedRecord_;
  bool hasLoadedRecord_ = false;
  std::string loadedPath_;
  char shownDate_[9] = {};
};

// The Add Tape and Edit Tape commands' shared step: the open dialog, or a
// new one (the closed one is deleted first), with the main frame as parent
// when MainWindowAsParent is on. Null when its window cannot be made.
DarIde_AddTapeDlg* MakeAddTapeWindow();

// Closing all child windows: an open dialog closes as by Cancel (with its
// save question) and the object is deleted.
void CloseAddTapeWindow();

// True when the open catalog holds as many records as a file can; the user
// has then been told, with the owner as the box's owner.
bool RefuseAddWhenCatalogFull(TWindow* owner);
