// CatalogReader: the records of a catalog read one after another through one
// open file, for the passes over a whole catalog (opening, the song list
// fill). A single READTAPE opens and closes the file for every record; a
// pass over 32,767 tapes would spend most of its time doing that.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "rbtape/rbtape.h"

class CatalogReader {
 public:
  // False when the file cannot be opened for reading.
  bool open(const std::string& path);
  bool isOpen() const { return file_.isOpen(); }
  // Whole records in the file when it was opened, capped at 32,767.
  std::int32_t records() const { return records_; }

  // Reads record n into the tape as READTAPE does: 1 on success, 0 when n
  // lies outside the file or the read comes short, and then the tape stays
  // as it was. For n above 0 the preferences' songFormat follows the tape.
  std::int16_t read(std::int32_t n, TAPE& tape, LABELPREFS& prefs);
  // Record n where the reader holds it, for a pass that needs no copy: null
  // when read() would give 0 (and prefs are then left alone). The caller may
  // change it: until the reader fetches that part of the file again, a later
  // read of the record gives it changed. It lasts until the next call.
  TAPE* fetch(std::int32_t n, LABELPREFS& prefs);

 private:
  plat::File file_;
  std::int32_t records_ = 0;
  // Records read ahead: bufferCount_ of them from record bufferFirst_. A
  // pass reads while nothing writes (BusyFlag), so they cannot go stale.
  std::vector<TAPE> buffer_;
  std::int32_t bufferFirst_ = 0;
  std::int32_t bufferCount_ = 0;
};
