// Deleting, packing and un-deleting tapes.
//
// A deleted tape is only marked in its record and leaves the tape list; the
// pack rewrites the catalog without the marked records. The new file is
// written beside the catalog, checked and renamed over it, so that a pack
// that fails or is interrupted leaves the catalog as it was. The catalog is
// locked for the length of the pack: another copy of the program appending
// or writing to it waits, and a pack while another copy holds it is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/dialog.h"

class TApplication;
class TListBox;
class TMenu;

inline constexpr int IDD_PACK = 200;

// Marks the record deleted in the file and takes its line out of the tape
// list and every search result window (the label preview closes, the label
// fonts dialog hides); DeletedList gets the record, no tape stays current.
// A record that cannot be read or written changes nothing and says so in a
// box owned by owner. True when the record is marked. Cut uses it too.
bool MarkTapeDeleted(std::int16_t record, TWindow* owner);

// The record of the tape-list line the user sees selected; 0 when no line
// is selected or its record is no tape of the file. Delete and Cut act on
// this one tape.
std::int16_t SelectedTapeRecord();

// Mode 0 grays, mode 1 enables the commands a long run keeps out; any other
// mode does nothing.
void GrayMenuItems(TMenu* menu, int mode);

// The tape list's edge for the pack advice: a quarter or more of the records
// (the header counted) marked.
bool PackAdvised(std::int16_t deletedCount, std::int16_t recordCount);

// The outcome of a pack of the file.
enum class PackResult {
  Packed,      // the file holds the kept records now
  Locked,      // another program holds the file's lock; nothing was done
  Unreadable,  // the catalog could not be opened or read; nothing was done
  Unwritten,   // the new file could not be written or checked; the catalog is as it was
  Stopped,     // the step asked to stop before the rename; the catalog is as it was
};

// Rewrites the catalog without its marked records: record 0 as it is, then
// every record whose deleted field is 0, in their order; a partial record
// at the end is left out. step(done, total) is called after each record;
// false stops the pack before the rename. kept receives the number of
// records of the new file.
PackResult PackCatalog(const std::string& path, const std::function<bool(int, int)>& step,
                       std::int16_t* kept = nullptr);

// The Pack / Un-Delete dialog: the marked tapes, one line each, and the
// buttons to pack, un-delete one, cancel and for help.
class PackDlg : public TDialog {
 public:
  static constexpr int IDC_LIST = 102;
  static constexpr int IDC_UNDELETE = 101;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 10;

  PackDlg(TWindow* parent, int resourceId, TApplication* module);
  ~PackDlg() override;

  void SetupWindow() override;
  const char* GetClassName() const override { return "PackDlg"; }
  bool CanClose() override { return true; }

  // The selected line's tape loses its mark and goes to the end of the tape
  // list, selected; with no marked tape left the dialog closes (cancel).
  void UnDeleteTape();

 private:
  TListBox* list = nullptr;
};
