// Fuzz target: the filter file. Every record is read, described and matched
// against a tape; its encoding reads back as it was decoded; a delete moves
// the later records down and leaves nothing beside the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "platform/core/fieldtext.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/tools/filterfile.h"
#include "reelbook/tools/tapefilter.h"

namespace {

using Bytes = unsigned char[FILTER_RECORD_SIZE];

// The one record that every decoded filter is matched against. Artist, date and location are all
// filled, so a filter's text and date criteria have something to compare with.
TAPE sampleTape() {
  TAPE tape;
  tape.ClearData();
  plat::setFieldText(tape.artist, sizeof tape.artist, "Grateful Dead");
  plat::setFieldText(tape.date, sizeof tape.date, "19770508");
  plat::setFieldText(tape.location, sizeof tape.location, "Barton Hall, Cornell University");
  return tape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A static initializer runs on the first input only, so the quality texts are loaded once per
  // process, ahead of the FilterQualityText calls below.
  static const bool quality = FILLQUALITYSTRINGS(QualityTextTable) != 0;
  (void)quality;
  // A folder apart from the other settings files, so that the count of its entries at the end sees
  // only what the filter code left there.
  const std::string dir = fuzz::home() + "/filters";
  std::filesystem::create_directories(dir);
  const std::string path = fuzz::writeFile(dir + "/" + FILTER_FILE_NAME, data, size);

  const std::int32_t count = CountFilterRecords(path);
  fuzz::check(count == static_cast<std::int32_t>(size / FILTER_RECORD_SIZE), "record count");
  static TAPE tape = sampleTape();
  for (std::int32_t n = 0; n < count; ++n) {
    TAPEFILTER filter;
    fuzz::check(ReadFilterRecord(path, n, filter), "record read");
    // The two encodings are compared with each other and not with the input: the first read may
    // normalize odd bytes, but from then on a trip through decode and encode must change nothing.
    Bytes encoded, again;
    EncodeFilterRecord(filter, encoded);
    TAPEFILTER decoded;
    DecodeFilterRecord(encoded, decoded);
    EncodeFilterRecord(decoded, again);
    fuzz::check(std::memcmp(encoded, again, FILTER_RECORD_SIZE) == 0, "record does not read back");

    char description[TAPEFILTER::DESCRIPTION_SIZE];
    filter.DescribeFilter(description);
    fuzz::check(std::strlen(description) < sizeof description, "description");
    char small[24];
    filter.DescribeFilter(small, sizeof small);
    char text[32];
    TAPEFILTER::FilterDateText(text, filter.dateFrom);
    TAPEFILTER::FilterDateText(text, filter.dateTo);
    TAPEFILTER::FilterSourceText(text, filter.wantedSource);
    filter.FilterQualityText(text, sizeof text);
    filter.GetFilterQuality();
    filter.MatchTape(tape);
  }

  // Index 2 exists only from three records on. The delete must keep records 0 and 1 as they were,
  // and with four or more, old record 3 must land at index 2.
  if (count > 2) {
    Bytes third;
    if (count > 3) std::memcpy(third, data + 3 * FILTER_RECORD_SIZE, FILTER_RECORD_SIZE);
    fuzz::check(DeleteFilterRecord(path, 2), "delete failed");
    const std::string after = fuzz::readFile(path);
    // Only whole records survive the rewrite: an input of four records and five stray bytes leaves
    // exactly three records.
    fuzz::check(after.size() == (size / FILTER_RECORD_SIZE - 1) * FILTER_RECORD_SIZE,
                "length after a delete");
    fuzz::check(std::memcmp(after.data(), data, 2 * FILTER_RECORD_SIZE) == 0,
                "records before the deleted one changed");
    if (count > 3)
      fuzz::check(std::memcmp(after.data() + 2 * FILTER_RECORD_SIZE, third, FILTER_RECORD_SIZE) == 0,
                  "the next record did not move down");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++files;
    fuzz::check(files == 1, "a file left beside the filter file");
  }
  return 0;
}
