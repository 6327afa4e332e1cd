// SongTitles: collecting the distinct song titles and putting them in the
// song list's order.
#include "reelbook/app/songtitles.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/core/collate.h"
#include "platform/core/fieldtext.h"
#include "rbutils/rbutils.h"

namespace {

// Whether songs of this jam code stay out of the song lists; table is the
// locked jam-code table of size bytes (null: none).
bool excludedFromSearch(const std::uint8_t* table, std::size_t size, int code, int codeCount) {
  if (code < 0 || code > codeCount) code = 0;
  if (!table) return false;
  const std::size_t offset = static_cast<std::size_t>(code) * sizeof(JAMCODE);
  if (offset + sizeof(JAMCODE) > size) return false;
  std::int16_t exclude = 0;
  std::memcpy(&exclude, table + offset + offsetof(JAMCODE, excludeFromSearch), sizeof exclude);
  return exclude != 0;
}

// Eight bytes at a time: a title is at most 32 bytes, and the hash only
// spreads the titles over the table of recent ones. The last bytes are read
// as words that may overlap the ones before, never past the title's end.
std::uint32_t hashOf(std::string_view text) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const char* p = text.data();
  const std::size_t n = text.size();
  const auto word = [](const char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
  };
  const auto half = [](const char* at) {
    std::uint32_t w;
    std::memcpy(&w, at, 4);
    return static_cast<std::uint64_t>(w);
  };
  std::uint64_t h = (n + 1) * kMix;
  std::uint64_t last;
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      h = (h ^ word(p + i)) * kMix;
      h ^= h >> 29;
    }
    last = word(p + n - 8);
  } else if (n >= 4) {
    last = half(p) | half(p + n - 4) << 32;
  } else {
    last = n == 0 ? 0
                  : static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
                        static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
                        static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
  }
  h = (h ^ last) * kMix;
  return static_cast<std::uint32_t>(h >> 32);
}

}  // namespace

void SongTitles::AddTape(TAPE& tape, plat::BlockHandle jamCodes, int jamCodeCount) {
  // The table is locked once for the tape, not once for each title.
  const std::size_t tableSize = jamCodes ? plat::blockSize(jamCodes) : 0;
  const std::uint8_t* table = tableSize > 0 ? plat::lockBlock(jamCodes) : nullptr;
  for (TAPESONG& song : tape.songs) {
    // SHORTNAME's trim, which also gives the length.
    const std::size_t length = plat::rightTrimField(song.title, sizeof song.title);
    if (length == 0) continue;
    if (excludedFromSearch(table, tableSize, int(song.jamCode), jamCodeCount)) continue;
    Add(std::string_view(song.title, length));
  }
  if (table) plat::unlockBlock(jamCodes);
}

std::string_view SongTitles::entry(std::uint32_t index) const {
  const Entry& e = entries_[index];
  return std::string_view(text_.data() + e.offset, e.length);
}

void SongTitles::Add(std::string_view title) {
  title = title.substr(0, sizeof(TAPESONG::title));  // the sort keeps lengths in a byte
  if (recent_.empty()) recent_.assign(kRecent, Recent{0, 0});
  const std::uint32_t hash = hashOf(title);
  Recent& place = recent_[hash & (kRecent - 1)];
  if (place.entry && place.hash == hash && entry(place.entry - 1) == title) return;
  entries_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(title.size())});
  text_.insert(text_.end(), title.begin(), title.end());
  text_.push_back('\0');
  place = {hash, static_cast<std::uint32_t>(entries_.size())};
}

