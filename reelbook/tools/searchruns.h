// The three runs of a search result window, and the tests they make of one
// tape.
//
// - RunSongSearch lists every song slot whose title contains SearchTitle
//   (case-sensitive), unless the slot's jam code is excluded from searches,
//   of every tape of the tape list that CurrentFilter passes: one row per
//   matching slot.
// - RunMultiSongSearch lists the tapes that hold every title of the
//   window's title list (case folded, A to Z only), in exact order, in the
//   given order or in any order: one row per tape.
// - RunDataSearch lists the tapes that pass the window's own criteria.
//
// Each run holds BusyFlag, disables the main frame, reads the tapes in
// tape-list order through one open file into a record of its own (so
// CurrentTape and LabelPrefs stay as they are while the other windows work),
// lets the waiting messages through after every slot (every tape for the
// data search) and asks "Cancel Search?" when the window's Cancel was
// pressed. It ends with the hits shown and the first hit current, or with
// the window closed (no hits, or cancelled).
//
// Slots are the 34 songs of a tape, tape 2's after tape 1's; only the 32
// stored characters of a title take part, up to its terminator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"

class DarIde_SongSearchDialog;
class TAPEFILTER;

void RunSongSearch(DarIde_SongSearchDialog& window);
void RunMultiSongSearch(DarIde_SongSearchDialog& window, std::int16_t order);
void RunDataSearch(DarIde_SongSearchDialog& window);

// The title of a slot as stored: up to its terminator, at most 32 characters.
std::string_view SlotTitle(const TAPESONG& song);

// Which jam codes keep their songs out of song searches, read once from the
// table: entry j for code j, 0 to codeCount. A code outside counts as 0.
class JamCodeExclusions {
 public:
  JamCodeExclusions(plat::BlockHandle table, int codeCount);
  bool Excluded(int code) const;

 private:
  std::vector<bool> excluded_;
};

// Folds A to Z to a to z in all size bytes (a terminator does not end it);
// every other byte stays.
void LowerAsciiLetters(char* text, std::size_t size);
std::string LowerAsciiLetters(std::string_view text);

// The titles of a title list: cut at every "~", empty pieces dropped.
std::vector<std::string> SplitTitleList(std::string_view list);
// The title list of titles, each followed by "~", in a new movable block
// (null when it cannot be had).
plat::BlockHandle MakeTitleList(const std::vector<std::string>& titles);
std::string TitleListText(plat::BlockHandle list);

// Whether a slot's stored title (32 bytes, up to a terminator) holds the text.
bool SlotHoldsTitle(const char* slotTitle, std::string_view title);
// The song search's test of one slot: the title holds the sought text and
// the slot's jam code is not excluded (the filter is the caller's).
bool SongSlotMatches(const TAPESONG& song, std::string_view title, const JamCodeExclusions& jam);

// The multi-song search's test of one tape, with the titles already folded
// by LowerAsciiLetters. The tape's slot titles are folded in place as they
// are looked at. After every slot looked at, step() runs; when it answers
// false the test stops there (and answers false). True when the tape holds
// the titles in the order mode (0 exact order: each title in the slot right
// after the slot of the one before, the first title in the first slot that
// holds it; 1 this order: each in a later slot; 2 any order: anywhere).
template <class Step>
bool TapeHoldsTitles(TAPE& tape, const std::vector<std::string>& titles, std::int16_t order,
                     Step&& step, bool* stopped = nullptr) {
  constexpr int kSlots = static_cast<int>(sizeof tape.songs / sizeof tape.songs[0]);
  int start = 0;
  int end = kSlots;
  std::uint64_t folded = 0;  // the slots folded so far: each is folded once
  for (std::size_t k = 0; k < titles.size(); ++k) {
    if (order == 2) start = 0;
    bool found = false;
    for (int s = start; s < end; ++s) {
      TAPESONG& song = tape.songs[s];
      if (!(folded >> s & 1)) {
        LowerAsciiLetters(song.title, sizeof song.title);
        folded |= std::uint64_t{1} << s;
      }
      if (SlotTitle(song).find(titles[k]) != std::string_view::npos) {
        if (order == 1) start = s + 1;
        if (order == 0) {
          start = s + 1;
          end = s + 2 < kSlots ? s + 2 : kSlots;
        }
        found = true;
      }
      if (!step()) {
        if (stopped) *stopped = true;
        return false;
      }
      if (found) break;
    }
    if (!found) return false;
  }
  return !titles.empty();
}
