// The bundled sample catalog: what the build made of sample-catalog.txt, and
// the generator's refusal of a broken source.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"

using plat::testing::TempDir;

// POSIX leaves this declaration to the program. makeSample hands it to posix_spawn so the
// generator runs with the environment of the test.
extern char** environ;

namespace {

const std::string kSample = REELBOOK_SAMPLE_RBF;
// Tapes without the header: record 0 is the header and the tapes are records 1 to 300, so the file
// holds 301 records.
constexpr int kSampleTapes = 300;

// A field that fills its whole width has no terminator, so the length comes from fieldLength,
// bounded by width, and not from strlen.
std::string text(const char* field, std::size_t width) {
  return {field, plat::fieldLength(field, width)};
}
// This has to be a macro: sizeof must see the array member itself. Passed to a function, the field
// would decay to a pointer and sizeof would give the pointer's size.
#define TEXT(field) text(field, sizeof(field))

// Zeroing the record first means that a failed read hands back empty fields instead of stray
// memory.
TAPE record(std::int16_t n) {
  TAPE t;
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  LABELPREFS prefs{};
  // EXPECT and not ASSERT, because an ASSERT returns without a value and so does not compile in a
  // function that returns a TAPE.
  EXPECT_EQ(READTAPE(kSample.c_str(), t, n, prefs), 1) << "record " << n;
  return t;
}

// Face and height of a font slot, as "Arial 26".
std::string font(const TAPE& t, int slot) {
  return TEXT(t.fonts[slot].lfFaceName) + " " + std::to_string(t.fonts[slot].lfHeight);
}

// Calls a text method of TAPE through a member pointer. The method writes into the local buffer,
// and the returned std::string copies the text before that buffer goes out of scope.
std::string value(char* (TAPE::*method)(char*), TAPE& t) {
  char buffer[64];
  return (t.*method)(buffer);
}

}  // namespace

