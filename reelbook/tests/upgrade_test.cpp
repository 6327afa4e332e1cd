// Catalog version upgrade: the two per-record converters as tables, and the
// whole-file passes on fixture files written byte by byte, including every
// way a pass can fail without touching the original.
#include "reelbook/app/upgrade.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"

using plat::testing::TempDir;
using plat::testing::readBytes;
using plat::testing::writeBytes;

namespace {

using plat::testing::withFileSizeLimit;

using Bytes = std::vector<unsigned char>;

// The memory is zeroed before ClearData so that bytes it may not set are known as well. Whole
// records are compared byte by byte below, and a stray byte would fail them.
TAPE cleared() {
  TAPE t;
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  t.ClearData();
  return t;
}

// A record of an old file: every byte set, as undefined fields are.
TAPE filled(unsigned char fill) {
  // Going round the class with memset gives each byte the same recognisable value, so a byte the
  // converter touches by mistake shows up unless it happens to write the fill value itself.
  TAPE t;
  std::memset(static_cast<void*>(&t), fill, sizeof t);
  return t;
}

// Returns a copy of the whole record, unused bytes included, so an equal result means nothing at
// all differs.
Bytes bytesOf(const TAPE& t) {
  const auto* p = reinterpret_cast<const unsigned char*>(&t);
  return {p, p + sizeof t};
}

// Record n starts at n * TAPE_RECORD_SIZE, with 0 the first. There is no bounds check, so callers
// test the file size first. It relies on sizeof(TAPE) being the record size on disk.
TAPE tapeAt(const Bytes& file, std::size_t n) {
  TAPE t;
  std::memcpy(static_cast<void*>(&t), file.data() + n * TAPE_RECORD_SIZE, sizeof t);
  return t;
}

// Stops at the field's width, because a full field may have no terminator.
std::string text(const char* field, std::size_t width) {
  return {field, plat::fieldLength(field, width)};
}
// Works only on array members: given a pointer, sizeof would yield the pointer's size instead of
// the field's width.
#define TEXT(field) text(field, sizeof(field))

// The tail adds bytes of 0x5A after the last record. It makes files that end in a piece of a
// record, or, with no records, files shorter than one.
void writeCatalog(const std::string& path, const std::vector<TAPE>& records, std::size_t tail = 0) {
  Bytes bytes;
  for (const TAPE& t : records) {
    Bytes r = bytesOf(t);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  bytes.insert(bytes.end(), tail, 0x5A);
  writeBytes(path, bytes.data(), bytes.size());
}

// The version tag sits in the date field of record 0, and the owner's details are spread over song
// titles, location and comment. They are filled in so that a pass that damages them is noticed.
TAPE oldHeader(const char* tag) {
  TAPE h = cleared();
  plat::setFieldText(h.date, sizeof h.date, tag);
  std::strcpy(h.songs[PERSONAL_NAME].title, "Wendell Quarrie");
  std::strcpy(h.location, "14 Lanternfish Row");
  std::strcpy(h.songs[PERSONAL_CITY].title, "Brackenford");
  std::strcpy(h.comment1, "Trades welcome");
  return h;
}

// A headerless tape: record 0 of such a file begins with a show date.
TAPE headerlessTape(const char* artist, char sourceLetter) {
  // The fields with a value table of their own get plain valid values, so a test can change one
  // and see only its effect. The side B slots 6 and 23 lie in their ranges and stay as they are;
  // the rest keeps the fill value.
  TAPE t = filled(0x33);
  std::strcpy(t.artist, artist);
  std::strcpy(t.date, "19880714");
  std::strcpy(t.location, "Tolliver Grange");
  t.oldSourceLetter = sourceLetter;
  t.arrangement = 0;
  t.tape1SideB = 6;
  t.tape2SideB = 23;
  for (TAPESONG& s : t.songs) s.jamCode = 0;
  return t;
}

// The byte offsets at which two records differ.
std::vector<std::size_t> changedOffsets(const TAPE& a, const TAPE& b) {
  // Both come from a TAPE and have the same length, so one index serves for the two.
  Bytes x = bytesOf(a), y = bytesOf(b);
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i]) changed.push_back(i);
  return changed;
}

