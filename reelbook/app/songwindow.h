// SongWindow: the song window, the client's second pane, listing every
// distinct song title of the tapes in the tape list.
//
// It is filled while a catalog opens (ReadSongsAtOpen) or on demand (the
// song window command, Refresh Song Window), under the progress dialog.
// Selecting a title puts a hint in the status bar; double-clicking it opens
// a song search result window for the title. The titles themselves are
// collected by SongTitles (app/songtitles.h), as for the open.
#pragma once

#include <cstdint>

#include "platform/gui/window.h"

class SongWindow : public TWindow {
 public:
  SongWindow(TWindow* parent, const char* title = nullptr, void* module = nullptr);
  ~SongWindow() override;
  const char* GetClassName() const override { return "SongWindow"; }

  // Fills the list from the tapes of the tape list (command 286 too).
  void ReadSongTitles();
  // The list's selection change and double-click.
  void SelectSongTitle();
  void FindSongOccurrences();
  // (Re)makes SongListFont from ListBoxFonts entry 4 and sets it on the list.
  void SetSongListFont();

  // Set by the progress dialog's Cancel while the list fills.
  std::int16_t cancelFlag = 0;
};
