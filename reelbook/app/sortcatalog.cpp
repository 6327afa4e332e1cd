// The catalog sort without its windows: the keys, their order and the
// rewrite of the file.
#include "reelbook/app/sortcatalog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "platform/core/collate.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"

const char* const SortFieldNames[SORT_FIELD_KINDS] = {
    "Artist", "Date", "Location", "Source", "Format", "Gen.", "Quality", "Sets", "Times", "[*None*]"};

std::int16_t SortFieldKinds[3] = {0, 1, 2};
std::int16_t SortDescending[3] = {0, 0, 0};
std::int16_t PackWhileSorting = 0;

namespace {

// Records per read and per write of the passes (about 64 KiB).
constexpr int kChunkRecords = 36;

void setKeyText(char (&key)[SORTKEY::TEXT_SIZE], std::string_view text) {
  const std::size_t length = std::min(text.size(), sizeof key - 1);
  std::memcpy(key, text.data(), length);
  key[length] = '\0';
}

void setKeyField(char (&key)[SORTKEY::TEXT_SIZE], const char* field, std::size_t width) {
  setKeyText(key, std::string_view(field, plat::fieldLength(field, width)));
}

void buildKey(char (&key)[SORTKEY::TEXT_SIZE], int kind, TAPE& tape) {
  char text[256] = "";
  switch (kind) {
    case 0:
      if (tape.artistSortKey[0] != '\0')
        setKeyField(key, tape.artistSortKey, sizeof tape.artistSortKey);
      else
        setKeyField(key, tape.artist, sizeof tape.artist);
      return;
    case 1: setKeyField(key, tape.date, sizeof tape.date); return;
    case 2: setKeyField(key, tape.location, sizeof tape.location); return;
    case 3: setKeyText(key, tape.Source(text)); return;
    case 4: setKeyText(key, tape.Format(text)); return;
    case 5: setKeyText(key, tape.Generation(text)); return;
    case 6: setKeyText(key, tape.QualityOfTape(text, QualityTextTable, UseLetterGradeSystem)); return;
    case 7: {
      char second[128] = "";
      tape.Tape1Type(text);
      tape.Tape2Type(second);
      setKeyText(key, std::string(text) + second);
      return;
    }
    case 8: setKeyText(key, tape.GetTimeString(text)); return;
    default: key[0] = '\0'; return;
  }
}

// -1, 0 or 1: the place of a's text against b's in the key's direction.
int compareKey(const char* a, const char* b, std::int16_t descending) {
  const int order = plat::compareCollated(a, b);
  if (order == 0) return 0;
  return (order > 0) == (descending == 0) ? 1 : -1;
}

bool readRecords(plat::File& file, int first, int count, char* buffer) {
  const std::size_t bytes = static_cast<std::size_t>(count) * TAPE_RECORD_SIZE;
  return file.readAt(static_cast<std::int64_t>(first) * TAPE_RECORD_SIZE, buffer, bytes) ==
         static_cast<std::int64_t>(bytes);
}

}  // namespace

void BuildSortKeys(SORTKEY& key, TAPE& tape) {
  buildKey(key.key1, SortFieldKinds[0], tape);
  buildKey(key.key2, SortFieldKinds[1], tape);
  buildKey(key.key3, SortFieldKinds[2], tape);
}

std::int16_t CompareSortKeys(const SORTKEY& a, const SORTKEY& b) {
  int order = compareKey(a.key1, b.key1, a.descending1);
  if (order == 0) order = compareKey(a.key2, b.key2, a.descending2);
  if (order == 0) order = compareKey(a.key3, b.key3, a.descending3);
  return order > 0 ? 1 : 0;
}

namespace {

// Every key as one string of bytes whose byte order is CompareSortKeys'
// order: the collation keys of its three texts one after the other, each
// inverted when its field sorts descending. No collation key is the start
// of another, so the first text that differs decides, as in the compare.
// The first eight bytes of each key, as a number, sit beside its index, so
// that most merges decide without touching the rest.
class OrderKeys {
 public:
  struct Entry {
    std::uint64_t head;
    int index;
  };

  explicit OrderKeys(const std::vector<SORTKEY>& keys) {
    starts_.reserve(keys.size() + 1);
    entries_.reserve(keys.size());
    for (const SORTKEY& k : keys) {
      const std::size_t start = bytes_.size();
      starts_.push_back(start);
      const std::pair<const char*, std::int16_t> fields[3] = {
          {k.key1, k.descending1}, {k.key2, k.descending2}, {k.key3, k.descending3}};
      for (const auto& [text, descending] : fields) {
        const std::size_t at = bytes_.size();
        plat::appendCollationKey(text, bytes_);
        if (descending != 0)
          for (std::size_t i = at; i < bytes_.size(); ++i)
            bytes_[i] = static_cast<char>(~static_cast<unsigned char>(bytes_[i]));
      }
      std::uint64_t head = 0;
      for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t at = start + i;
        head = head << 8 | (at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0u);
      }
      entries_.push_back({head, static_cast<int>(entries_.size())});
    }
    starts_.push_back(bytes_.size());
  }

  std::vector<Entry>& entries() { return entries_; }

  // True when a must come after b.
  bool after(const Entry& a, const Entry& b) const {
    if (a.head != b.head) return a.head > b.head;
    return key(a.index).compare(key(b.index)) > 0;
  }

 private:
  std::string_view key(int index) const {
    const auto i = static_cast<std::size_t>(index);
    return std::string_view(bytes_).substr(starts_[i], starts_[i + 1] - starts_[i]);
  }