struct Range {
  std::size_t offset, size;
};
// The end is exclusive: a range at offset 10 of size 2 covers bytes 10 and 11.
bool inside(std::size_t offset, const std::vector<Range>& allowed) {
  for (const Range& r : allowed)
    if (offset >= r.offset && offset < r.offset + r.size) return true;
  return false;
}

// Directory order is unspecified, which does not matter while the callers expect a single name.
std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  return names;
}

}  // namespace

// --- the headerless conversion ---------------------------------------------------

TEST(ConvertHeaderlessTape, SourceLetters) {
  // Only the four capital letters are known. Lower case, other letters and zero give source 0, and
  // the old letter is cleared in each case, known or not.
  const std::pair<char, int> cases[] = {{'S', 1}, {'A', 2}, {'F', 4}, {'B', 9},
                                        {'s', 0}, {'X', 0}, {'\0', 0}};
  for (auto [letter, source] : cases) {
    TAPE t = headerlessTape("Band", letter);
    ConvertHeaderlessTape(t);
    EXPECT_EQ(int(t.sourceIndex), source) << letter;
    EXPECT_EQ(int(t.oldSourceLetter), 0) << letter;
  }
}

TEST(ConvertHeaderlessTape, Arrangements) {
  // Codes 0 to 4 have their own results; anything else, such as 5, -1 or 300, is treated as 0 and
  // gives types 1 and 2. Code 3 becomes arrangement 1 with type 3 on the first tape, and code 4
  // leaves everything at 0.
  struct Case {
    int old, type1, type2, arrangement;
  } cases[] = {{0, 1, 2, 0}, {1, 1, 0, 1}, {2, 0, 2, 2}, {3, 3, 0, 1},
               {4, 0, 0, 0}, {5, 1, 2, 0}, {-1, 1, 2, 0}, {300, 1, 2, 0}};
  for (const Case& c : cases) {
    TAPE t = headerlessTape("Band", 'A');
    t.arrangement = static_cast<std::int16_t>(c.old);
    ConvertHeaderlessTape(t);
    EXPECT_EQ(int(t.tape1TypeIndex), c.type1) << c.old;
    EXPECT_EQ(int(t.tape2TypeIndex), c.type2) << c.old;
    EXPECT_EQ(int(t.arrangement), c.arrangement) << c.old;
  }
}

TEST(ConvertHeaderlessTape, JamCodesInEverySlot) {
  // Codes 2 to 6 move down by one, so 6 becomes 5. Code 1 and all the values outside that range
  // become 0. The highest and negative values check that the range is tested before the code is
  // lowered.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 5}, {7, 0}, {-3, 0}, {32767, 0}};
  for (auto [old, now] : cases) {
    TAPE t = headerlessTape("Band", 'A');
    for (TAPESONG& s : t.songs) s.jamCode = static_cast<std::int16_t>(old);
    ConvertHeaderlessTape(t);
    for (int slot = 0; slot < 34; ++slot) EXPECT_EQ(int(t.songs[slot].jamCode), now) << old << " slot " << slot;
  }
}

TEST(ConvertHeaderlessTape, SideBSlotsOutOfRangeGetTheMiddle) {
  struct Case {
    // The 34 song slots are split in two: tape 1 has 0 to 16 and tape 2 has 17 to 33. A side B
    // start outside its own half becomes 8 or 25, the middle slot of that half. So 17 is wrong for
    // tape 1 and 16 is wrong for tape 2.
    int old1, new1, old2, new2;
  } cases[] = {{0, 0, 17, 17}, {16, 16, 33, 33}, {17, 8, 16, 25}, {-1, 8, 34, 25}, {40, 8, 0, 25}};
  for (const Case& c : cases) {
    TAPE t = headerlessTape("Band", 'A');
    t.tape1SideB = static_cast<std::int16_t>(c.old1);
    t.tape2SideB = static_cast<std::int16_t>(c.old2);
    ConvertHeaderlessTape(t);
    EXPECT_EQ(int(t.tape1SideB), c.new1) << c.old1;
    EXPECT_EQ(int(t.tape2SideB), c.new2) << c.old2;
  }
}

