// DistinctTexts: an ordered list of texts in which each text stands once.
//
// The artist, location, song-title and font-face lists collect every distinct
// text of a catalog or of the installed fonts, in the order in which they were
// first met. A text is a duplicate only when it matches an entry exactly, byte
// for byte and case included: "Cream" and "Creamery" are two entries, and so
// are "Cream" and "cream". Adding is O(1) on average (a hash set of the
// entries stands beside the list), so a catalog of 32,767 tapes fills its
// lists in linear time. The empty text is a text like any other; callers that
// want no blank entry leave it out themselves.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

class DistinctTexts {
 public:
  DistinctTexts() = default;
  DistinctTexts(const DistinctTexts& other);
  DistinctTexts& operator=(const DistinctTexts& other);
  DistinctTexts(DistinctTexts&& other);
  DistinctTexts& operator=(DistinctTexts&& other);

  // Appends the text unless an entry equals it; true when it was appended.
  bool add(std::string_view text);
  bool contains(std::string_view text) const;

  std::size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  // The entry at index (0 to size() - 1), in the order of adding.
  const std::string& at(std::size_t index) const { return texts_.at(index); }

  auto begin() const { return texts_.cbegin(); }
  auto end() const { return texts_.cend(); }

  void clear();

 private:
  // A deque never moves its elements when it grows, so the views in seen_
  // stay valid for as long as their entries exist.
  std::deque<std::string> texts_;
  std::unordered_set<std::string_view> seen_;
  // The entry added or met last: tapes in a row share their artist and
  // location, and one comparison is cheaper than a look-up in the set.
  // (A view into that entry; none while haveLast_ is false.)
  std::string_view last_;
  bool haveLast_ = false;
};
