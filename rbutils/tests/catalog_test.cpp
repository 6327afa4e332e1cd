// Catalog files: counts, reads and writes of single records, failures, and the
// classification by version tag. Fixtures are files written byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "platform/core/file.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"

using plat::testing::TempDir;
using plat::testing::readBytes;
using plat::testing::writeBytes;

namespace {

TAPE tapeWith(const char* artist, const char* format = "C", std::int16_t arrangement = 0) {
  TAPE t;
  t.ClearData();
  std::strcpy(t.artist, artist);
  std::strcpy(t.formatCode, format);
  t.arrangement = arrangement;
  return t;
}

TAPE header() {
  TAPE h;
  h.ClearData();
  std::strcpy(h.date, CURRENT_VERSION_TAG);
  return h;
}

std::vector<unsigned char> recordBytes(const TAPE& t) {
  const auto* p = reinterpret_cast<const unsigned char*>(&t);
  return {p, p + sizeof t};
}

}  // namespace

TEST(CatalogFile, CountsWholeRecordsOnly) {
  TempDir dir;
  struct Case {
    std::size_t length;
    std::int16_t count;
  } cases[] = {{0, 0}, {1818, 0}, {1819, 1}, {1819 * 3 + 100, 3}};
  for (const Case& c : cases) {
    const std::string path = dir.file("c.rbf");
    std::vector<unsigned char> bytes(c.length, 0x41);
    writeBytes(path, bytes.data(), bytes.size());
    EXPECT_EQ(GETTOTALTAPES(path.c_str()), c.count) << c.length;
  }
}

TEST(CatalogFile, AppendReadBackAndLittleEndianOnDisk) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  ASSERT_EQ(CREATENEWFILE(path.c_str()), 1);
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 0);

  LABELPREFS prefs{};
  prefs.defaultSongFormat = 3;
  TAPE h = header();
  std::int16_t n = 0;
  ASSERT_EQ(WRITETAPE(path.c_str(), h, n, prefs), 1);
  TAPE t = tapeWith("Band");
  t.tape1Time = 0x1234;
  n = 1;
  ASSERT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
  EXPECT_EQ(n, 1) << "the record number is never changed";
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 2);

  auto disk = readBytes(path);
  ASSERT_EQ(disk.size(), 2u * 1819u);
  EXPECT_EQ(std::vector<unsigned char>(disk.begin() + 1819, disk.end()), recordBytes(t));
  EXPECT_EQ(disk[1819 + 85], 0x34);  // tape1Time, low byte first
  EXPECT_EQ(disk[1819 + 86], 0x12);
  EXPECT_EQ(std::memcmp(&disk[21], "vizar100", 8), 0);

  TAPE back;
  std::memset(static_cast<void*>(&back), 0xEE, sizeof back);
  ASSERT_EQ(READTAPE(path.c_str(), back, n, prefs), 1);
  EXPECT_EQ(recordBytes(back), recordBytes(t));

  // Overwriting in place keeps the count.
  std::strcpy(t.artist, "Other");
  ASSERT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 2);
}

TEST(CatalogFile, SongFormatFollowsRecordsAboveZero) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  CREATENEWFILE(path.c_str());
  LABELPREFS prefs{};
  prefs.defaultSongFormat = 3;
  std::int16_t n = 0;
  TAPE h = header();
  WRITETAPE(path.c_str(), h, n, prefs);
  TAPE twoTapes = tapeWith("A", "C", 0), longTape = tapeWith("B", "C", 3);
  n = 1;
  WRITETAPE(path.c_str(), twoTapes, n, prefs);
  n = 2;
  WRITETAPE(path.c_str(), longTape, n, prefs);

  TAPE t;
  n = 1;
  READTAPE(path.c_str(), t, n, prefs);
  EXPECT_EQ(int(prefs.songFormat), 2);
  n = 2;
  READTAPE(path.c_str(), t, n, prefs);
  EXPECT_EQ(int(prefs.songFormat), 0);
  prefs.songFormat = 77;
  n = 0;
  READTAPE(path.c_str(), t, n, prefs);
  EXPECT_EQ(int(prefs.songFormat), 77) << "the header leaves songFormat alone";
}