TEST(ConvertHeaderlessTape, FontSizesMoveToTheirNewFields) {
  // Three fixed steps are taken off: 14 from the date font, 4 from the location height on its way
  // to dateSetFrontSize, 6 from the artist font. 40, 28 and 36 thus give 26, 24 and 30. Results
  // below the 16-bit range stop at -32768: -32760 - 14 is -32774, which would wrap to +32762.
  struct Case {
    int date, location, artist;           // old heights of fonts 0, 1 and 5
    int newDate, frontSize, newArtist;    // fonts 0 and 5, dateSetFrontSize
  } cases[] = {
      {40, 28, 36, 26, 24, 30},
      {0, 0, 0, -14, -4, -6},
      {-32760, -32767, -32765, -32768, -32768, -32768},  // no wrap into huge fonts
      {32767, 32767, 32767, 32753, 32763, 32761},
  };
  for (const Case& c : cases) {
    TAPE t = headerlessTape("Band", 'A');
    t.fonts[0].lfHeight = static_cast<std::int16_t>(c.date);
    t.fonts[1].lfHeight = static_cast<std::int16_t>(c.location);
    t.fonts[5].lfHeight = static_cast<std::int16_t>(c.artist);
    ConvertHeaderlessTape(t);
    EXPECT_EQ(int(t.fonts[0].lfHeight), c.newDate) << c.date;
    EXPECT_EQ(int(t.fonts[1].lfHeight), c.location) << "the location font keeps its height";
    EXPECT_EQ(int(t.fonts[5].lfHeight), c.newArtist) << c.artist;
    EXPECT_EQ(int(t.dateSetFrontSize), c.frontSize) << c.location;
    EXPECT_EQ(int(t.locationSpineSize), 16);
  }
}

TEST(ConvertHeaderlessTape, TouchesOnlyTheFieldsItConverts) {
  // With 0x33 everywhere the arrangement, jam codes and side B slots are all out of range, so this
  // also runs the converter on the kind of garbage an old file can hold.
  TAPE before = filled(0x33);
  before.artistSortKey[0] = 'x';
  TAPE after;
  std::memcpy(static_cast<void*>(&after), &before, sizeof after);
  ConvertHeaderlessTape(after);

  EXPECT_EQ(int(after.tape1Time), 0);
  EXPECT_EQ(int(after.tape2Time), 0);
  EXPECT_EQ(int(after.deleted), 0);
  EXPECT_EQ(int(after.qualityID), 0);
  EXPECT_EQ(TEXT(after.artistSortKey), "");

  // The fields that may change, by offset and size. Only the first byte of the sort key is listed:
  // it is emptied by its terminator and the other bytes keep their old contents. Of each listed
  // font only the first two bytes, the height, may change.
  std::vector<Range> allowed = {
      {offsetof(TAPE, oldSourceLetter), 1}, {offsetof(TAPE, sourceIndex), 2},
      {offsetof(TAPE, tape1TypeIndex), 2},  {offsetof(TAPE, locationSpineSize), 2},
      {offsetof(TAPE, arrangement), 2},     {offsetof(TAPE, tape2TypeIndex), 2},
      {offsetof(TAPE, tape1Time), 2},       {offsetof(TAPE, tape2Time), 2},
      {offsetof(TAPE, qualityID), 2},       {offsetof(TAPE, tape1SideB), 2},
      {offsetof(TAPE, tape2SideB), 2},      {offsetof(TAPE, fonts), 2},  // font 0 height
      {offsetof(TAPE, fonts) + 5 * sizeof(rbLOGFONT), 2},                // font 5 height
      {offsetof(TAPE, artistSortKey), 1},   {offsetof(TAPE, deleted), 2},
      {offsetof(TAPE, dateSetFrontSize), 2},
  };
  // The jam code lies 32 bytes into each song entry, behind the title, which must stay as it was.
  for (int slot = 0; slot < 34; ++slot)
    allowed.push_back({offsetof(TAPE, songs) + slot * sizeof(TAPESONG) + 32, 2});
  for (std::size_t offset : changedOffsets(before, after))
    EXPECT_TRUE(inside(offset, allowed)) << "byte " << offset << " changed";
}

