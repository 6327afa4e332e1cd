// OpenPass: reading, filtering and listing the tapes of a catalog.
#include "reelbook/app/openpass.h"

#include <algorithm>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "reelbook/app/songtitles.h"
#include "reelbook/tools/tapefilter.h"

namespace {

// A blank artist or location is no entry of its list.
void addDistinct(DistinctTexts& texts, const char* field, std::size_t width) {
  const std::size_t n = plat::fieldLength(field, width);
  if (n > 0) texts.add(std::string_view(field, n));
}

}  // namespace

OpenPass::OpenPass(const OpenPassSetup& setup) : setup_(setup) {}

bool OpenPass::Open(const std::string& path) {
  result_ = OpenPassResult{};
  return reader_.open(path);
}

bool OpenPass::ListRecord(std::int32_t n) {
  // The record is worked on where the reader holds it: the pass reads each
  // one once, and a copy of every record would cost as much as the reads.
  TAPE* record = n < 1 ? nullptr : reader_.fetch(n, setup_.prefs);
  if (!record) return false;
  TAPE& tape = *record;
  ++result_.recordsRead;
  if (tape.deleted != 0) result_.deletedList.push_back(static_cast<std::int16_t>(n));

  // A marked record never passes, whatever the filter.
  const bool listed = setup_.filter ? setup_.filter->MatchTape(tape) != 0 : tape.deleted == 0;
  if (!listed) return true;

  SHORTNAME(tape.artist, sizeof tape.artist);
  SHORTNAME(tape.location, sizeof tape.location);
  addDistinct(result_.artists, tape.artist, sizeof tape.artist);
  addDistinct(result_.locations, tape.location, sizeof tape.location);

  if (setup_.songTitles) setup_.songTitles->AddTape(tape, setup_.jamCodes, setup_.jamCodeCount);

  // The line pads artist and location in the record: the lists above took
  // them trimmed.
  const int width = WRITELISTENTRY(setup_.columnCount, LISTENTRY_ADD, setup_.columns, tape, 0,
                                   *setup_.list, setup_.qualityTable, setup_.qualityScale,
                                   *setup_.font, setup_.dateSeparator);
  result_.widestLine = std::max(result_.widestLine, width);
  result_.listIndexMap.push_back(static_cast<std::int16_t>(n));
  return true;
}

void OpenPass::ListAll() {
  for (std::int32_t n = 1; n < Records(); ++n) ListRecord(n);
}
