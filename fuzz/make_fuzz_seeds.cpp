// make_fuzz_seeds: writes the seed corpora of the fuzz targets with the
// program's own writers, so that every seed is a file the program makes.
//
//   make_fuzz_seeds <corpus directory> <shipped reelbook.ini>
//
// Each target gets a folder <corpus>/<target>/ of a few small files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/profile.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/tapeblock.h"
#include "reelbook/tools/filterfile.h"
#include "reelbook/tools/fontgroups.h"
#include "reelbook/tools/jamcodes.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/tapefilter.h"

namespace fs = std::filesystem;

namespace {

std::string corpus;
std::string work;  // a scratch settings directory

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes one seed, making the target's folder when needed. The test after the write also catches a
// failed open, because writing to an unopened stream sets its fail state. Either failure ends the
// program with status 1.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(corpus + "/" + target);
  std::ofstream out(corpus + "/" + target + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
    std::exit(1);
  }
}

// A catalog record is the memory image of a TAPE, so the bytes are taken from the object as they
// lie.
std::string recordBytes(const TAPE& tape) {
  return std::string(reinterpret_cast<const char*>(&tape), sizeof tape);
}

// Builds a tape whose choices all follow from variant, with each modulus keeping its index in
// range. Variant 2, for example, gives source 2, second tape type 6, a first tape of 120 and a
// record marked deleted.
TAPE makeTape(const char* artist, const char* date, const char* location, int variant) {
  TAPE tape;
  tape.ClearData();
  plat::setFieldText(tape.artist, sizeof tape.artist, artist);
  plat::setFieldText(tape.date, sizeof tape.date, date);
  plat::setFieldText(tape.location, sizeof tape.location, location);
  ReadDefaultLabelFonts(tape);
  tape.sourceIndex = static_cast<std::int16_t>(variant % 9);
  tape.tape1TypeIndex = static_cast<std::int16_t>(variant % 22);
  tape.tape2TypeIndex = static_cast<std::int16_t>((variant * 3) % 22);
  tape.generationIndex = static_cast<std::int16_t>(variant % 12);
  tape.arrangement = static_cast<std::int16_t>(variant % 4);
  tape.tape1Time = static_cast<std::int16_t>(60 + 30 * variant);
  tape.tape2Time = static_cast<std::int16_t>(variant ? 90 : 0);
  tape.qualityID = static_cast<std::int16_t>(variant % 15);
  // Indexes into the literal: variants 0, 1 and 2 give C, D and V.
  tape.formatCode[0] = "CDV8B"[variant % 5];
  const char* titles[] = {"Bertha", "Sugaree", "Scarlet Begonias", "Fire On The Mountain",
                          "Morning Dew", "Dark Star"};
  for (int i = 0; i < 6; ++i) {
    // Even variants fill song slots 0 to 5 and odd ones 17 to 22, so the seeds cover both an early
    // and a later stretch of the song array.
    TAPESONG& song = tape.songs[i + (variant % 2) * 17];
    plat::setFieldText(song.title, sizeof song.title, titles[(i + variant) % 6]);
    // The third and sixth songs carry a jam code, numbered from 1; the others keep 0.
    song.jamCode = static_cast<std::int16_t>(i % 3 == 2 ? 1 + variant : 0);
  }
  plat::setFieldText(tape.comment1, sizeof tape.comment1, "Soundboard, first generation");
  tape.deleted = static_cast<std::int16_t>(variant == 2);
  return tape;
}

// The header is a TAPE like any other, with the version tag in its date field. It has to come
// first in the file, since readers classify record 0.
TAPE makeHeader(const char* tag) {
  TAPE header;
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, tag);
  plat::setFieldText(header.artist, sizeof header.artist, "A. Collector");
  plat::setFieldText(header.location, sizeof header.location, "12 Tape Lane");
  return header;
}

// Variants 0 to 2. The second date has question marks for month and day, which brings a partly
// unknown date into the catalog seeds.
std::vector<TAPE> someTapes() {
  return {makeTape("Grateful Dead", "19770508", "Barton Hall, Cornell University", 0),
          makeTape("Allman Brothers", "1971????", "Fillmore East", 1),
          makeTape("Phish", "19971231", "Madison Square Garden", 2)};
}

std::string catalogOf(const TAPE& header, const std::vector<TAPE>& tapes) {
  std::string bytes = recordBytes(header);
  for (const TAPE& tape : tapes) bytes += recordBytes(tape);
  return bytes;
}

