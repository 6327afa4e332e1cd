// Fuzz target: the jam-code lines of the settings file. The input is the
// text of [Jam-Codes] and [Jam-Code Descriptions]; the table loaded from it
// ends at its count, and a store and load gives every code back with its
// fields in place (an empty face becomes the song-title font, an empty
// symbol stays empty), and a second store changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/profile.h"
#include "rbtape/rbtape.h"
#include "reelbook/app/globals.h"
#include "reelbook/tools/jamcodes.h"

namespace {

template <std::size_t N>
std::string text(const char (&field)[N]) {
  return plat::fieldText(field, N);
}

std::vector<JAMCODE> table() {
  std::vector<JAMCODE> codes;
  if (!JamCodeTable) return codes;
  const std::size_t records = plat::blockSize(JamCodeTable) / sizeof(JAMCODE);
  codes.resize(records);
  std::memcpy(static_cast<void*>(codes.data()), plat::lockBlock(JamCodeTable),
              records * sizeof(JAMCODE));
  plat::unlockBlock(JamCodeTable);
  return codes;
}

std::string describe(const JAMCODE& c) {
  return text(c.codeName) + "|" + text(c.symbolFace) + "|" + text(c.symbolText) + "|" +
         text(c.description) + "|" + std::to_string(c.excludeFromSearch) + " " +
         std::to_string(c.precedesSong) + " " + std::to_string(c.songOnNextLine) + " " +
         std::to_string(c.symbolWeight) + " " + std::to_string(c.symbolItalic) + " " +
         std::to_string(c.superscript) + " " + std::to_string(c.blankLineBefore) + " " +
         std::to_string(c.symbolPadding);
}

// The table's promises: count codes with names, then an all-zero record
// while there is room for one.
void checkTable(const std::vector<JAMCODE>& codes, int count) {
  fuzz::check(count >= 0 && count <= MAX_JAM_CODES, "count out of range");
  const std::size_t records = static_cast<std::size_t>(count) + (count < MAX_JAM_CODES ? 2 : 1);
  fuzz::check(codes.size() == records, "table size", std::to_string(codes.size()));
  for (int n = 1; n <= count; ++n)
    fuzz::check(!text(codes[n].codeName).empty(), "a counted code without a name",
                std::to_string(n));
  if (count < MAX_JAM_CODES) {
    const JAMCODE zero{};
    fuzz::check(std::memcmp(&codes[count + 1], &zero, sizeof zero) == 0, "no zero record at the end");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string ini = "[Jam-Codes]\r\n";
  ini.append(reinterpret_cast<const char*>(data), size);
  fuzz::writeFile(fuzz::home() + "/" + IniFileName, ini);

  LoadJamCodes();
  const std::vector<JAMCODE> first = table();
  const int count = LabelPrefs.jamCodeCount;
  checkTable(first, count);

  if (!WriteJamCodes()) return 0;
  plat::flushProfileCache();
  LoadJamCodes();
  const std::vector<JAMCODE> second = table();
  fuzz::check(LabelPrefs.jamCodeCount == count, "count changed by a store",
              std::to_string(LabelPrefs.jamCodeCount));
  checkTable(second, count);
  for (int n = 1; n <= count; ++n) {
    JAMCODE expected = first[n];
    // A settings line holds no line break: a lone CR inside a value is stored as a blank.
    for (char* field : {expected.codeName, expected.symbolFace, expected.symbolText, expected.description})
      for (char* c = field; *c; ++c)
        if (*c == '\r') *c = ' ';
    if (text(expected.symbolFace).empty())
      plat::setFieldText(expected.symbolFace, sizeof expected.symbolFace, SONGTITLE_FONT_FACE);
    fuzz::check(describe(second[n]) == describe(expected), "a code changed by a store",
                describe(first[n]) + " became " + describe(second[n]));
  }

  const std::string stored = fuzz::readFile(fuzz::home() + "/" + IniFileName);
  fuzz::check(WriteJamCodes(), "a second store failed");
  fuzz::check(fuzz::readFile(fuzz::home() + "/" + IniFileName) == stored, "a second store changed the file");
  return 0;
}
