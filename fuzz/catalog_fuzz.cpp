// Fuzz target: a catalog file as the open reads it. The header is
// classified; a current file is listed by the open pass (filter, distinct
// texts, song titles, list lines), and every record goes through the text
// conversions that the list, the labels and the export use.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "platform/core/memblock.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/window.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/openpass.h"
#include "reelbook/app/songtitles.h"
#include "reelbook/tools/filterfile.h"
#include "reelbook/tools/tapefilter.h"

namespace {

struct Setup {
  TWindow window{nullptr, "fuzz"};
  TListBox* list = nullptr;
  TFont font{"Courier New", 10};
  LISTDATA columns[LIST_COLUMNS_MAX] = {};
  plat::BlockHandle quality = nullptr;
  Setup() {
    list = new TListBox(&window, 220, 0, 0, 300, 200);
    const std::int16_t types[LIST_COLUMNS_MAX] = {COLUMN_ARTIST, COLUMN_DATE,    COLUMN_LOCATION,
                                                  COLUMN_SOURCE, COLUMN_QUALITY, COLUMN_TIMES};
    for (int i = 0; i < LIST_COLUMNS_MAX; ++i)
      columns[i] = {nullptr, types[i], COLUMNWIDTH(types[i])};
    FILLQUALITYSTRINGS(quality);
  }
};

// The texts a record shows, the way the list, the labels and the export ask
// for them; nothing may read outside the record or the buffers.
void showRecord(TAPE& tape, plat::BlockHandle& quality) {
  char buffer[512];
  tape.Format(buffer);
  tape.Source(buffer);
  tape.Generation(buffer);
  tape.NoiseReduction(buffer);
  tape.Tape1Type(buffer);
  tape.Tape2Type(buffer);
  tape.GetTimeString(buffer);
  for (int scale = 0; scale < 3; ++scale) {
    tape.QualityOfTape(buffer, quality, scale);
    tape.GetQualityInt(scale);
  }
  tape.ShortDate(buffer, '/');
  tape.MediumDate(buffer);
  tape.LongDate(buffer);
  LABELPREFS prefs{};
  tape.GetSongFormat(prefs);
  tape.GetTape1Time(buffer);
  tape.GetTape2Time(buffer);
  TAPE copy(tape);
  copy = tape;
  (void)(copy == tape);
  copy.ShortenAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ensureApplication();
  static Setup setup;
  static const std::string path = fuzz::home() + "/fuzz.rbf";
  fuzz::writeFile(path, data, size);

  CatalogReader reader;
  fuzz::check(reader.open(path), "cannot open the catalog");
  const std::int32_t records = reader.records();
  fuzz::check(records == static_cast<std::int32_t>(size / TAPE_RECORD_SIZE), "record count");
  LABELPREFS prefs{};
  TAPE header;
  header.ClearData();
  const bool hasHeader = reader.read(0, header, prefs) != 0;
  fuzz::check(hasHeader == (records > 0), "header read");
  const CATALOGKIND kind = hasHeader ? CLASSIFYCATALOG(header) : CATALOG_UNKNOWN;
  fuzz::check(kind >= CATALOG_CURRENT && kind <= CATALOG_UNKNOWN, "catalog kind");

  for (std::int32_t n = 0; n < records; ++n) {
    TAPE tape;
    fuzz::check(reader.read(n, tape, prefs) == 1, "record read");
    showRecord(tape, setup.quality);
  }

  if (kind != CATALOG_CURRENT) return 0;
  setup.list->ClearList();
  TAPEFILTER filter;
  // The input's last bytes, when there are enough beyond the records, are a
  // record of the filter file: the criteria the open applies.
  if (size % TAPE_RECORD_SIZE >= FILTER_RECORD_SIZE) {
    unsigned char bytes[FILTER_RECORD_SIZE];
    std::memcpy(bytes, data + size - FILTER_RECORD_SIZE, FILTER_RECORD_SIZE);
    DecodeFilterRecord(bytes, filter);
  }
  // The song list is collected on every other input: its sort has a fixed
  // cost made for a full catalog, which would set the pace of the whole run.
  SongTitles titles;
  const bool readSongs = (data[size - 1] & 1) != 0;
  OpenPassSetup passSetup;
  passSetup.list = setup.list;
  passSetup.font = &setup.font;
  passSetup.columns = setup.columns;
  passSetup.qualityTable = setup.quality;
  passSetup.filter = &filter;
  passSetup.songTitles = readSongs ? &titles : nullptr;
  OpenPass pass(passSetup);
  fuzz::check(pass.Open(path), "the pass cannot open the catalog");
  pass.ListAll();
  const OpenPassResult& result = pass.Result();
  fuzz::check(result.recordsRead == records - 1, "records read");
  fuzz::check(static_cast<int>(result.listIndexMap.size()) == setup.list->GetCount(), "map and list");
  for (std::int16_t record : result.listIndexMap)
    fuzz::check(record >= 1 && record < records, "map entry");
  if (readSongs) {
    titles.TakeSorted();
    titles.TakeText();
  }
  return 0;
}