TEST(ConvertHeaderlessTape, TheFmTapeOnOneLongTape) {
  // Several conversions on one record, to show that they do not disturb each other: arrangement 3
  // becomes 1 with type 3, jam code 2 becomes 1, the unknown 9 becomes 0, and side B slot 40 falls
  // back to 8.
  TAPE t = headerlessTape("Quillfeather Trio", 'F');
  t.arrangement = 3;
  t.songs[0].jamCode = 0;
  t.songs[1].jamCode = 2;
  t.songs[2].jamCode = 9;
  t.tape1SideB = 40;
  ConvertHeaderlessTape(t);
  EXPECT_EQ(int(t.sourceIndex), 4);
  EXPECT_EQ(int(t.arrangement), 1);
  EXPECT_EQ(int(t.tape1TypeIndex), 3);
  EXPECT_EQ(int(t.tape2TypeIndex), 0);
  EXPECT_EQ(int(t.songs[0].jamCode), 0);
  EXPECT_EQ(int(t.songs[1].jamCode), 1);
  EXPECT_EQ(int(t.songs[2].jamCode), 0);
  EXPECT_EQ(int(t.tape1SideB), 8);
}

// --- the 1.00 cleaning --------------------------------------------------------------

TEST(ConvertTapeTo100, ClearsTheNewFieldsAndTrimsTheNames) {
  TAPE before = filled(0x44);
  // Two spaces here and a tab in the location: trailing white space of both kinds has to go, while
  // the blank inside the name stays.
  std::strcpy(before.artist, "Saltmarsh Comets  ");
  std::strcpy(before.location, "Harrow Pier\t");
  std::strcpy(before.songs[0].title, "Brass Tadpole   ");  // titles are not trimmed here
  std::strcpy(before.artistSortKey, "Comets ");
  before.tape1Time = 90;
  before.tape2Time = 1200;
  // A mark other than 0 or 1, as an undefined field may hold; it must be cleared like any other.
  before.deleted = -1;
  TAPE after;
  std::memcpy(static_cast<void*>(&after), &before, sizeof after);
  ConvertTapeTo100(after);

  EXPECT_EQ(TEXT(after.artist), "Saltmarsh Comets");
  EXPECT_EQ(TEXT(after.location), "Harrow Pier");
  EXPECT_EQ(TEXT(after.songs[0].title), "Brass Tadpole   ");
  EXPECT_EQ(int(after.tape1Time), 0);
  EXPECT_EQ(int(after.tape2Time), 0);
  EXPECT_EQ(int(after.deleted), 0);
  EXPECT_EQ(Bytes(after.spare4, after.spare4 + 26), Bytes(26, 0));
  // Unlike the headerless conversion, which ends the sort key at its first byte, this one clears
  // all 20 bytes.
  EXPECT_EQ(Bytes(after.artistSortKey, after.artistSortKey + 20), Bytes(20, 0));

  // The whole name fields are allowed to change, since trimming may rewrite bytes behind the new
  // end. The song titles are left out on purpose.
  const std::vector<Range> allowed = {
      {offsetof(TAPE, artist), 21},        {offsetof(TAPE, location), 42},
      {offsetof(TAPE, tape1Time), 2},      {offsetof(TAPE, tape2Time), 2},
      {offsetof(TAPE, artistSortKey), 20}, {offsetof(TAPE, deleted), 2},
      {offsetof(TAPE, spare4), 26},
  };
  for (std::size_t offset : changedOffsets(before, after))
    EXPECT_TRUE(inside(offset, allowed)) << "byte " << offset << " changed";
}

// --- whole files ------------------------------------------------------------------------