namespace {

// Eight key bytes as a big-endian number, so that numbers compare as the bytes do.
std::uint64_t keyWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

std::vector<std::string_view> SongTitles::TakeSorted() {
  std::vector<Recent>().swap(recent_);

  // The first 24 bytes of a title's collation key, as three big-endian
  // numbers, settle nearly every compare; no key is kept. A key padded with
  // zeros equals another only when the two are the same (a key ends in a
  // byte above 0 or in its one 0 after the letters), so only where the heads
  // tie and a key is longer than its head are both keys made again and
  // compared whole.
  struct Item {
    std::uint64_t head[3];
    std::uint32_t text;  // offset in text_: the order met, which decides between equals
    std::uint8_t textLength;
    std::uint8_t keyLength;
  };
  constexpr std::size_t kHead = sizeof(Item::head);
  constexpr std::size_t kKeyMax = 2 * sizeof(TAPESONG::title) + 1;
  static_assert(kKeyMax <= 255, "a key's length fits its byte");
  const std::string_view allText(text_.data(), text_.size());
  std::vector<Item> items;
  items.reserve(entries_.size());
  for (const Entry& e : entries_) {
    char key[kKeyMax + kHead];
    const std::size_t n = plat::collationKeyNoCase(allText.substr(e.offset, e.length), key);
    std::memset(key + n, 0, kHead);
    items.push_back({{keyWord(key), keyWord(key + 8), keyWord(key + 16)}, e.offset,
                     static_cast<std::uint8_t>(e.length), static_cast<std::uint8_t>(n)});
  }
  std::vector<Entry>().swap(entries_);
  const auto compareKeys = [allText](const Item& a, const Item& b) {
    for (std::size_t k = 0; k < 3; ++k)
      if (a.head[k] != b.head[k]) return a.head[k] < b.head[k] ? -1 : 1;
    if (a.keyLength <= kHead && b.keyLength <= kHead) return 0;
    char keyA[kKeyMax], keyB[kKeyMax];
    const std::size_t na = plat::collationKeyNoCase(allText.substr(a.text, a.textLength), keyA);
    const std::size_t nb = plat::collationKeyNoCase(allText.substr(b.text, b.textLength), keyB);
    return std::string_view(keyA, na).compare(std::string_view(keyB, nb));
  };
  const auto before = [&](const Item& a, const Item& b) {
    const int c = compareKeys(a, b);
    return c != 0 ? c < 0 : a.text < b.text;
  };
  // First grouped in place by the first two key bytes (a radix pass), then
  // each group sorted: the compares work within titles that start alike.
  constexpr std::size_t kGroups = 1u << 16;
  const auto groupOf = [](const Item& item) { return static_cast<std::size_t>(item.head[0] >> 48); };
  std::vector<std::uint32_t> groupStart(kGroups + 1, 0);
  for (const Item& item : items) ++groupStart[groupOf(item) + 1];
  for (std::size_t g = 0; g < kGroups; ++g) groupStart[g + 1] += groupStart[g];
  std::vector<std::uint32_t> fill(groupStart.begin(), groupStart.end() - 1);
  for (std::size_t g = 0; g < kGroups; ++g) {
    while (fill[g] < groupStart[g + 1]) {
      Item& item = items[fill[g]];
      const std::size_t home = groupOf(item);
      if (home == g)
        ++fill[g];
      else
        std::swap(item, items[fill[home]++]);
    }
  }
  std::vector<std::uint32_t>().swap(fill);
  for (std::size_t g = 0; g < kGroups; ++g)
    if (groupStart[g + 1] - groupStart[g] > 1)
      std::sort(items.begin() + groupStart[g], items.begin() + groupStart[g + 1], before);

  // Titles that are the same bytes have the same key, so a repeat sits in
  // the run of its equals, behind the first time it was met.
  std::vector<std::string_view> sorted;
  sorted.reserve(items.size());
  std::size_t kept = 0;  // the first line of the current run
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::string_view title = allText.substr(item.text, item.textLength);
    if (i == 0 || compareKeys(items[i - 1], item) != 0) kept = sorted.size();
    bool repeat = false;
    for (std::size_t k = kept; k < sorted.size() && !repeat; ++k) repeat = sorted[k] == title;
    if (!repeat) sorted.push_back(title);
  }
  return sorted;
}

std::vector<char> SongTitles::TakeText() {
  std::vector<char> text = std::move(text_);
  clear();
  return text;
}

void SongTitles::clear() {
  std::vector<char>().swap(text_);
  std::vector<Entry>().swap(entries_);
  std::vector<Recent>().swap(recent_);
}