// Unlike a tape, a filter goes through its encoder, because its file form is the fixed-size record
// and not the object's memory.
std::string filterBytes(const TAPEFILTER& filter) {
  unsigned char bytes[FILTER_RECORD_SIZE];
  EncodeFilterRecord(filter, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TAPEFILTER savedFilter() {
  TAPEFILTER filter;
  plat::setFieldText(filter.setName, sizeof filter.setName, "Dead in May");
  filter.setNumber = 2;
  plat::setFieldText(filter.artistText, sizeof filter.artistText, "Dead");
  filter.artistMode = 0;
  plat::setFieldText(filter.dateFrom, sizeof filter.dateFrom, "5/1/77");
  plat::setFieldText(filter.dateTo, sizeof filter.dateTo, "5/31/77");
  // The dates are typed as in the dialog and then parsed in place. A successful parse leaves eight
  // characters in the field, which is the form the filter stores.
  filter.ParseFilterDate(filter.dateFrom);
  filter.ParseFilterDate(filter.dateTo);
  filter.dateMode = 4;
  filter.showAll = 0;
  return filter;
}

void catalogSeeds() {
  const std::vector<TAPE> tapes = someTapes();
  const std::string current = catalogOf(makeHeader(CURRENT_VERSION_TAG), tapes);
  seed("catalog", "current.rbf", current);
  // The filter record lies beyond the last whole tape record. The catalog target finds it by the
  // remainder of the file size and takes it as the criteria for its open pass.
  seed("catalog", "current-with-filter", current + filterBytes(savedFilter()));
  seed("catalog", "header-only.rbf", recordBytes(makeHeader(CURRENT_VERSION_TAG)));

  seed("upgrade", "current.rbf", current);
  seed("upgrade", "gen1.rbf", catalogOf(makeHeader(VERSION_TAG_GEN1), tapes));
  // The four extra bytes are less than a record, so this seed also has an incomplete end.
  seed("upgrade", "gen2.rbf", catalogOf(makeHeader(VERSION_TAG_GEN2), tapes) + "tail");
  // Here record 0 is already a tape, so there is no version tag to classify by.
  std::string headerless;
  for (const TAPE& tape : tapes) headerless += recordBytes(tape);
  seed("upgrade", "headerless.rbf", headerless);
}

// Takes two snapshots of one file: as it is created, and after filters are written at 2 and 3.
// With record 3 present, the filter file target also reaches its check that the next record moves
// down after a delete.
void filterSeeds() {
  const std::string path = work + "/" + FILTER_FILE_NAME;
  fs::remove(path);
  CreateFilterFile(path);
  seed("filterfile", "fixed.flt", readAll(path));
  WriteFilterRecord(path, 2, savedFilter());
  TAPEFILTER other;
  plat::setFieldText(other.setName, sizeof other.setName, "Soundboards");
  plat::setFieldText(other.locationText, sizeof other.locationText, "Hall");
  other.locationMode = 2;
  other.anySource = 0;
  other.wantedSource = 1;
  other.anyQuality = 0;
  other.wantedQuality = 3;
  other.qualityMode = 1;
  other.useVHS = 0;
  WriteFilterRecord(path, 3, other);
  seed("filterfile", "saved.flt", readAll(path));
}

void fontGroupSeeds() {
  const std::string path = FontGroupsPath();
  fs::remove(path);
  CountFontGroups();
  const char* names[] = {"Big Labels", "Small Type"};
  for (int n = 0; n < 2; ++n) {
    TAPE tape;
    tape.ClearData();
    ReadDefaultLabelFonts(tape);
    LabelFontValues values = LabelFontValuesOf(tape);
    // The first group keeps the default sizes and the second has 4 added to each, so a size of 24
    // becomes 28 and the two groups differ.
    for (std::int16_t& size : values.sizes) size = static_cast<std::int16_t>(size + 4 * n);
    if (n == 1) values.faces[2] = "Courier New";
    FONTGROUP group{};
    plat::setFieldText(group.groupName, FONT_GROUP_NAME_CHARS + 1, names[n]);
    PutLabelFontValues(values, group);
    WriteFontGroup(n, group);
  }
  seed("fontgroups", "two-groups.dat", readAll(path));
}

void settingsSeeds(const std::string& shipped) {
  const std::string ini = readAll(shipped);
  seed("settings", "shipped.ini", ini);
  const std::string path = work + "/" + IniFileName;
  // The settings engine keeps a parsed copy of the file. Dropping that copy along with the file
  // lets the writes below start from nothing, so the seed holds just these entries.
  plat::flushProfileCache();
  fs::remove(path);
  plat::writeProfileString("Reelbook", "Cool3D", "1", IniFileName);
  plat::writeProfileString("Reelbook", "DateDelimiter", "2", IniFileName);
  plat::writeProfileString("MainListBox", "Column1", "Artist", IniFileName);
  plat::writeProfileString("MainListBox", "FontSize", "10", IniFileName);
  plat::writeProfileString("Default Label Fonts", "Date/Set", "Arial,24,26", IniFileName);
  plat::writeProfileString("Label Print", "PreviewZoom", "150", IniFileName);
  seed("settings", "written.ini", readAll(path));

  // The jam-code target takes the body of [Jam-Codes] (and whatever follows).
  const std::size_t at = ini.find("[Jam-Codes]");
  if (at != std::string::npos) {
    // The section's own line is cut off, because the jam-code target puts [Jam-Codes] in front of
    // its input itself.
    const std::size_t body = ini.find('\n', at);
    seed("jamcodes", "shipped", ini.substr(body + 1));
  }
  plat::flushProfileCache();
  fs::remove(path);
  plat::writeProfileString("Jam-Codes", "JamCode1", "Segue,Arial,>,0,0,0,700,0,0,0,1", IniFileName);
  // Any table still in memory is released first, so that the load builds one from the single line
  // just written.
  JamCodeTable = plat::freeBlock(JamCodeTable);
  LoadJamCodes();
  JAMCODE extra{};
  // The comma in the name is also what separates the fields of a settings line, and the symbol is
  // literal text beginning with a backslash. Both make the writer escape what it stores.
  plat::setFieldText(extra.codeName, sizeof extra.codeName, "Smith, John");
  plat::setFieldText(extra.symbolFace, sizeof extra.symbolFace, "Courier New");
  plat::setFieldText(extra.symbolText, sizeof extra.symbolText, "\\x2C");
  plat::setFieldText(extra.description, sizeof extra.description, "A comma and a backslash");
  extra.precedesSong = 1;
  // Codes are numbered from 1 and an all-zero record ends the table. Slot 0, the loaded code in 1,
  // this one in 2 and the end in 3 make four records.
  JamCodeTable = plat::reallocBlock(JamCodeTable, 4 * sizeof(JAMCODE));
  std::memcpy(plat::lockBlock(JamCodeTable) + 2 * sizeof(JAMCODE), &extra, sizeof extra);
  std::memset(plat::lockBlock(JamCodeTable) + 3 * sizeof(JAMCODE), 0, sizeof(JAMCODE));
  // Two unlocks, one for each lockBlock call above.
  plat::unlockBlock(JamCodeTable);
  plat::unlockBlock(JamCodeTable);
  // The load counted one code, so the count is raised by hand to take in the added one; slot 0 and
  // the zero record are not counted.
  LabelPrefs.jamCodeCount = 2;
  if (!WriteJamCodes()) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot store the jam codes\n");
    return;
  }
  const std::string stored = readAll(path);
  const std::size_t codes = stored.find("[Jam-Codes]");
  seed("jamcodes", "stored", stored.substr(stored.find('\n', codes) + 1));
  JamCodeTable = plat::freeBlock(JamCodeTable);
}

// One seed is the clipboard block as the program builds it, the other a bare record without that
// wrapping.
void blockSeeds() {
  seed("tapeblock", "copied", TapeClipboardBlock(someTapes()[0]));
  seed("tapeblock", "record-only", recordBytes(someTapes()[1]));
}

void dateSeeds() {
  const char* typed[] = {"5/8/77", "12-31-1999", "1.1.00", "?/?/77", "02/29/2000"};
  int i = 0;
  // The leading byte picks the date target's branch by its remainder modulo 3: 0 for typed text, 1
  // for a stored field, 2 for numbers. It is built with a count because a plain "\0" literal would
  // convert to an empty string.
  for (const char* text : typed) seed("dates", "typed" + std::to_string(i++), std::string(1, '\0') + text);
  const char* stored[] = {"19770508", "1971????", "1977A", "79  G123", "05/08/77"};
  i = 0;
  for (const char* text : stored) {
    std::string bytes = std::string(1, '\1') + text;
    // Pads to the selector byte and nine bytes of date field, so that the next byte lands on the
    // filter's date mode (4 % 6 is 4) and the text after it on the from date. "1977A" gets four
    // NULs.
    bytes.resize(1 + 9, '\0');
    seed("dates", "stored" + std::to_string(i++), bytes + '\4' + "19770101");
  }
  // Month, day and year for the round trip, then the high and low halves of a free day number:
  // 0x25 and 0x4000 join to 0x254000, or 2441216.
  const std::int16_t numbers[5] = {5, 8, 1977, 0x25, 0x4000};
  seed("dates", "numbers", std::string(1, '\2') + std::string(reinterpret_cast<const char*>(numbers), sizeof numbers));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <corpus directory> <shipped reelbook.ini>\n");
    return 2;
  }
  corpus = argv[1];
  // mkdtemp replaces the X characters in place, so afterwards the string holds the real path. The
  // path must be exported as REELBOOK_HOME before the first seed function runs, or the settings
  // and font groups would be written elsewhere.
  std::string pattern = (fs::temp_directory_path() / "reelbook-seeds-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  work = pattern;
  ::setenv("REELBOOK_HOME", work.c_str(), 1);

  catalogSeeds();
  filterSeeds();
  fontGroupSeeds();
  settingsSeeds(argv[2]);
  blockSeeds();
  dateSeeds();
  fs::remove_all(work);
  return 0;
}
