// The filter file: its records field by field, where it lies, and the
// record access of the filter dialog's set operations.
#include "reelbook/tools/filterfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/dirs.h"
#include "platform/core/file.h"

namespace {

// The fields in file order: a text of its width, or an int16.
struct Field {
  std::size_t offset;
  std::size_t width;  // 2 for a number
  bool text;
};

#define TEXT_FIELD(name) Field{offsetof(TAPEFILTER, name), sizeof(TAPEFILTER::name), true}
#define NUMBER_FIELD(name) Field{offsetof(TAPEFILTER, name), 2, false}

constexpr Field kFields[] = {
    TEXT_FIELD(setName),       NUMBER_FIELD(setNumber),     TEXT_FIELD(artistText),
    NUMBER_FIELD(artistMode),  TEXT_FIELD(dateFrom),        TEXT_FIELD(dateTo),
    NUMBER_FIELD(dateMode),    TEXT_FIELD(locationText),    NUMBER_FIELD(locationMode),
    NUMBER_FIELD(wantedSource), NUMBER_FIELD(anySource),    NUMBER_FIELD(useDAT),
    NUMBER_FIELD(useCassette), NUMBER_FIELD(useVHS),        NUMBER_FIELD(useBeta),
    NUMBER_FIELD(use8mm),      NUMBER_FIELD(useReels),      TEXT_FIELD(formatCodes),
    NUMBER_FIELD(wantedQuality), NUMBER_FIELD(qualityMode), NUMBER_FIELD(anyQuality),
    NUMBER_FIELD(showAll),
};

#undef TEXT_FIELD
#undef NUMBER_FIELD

// Returns where the last field ends, or 0 as soon as a field does not begin where the one before
// it ended. The record size is not 0, so a field left out or out of order stops the build: without
// setNumber, artistText would begin two bytes past end.
constexpr std::size_t fieldsEnd() {
  std::size_t end = 0;
  for (const Field& f : kFields) {
    if (f.offset != end) return 0;  // a gap or an overlap
    end += f.width;
  }
  return end;
}
static_assert(fieldsEnd() == FILTER_RECORD_SIZE, "the fields cover the record exactly");

using Bytes = unsigned char[FILTER_RECORD_SIZE];

// False also covers a short read; bytes may then be partly filled and must not be decoded or
// copied on. Record 3 begins at byte 537.
bool readRecordAt(plat::File& file, std::int64_t n, Bytes& bytes) {
  return file.seek(n * static_cast<std::int64_t>(FILTER_RECORD_SIZE)) &&
         file.read(bytes, FILTER_RECORD_SIZE) == static_cast<std::int64_t>(FILTER_RECORD_SIZE);
}

// The division drops a partial tail: 400 bytes hold 2 records and 42 bytes that do not count. A
// failed size query gives 0 as well, so a caller that must tell it from an empty file looks at the
// size itself.
std::int64_t wholeRecords(const plat::File& file) {
  const std::int64_t size = file.size();
  return size < 0 ? 0 : size / static_cast<std::int64_t>(FILTER_RECORD_SIZE);
}

bool usable(const std::string& path) {
  plat::File file;
  return file.open(path, plat::FileMode::ReadWrite);
}

}  // namespace

void EncodeFilterRecord(const TAPEFILTER& filter, unsigned char (&bytes)[FILTER_RECORD_SIZE]) {
  const auto* from = reinterpret_cast<const unsigned char*>(&filter);
  for (const Field& f : kFields) {
    if (f.text) {
      std::memcpy(bytes + f.offset, from + f.offset, f.width);
    } else {
      std::int16_t value;
      // The record's size is odd, so the struct is packed and a number may lie at an odd address;
      // memcpy reads it without a misaligned access.
      std::memcpy(&value, from + f.offset, sizeof value);
      // The unsigned type makes the split into bytes work for negative numbers too: -2 becomes
      // 0xFFFE and is stored as FE FF.
      const auto u = static_cast<std::uint16_t>(value);
      bytes[f.offset] = static_cast<unsigned char>(u & 0xFF);
      bytes[f.offset + 1] = static_cast<unsigned char>(u >> 8);
    }
  }
}

void DecodeFilterRecord(const unsigned char (&bytes)[FILTER_RECORD_SIZE], TAPEFILTER& filter) {
  auto* to = reinterpret_cast<unsigned char*>(&filter);
  for (const Field& f : kFields) {
    if (f.text) {
      std::memcpy(to + f.offset, bytes + f.offset, f.width);
      // Every text ends inside its field, so no reader can run past it.
      if (!std::memchr(to + f.offset, '\0', f.width)) to[f.offset + f.width - 1] = '\0';
    } else {
      const auto u = static_cast<std::uint16_t>(bytes[f.offset] | (bytes[f.offset + 1] << 8));
      const auto value = static_cast<std::int16_t>(u);
      std::memcpy(to + f.offset, &value, sizeof value);
    }
  }
}

