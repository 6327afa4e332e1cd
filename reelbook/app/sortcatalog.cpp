// The catalog sort without its windows: the keys, their order and the
// rewrite of the file.
#include "reelbook/app/sortcatalog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>
#include <string_view>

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
  return file.seek(static_cast<std::int64_t>(first) * TAPE_RECORD_SIZE) &&
         file.read(buffer, bytes) == static_cast<std::int64_t>(bytes);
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

std::vector<int> SortKeyOrder(const std::vector<SORTKEY>& keys,
                              const std::function<bool(int, int)>& step) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  if (n < 2) return order;
  std::vector<int> merged(order.size());

  // Bottom-up merging: every pass moves each key once, so the progress is
  // the keys moved against passes x n.
  int passes = 0;
  for (int width = 1; width < n; width *= 2) ++passes;
  const int total = passes * n;
  int done = 0;
  int reported = 0;
  for (int width = 1; width < n; width *= 2) {
    for (int low = 0; low < n; low += 2 * width) {
      const int middle = std::min(low + width, n);
      const int high = std::min(low + 2 * width, n);
      int left = low, right = middle, out = low;
      // The right run's key goes first only when the left one must come
      // after it: equal keys keep their order.
      while (left < middle && right < high)
        merged[static_cast<std::size_t>(out++)] =
            CompareSortKeys(keys[static_cast<std::size_t>(order[static_cast<std::size_t>(left)])],
                            keys[static_cast<std::size_t>(order[static_cast<std::size_t>(right)])])
                ? order[static_cast<std::size_t>(right++)]
                : order[static_cast<std::size_t>(left++)];
      while (left < middle) merged[static_cast<std::size_t>(out++)] = order[static_cast<std::size_t>(left++)];
      while (right < high) merged[static_cast<std::size_t>(out++)] = order[static_cast<std::size_t>(right++)];
      done += high - low;
      if (step && (done - reported >= 256 || done == total)) {
        reported = done;
        if (!step(done, total)) return {};
      }
    }
    order.swap(merged);
  }
  return order;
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