  std::string bytes_;
  std::vector<std::size_t> starts_;
  std::vector<Entry> entries_;
};

}  // namespace

std::vector<int> SortKeyOrder(const std::vector<SORTKEY>& keys,
                              const std::function<bool(int, int)>& step) {
  const int n = static_cast<int>(keys.size());
  OrderKeys orderKeys(keys);
  std::vector<OrderKeys::Entry>& order = orderKeys.entries();
  std::vector<OrderKeys::Entry> merged(order.size());

  // Bottom-up merging: every pass moves each key once, so the progress is
  // the keys moved against passes x n.
  int passes = 0;
  for (int width = 1; width < n; width *= 2) ++passes;
  const int total = passes * n;
  int done = 0;
  int reported = 0;
  for (int width = 1; width < n; width *= 2) {
    const OrderKeys::Entry* from = order.data();
    OrderKeys::Entry* to = merged.data();
    for (int low = 0; low < n; low += 2 * width) {
      const int middle = std::min(low + width, n);
      const int high = std::min(low + 2 * width, n);
      int left = low, right = middle, out = low;
      // The right run's key goes first only when the left one must come
      // after it: equal keys keep their order.
      while (left < middle && right < high)
        to[out++] = orderKeys.after(from[left], from[right]) ? from[right++] : from[left++];
      while (left < middle) to[out++] = from[left++];
      while (right < high) to[out++] = from[right++];
      done += high - low;
      if (step && (done - reported >= 256 || done == total)) {
        reported = done;
        if (!step(done, total)) return {};
      }
    }
    order.swap(merged);
  }
  std::vector<int> result;
  result.reserve(order.size());
  for (const OrderKeys::Entry& e : order) result.push_back(e.index);
  return result;
}

SortResult SortCatalogFile(const std::string& path, const SortSteps& steps, std::int16_t* kept) {
  plat::File catalog;
  if (!catalog.open(path, plat::FileMode::ReadWrite)) return SortResult::Unreadable;
  // Held until the sorted file is in place: a tape another copy appended
  // after the keys were read would be lost.
  if (!catalog.lockExclusive(0)) return SortResult::Locked;
  const std::int64_t length = catalog.size();
  if (length < TAPE_RECORD_SIZE) return SortResult::Unreadable;
  const int records =
      static_cast<int>(std::min<std::int64_t>(length / TAPE_RECORD_SIZE, MAX_CATALOG_RECORDS));

  std::vector<SORTKEY> keys;
  std::vector<char> chunk;
  try {
    keys.reserve(static_cast<std::size_t>(records - 1));
    chunk.resize(static_cast<std::size_t>(kChunkRecords) * TAPE_RECORD_SIZE);
  } catch (const std::bad_alloc&) {
    return SortResult::NoMemory;
  }

  TAPE tape;
  for (int first = 1; first < records; first += kChunkRecords) {
    const int count = std::min(kChunkRecords, records - first);
    if (!readRecords(catalog, first, count, chunk.data())) return SortResult::Unreadable;
    for (int k = 0; k < count; ++k) {
      std::memcpy(static_cast<void*>(&tape), chunk.data() + static_cast<std::size_t>(k) * TAPE_RECORD_SIZE,
                  TAPE_RECORD_SIZE);
      if (PackWhileSorting && tape.deleted != 0) continue;
      SORTKEY& key = keys.emplace_back();
      key.recordNumber = static_cast<std::int16_t>(first + k);
      BuildSortKeys(key, tape);
      key.descending1 = SortDescending[0];
      key.descending2 = SortDescending[1];
      key.descending3 = SortDescending[2];
      if (steps.keys && !steps.keys(first + k, records - 1)) return SortResult::Stopped;
    }
  }

  std::vector<int> order;
  try {
    order = SortKeyOrder(keys, steps.sorting);
  } catch (const std::bad_alloc&) {
    return SortResult::NoMemory;
  }
  if (order.size() != keys.size()) return SortResult::Stopped;

  if (steps.rewriting) steps.rewriting();
  plat::AtomicFileWriter sorted;
  if (!sorted.open(path)) return SortResult::Unwritten;
  // Record 0, the header, goes over as it is, then the tapes in key order,
  // each copied byte for byte.
  if (!readRecords(catalog, 0, 1, chunk.data())) return SortResult::Unreadable;
  int buffered = 1;
  const int total = static_cast<int>(order.size());
  for (int i = 0; i < total; ++i) {
    const int record = keys[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])].recordNumber;
    if (!readRecords(catalog, record, 1, chunk.data() + static_cast<std::size_t>(buffered) * TAPE_RECORD_SIZE))
      return SortResult::Unreadable;
    if (++buffered == kChunkRecords) {
      if (!sorted.write(chunk.data(), chunk.size())) return SortResult::Unwritten;
      buffered = 0;
    }
    if (steps.written) steps.written(i + 1, total);
  }
  if (buffered > 0 &&
      !sorted.write(chunk.data(), static_cast<std::size_t>(buffered) * TAPE_RECORD_SIZE))
    return SortResult::Unwritten;
  const std::int64_t newRecords = total + 1;
  if (sorted.written() != newRecords * TAPE_RECORD_SIZE || !sorted.commit())
    return SortResult::Unwritten;
  if (kept) *kept = static_cast<std::int16_t>(newRecords);
  return SortResult::Sorted;
}