std::string FilterFilePath() {
  const std::string inSettings = plat::settingsFilePath(FILTER_FILE_NAME);
  for (const std::string& candidate :
       {inSettings, std::string("./") + FILTER_FILE_NAME, plat::programDirectory() + "/" + FILTER_FILE_NAME})
    if (usable(candidate)) return candidate;
  // Reached when no candidate opens for reading and writing. A read-only file may still lie at
  // this path, which is why CreateFilterFile looks for one before it creates.
  return inSettings;
}

std::int16_t CountFilterRecords(const std::string& path) {
  plat::File file;
  if (!file.open(path, plat::FileMode::ReadWrite)) return 0;
  return static_cast<std::int16_t>(std::min<std::int64_t>(wholeRecords(file), INT16_MAX));
}

bool ReadFilterRecord(const std::string& path, std::int32_t n, TAPEFILTER& filter) {
  if (n < 0) return false;
  plat::File file;
  if (!file.open(path, plat::FileMode::Read)) return false;
  Bytes bytes;
  if (n >= wholeRecords(file) || !readRecordAt(file, n, bytes)) return false;
  DecodeFilterRecord(bytes, filter);
  return true;
}

bool WriteFilterRecord(const std::string& path, std::int32_t n, const TAPEFILTER& filter) {
  if (n < 0) return false;
  plat::File file;
  if (!file.open(path, plat::FileMode::ReadWrite)) return false;
  const std::int64_t oldSize = file.size();
  const std::int64_t count = wholeRecords(file);
  // The size is tested apart from the count, since a failed query would look like an empty file
  // and let record 0 through. With 400 bytes, n may be at most 2, and record 2 goes to byte 358,
  // over the partial tail.
  if (oldSize < 0 || n > count) return false;
  Bytes bytes;
  EncodeFilterRecord(filter, bytes);
  const std::int64_t offset = static_cast<std::int64_t>(n) * static_cast<std::int64_t>(FILTER_RECORD_SIZE);
  // A write cut short leaves the set as it was, and no half-written new set.
  if (!file.replaceAt(offset, bytes, FILTER_RECORD_SIZE)) {
    file.close();
    return false;
  }
  return file.close();
}

bool CreateFilterFile(const std::string& path) {
  // A file that is there but cannot be written stays as it is.
  if (plat::fileExists(path)) return false;
  plat::File file;
  if (!file.open(path, plat::FileMode::Create)) return false;
  TAPEFILTER fixed;
  bool ok = true;
  for (std::int16_t n = 0; n < 2 && ok; ++n) {
    fixed.ResetFilterRecord();
    std::strcpy(fixed.setName, n == 0 ? NO_FILTER_RECORD_NAME : UNSAVED_FILTER_RECORD_NAME);
    fixed.setNumber = n;
    Bytes bytes;
    EncodeFilterRecord(fixed, bytes);
    ok = file.write(bytes, FILTER_RECORD_SIZE) == static_cast<std::int64_t>(FILTER_RECORD_SIZE);
  }
  ok = ok && file.sync();
  // The close stands before ok so that it runs after a failed write too, and the file is closed
  // before it is removed.
  ok = file.close() && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

// Takes any record below the count, the two fixed ones included; keeping those is left to the
// caller.
bool DeleteFilterRecord(const std::string& path, std::int32_t n) {
  if (n < 0) return false;
  plat::File file;
  if (!file.open(path, plat::FileMode::ReadWrite)) return false;
  const std::int64_t count = wholeRecords(file);
  if (n >= count) return false;

  plat::AtomicFileWriter rewritten;
  if (!rewritten.open(path)) return false;
  Bytes bytes;
  for (std::int64_t r = 0; r < count; ++r) {
    // Returning before commit leaves the old file in place. The records are copied as raw bytes
    // without decoding, so the kept ones do not change, even where a text has no terminator.
    if (!readRecordAt(file, r, bytes)) return false;
    if (r != n && !rewritten.write(bytes, FILTER_RECORD_SIZE)) return false;
  }
  // The length is checked before the rename: 5 records less one must have given 716 bytes.
  if (rewritten.written() != (count - 1) * static_cast<std::int64_t>(FILTER_RECORD_SIZE)) return false;
  return rewritten.commit();
}
