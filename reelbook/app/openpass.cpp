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
  if (n < 1 || !reader_.read(n, tape_, setup_.prefs)) return false;
  ++result_.recordsRead;
  if (tape_.deleted != 0) result_.deletedList.push_back(static_cast<std::int16_t>(n));

  // A marked record never passes, whatever the filter.
  const bool listed = setup_.filter ? setup_.filter->MatchTape(tape_) != 0 : tape_.deleted == 0;
  if (!listed) return true;

  SHORTNAME(tape_.artist, sizeof tape_.artist);
  SHORTNAME(tape_.location, sizeof tape_.location);
  addDistinct(result_.artists, tape_.artist, sizeof tape_.artist);
  addDistinct(result_.locations, tape_.location, sizeof tape_.location);

  if (setup_.songTitles) setup_.songTitles->AddTape(tape_, setup_.jamCodes, setup_.jamCodeCount);

  // The line pads artist and location in the record: the lists above took
  // them trimmed.
  const int width = WRITELISTENTRY(setup_.columnCount, LISTENTRY_ADD, setup_.columns, tape_, 0,
                                   *setup_.list, setup_.qualityTable, setup_.qualityScale,
                                   *setup_.font, setup_.dateSeparator);
  result_.widestLine = std::max(result_.widestLine, width);
  result_.listIndexMap.push_back(static_cast<std::int16_t>(n));
  return true;
}

void OpenPass::ListAll() {
  for (std::int32_t n = 1; n < Records(); ++n) ListRecord(n);
}
