// OpenPass: the one pass over a catalog that builds what an open shows, with
// no window of its own.
//
// It reads the tapes through one open file, in record order, and for each
// one notes a deletion mark, tests the filter, collects the distinct artists
// and locations (and, when asked, the song titles), and appends the tape's
// line to the list box. The caller drives it record by record, so that it
// can report progress, pump messages and stop between two records; whatever
// stop it makes, the map covers exactly the lines in the list.
//
// The file is expected to be a current catalog: converting older files is
// the caller's business before the pass (app/upgrade.h).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/distincttexts.h"

class SongTitles;
class TAPEFILTER;
class TFont;
class TListBox;

// What the pass needs to build the lines.
struct OpenPassSetup {
  TListBox* list = nullptr;  // the tape list; lines are appended
  TFont* font = nullptr;     // for the line widths
  LISTDATA* columns = nullptr;
  std::int16_t columnCount = LIST_COLUMNS_MAX;
  plat::BlockHandle qualityTable = nullptr;
  std::int16_t qualityScale = 0;
  char dateSeparator = '/';
  TAPEFILTER* filter = nullptr;  // which tapes are listed; null lists every unmarked tape
  // Copied: the reads set the copy's songFormat, not the caller's.
  LABELPREFS prefs{};

  // Collects the song titles of the listed tapes, when set.
  SongTitles* songTitles = nullptr;
  plat::BlockHandle jamCodes = nullptr;
  int jamCodeCount = 0;
};

// What the pass has built so far.
struct OpenPassResult {
  std::vector<std::int16_t> listIndexMap;  // record number of each list line
  std::vector<std::int16_t> deletedList;   // records marked for deletion, in record order
  DistinctTexts artists;                   // distinct artists of the listed tapes
  DistinctTexts locations;                 // distinct locations of the listed tapes
  int widestLine = 0;                      // pixels, in the setup's font
  std::int32_t recordsRead = 0;
};

class OpenPass {
 public:
  explicit OpenPass(const OpenPassSetup& setup);

  // Opens the catalog for reading; false when it cannot be opened.
  bool Open(const std::string& path);
  // Records in the file, header included (at most 32,767).
  std::int32_t Records() const { return reader_.records(); }

  // Reads record n (1 to Records() - 1) and lists it when the filter passes
  // it. A record that cannot be read whole is skipped; false then.
  bool ListRecord(std::int32_t n);
  // Every record from 1 on, without stopping.
  void ListAll();

  const OpenPassResult& Result() const { return result_; }
  OpenPassResult TakeResult() { return std::move(result_); }

 private:
  OpenPassSetup setup_;
  CatalogReader reader_;
  OpenPassResult result_;  // the records are read into the reader's buffer, not CurrentTape
};
