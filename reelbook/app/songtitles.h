// SongTitles: the distinct song titles of the listed tapes, collected while
// the song window's list is built (the open, the song window's fill) and
// handed to the list in its order at the end.
//
// A title is taken as the record holds it after the right-trim; empty titles
// and titles whose jam code is excluded from searches are left out. Titles
// are distinct by exact bytes: "River" after "Blue River" and "cream" after
// "Cream" are titles of their own. The list order is the sorted list's: the
// case-insensitive collation, titles that compare equal in the order they
// were first met, as one sorted insert after another would leave them. The
// sort is done once, on one collation key per distinct title, so a catalog
// of a million titles is collected and ordered in n log n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"

class SongTitles {
 public:
  // Right-trims the titles of the tape in the record (SHORTNAME) and takes
  // those that count. A jam-code number outside 0 to jamCodeCount counts as
  // 0, the blank code; the table block is read as it stands (the caller need
  // not lock it).
  void AddTape(TAPE& tape, plat::BlockHandle jamCodes, int jamCodeCount);
  // Takes one title unless it was met before; true when it was new.
  bool Add(std::string_view title);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The titles in the list's order; the collection is left empty.
  std::vector<std::string> TakeSorted();
  void clear();

 private:
  std::string_view entry(std::uint32_t index) const;
  void grow();

  struct Entry {
    std::uint32_t offset;  // in text_
    std::uint32_t length;
  };
  std::string text_;             // the titles run together, in the order met
  std::vector<Entry> entries_;   // one per distinct title
  std::vector<std::uint32_t> slots_;  // open hash of the titles: entry index + 1, 0 free
};