TEST(SampleCatalog, IsCurrentAndCoversEveryFormatAndArrangement) {
  // The header counts as a record here, hence 300 + 1. This is an ASSERT because the loop below
  // reads records up to 300.
  ASSERT_EQ(GETTOTALTAPES(kSample.c_str()), kSampleTapes + 1);
  // An exact size also rules out a partial record at the end, which a count of whole records could
  // hide.
  EXPECT_EQ(std::filesystem::file_size(kSample), std::uintmax_t(kSampleTapes + 1) * TAPE_RECORD_SIZE);

  // The header has the layout of a tape. Personal data sits in fields meant for songs and
  // location, so it is read through song slots picked by the PERSONAL_ constants.
  TAPE header = record(0);
  EXPECT_EQ(CLASSIFYCATALOG(header), CATALOG_CURRENT);
  EXPECT_EQ(TEXT(header.songs[PERSONAL_NAME].title), "Wendell Quarrie");
  EXPECT_EQ(TEXT(header.location), "14 Lanternfish Row");
  EXPECT_EQ(TEXT(header.songs[PERSONAL_PHONE2].title), "(555) 013-9141");
  EXPECT_EQ(int(header.deleted), 0);

  // The sets gather the distinct values seen over the whole catalog. They are compared as whole
  // sets after the loop, so a missing value fails as well as an unexpected one.
  std::set<std::string> formats;
  std::set<int> arrangements;
  int deleted = 0, partDates = 0, assorted = 0;
  for (int n = 1; n <= kSampleTapes; ++n) {
    TAPE t = record(static_cast<std::int16_t>(n));
    formats.insert(TEXT(t.formatCode));
    arrangements.insert(t.arrangement);
    deleted += t.deleted != 0;
    assorted += t.date[4] == 'A';
    partDates += t.date[4] != 'A' && plat::fieldContains(t.date, sizeof t.date, '?');
    EXPECT_FALSE(TEXT(t.artist).empty()) << n;
    for (int slot = 0; slot < 6; ++slot) {
      EXPECT_FALSE(TEXT(t.fonts[slot].lfFaceName).empty()) << n << " font " << slot;
      EXPECT_GT(int(t.fonts[slot].lfHeight), 0) << n << " font " << slot;
    }
    // Zero is allowed in a stored record and marks a song without a jam code, although the
    // generator refuses a written [0].
    for (const TAPESONG& song : t.songs) EXPECT_TRUE(song.jamCode >= 0 && song.jamCode <= 15) << n;
  }
  EXPECT_EQ(formats, (std::set<std::string>{"C", "D", "V", "8", "B", "H", "R"}));
  EXPECT_EQ(arrangements, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(deleted, 6);
  EXPECT_GT(assorted, 1);
  EXPECT_GT(partDates, 1);
}

TEST(SampleCatalog, KnownTapesReadBackAsWritten) {
  // The block of quality texts is filled once, used by QualityOfTape below and released at the end
  // of the test.
  plat::BlockHandle qualities = nullptr;
  FILLQUALITYSTRINGS(qualities);
  char buffer[QUALITY_TEXT_SLOT];

  TAPE cassette = record(1);
  EXPECT_EQ(TEXT(cassette.artist), "Saltmarsh Comets");
  EXPECT_EQ(TEXT(cassette.date), "19870614");
  // Each accented letter is a single byte. The escapes end at the space and at the r, since
  // neither is a hex digit.
  EXPECT_EQ(TEXT(cassette.location), "Caf\xE9 Lumi\xE8re, Port Ellery") << "stored in Windows-1252";
  EXPECT_EQ(value(&TAPE::Format, cassette), "Cassette");
  EXPECT_EQ(value(&TAPE::Source, cassette), "Audience");
  EXPECT_EQ(value(&TAPE::Generation, cassette), "Analog 2");
  EXPECT_EQ(value(&TAPE::NoiseReduction, cassette), " Dolby B NR");
  EXPECT_EQ(std::string(cassette.QualityOfTape(buffer, qualities, 0)), "A-");
  EXPECT_EQ(int(cassette.arrangement), ARRANGEMENT_TWO_TAPES);
  EXPECT_EQ(value(&TAPE::Tape1Type, cassette), "1st Set");
  EXPECT_EQ(value(&TAPE::Tape2Type, cassette), "2nd Set");
  EXPECT_EQ(int(cassette.tape1Time), 90);
  EXPECT_EQ(int(cassette.tape2Time), 90);
  EXPECT_EQ(TEXT(cassette.songs[0].title), "Lopsided Weathervane Polka");
  EXPECT_EQ(int(cassette.songs[1].jamCode), 1);
  EXPECT_EQ(int(cassette.songs[4].jamCode), 9);
  EXPECT_EQ(TEXT(cassette.songs[6].title), "Thimble Over Glimmerton");
  // Tape 1 owns slots 0 to 16. Its seven songs take 0 to 6, so slot 7 is the first empty one.
  EXPECT_EQ(TEXT(cassette.songs[7].title), "") << "tape 1 ends after seven songs";
  // Slot 17 is the first slot of tape 2, however few songs tape 1 has.
  EXPECT_EQ(TEXT(cassette.songs[17].title), "Marzipan Lighthouse Overture");
  EXPECT_EQ(int(cassette.songs[17].jamCode), 11);
  // A title of 32 characters fills its slot; the jam code behind it stays 0.
  EXPECT_EQ(TEXT(cassette.songs[22].title), "A Lantern for Every Tadpole Reel");
  EXPECT_EQ(int(cassette.songs[22].jamCode), 0);
  EXPECT_EQ(int(cassette.tape1SideB), 4);
  EXPECT_EQ(int(cassette.tape2SideB), 20);
  EXPECT_EQ(TEXT(cassette.comment2), "Traded from a friend in Quillsby.");
  EXPECT_EQ(int(cassette.deleted), 0);
  EXPECT_EQ(font(cassette, 0), "Arial 26");
  // Two of the fonts carry a second size outside the font slot: slot 0 has height 26 with 24 kept
  // here, slot 1 has height 24 with 16 in locationSpineSize.
  EXPECT_EQ(int(cassette.dateSetFrontSize), 24);
  EXPECT_EQ(font(cassette, 1), "Times New Roman 24");
  EXPECT_EQ(int(cassette.locationSpineSize), 16);
  EXPECT_EQ(font(cassette, 2), "Times New Roman 16");
  EXPECT_EQ(font(cassette, 3), "Times New Roman 14");
  EXPECT_EQ(font(cassette, 4), "Arial 16");
  EXPECT_EQ(font(cassette, 5), "Times New Roman 30");

  TAPE dat = record(2);
  EXPECT_EQ(int(dat.arrangement), ARRANGEMENT_ONE_LONG_TAPE);
  EXPECT_EQ(value(&TAPE::Tape1Type, dat), "Bramblewire") << "the set name is the artist";
  EXPECT_EQ(TEXT(dat.songs[18].title), "The Orchard and the Zeppelin") << "one long tape runs on";
  EXPECT_EQ(int(dat.songs[18].jamCode), 2);
  EXPECT_EQ(TEXT(dat.songs[19].title), "Quilted Periscope");
  EXPECT_EQ(int(dat.tape1SideB), 10);
  EXPECT_EQ(font(dat, 5), "Arial 34");
  EXPECT_EQ(font(dat, 2), "Arial 14");
  EXPECT_EQ(font(dat, 4), "Arial 16") << "fonts the tape does not name are the defaults";

  TAPE assorted = record(3);
  EXPECT_EQ(TEXT(assorted.date), "1989A???");
  EXPECT_EQ(value(&TAPE::MediumDate, assorted), "Assorted");
  EXPECT_EQ(int(assorted.deleted), 1);
  EXPECT_EQ(int(assorted.qualityID), 0);
  EXPECT_EQ(int(assorted.songs[2].jamCode), 6);

  TAPE video = record(4);
  EXPECT_EQ(TEXT(video.date), "197908??");
  EXPECT_EQ(value(&TAPE::Format, video), "VHS");
  EXPECT_EQ(int(video.arrangement), ARRANGEMENT_TAPE2_ONLY);
  EXPECT_EQ(value(&TAPE::Tape2Type, video), "Late Show");
  EXPECT_EQ(int(video.tape2Time), 120);
  // With tape 2 alone in use, the slots of tape 1 stay empty and the songs start at slot 17.
  EXPECT_EQ(TEXT(video.songs[0].title), "");
  EXPECT_EQ(TEXT(video.songs[18].title), "Lopsided Lighthouse Lament");
  EXPECT_EQ(int(video.songs[18].jamCode), 4);
  EXPECT_EQ(int(video.tape1SideB), 6) << "no side B given: what the tape dialogs store";
  // The two defaults lie 17 apart, 6 and 23, because tape 2 starts at slot 17.
  EXPECT_EQ(int(video.tape2SideB), 23);
  EXPECT_EQ(font(video, 2), "Courier New 14");

  // The checks above that could fail are EXPECTs, so the test still gets here and frees the block.
  plat::freeBlock(qualities);
}

namespace {

// The number of lines matters: the cases below expect messages with line numbers, and a line added
// here would shift them all.
const std::string kFonts =
    "[header]\n"
    "name: Wendell Quarrie\n"
    "[fonts]\n"
    "font-date-set: Arial, 24, 26\n"
    "font-location: Times New Roman, 24, 16\n"
    "font-artist: Times New Roman, 30\n"
    "font-songs: Times New Roman, 16\n"
    "font-tape-data: Arial, 16\n"
    "font-comments: Times New Roman, 14\n";  // lines 1 to 9

// A valid tape at lines 10 to 13; extra lines follow from line 14.
std::string tape(const std::string& extra = "") {
  return "[tape]\nartist: Tin Heron\ndate: 1988-07-14\nformat: C\n" + extra;
}

// Builds n lines with the same key and the titles Song 1 to Song n. A song key may repeat, unlike
// format, which is refused when given twice.
std::string songs(const char* key, int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += std::string(key) + ": Song " + std::to_string(i + 1) + "\n";
  return lines;
}

// Runs the generator; returns its exit status and what it wrote to stderr.
int makeSample(const TempDir& dir, const std::string& source, std::string& errors) {
  // The tests look for src.txt and out.rbf under these names, so a change here must be made there
  // too.
  const std::string in = dir.file("src.txt"), out = dir.file("out.rbf"), err = dir.file("err.txt");
  plat::testing::writeText(in, source);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Redirects descriptor 2 in the child, so the test's own stderr is left alone.
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string tool = REELBOOK_MAKE_SAMPLE;
  // argv takes pointers to non-const char and must end with a null pointer.
  std::vector<char*> argv = {tool.data(), const_cast<char*>(in.c_str()),
                             const_cast<char*>(out.c_str()), nullptr};
  pid_t pid = 0;
  // If the spawn fails, -1 stays in place. It does not read as a normal exit, so the function
  // returns -1.
  int status = -1;
  if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0)
    ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  errors = plat::testing::readText(err);
  // A generator killed by a signal also gives -1, which matches neither the 0 nor the 1 the test
  // expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(SampleGenerator, RefusesABrokenSourceWithItsLine) {
  {
    // The unbroken source must pass first. It shows that the refusals below come from the one
    // change in each case, and that jam code 15 is still accepted where 16 is not.
    TempDir dir;
    std::string errors;
    ASSERT_EQ(makeSample(dir, kFonts + tape("song1: Brass Tadpole [15]\n"), errors), 0) << errors;
    EXPECT_EQ(GETTOTALTAPES(dir.file("out.rbf").c_str()), 2);
  }
  // A fault in one line is reported at that line, mostly 14, the first after tape(). A fault of
  // the tape as a whole, such as 18 songs on tape 1, is reported at its [tape] line, 10.
  struct Case {
    const char* name;
    std::string source;
    const char* expected;  // the start of the message, after the file name
  } cases[] = {
      {"title too long", kFonts + tape("song1: " + std::string(33, 'x') + "\n"), ":14: song1: "},
      {"jam code 16", kFonts + tape("song1: Brass Tadpole [16]\n"), ":14: song1 jam code: 16 is outside"},
      {"jam code 0", kFonts + tape("song1: Brass Tadpole [0]\n"), ":14: song1 jam code: 0 is outside"},
      {"key twice", kFonts + tape("format: D\n"), ":14: format: given twice"},
      {"unknown key", kFonts + tape("venue: Harrow Pier\n"), ":14: unknown tape key"},
      {"unknown source", kFonts + tape("source: Radio\n"), ":14: source: unknown value"},
      {"unknown grade", kFonts + tape("quality: A+++\n"), ":14: quality: unknown letter grade"},
      {"length out of range", kFonts + tape("length1: 1000\n"), ":14: length1: 1000 is outside"},
      {"length not a number", kFonts + tape("length1: 90 min\n"), ":14: length1: \"90 min\" is not"},
      {"not Windows-1252", kFonts + tape("location: Snow \xE2\x98\x83 Hall\n"), ":14: location: the text"},
      {"side B past tape 1", kFonts + tape("sideb1: 18\n"), ":14: sideb1: at most 17"},
      {"18 songs on tape 1", kFonts + tape(songs("song1", 18)), ":10: tape 1 holds 18 songs"},
      {"long tape into tape 2",
       kFonts + tape("arrangement: one long tape\n" + songs("song1", 18) + songs("song2", 1)),
       ":10: tape 1 runs into the slots of tape 2"},
      {"month 13", kFonts + "[tape]\nartist: Tin Heron\ndate: 1988-13-01\n", ":12: date: "},
      {"no format", kFonts + "[tape]\nartist: Tin Heron\ndate: 1988-07-14\n[tape]\n", ":10: the tape has no format"},
      {"artist too long", kFonts + "[tape]\nartist: " + std::string(21, 'a') + "\n", ":11: artist: "},
      {"no colon", kFonts + tape("deleted yes\n"), ":14: expected \"key: value\""},
      {"a font missing", kFonts.substr(0, kFonts.rfind("font-comments")) + tape(), ":3: [fonts] lacks font-comments"},
      {"no tapes", kFonts, ":9: the catalog holds no tape"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string errors;
    // Exactly 1 is wanted, so a crash or a failed start does not pass for a refusal.
    EXPECT_EQ(makeSample(dir, c.source, errors), 1) << c.name;
    EXPECT_NE(errors.find(dir.file("src.txt") + c.expected), std::string::npos)
        << c.name << ": " << errors;
    // A refusal must leave neither the catalog nor its temporary file behind. The directory is new
    // for each case, so nothing found here could stem from an earlier one.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.rbf"))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.rbf.tmp"))) << c.name;
  }
}
