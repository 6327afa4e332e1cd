// SongsToolBox: the songs toolbox, a small modeless window beside the
// add/edit tape dialog that offers every title of the song window's list for
// pasting or inserting into the dialog's song lines, with a type-ahead
// search.
//
// The add/edit dialog makes the object when its window is set up and deletes
// it with itself; "So&ngs..." makes the window, which fills its list anew
// from the song window each time. ToolboxOwner is the dialog it serves.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/gui/dialog.h"

class DarIde_AddTapeDlg;

inline constexpr int IDD_SONGSTOOLBOX = 8989;

class SongsToolBox : public TDialog {
 public:
  static constexpr int IDC_TITLE = 103;   // the title to paste; also the type-ahead text
  static constexpr int IDC_TITLES = 102;  // every title of the song window, sorted
  static constexpr int IDC_SELECT = 206;
  static constexpr int IDC_PASTE = 207;
  static constexpr int IDC_INSERT = 655;
  static constexpr int HELP_CONTEXT = 11;
  // A title is at most as long as a song slot holds.
  static constexpr int TITLE_CHARS = 32;

  // initialFocus is the dialog's focused field at this moment; the object
  // makes ToolboxOwner the dialog.
  SongsToolBox(DarIde_AddTapeDlg* parent, int resourceId, std::int16_t initialFocus);
  ~SongsToolBox() override;

  // Fills the list from the song window's (filling that first when it has
  // not been) and places the window beside the dialog.
  void EvInitDialog() override;
  // Every way of closing: the dialog learns that the window is gone.
  void Destroy(int result = IDCANCEL) override;
  const char* GetClassName() const override;
  bool CanClose() override;

  // Select, Paste and Insert are on while id is a song line of the dialog.
  void EnableSongEditButtons(std::int16_t id);

 private:
  void ShowListedSong();
  void SelectSong();
  void MatchTypedSong();
  void PasteFromToolbox();
  void InsertFromToolbox();
  // After a paste or insert: no title, no selection, Paste and Insert off.
  void StartAgain();
  void PlaceBesideOwner();
  void EnableButtons(std::initializer_list<int> ids, bool enable);
  // The title of 103 as the dialog takes it.
  std::string TypedTitle() const;

  std::int16_t initialFocus;
  DarIde_AddTapeDlg* owner_;
};
