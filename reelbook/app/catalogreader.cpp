// CatalogReader: one open file for a pass over a catalog.
#include "reelbook/app/catalogreader.h"

#include <algorithm>
#include <cstring>

#include "rbutils/rbutils.h"

namespace {
// Records fetched by one read of the file: a read call per record costs as
// much as the whole rest of an open.
constexpr std::int32_t kChunkRecords = 64;
}  // namespace

bool CatalogReader::open(const std::string& path) {
  file_.close();
  records_ = 0;
  bufferFirst_ = bufferCount_ = 0;
  if (!file_.open(path, plat::FileMode::Read)) return false;
  const std::int64_t length = file_.size();
  records_ = static_cast<std::int32_t>(
      std::min<std::int64_t>(length < 0 ? 0 : length / TAPE_RECORD_SIZE, MAX_CATALOG_RECORDS));
  return true;
}

TAPE* CatalogReader::fetch(std::int32_t n, LABELPREFS& prefs) {
  if (!file_.isOpen() || n < 0 || n >= records_) return nullptr;
  if (n < bufferFirst_ || n >= bufferFirst_ + bufferCount_) {
    const std::int32_t count = std::min(kChunkRecords, records_ - n);
    buffer_.resize(static_cast<std::size_t>(kChunkRecords));
    bufferFirst_ = n;
    bufferCount_ = 0;
    if (file_.seek(static_cast<std::int64_t>(n) * TAPE_RECORD_SIZE)) {
      const std::int64_t got =
          file_.read(buffer_.data(), static_cast<std::size_t>(count) * TAPE_RECORD_SIZE);
      bufferCount_ = got > 0 ? static_cast<std::int32_t>(got / TAPE_RECORD_SIZE) : 0;
    }
  }
  if (n >= bufferFirst_ + bufferCount_) return nullptr;
  TAPE* tape = &buffer_[static_cast<std::size_t>(n - bufferFirst_)];
  if (n > 0) prefs.songFormat = static_cast<std::int16_t>(tape->GetSongFormat(prefs));
  return tape;
}

std::int16_t CatalogReader::read(std::int32_t n, TAPE& tape, LABELPREFS& prefs) {
  // A copy: the caller may change its record without touching the buffer.
  const TAPE* held = fetch(n, prefs);
  if (held) {
    std::memcpy(static_cast<void*>(&tape), held, TAPE_RECORD_SIZE);
  } else if (n > 0) {
    prefs.songFormat = static_cast<std::int16_t>(tape.GetSongFormat(prefs));
  }
  return held ? 1 : 0;
}
