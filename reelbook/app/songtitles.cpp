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

void SongTitles::grow() {
  std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    std::size_t s = hashOf(entry(i)) & mask;
    while (slots[s]) s = (s + 1) & mask;
    slots[s] = i + 1;
  }
  slots_.swap(slots);
}

bool SongTitles::Add(std::string_view title) {
  // At most half full, so a probe ends soon.
  if ((entries_.size() + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t s = hashOf(title) & mask;
  for (; slots_[s]; s = (s + 1) & mask)
    if (entry(slots_[s] - 1) == title) return false;
  entries_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(title.size())});
  text_.append(title);
  slots_[s] = static_cast<std::uint32_t>(entries_.size());
  return true;
}

std::vector<std::string> SongTitles::TakeSorted() {
  // One key per title, all in one string; the first eight key bytes, read as
  // a big-endian number, settle most compares without touching the keys.
  struct Item {
    std::uint64_t head;
    std::uint32_t key;    // offset in keys
    std::uint32_t index;  // the order met, which decides between equals
  };
  std::string keys;
  std::vector<Item> items;
  items.reserve(entries_.size());
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const std::size_t at = keys.size();
    plat::appendCollationKeyNoCase(entry(i), keys);
    std::uint64_t head = 0;
    for (std::size_t k = 0; k < 8; ++k)
      head = (head << 8) | (at + k < keys.size() ? static_cast<unsigned char>(keys[at + k]) : 0u);
    items.push_back({head, static_cast<std::uint32_t>(at), i});
  }
  // The key of a title of n bytes has 2n + 1.
  const auto keyOf = [&](const Item& item) {
    return std::string_view(keys).substr(item.key, 2 * entries_[item.index].length + 1);
  };
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    const int c = keyOf(a).compare(keyOf(b));
    return c != 0 ? c < 0 : a.index < b.index;
  });

  std::vector<std::string> sorted;
  sorted.reserve(items.size());
  for (const Item& item : items) sorted.emplace_back(entry(item.index));
  clear();
  return sorted;
}

void SongTitles::clear() {
  std::string().swap(text_);
  std::vector<Entry>().swap(entries_);
  std::vector<std::uint32_t>().swap(slots_);
}
