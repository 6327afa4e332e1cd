// SongTitles: collecting the distinct song titles and putting them in the
// song list's order.
#include "reelbook/app/songtitles.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/core/collate.h"
#include "platform/core/fieldtext.h"
#include "rbutils/rbutils.h"

namespace {

// Whether songs of this jam code stay out of the song lists.
bool excludedFromSearch(plat::BlockHandle table, int code, int codeCount) {
  if (code < 0 || code > codeCount) code = 0;
  if (!table) return false;
  const std::size_t offset = static_cast<std::size_t>(code) * sizeof(JAMCODE);
  if (offset + sizeof(JAMCODE) > plat::blockSize(table)) return false;
  const std::uint8_t* bytes = plat::lockBlock(table);
  std::int16_t exclude = 0;
  std::memcpy(&exclude, bytes + offset + offsetof(JAMCODE, excludeFromSearch), sizeof exclude);
  plat::unlockBlock(table);
  return exclude != 0;
}

// FNV-1a: titles are short, and the catalog's own texts give no reason for a
// stronger hash.
std::uint32_t hashOf(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

}  // namespace

void SongTitles::AddTape(TAPE& tape, plat::BlockHandle jamCodes, int jamCodeCount) {
  for (TAPESONG& song : tape.songs) {
    SHORTNAME(song.title, sizeof song.title);
    const std::size_t length = plat::fieldLength(song.title, sizeof song.title);
    if (length == 0) continue;
    if (excludedFromSearch(jamCodes, int(song.jamCode), jamCodeCount)) continue;
    Add(std::string_view(song.title, length));
  }
}

std::string_view SongTitles::entry(std::uint32_t index) const {
  const Entry& e = entries_[index];
  return std::string_view(text_).substr(e.offset, e.length);
}

void SongTitles::Add(std::string_view title) {
  title = title.substr(0, sizeof(TAPESONG::title));  // the sort keeps lengths in a byte
  if (recent_.empty()) recent_.assign(kRecent, Recent{0, 0});
  const std::uint32_t hash = hashOf(title);
  Recent& place = recent_[hash & (kRecent - 1)];
  if (place.entry && place.hash == hash && entry(place.entry - 1) == title) return;
  entries_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(title.size())});
  text_.append(title);
  place = {hash, static_cast<std::uint32_t>(entries_.size())};
}

namespace {

// Eight key bytes from at on, as a big-endian number; bytes past the end are 0.
std::uint64_t keyWord(const std::string& keys, std::size_t at, std::size_t end) {
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < 8; ++k)
    word = (word << 8) | (at + k < end ? static_cast<unsigned char>(keys[at + k]) : 0u);
  return word;
}

}  // namespace

std::vector<std::string_view> SongTitles::TakeSorted() {
  std::vector<Recent>().swap(recent_);

  // One key per title, all in one string. The first sixteen key bytes, as
  // two big-endian numbers, settle most compares without touching the keys.
  // A key padded with zeros equals another only when the two are the same
  // (a key ends in a byte above 0 or in its one 0 after the letters), so
  // where the heads tie the rest of the keys decides.
  struct Item {
    std::uint64_t head[2];
    std::uint32_t key;      // offset in keys
    std::uint32_t text;     // offset in text_: the order met, which decides between equals
    std::uint8_t keyLength;
    std::uint8_t textLength;
    bool runStart;  // the first of the titles whose keys are equal
  };
  static_assert(sizeof(TAPESONG::title) * 2 + 1 <= 255, "a key's length fits its byte");
  std::string keys;
  keys.reserve(2 * text_.size() + entries_.size());  // a title of n bytes has a key of at most 2n + 1
  std::vector<Item> items;
  items.reserve(entries_.size());
  for (const Entry& e : entries_) {
    const std::size_t at = keys.size();
    plat::appendCollationKeyNoCase(std::string_view(text_).substr(e.offset, e.length), keys);
    const std::size_t end = keys.size();
    items.push_back({{keyWord(keys, at, end), keyWord(keys, at + 8, end)}, static_cast<std::uint32_t>(at),
                     e.offset, static_cast<std::uint8_t>(end - at), static_cast<std::uint8_t>(e.length), false});
  }
  std::vector<Entry>().swap(entries_);
  const std::string_view allKeys(keys);
  const auto compareKeys = [allKeys](const Item& a, const Item& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0] ? -1 : 1;
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1] ? -1 : 1;
    const std::size_t sa = std::min<std::size_t>(a.keyLength, 16);
    const std::size_t sb = std::min<std::size_t>(b.keyLength, 16);
    if (a.keyLength == sa && b.keyLength == sb) return 0;
    return allKeys.substr(a.key + sa, a.keyLength - sa).compare(allKeys.substr(b.key + sb, b.keyLength - sb));
  };
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    const int c = compareKeys(a, b);
    return c != 0 ? c < 0 : a.text < b.text;
  });

  // Titles that are the same bytes have the same key, so a repeat sits in
  // the run of its equals, behind the first time it was met. The runs are
  // marked first, so that the keys are gone before the lines are made.
  for (std::size_t i = 0; i < items.size(); ++i)
    items[i].runStart = i == 0 || compareKeys(items[i - 1], items[i]) != 0;
  std::string().swap(keys);
  std::vector<std::string_view> sorted;
  sorted.reserve(items.size());
  const std::string_view allText(text_);
  std::size_t kept = 0;  // the first line of the current run
  for (const Item& item : items) {
    const std::string_view title = allText.substr(item.text, item.textLength);
    if (item.runStart) kept = sorted.size();
    bool repeat = false;
    for (std::size_t k = kept; k < sorted.size() && !repeat; ++k) repeat = sorted[k] == title;
    if (!repeat) sorted.push_back(title);
  }
  return sorted;
}

void SongTitles::clear() {
  std::string().swap(text_);
  std::vector<Entry>().swap(entries_);
  std::vector<Recent>().swap(recent_);
}