TEST(CatalogFile, FailedReadsAndWritesChangeNothing) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  TAPE h = header();
  // One whole record and a partial one behind it.
  std::vector<unsigned char> bytes = recordBytes(h);
  bytes.resize(1819 + 500, 0x55);
  writeBytes(path.c_str(), bytes.data(), bytes.size());

  LABELPREFS prefs{};
  TAPE t = tapeWith("Untouched");
  const auto before = recordBytes(t);
  struct Case {
    std::int16_t record;
  } reads[] = {{1}, {5}, {-1}, {32767}, {-32768}};
  for (const Case& c : reads) {
    std::int16_t n = c.record;
    EXPECT_EQ(READTAPE(path.c_str(), t, n, prefs), 0) << c.record;
    EXPECT_EQ(recordBytes(t), before) << "no partial fill at " << c.record;
  }

  // Beyond the append position, or an impossible record number: refused.
  for (std::int16_t record : {std::int16_t(2), std::int16_t(-1), std::int16_t(32767)}) {
    std::int16_t n = record;
    EXPECT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 0) << record;
  }
  EXPECT_EQ(readBytes(path), bytes);

  // Appending lands on the partial piece, which was never a record.
  std::int16_t n = 1;
  EXPECT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
  EXPECT_EQ(readBytes(path).size(), 2u * 1819u);
}

TEST(CatalogFile, MissingReadOnlyAndEmptyFiles) {
  TempDir dir;
  const std::string missing = dir.file("none.rbf");
  LABELPREFS prefs{};
  TAPE t = tapeWith("X");
  std::int16_t n = 0;
  EXPECT_EQ(DOESFILEEXIST(missing.c_str()), 0);
  EXPECT_EQ(GETTOTALTAPES(missing.c_str()), 0);
  EXPECT_EQ(READTAPE(missing.c_str(), t, n, prefs), 0);
  EXPECT_EQ(WRITETAPE(missing.c_str(), t, n, prefs), 0);
  EXPECT_FALSE(plat::fileExists(missing)) << "a write never creates the file";
  EXPECT_EQ(DOESFILEEXIST(dir.path().c_str()), 0) << "a directory is no catalog";
  EXPECT_EQ(DOESFILEEXIST(""), 0);
  EXPECT_EQ(DOESFILEEXIST(nullptr), 0);

  EXPECT_EQ(CREATENEWFILE(missing.c_str()), 1);
  EXPECT_EQ(DOESFILEEXIST(missing.c_str()), 1);
  EXPECT_EQ(READTAPE(missing.c_str(), t, n, prefs), 0) << "empty file, no record 0";
  EXPECT_EQ(CREATENEWFILE(dir.file("no/such/dir.rbf").c_str()), 0);

  // Read-only means no write permission bit, also for root.
  ASSERT_EQ(::chmod(missing.c_str(), 0444), 0);
  EXPECT_EQ(DOESFILEEXIST(missing.c_str()), 0);
  EXPECT_EQ(GETTOTALTAPES(missing.c_str()), 0);
  EXPECT_EQ(WRITETAPE(missing.c_str(), t, n, prefs), 0);
  EXPECT_EQ(CREATENEWFILE(missing.c_str()), 0);
}

TEST(CatalogFile, CreateTruncatesAnExistingFile) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  std::vector<unsigned char> bytes(1819 * 2, 1);
  writeBytes(path, bytes.data(), bytes.size());
  EXPECT_EQ(CREATENEWFILE(path.c_str()), 1);
  EXPECT_EQ(readBytes(path).size(), 0u);
}

TEST(CatalogFile, ClassifiesByExactVersionTag) {
  struct Case {
    const char* date;
    CATALOGKIND kind;
  } cases[] = {
      {"vizar100", CATALOG_CURRENT},
      {"zizez002", CATALOG_NEEDS_CONVERSION},
      {"direr010", CATALOG_NEEDS_CONVERSION},
      {"19770508", CATALOG_HEADERLESS},
      {"????0508", CATALOG_HEADERLESS},
      {"05/08/77", CATALOG_HEADERLESS},
      {"79  G 12", CATALOG_HEADERLESS},  // a numbered show date
      {"vizar101", CATALOG_UNKNOWN},
      {"zzzzzzzz", CATALOG_UNKNOWN},
      {"vizar10", CATALOG_UNKNOWN},
      {"", CATALOG_UNKNOWN},
      {"VIZAR100", CATALOG_UNKNOWN},
  };
  for (const Case& c : cases) {
    TAPE h;
    h.ClearData();
    std::strcpy(h.date, c.date);
    EXPECT_EQ(CLASSIFYCATALOG(h), c.kind) << '"' << c.date << '"';
  }
  // A full date field with no terminator is read within its nine bytes.
  TAPE h;
  h.ClearData();
  std::memcpy(h.date, "vizar100X", 9);
  EXPECT_EQ(CLASSIFYCATALOG(h), CATALOG_UNKNOWN);
}

TEST(CatalogFile, CountStopsAtTheLastAddressableRecord) {
  TempDir dir;
  const std::string path = dir.file("big.rbf");
  {
    plat::File f;
    ASSERT_TRUE(f.open(path, plat::FileMode::Create));
    ASSERT_TRUE(f.truncate(static_cast<std::int64_t>(1819) * 40000));
  }
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 32767);
}
