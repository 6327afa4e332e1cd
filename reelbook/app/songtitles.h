// SongTitles: the distinct song titles of the listed tapes, collected while
// the song window's list is built (the open, the song window's fill) and
// handed to the list in its order at the end.
//
// A title is taken as the record holds it after the right-trim; empty titles
// and titles whose jam code is excluded from searches are left out. Titles
// are distinct by exact bytes: "River" after "Blue River" and "cream" after
// "Cream" are titles of their own. The list order is the sorted list's: the
// case-insensitive collation, titles that compare equal in the order they
// were first met, as one sorted insert after another would leave them.
//
// The work is done at the end, in n log n: one collation key per title, one
// sort, and repeats dropped where the sort brings them together. While
// collecting, a small table of recent titles keeps most repeats out, so a
// catalog of a few hundred songs played again and again holds little.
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
  // Takes one title of a song slot, at most its 32 bytes (an empty one too:
  // the caller leaves those out).
  void Add(std::string_view title);

  // Nothing collected and nothing held.
  bool empty() const { return entries_.empty() && text_.empty(); }

  // Takes the titles collected so far, distinct and in the list's order.
  // Their texts stay in the collection until clear() or TakeText().
  std::vector<std::string_view> TakeSorted();
  // Hands over the block the titles of TakeSorted lie in, each followed by a
  // NUL (TListBox::LoadStrings keeps it); the collection is then empty.
  std::vector<char> TakeText();
  void clear();

 private:
  std::string_view entry(std::uint32_t index) const;

  struct Entry {
    std::uint32_t offset;  // in text_, where a NUL follows the title
    std::uint32_t length;
  };
  // The recent titles by hash: a title's hash and its entry index + 1 (0:
  // none). A newer title takes the place of an older one with the same
  // place; the sort drops the repeats that get past it.
  struct Recent {
    std::uint32_t hash;
    std::uint32_t entry;
  };
  static constexpr std::size_t kRecent = 1u << 15;

  std::vector<char> text_;      // the titles in the order met, each followed by a NUL
  std::vector<Entry> entries_;  // in the order met, a few repeats among them
  std::vector<Recent> recent_;  // kRecent places once the first title comes
};
