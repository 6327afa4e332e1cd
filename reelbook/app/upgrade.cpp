// Catalog version upgrade: the per-record converters and the two whole-file
// passes.
//
// The old program rewrote files in place and deleted the original before it
// moved its temporary file in, so a full disk or a crash lost the catalog.
// Here the old file is only read (through one handle for the whole pass), the
// new one is built beside it with AtomicFileWriter, and nothing replaces the
// old file before every record has been read and written.
#include "reelbook/app/upgrade.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "rbutils/rbutils.h"

namespace {

std::int16_t clampToInt16(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

// The old arrangement codes: which set names and which new arrangement each
// one stands for.
struct OldArrangement {
  std::int16_t tape1Type;
  std::int16_t tape2Type;
  std::int16_t arrangement;
};
constexpr OldArrangement kOldArrangements[] = {
    {1, 2, ARRANGEMENT_TWO_TAPES},     // two tapes, sets "1" and "2"
    {1, 0, ARRANGEMENT_TAPE1_ONLY},    // tape 1 only
    {0, 2, ARRANGEMENT_TAPE2_ONLY},    // tape 2 only
    {3, 0, ARRANGEMENT_TAPE1_ONLY},    // a third tape: one tape named "3"
    {0, 0, ARRANGEMENT_TWO_TAPES},     // two tapes without set names
};
constexpr OldArrangement kUnknownArrangement = {1, 2, ARRANGEMENT_TWO_TAPES};

std::int16_t sourceFromLetter(char letter) {
  switch (letter) {
    case 'S': return 1;  // Soundboard
    case 'A': return 2;  // Audience
    case 'F': return 4;  // FM Broadcast
    case 'B': return 9;  // Album
    default: return 0;
  }
}

UpgradeResult failure(UpgradeStatus status, std::int32_t record = -1, int systemError = 0) {
  UpgradeResult result;
  result.status = status;
  result.failedRecord = record;
  result.systemError = systemError;
  return result;
}

// Reads the next whole record from the old file; false on an error or when the
// file ends before the record does.
bool readRecord(plat::File& file, TAPE& tape, int& systemError) {
  unsigned char bytes[TAPE_RECORD_SIZE];
  errno = 0;
  if (file.read(bytes, sizeof bytes) != TAPE_RECORD_SIZE) {
    systemError = errno;
    return false;
  }
  std::memcpy(static_cast<void*>(&tape), bytes, sizeof bytes);
  return true;
}

bool writeRecord(plat::AtomicFileWriter& out, const TAPE& tape, int& systemError) {
  errno = 0;
  if (!out.write(&tape, TAPE_RECORD_SIZE)) {
    systemError = errno;
    return false;
  }
  return true;
}

// The old file, opened read-write as every catalog operation opens it: a file
// marked read-only is one the user does not want changed.
struct OldCatalog {
  plat::File file;
  std::int64_t length = 0;
  std::int64_t records = 0;
  TAPE first;
};

UpgradeResult openOld(const std::string& path, OldCatalog& old) {
  errno = 0;
  if (!old.file.open(path, plat::FileMode::ReadWrite))
    return failure(UpgradeStatus::CannotOpen, -1, errno);
  old.length = old.file.size();
  if (old.length < 0) return failure(UpgradeStatus::CannotOpen, -1, errno);
  old.records = old.length / TAPE_RECORD_SIZE;
  // Without a whole record 0 there is no version tag to go by.
  if (old.records < 1) return failure(UpgradeStatus::WrongVersion);
  int error = 0;
  if (!old.file.seek(0) || !readRecord(old.file, old.first, error))
    return failure(UpgradeStatus::ReadFailed, 0, error);
  return UpgradeResult{};
}

UpgradeResult commit(plat::AtomicFileWriter& out, std::int64_t records) {
  errno = 0;
  if (!out.commit()) return failure(UpgradeStatus::CommitFailed, -1, errno);
  UpgradeResult result;
  result.records = static_cast<std::int32_t>(records);
  return result;
}

}  // namespace

void ConvertHeaderlessTape(TAPE& tape) {
  // Old jam codes 2 to 6 are today's codes 1 to 5; 0, 1 and anything out of
  // range mean none.
  for (TAPESONG& song : tape.songs) {
    int code = song.jamCode;
    if (code < 0 || code > 6) code = 1;
    song.jamCode = static_cast<std::int16_t>(std::max(code - 1, 0));
  }

  // The old label drew the date and set line and the artist larger; the front
  // size of the date and set line and the location's spine size are new.
  // Heights from a damaged record must not wrap round into large fonts.
  tape.dateSetFrontSize = clampToInt16(tape.fonts[1].lfHeight - 4);
  tape.locationSpineSize = 16;
  tape.fonts[0].lfHeight = clampToInt16(tape.fonts[0].lfHeight - 14);
  tape.fonts[5].lfHeight = clampToInt16(tape.fonts[5].lfHeight - 6);

  tape.artistSortKey[0] = '\0';

  if (tape.tape1SideB < 0 || tape.tape1SideB > 16) tape.tape1SideB = 8;
  if (tape.tape2SideB < 17 || tape.tape2SideB > 33) tape.tape2SideB = 25;

  tape.qualityID = 0;

  const int old = tape.arrangement;
  const OldArrangement& split =
      (old >= 0 && old < static_cast<int>(std::size(kOldArrangements))) ? kOldArrangements[old]
                                                                       : kUnknownArrangement;
  tape.tape1TypeIndex = split.tape1Type;
  tape.tape2TypeIndex = split.tape2Type;
  tape.arrangement = split.arrangement;

  tape.tape1Time = 0;
  tape.tape2Time = 0;
  tape.deleted = 0;

  tape.sourceIndex = sourceFromLetter(tape.oldSourceLetter);
  tape.oldSourceLetter = 0;
}

void ConvertTapeTo100(TAPE& tape) {
  tape.tape1Time = 0;
  tape.tape2Time = 0;
  tape.deleted = 0;
  std::memset(tape.spare4, 0, sizeof tape.spare4);
  std::memset(tape.artistSortKey, 0, sizeof tape.artistSortKey);
  tape.ShortenAll();
}

UpgradeResult RebuildHeaderlessCatalog(const std::string& path, const UpgradeProgress& progress) {
  OldCatalog old;
  if (UpgradeResult opened = openOld(path, old); !opened.ok()) return opened;
  if (CLASSIFYCATALOG(old.first) != CATALOG_HEADERLESS) return failure(UpgradeStatus::WrongVersion);
  // The new header takes one record number: the tapes must still be addressable.
  const std::int64_t newRecords = old.records + 1;
  if (newRecords > MAX_CATALOG_RECORDS) return failure(UpgradeStatus::TooManyRecords);

  plat::AtomicFileWriter out;
  errno = 0;
  if (!out.open(path)) return failure(UpgradeStatus::CannotCreate, -1, errno);

  // An empty header; the personal data dialog fills it in afterwards.
  TAPE header;
  std::memset(static_cast<void*>(&header), 0, sizeof header);
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  int error = 0;
  if (!writeRecord(out, header, error)) return failure(UpgradeStatus::WriteFailed, 0, error);

  // Record 0 was read already; the pass reads from the start again.
  if (!old.file.seek(0)) return failure(UpgradeStatus::ReadFailed, 0, errno);
  const auto total = static_cast<std::int32_t>(old.records);
  for (std::int32_t i = 0; i < total; ++i) {
    TAPE tape;
    if (!readRecord(old.file, tape, error)) return failure(UpgradeStatus::ReadFailed, i, error);
    ConvertHeaderlessTape(tape);
    if (!writeRecord(out, tape, error)) return failure(UpgradeStatus::WriteFailed, i + 1, error);
    // The rebuild cannot be cancelled: a half-rebuilt file has no use.
    if (progress) progress(i + 1, total);
  }
  // A piece of a record at the end of the old file is no tape and is dropped.
  old.file.close();
  return commit(out, newRecords);
}

UpgradeResult ConvertCatalogTo100(const std::string& path, const UpgradeProgress& progress) {
  OldCatalog old;
  if (UpgradeResult opened = openOld(path, old); !opened.ok()) return opened;
  switch (CLASSIFYCATALOG(old.first)) {
    case CATALOG_CURRENT: {
      UpgradeResult result;
      result.status = UpgradeStatus::AlreadyCurrent;
      result.records = static_cast<std::int32_t>(std::min<std::int64_t>(old.records, MAX_CATALOG_RECORDS));
      return result;
    }
    case CATALOG_NEEDS_CONVERSION: break;
    default: return failure(UpgradeStatus::WrongVersion);
  }
  if (old.records > MAX_CATALOG_RECORDS) return failure(UpgradeStatus::TooManyRecords);

  plat::AtomicFileWriter out;
  errno = 0;
  if (!out.open(path)) return failure(UpgradeStatus::CannotCreate, -1, errno);

  // The header keeps the owner's data; only its tag changes.
  TAPE header;
  std::memcpy(static_cast<void*>(&header), &old.first, sizeof header);
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  int error = 0;
  if (!writeRecord(out, header, error)) return failure(UpgradeStatus::WriteFailed, 0, error);

  // The file position stands behind record 0.
  const auto total = static_cast<std::int32_t>(old.records - 1);
  for (std::int32_t n = 1; n <= total; ++n) {
    TAPE tape;
    if (!readRecord(old.file, tape, error)) return failure(UpgradeStatus::ReadFailed, n, error);
    ConvertTapeTo100(tape);
    if (!writeRecord(out, tape, error)) return failure(UpgradeStatus::WriteFailed, n, error);
    // The abandoned new file is removed; the old one was never touched.
    if (progress && !progress(n, total)) return failure(UpgradeStatus::Cancelled, n);
  }

  // The conversion changes no size: a piece of a record at the end stays.
  const std::int64_t tail = old.length - old.records * TAPE_RECORD_SIZE;
  if (tail > 0) {
    unsigned char bytes[TAPE_RECORD_SIZE];
    errno = 0;
    if (old.file.read(bytes, static_cast<std::size_t>(tail)) != tail)
      return failure(UpgradeStatus::ReadFailed, total + 1, errno);
    errno = 0;
    if (!out.write(bytes, static_cast<std::size_t>(tail)))
      return failure(UpgradeStatus::WriteFailed, total + 1, errno);
  }
  old.file.close();
  return commit(out, old.records);
}

std::string UpgradeResult::Message(const std::string& path) const {
  std::string text;
  switch (status) {
    case UpgradeStatus::Converted:
      return "The file " + path + " has been converted to the Reelbook 1.0 file format.";
    case UpgradeStatus::AlreadyCurrent:
      return "The file " + path + " is already in the Reelbook 1.0 file format.";
    case UpgradeStatus::Cancelled:
      text = "The conversion of " + path + " was cancelled.";
      break;
    case UpgradeStatus::CannotOpen:
      text = "Unable to open the file: " + path;
      break;
    case UpgradeStatus::WrongVersion:
      text = "The file " + path + " is not a Reelbook file of a version that can be converted.";
      break;
    case UpgradeStatus::TooManyRecords:
      text = "The file " + path + " holds too many tapes: a Reelbook file holds at most " +
             std::to_string(MAX_CATALOG_RECORDS - 1) + " tapes.";
      break;
    case UpgradeStatus::ReadFailed:
      text = "Record " + std::to_string(failedRecord) + " of " + path + " could not be read";
      text += systemError ? "." : " (the file ends early).";
      break;
    case UpgradeStatus::CannotCreate:
      text = "No new file could be created beside " + path + ".";
      break;
    case UpgradeStatus::WriteFailed:
      text = "The converted file could not be written (record " + std::to_string(failedRecord) + ").";
      break;
    case UpgradeStatus::CommitFailed:
      text = "The converted file could not be saved in place of " + path + ".";
      break;
  }
  if (systemError) text.append(" ").append(std::generic_category().message(systemError)).append(".");
  text += " The file has not been changed.";
  return text;
}