TEST(RebuildHeaderlessCatalog, ThreeTapesGetAnEmptyHeaderInFront) {
  TempDir dir;
  const std::string path = dir.file("Old Tapes.RBF");
  const std::vector<TAPE> old = {headerlessTape("Gravel Moth", 'S'), headerlessTape("Tin Heron", 'F'),
                                 headerlessTape("Marigold Static", 'B')};
  // The 700 extra bytes must not be counted or copied: the rebuilt file is exactly four records
  // long.
  writeCatalog(path, old, 700);  // a piece of a record at the end is no tape

  std::vector<std::pair<int, int>> calls;
  UpgradeResult r = RebuildHeaderlessCatalog(path, [&](std::int32_t done, std::int32_t total) {
    calls.emplace_back(done, total);
    // All three calls are still expected below although the first already answers false.
    return false;  // Cancel has no effect on the rebuild
  });
  ASSERT_EQ(r.status, UpgradeStatus::Converted) << r.Message(path);
  // The result counts the new header, while the progress calls count only the three tapes.
  EXPECT_EQ(r.records, 4);
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

  Bytes file = readBytes(path);
  ASSERT_EQ(file.size(), 4u * TAPE_RECORD_SIZE);
  // The header must match a cleared record with only the tag set, byte for byte, so no contents of
  // the first tape may leak into it.
  TAPE header = cleared();
  std::strcpy(header.date, "vizar100");
  EXPECT_EQ(bytesOf(tapeAt(file, 0)), bytesOf(header));
  for (std::size_t i = 0; i < old.size(); ++i) {
    TAPE expected;
    // The expected record is made with the converter itself, which has its own tests above. What
    // is checked here is that the pass converts each tape once and writes it one place further on.
    std::memcpy(static_cast<void*>(&expected), &old[i], sizeof expected);
    ConvertHeaderlessTape(expected);
    EXPECT_EQ(bytesOf(tapeAt(file, i + 1)), bytesOf(expected)) << "tape " << i;
  }
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"Old Tapes.RBF"}) << "no temporary file is left";

  TAPE first = tapeAt(file, 0);
  // The rebuilt file must also be accepted by the code that opens catalogs, and the total there
  // includes the header.
  EXPECT_EQ(CLASSIFYCATALOG(first), CATALOG_CURRENT);
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 4);
}

TEST(ConvertCatalogTo100, ClearsMarksKeepsTheHeaderAndIsDoneOnce) {
  // Both old tags lead to the same conversion, so the whole test runs once for each, in a folder
  // of its own.
  for (const char* tag : {"direr010", "zizez002"}) {
    TempDir dir;
    const std::string path = dir.file("catalog.rbf");
    std::vector<TAPE> records = {oldHeader(tag)};
    for (int i = 0; i < 3; ++i) {
      // Each tape gets another fill byte (0x61, 0x62, 0x63), so records that are swapped or
      // written twice cannot compare equal.
      TAPE t = filled(static_cast<unsigned char>(0x61 + i));
      std::strcpy(t.artist, "Dilly Hornbeam ");
      // One real deletion mark and two garbage values. The pass cannot tell them apart and clears
      // all three.
      t.deleted = static_cast<std::int16_t>(i == 1 ? 1 : 0x6161);
      records.push_back(t);
    }
    writeCatalog(path, records, 100);

    std::vector<std::pair<int, int>> calls;
    UpgradeResult r = ConvertCatalogTo100(path, [&](std::int32_t done, std::int32_t total) {
      calls.emplace_back(done, total);
      return true;
    });
    ASSERT_EQ(r.status, UpgradeStatus::Converted) << tag << ": " << r.Message(path);
    EXPECT_EQ(r.records, 4);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    Bytes file = readBytes(path);
    // Here the 100 loose bytes at the end are kept, while the rebuild drops such a tail.
    ASSERT_EQ(file.size(), 4u * TAPE_RECORD_SIZE + 100) << "the pass changes no size";
    TAPE header = tapeAt(file, 0);
    EXPECT_EQ(TEXT(header.date), "vizar100");
    TAPE expectedHeader;
    std::memcpy(static_cast<void*>(&expectedHeader), &records[0], sizeof expectedHeader);
    // Apart from the tag the old header is expected back unchanged, with the owner's details in
    // it.
    std::strcpy(expectedHeader.date, "vizar100");
    EXPECT_EQ(bytesOf(header), bytesOf(expectedHeader)) << "only the tag of the header changes";
    for (std::size_t n = 1; n < records.size(); ++n) {
      TAPE t = tapeAt(file, n);
      EXPECT_EQ(int(t.deleted), 0) << n;
      EXPECT_EQ(TEXT(t.artist), "Dilly Hornbeam") << n;
      TAPE expected;
      std::memcpy(static_cast<void*>(&expected), &records[n], sizeof expected);
      ConvertTapeTo100(expected);
      EXPECT_EQ(bytesOf(t), bytesOf(expected)) << n;
    }
    EXPECT_EQ(Bytes(file.end() - 100, file.end()), Bytes(100, 0x5A));
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"catalog.rbf"});

    // Converted once, the file is current: neither upgrade changes it again.
    UpgradeResult again = ConvertCatalogTo100(path, nullptr);
    EXPECT_EQ(again.status, UpgradeStatus::AlreadyCurrent);
    EXPECT_EQ(again.records, 4);
    // The file now has a header, and the rebuild is meant only for files without one. Running it
    // again would put a second header in front.
    EXPECT_EQ(RebuildHeaderlessCatalog(path, nullptr).status, UpgradeStatus::WrongVersion);
    EXPECT_EQ(readBytes(path), file);
  }
}


