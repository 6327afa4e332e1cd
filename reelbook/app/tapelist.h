// The tape list's edits, the one checked read of the current tape, and the
// windows that follow the current tape.
//
// Every change of a tape's line goes through here, so that the list and what
// is kept beside it stay in step: ListIndexMap (the record of each line),
// RecordCount, DeletedList with DeletedCount, and the distinct artists and
// locations with their counts. The distinct lists only grow between two
// opens: a text whose last tape went from the list stays offered until the
// next open builds them anew.
//
// The windows that show or edit the current tape (the label preview, the
// add/edit dialog, ...) follow it as TapeFollowers: whoever makes another
// tape current, writes the current tape or loses it tells them through
// TellTapeFollowers.
#pragma once

#include <cstdint>

#include "rbtape/rbtape.h"

class TWindow;

class TapeFollower {
 public:
  enum class Change {
    Selected,  // another tape is current now (CurrentTape holds it)
    Saved,     // the current tape was written with new data
    Gone,      // the current tape could not be read: no tape is current
  };
  // Editors hear of a change first: they may save their own tape and read
  // the current one again before the views draw it.
  enum class Order { Editor, View };

  virtual void CurrentTapeChanged(Change change) = 0;

 protected:
  TapeFollower() = default;
  // Stops following, should the window not have done so itself.
  virtual ~TapeFollower();
};

// A follower hears of every change from now on until it stops (a second
// call changes nothing).
void FollowCurrentTape(TapeFollower& follower, TapeFollower::Order order);
void StopFollowingCurrentTape(TapeFollower& follower);
// Tells every follower but the source, editors first. A follower that goes
// while it is told, or because of it, is told nothing more.
void TellTapeFollowers(TapeFollower::Change change, const TapeFollower* source = nullptr);

// --- the lines -------------------------------------------------------------------

// Appends the line of the tape, which stands in the file as record. A record
// at or beyond the counted end is a new one: RecordCount counts up to it
// (another copy of the program may have appended meanwhile). The tape's
// artist and location join the distinct lists. Returns the new line.
int AppendTapeLine(const TAPE& tape, std::int16_t record);
// The line, which shows the same record, shows the tape as it is now; its
// artist and location join the distinct lists. Returns the line, or -1 (and
// changes nothing) when no such line exists.
int ReplaceTapeLine(int line, const TAPE& tape);
// Takes the line out of the list and the map; its record stays in the file.
void RemoveTapeLine(int line);
// The line that shows the record: the hint when it does, else the first
// one; -1 when the record is not listed.
int LineOfRecord(std::int16_t record, int hint = -1);

// The maps and lists beside the tape list emptied: ListIndexMap, DeletedList
// and the distinct artists and locations, with their counts (a catalog is
// being opened or made).
void ClearTapeListMaps();

// The record was marked for deletion, or its mark was taken away.
void NoteTapeMarked(std::int16_t record);
void NoteTapeUnmarked(std::int16_t record);

// --- the current tape -----------------------------------------------------------

// Reads the record into CurrentTape. A record that can no longer be read
// (the file shrank, was replaced or removed since it was opened) leaves no
// tape current: CurrentTape is cleared, CurrentRecord and SelectionKind are
// 0, the tape list has no selection, the followers hear that the tape is
// gone, and a file error box, owned by owner (the main frame when null),
// says which file and that the tape cannot be read. False then.
bool ReadCurrentTape(std::int16_t record, TWindow* owner = nullptr);
