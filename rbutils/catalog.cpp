// Catalog files: create, test, count, read and write single records, and the
// classification of a file by the version tag of its header record.
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "rbutils/rbutils.h"

namespace {

bool validName(const char* fileName) { return fileName && *fileName; }

bool validRecord(std::int16_t recordNumber) {
  return recordNumber >= 0 && recordNumber < MAX_CATALOG_RECORDS;
}

std::int64_t offsetOf(std::int16_t recordNumber) {
  return static_cast<std::int64_t>(recordNumber) * TAPE_RECORD_SIZE;
}

void updateSongFormat(TAPE& tape, std::int16_t recordNumber, LABELPREFS& prefs) {
  if (recordNumber > 0) prefs.songFormat = static_cast<std::int16_t>(tape.GetSongFormat(prefs));
}

}  // namespace

std::int16_t CREATENEWFILE(const char* fileName) {
  if (!validName(fileName)) return 0;
  plat::File file;
  if (!file.open(fileName, plat::FileMode::Create)) return 0;
  return file.close() ? 1 : 0;
}

std::int16_t DOESFILEEXIST(const char* fileName) {
  if (!validName(fileName)) return 0;
  plat::File file;
  return file.open(fileName, plat::FileMode::ReadWrite) ? 1 : 0;
}

std::int16_t GETTOTALTAPES(const char* fileName) {
  if (!validName(fileName)) return 0;
  plat::File file;
  if (!file.open(fileName, plat::FileMode::ReadWrite)) return 0;
  const std::int64_t records = file.size() / TAPE_RECORD_SIZE;
  // Records beyond 32,767 cannot be addressed; a wrapped negative count would
  // make every caller misbehave.
  if (records < 0) return 0;
  return records > MAX_CATALOG_RECORDS ? MAX_CATALOG_RECORDS : static_cast<std::int16_t>(records);
}

std::int16_t READTAPE(const char* fileName, TAPE& tape, std::int16_t& recordNumber,
                      LABELPREFS& prefs) {
  if (!validRecord(recordNumber)) return 0;
  std::int16_t result = 0;
  plat::File file;
  if (validName(fileName) && file.open(fileName, plat::FileMode::ReadWrite)) {
    // Read into a scratch record so that a short read changes nothing.
    unsigned char bytes[TAPE_RECORD_SIZE];
    const std::int64_t offset = offsetOf(recordNumber);
    if (offset + TAPE_RECORD_SIZE <= file.size() && file.seek(offset) &&
        file.read(bytes, sizeof bytes) == TAPE_RECORD_SIZE) {
      std::memcpy(static_cast<void*>(&tape), bytes, sizeof bytes);
      result = 1;
    }
  }
  updateSongFormat(tape, recordNumber, prefs);
  return result;
}

std::int16_t WRITETAPE(const char* fileName, TAPE& tape, std::int16_t& recordNumber,
                       LABELPREFS& prefs) {
  if (!validRecord(recordNumber)) return 0;
  std::int16_t result = 0;
  plat::File file;
  // The lock makes a write at the end and another program's append take turns.
  if (validName(fileName) && file.open(fileName, plat::FileMode::ReadWrite) &&
      file.lockExclusive()) {
    const std::int64_t length = file.size();
    const std::int64_t offset = offsetOf(recordNumber);
    // A record is written over an existing one or appended right behind the
    // last whole record; a gap would leave bytes that are no tape.
    const std::int64_t appendAt = (length / TAPE_RECORD_SIZE) * TAPE_RECORD_SIZE;
    // Over an old record or behind the last one: a write cut short puts the
    // old bytes back and leaves no partial record behind.
    if (length >= 0 && offset <= appendAt && file.replaceAt(offset, &tape, TAPE_RECORD_SIZE))
      result = file.close() ? 1 : 0;
  }
  updateSongFormat(tape, recordNumber, prefs);
  return result;
}

std::int16_t APPENDTAPE(const char* fileName, TAPE& tape, std::int16_t& recordNumber,
                        LABELPREFS& prefs) {
  std::int16_t result = 0;
  int error = 0;
  plat::File file;
  errno = 0;
  if (!validName(fileName)) {
    error = ENOENT;
  } else if (!file.open(fileName, plat::FileMode::ReadWrite) || !file.lockExclusive()) {
    error = errno;
  } else {
    // The end as the file has it now, under the lock: another program may have
    // appended since this one counted.
    const std::int64_t length = file.size();
    const std::int64_t records = length / TAPE_RECORD_SIZE;
    if (length < 0) {
      error = errno;
    } else if (records >= MAX_CATALOG_RECORDS) {
      error = EFBIG;
    } else {
      const auto number = static_cast<std::int16_t>(records);
      const std::int64_t done =
          file.seek(offsetOf(number)) ? file.write(&tape, TAPE_RECORD_SIZE) : -1;
      if (done == TAPE_RECORD_SIZE && file.close()) {
        recordNumber = number;
        result = 1;
      } else {
        error = errno ? errno : EIO;
        // No partial record stays behind.
        if (file.isOpen()) file.truncate(length);
      }
    }
  }
  updateSongFormat(tape, recordNumber, prefs);
  if (!result) errno = error ? error : EIO;
  return result;
}

namespace {

// Texts a tape's fields can hold: no control characters (a tab aside, which
// a paste can bring into a field) within the field's text.
bool plainText(const char* field, std::size_t width) {
  const std::size_t n = plat::fieldLength(field, width);
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 && c != '\t') return false;
  }
  return true;
}

// A text that the dialogs always end with a terminator inside its field.
template <std::size_t N>
bool terminatedText(const char (&field)[N]) {
  return plat::fieldLength(field, N) < N && plainText(field, N);
}

// Record 0 of a headerless file is a tape as the old program wrote it: its
// first fields (artist, show date, location) end inside their widths and no
// text holds control characters. A text file (a delimited export, notes)
// whose 22nd byte happens to be a digit has no such record 0.
bool tapeShaped(const TAPE& tape) {
  if (!terminatedText(tape.artist) || !terminatedText(tape.date) || !terminatedText(tape.location))
    return false;
  for (const TAPESONG& song : tape.songs)
    if (!plainText(song.title, sizeof song.title)) return false;
  return plainText(tape.comment1, sizeof tape.comment1) &&
         plainText(tape.comment2, sizeof tape.comment2);
}

}  // namespace

CATALOGKIND CLASSIFYCATALOG(const TAPE& header) {
  const char* tag = header.date;
  const std::size_t n = plat::fieldLength(tag, sizeof header.date);
  auto is = [&](const char* known) { return n == std::strlen(known) && std::memcmp(tag, known, n) == 0; };
  if (is(CURRENT_VERSION_TAG)) return CATALOG_CURRENT;
  if (is(VERSION_TAG_GEN1) || is(VERSION_TAG_GEN2)) return CATALOG_NEEDS_CONVERSION;
  if (n > 0 && ((tag[0] >= '0' && tag[0] <= '9') || tag[0] == '?') && tapeShaped(header))
    return CATALOG_HEADERLESS;
  return CATALOG_UNKNOWN;
}