TEST(CatalogUpgrade, EveryFailureLeavesTheOriginalByteIdentical) {
  const std::vector<TAPE> headerless = {headerlessTape("Gravel Moth", 'S'),
                                        headerlessTape("Tin Heron", 'A'),
                                        headerlessTape("Brine & Bellows", 'F'),
                                        headerlessTape("Owl Ferry", 'B')};
  // A header and four tapes, five records in all. The rebuild of the four headerless tapes also
  // makes five, so one size limit stops both passes in the middle.
  std::vector<TAPE> direr = {oldHeader("direr010")};
  for (int i = 0; i < 4; ++i) direr.push_back(filled(0x70));
  std::vector<TAPE> current = {oldHeader("vizar100"), cleared()};

  auto rebuild = [](const std::string& p) { return RebuildHeaderlessCatalog(p, nullptr); };
  auto to100 = [](const std::string& p) { return ConvertCatalogTo100(p, nullptr); };
  // The callback answers true at the first tape and false at the second, so the cancel arrives
  // when some records have already been converted.
  auto cancelAtTwo = [](const std::string& p) {
    return ConvertCatalogTo100(p, [](std::int32_t done, std::int32_t) { return done < 2; });
  };
  // There is room for two records and 10 bytes, so the write fails within the third. Only the pass
  // runs under the limit; the fixture is written and read back outside it.
  auto full = [](auto op) {
    return [op](const std::string& p) {
      return withFileSizeLimit(2 * TAPE_RECORD_SIZE + 10, [&] { return op(p); });
    };
  };
  // Takes the write permission away only while the pass runs. The upgrade has to refuse such a
  // file at the start and not replace it by way of a new file.
  auto readOnly = [](auto op) {
    return [op](const std::string& p) {
      ::chmod(p.c_str(), 0444);
      UpgradeResult r = op(p);
      ::chmod(p.c_str(), 0644);
      return r;
    };
  };

  // The tail is the number of loose bytes behind the records. With no records and a tail of 1000
  // the file is shorter than a single record, and with neither it is empty.
  struct Case {
    const char* name;
    std::vector<TAPE> records;
    std::size_t tail;
    std::function<UpgradeResult(const std::string&)> run;
    UpgradeStatus expected;
  } cases[] = {
      {"cancelled 1.00 pass", direr, 0, cancelAtTwo, UpgradeStatus::Cancelled},
      {"rebuild on a full disk", headerless, 0, full(rebuild), UpgradeStatus::WriteFailed},
      {"1.00 pass on a full disk", direr, 0, full(to100), UpgradeStatus::WriteFailed},
      {"rebuild of a read-only file", headerless, 0, readOnly(rebuild), UpgradeStatus::CannotOpen},
      {"1.00 pass of a read-only file", direr, 0, readOnly(to100), UpgradeStatus::CannotOpen},
      {"rebuild of a file with a header", direr, 0, rebuild, UpgradeStatus::WrongVersion},
      {"rebuild of a current file", current, 0, rebuild, UpgradeStatus::WrongVersion},
      {"1.00 pass of a headerless file", headerless, 0, to100, UpgradeStatus::WrongVersion},
      {"rebuild of a file shorter than a record", {}, 1000, rebuild, UpgradeStatus::WrongVersion},
      {"1.00 pass of an empty file", {}, 0, to100, UpgradeStatus::WrongVersion},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("tapes.rbf");
    writeCatalog(path, c.records, c.tail);
    // Read back from disk before the run, so the comparison covers the tail as well as the
    // records.
    const Bytes before = readBytes(path);
    UpgradeResult r = c.run(path);
    EXPECT_EQ(r.status, c.expected) << c.name << ": " << r.Message(path);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(readBytes(path), before) << c.name;
    // Also shows that the temporary file is removed on each of these ways out, including the
    // failed writes.
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"tapes.rbf"}) << c.name;
    if (c.expected == UpgradeStatus::WriteFailed) {
      // A write beyond the process's file size limit fails with EFBIG. The result has to carry
      // that code on, and later clean-up must not overwrite it.
      EXPECT_EQ(r.systemError, EFBIG) << c.name;
      EXPECT_GE(r.failedRecord, 1) << c.name;
    }
  }
}

TEST(CatalogUpgrade, RecordNumbersStayWithin16Bits) {
  // Sparse files: only record 0 carries data, the rest reads as zero bytes.
  auto sparse = [](const std::string& path, const TAPE& first, std::int64_t records) {
    // One real record is written and truncate then extends the file; the added part reads as
    // zeros, so a catalog of the largest size costs little to set up.
    writeCatalog(path, {first});
    // An ASSERT leaves only the function it stands in, here the lambda, and needs that function to
    // return void.
    ASSERT_EQ(::truncate(path.c_str(), records * TAPE_RECORD_SIZE), 0);
  };
  {
    TempDir dir;
    const std::string path = dir.file("big.rbf");
    // The file itself is within the limit, but the rebuild adds a header and would end with
    // MAX_CATALOG_RECORDS + 1 records.
    sparse(path, headerlessTape("Owl Ferry", 'A'), MAX_CATALOG_RECORDS);
    UpgradeResult r = RebuildHeaderlessCatalog(path, nullptr);
    EXPECT_EQ(r.status, UpgradeStatus::TooManyRecords) << "the header would be record 32,767";
    EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t(MAX_CATALOG_RECORDS) * TAPE_RECORD_SIZE);
    EXPECT_EQ(bytesOf(tapeAt(readBytes(path), 0)), bytesOf(headerlessTape("Owl Ferry", 'A')));
  }
  {
    TempDir dir;
    const std::string path = dir.file("big.rbf");
    // This pass adds nothing, so it takes a file that is already one record over the limit to be
    // refused.
    sparse(path, oldHeader("direr010"), MAX_CATALOG_RECORDS + 1);
    EXPECT_EQ(ConvertCatalogTo100(path, nullptr).status, UpgradeStatus::TooManyRecords);
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"big.rbf"});
  }
  {
    TempDir dir;
    const std::string path = dir.file("big.rbf");
    // The largest file the rebuild accepts: with the header added it has exactly
    // MAX_CATALOG_RECORDS records. Together with the first case this fixes the limit to the
    // record.
    sparse(path, headerlessTape("Owl Ferry", 'A'), MAX_CATALOG_RECORDS - 1);
    UpgradeResult r = RebuildHeaderlessCatalog(path, nullptr);
    ASSERT_EQ(r.status, UpgradeStatus::Converted) << r.Message(path);
    EXPECT_EQ(r.records, MAX_CATALOG_RECORDS);
    EXPECT_EQ(GETTOTALTAPES(path.c_str()), MAX_CATALOG_RECORDS);
  }
}
