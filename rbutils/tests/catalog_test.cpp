// Catalog files: counts, reads and writes of single records, failures, and the
// classification by version tag. Fixtures are files written byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/file.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"

using plat::testing::TempDir;
using plat::testing::readBytes;
using plat::testing::writeBytes;

namespace {

// ClearData runs first, so the three fields set after it are all that tells one test tape from
// another. strcpy checks no length: the artist may have at most 20 characters, because the date
// field starts at byte 21. The defaults, format "C" and arrangement 0, are the pair that a read
// turns into songFormat 2.
TAPE tapeWith(const char* artist, const char* format = "C", std::int16_t arrangement = 0) {
  TAPE t;
  t.ClearData();
  std::strcpy(t.artist, artist);
  std::strcpy(t.formatCode, format);
  t.arrangement = arrangement;
  return t;
}

// Makes record 0, which differs from a tape by the version tag in its date field. Tapes are
// numbered from 1 behind it, so the tests put it into a file before any tape.
TAPE header() {
  TAPE h;
  h.ClearData();
  std::strcpy(h.date, CURRENT_VERSION_TAG);
  return h;
}

// Copies the whole object, bytes behind the text terminators included, so a comparison also
// notices changes that a string compare would miss. The copy does not follow later changes to the
// record, which lets a test keep a "before" state.
std::vector<unsigned char> recordBytes(const TAPE& t) {
  const auto* p = reinterpret_cast<const unsigned char*>(&t);
  return {p, p + sizeof t};
}

}  // namespace

// The count is the length divided by 1819, rounded down: 1818 bytes give 0, and 1819 * 3 + 100 =
// 5557 bytes give 3 with 100 left over. The filler is no valid header, so the length alone
// decides.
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
  // The header has to go in first: a write may replace a record or land directly behind the last
  // one, so record 1 is accepted only once record 0 exists.
  ASSERT_EQ(WRITETAPE(path.c_str(), h, n, prefs), 1);
  TAPE t = tapeWith("Band");
  t.tape1Time = 0x1234;
  n = 1;
  ASSERT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
  EXPECT_EQ(n, 1) << "the record number is never changed";
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 2);

  auto disk = readBytes(path);
  ASSERT_EQ(disk.size(), 2u * 1819u);
  // Record n starts at byte n * 1819, with nothing before, between or behind the records, so
  // everything from byte 1819 on must be the tape exactly as it lies in memory.
  EXPECT_EQ(std::vector<unsigned char>(disk.begin() + 1819, disk.end()), recordBytes(t));
  EXPECT_EQ(disk[1819 + 85], 0x34);  // tape1Time, low byte first
  EXPECT_EQ(disk[1819 + 86], 0x12);
  // The date field starts at byte 21 of a record, behind the 21 bytes of the artist, and in record
  // 0 it holds the version tag.
  EXPECT_EQ(std::memcmp(&disk[21], "vizar100", 8), 0);

  TAPE back;
  // The filler makes a byte that the read leaves out show up in the comparison below.
  std::memset(static_cast<void*>(&back), 0xEE, sizeof back);
  ASSERT_EQ(READTAPE(path.c_str(), back, n, prefs), 1);
  EXPECT_EQ(recordBytes(back), recordBytes(t));

  // Overwriting in place keeps the count.
  std::strcpy(t.artist, "Other");
  ASSERT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
  EXPECT_EQ(GETTOTALTAPES(path.c_str()), 2);
}

// The default is 3, but the reads give 2 for arrangement 0 and 0 for arrangement 3. Neither is the
// default, so the value must come from the record that was read.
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
  // No read in this test yields 77, so finding it again shows that reading record 0 did not assign
  // the field at all.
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
  // The file is 2319 bytes long: record 0 is whole, and record 1 would start at 1819 but has only
  // 500 of its bytes.
  bytes.resize(1819 + 500, 0x55);
  writeBytes(path.c_str(), bytes.data(), bytes.size());

  LABELPREFS prefs{};
  TAPE t = tapeWith("Untouched");
  const auto before = recordBytes(t);
  struct Case {
    // Record 1 meets the partial piece and 5 lies past the end. The rest are negative or at the
    // limits of the 16-bit number, where a wrong offset calculation would show.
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
  // Record 1 starts at byte 1819, on top of the 500 filler bytes, and runs to 3638. The result is
  // two whole records with nothing left of the piece.
  EXPECT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
  EXPECT_EQ(readBytes(path).size(), 2u * 1819u);
}

// An append that the disk cuts short leaves the file at its old length, with
// or without a partial piece behind the last record; the same append works once there
// is room.
TEST(CatalogFile, AFailedAppendLeavesNoPartialRecord) {
  // The two whole records take 3638 bytes, so the file starts at 3638 or 4138 bytes. Record 2 is
  // the append position in both cases, because the piece does not count.
  for (std::size_t partial : {std::size_t(0), std::size_t(500)}) {
    SCOPED_TRACE("partial piece of " + std::to_string(partial));
    TempDir dir;
    const std::string path = dir.file("cat.rbf");
    std::vector<unsigned char> bytes = recordBytes(header());
    const auto tape = recordBytes(tapeWith("First"));
    bytes.insert(bytes.end(), tape.begin(), tape.end());
    bytes.resize(bytes.size() + partial, 0x55);
    writeBytes(path, bytes.data(), bytes.size());

    LABELPREFS prefs{};
    TAPE t = tapeWith("Second");
    std::int16_t n = 2;
    // The new record needs bytes 3638 to 5456, but the limit is 4638. The write gets 1000 bytes
    // in, past the end of the 500-byte piece, so the file has already grown when it fails and must
    // be cut back.
    EXPECT_EQ(plat::testing::withFileSizeLimit(2 * 1819 + 1000,
                                               [&] { return WRITETAPE(path.c_str(), t, n, prefs); }),
              0);
    // The piece was never a record: only its length is kept.
    const auto after = readBytes(path);
    EXPECT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 2 * 1819, after.begin()));

    // The same number still works because the failed call left the count at 2. This write runs
    // outside the limit.
    EXPECT_EQ(WRITETAPE(path.c_str(), t, n, prefs), 1);
    EXPECT_EQ(readBytes(path).size(), 3u * 1819u);
  }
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

  // The failed write above did not create the path, so this call makes the file. From here on the
  // same name stands for an empty catalog.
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

// Two programs on one catalog: each counted 2 records before either wrote.
TEST(CatalogFile, AppendsGoToTheRealEndAndSayWhichRecordTheyWrote) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  std::vector<unsigned char> bytes = recordBytes(header());
  const std::vector<unsigned char> first = recordBytes(tapeWith("First"));
  bytes.insert(bytes.end(), first.begin(), first.end());
  writeBytes(path, bytes.data(), bytes.size());

  LABELPREFS prefs{};
  TAPE a = tapeWith("Added by A"), b = tapeWith("Added by B");
  // Both programs start from the old count of 2. The number goes in by reference and comes back as
  // the record really written, so B learns that its tape became 3.
  std::int16_t numberA = 2, numberB = 2;
  ASSERT_EQ(APPENDTAPE(path.c_str(), a, numberA, prefs), 1);
  ASSERT_EQ(APPENDTAPE(path.c_str(), b, numberB, prefs), 1);
  EXPECT_EQ(numberA, 2);
  EXPECT_EQ(numberB, 3) << "B's tape goes behind A's, not over it";
  ASSERT_EQ(GETTOTALTAPES(path.c_str()), 4);
  TAPE back;
  for (auto [n, artist] : {std::pair<std::int16_t, const char*>{2, "Added by A"}, {3, "Added by B"}}) {
    // READTAPE takes the number by reference, so it gets a variable of its own.
    std::int16_t record = n;
    ASSERT_EQ(READTAPE(path.c_str(), back, record, prefs), 1);
    EXPECT_STREQ(back.artist, artist);
  }

  // A piece of a record at the end is no record: the append covers it.
  const std::vector<unsigned char> piece(300, 0x55);
  std::vector<unsigned char> withPiece = readBytes(path);
  withPiece.insert(withPiece.end(), piece.begin(), piece.end());
  writeBytes(path, withPiece.data(), withPiece.size());
  // The 1 is wrong on purpose: an append takes its place from the file and not from this number.
  // Four whole records and a 300-byte piece give record 4.
  std::int16_t n = 1;
  ASSERT_EQ(APPENDTAPE(path.c_str(), a, n, prefs), 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(readBytes(path).size(), 5u * 1819u);
}

TEST(CatalogFile, AFailedAppendChangesNothingAndSaysWhy) {
  TempDir dir;
  LABELPREFS prefs{};
  TAPE t = tapeWith("X");

  const std::string full = dir.file("full.rbf");
  {
    plat::File f;
    ASSERT_TRUE(f.open(full, plat::FileMode::Create));
    // This makes a file of 32767 records, numbers 0 to 32766, without writing them. That is the
    // highest count a 16-bit number can hold, so one more append must fail with EFBIG.
    ASSERT_TRUE(f.truncate(std::int64_t{1819} * 32767));
  }
  const std::string readOnly = dir.file("ro.rbf");
  const std::vector<unsigned char> one = recordBytes(header());
  writeBytes(readOnly, one.data(), one.size());
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

  struct Case {
    std::string path;
    int error;
  } cases[] = {{full, EFBIG}, {readOnly, EACCES}, {dir.file("none.rbf"), ENOENT}};
  for (const Case& c : cases) {
    // For the missing file this is whatever fileLength gives for a path that is not there. The
    // same value afterwards shows that the failed append did not create the file.
    const std::int64_t before = plat::fileLength(c.path);
    // The value 7 fits none of the three files, so the number must come back untouched when the
    // append fails.
    std::int16_t n = 7;
    // Cleared so that an error left by an earlier call cannot pass for the one expected here.
    errno = 0;
    EXPECT_EQ(APPENDTAPE(c.path.c_str(), t, n, prefs), 0) << c.path;
    EXPECT_EQ(errno, c.error) << c.path;
    EXPECT_EQ(n, 7) << c.path;
    EXPECT_EQ(plat::fileLength(c.path), before) << c.path;
  }
}

// Another program holds the lock while it appends: an append waits for it and
// then lands behind that program's record instead of on it.
TEST(CatalogFile, AnAppendWaitsForAnotherProgramsWrite) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  const std::vector<unsigned char> one = recordBytes(header());
  writeBytes(path, one.data(), one.size());
  // The pipe carries one byte from the child to the parent once the child holds the lock. Without
  // it the parent might append first and the test would prove nothing.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::File file;
    // _exit leaves the child without running destructors or exit handlers, which belong to the
    // parent's test run.
    if (!file.open(path, plat::FileMode::ReadWrite) || !file.lockExclusive()) ::_exit(1);
    // Measured under the lock: 1819, behind the header. The child writes there after its pause, so
    // an append that did not wait would take the same place and one of the two records would be
    // lost.
    const std::int64_t end = file.size();
    if (::write(ready[1], "1", 1) != 1) ::_exit(1);
    ::usleep(200 * 1000);
    TAPE other = tapeWith("Other program");
    const bool ok = file.seek(end) && file.write(&other, sizeof other) == sizeof other;
    ::_exit(ok && file.close() ? 0 : 1);
  }
  char signal = 0;
  // Blocks until the child has the lock and has measured the file. The child then sleeps for 200
  // ms, so the append below normally meets a lock that is still held.
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  LABELPREFS prefs{};
  TAPE mine = tapeWith("This program");
  // The count before the child's write. After the wait the real end is one record further, so the
  // call must change it to 2.
  std::int16_t n = 1;
  EXPECT_EQ(APPENDTAPE(path.c_str(), mine, n, prefs), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);

  EXPECT_EQ(n, 2);
  ASSERT_EQ(GETTOTALTAPES(path.c_str()), 3);
  TAPE back;
  std::int16_t record = 1;
  ASSERT_EQ(READTAPE(path.c_str(), back, record, prefs), 1);
  EXPECT_STREQ(back.artist, "Other program");
  record = 2;
  ASSERT_EQ(READTAPE(path.c_str(), back, record, prefs), 1);
  EXPECT_STREQ(back.artist, "This program");
}

// An existing file is no error for CREATENEWFILE: it returns 1 and both old records are gone.
TEST(CatalogFile, CreateTruncatesAnExistingFile) {
  TempDir dir;
  const std::string path = dir.file("cat.rbf");
  std::vector<unsigned char> bytes(1819 * 2, 1);
  writeBytes(path, bytes.data(), bytes.size());
  EXPECT_EQ(CREATENEWFILE(path.c_str()), 1);
  EXPECT_EQ(readBytes(path).size(), 0u);
}

// The whole tag has to match, in length and in case: "vizar10" and "VIZAR100" are as unknown as
// "zzzzzzzz". Without a tag, a date field that looks like a show date makes the file headerless.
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
  // memcpy fills all nine bytes; strcpy would add a terminator in the field behind. The first
  // eight characters equal the current tag, so only a comparison that includes the ninth gives the
  // right answer.
  std::memcpy(h.date, "vizar100X", 9);
  EXPECT_EQ(CLASSIFYCATALOG(h), CATALOG_UNKNOWN);
}

// A headerless file is known by the shape of its first tape, not only by the
// first character of its date: text files are no catalogs.
TEST(CatalogFile, AHeaderlessFileIsKnownByTheShapeOfItsFirstTape) {
  // Gives the record that a read of the file's first 1819 bytes would give. The length is capped
  // because the texts from lines() usually run past one record, and a shorter text would leave
  // zeros behind it.
  auto record0 = [](const std::string& bytes) {
    TAPE t;
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    std::memcpy(static_cast<void*>(&t), bytes.data(), std::min(bytes.size(), sizeof t));
    return t;
  };
  // Repeats the line until the text fills at least one record. The line must not be empty, or the
  // loop would not end.
  auto lines = [](const std::string& line) {
    std::string text;
    while (text.size() < 1819) text += line;
    return text;
  };
  // An old tape with bytes of no meaning behind its texts, as old files have.
  TAPE old;
  // The filler is the printable character 3, so texts not set below, such as the song titles, have
  // no terminator. The tape still counts as headerless: a missing terminator matters in the artist
  // and the date, but not in a title.
  std::memset(static_cast<void*>(&old), 0x33, sizeof old);
  std::strcpy(old.artist, "Gravel Moth");
  std::strcpy(old.date, "770508");
  std::strcpy(old.location, "Tolliver Grange");
  std::strcpy(old.comment1, "tab\tin a comment");

  // This copy and the three after it each spoil one thing in the good tape, so a changed result
  // has one cause.
  TAPE fullArtist = old;
  std::memset(fullArtist.artist, 'A', sizeof fullArtist.artist);
  TAPE openDate = old;
  std::memcpy(openDate.date, "19770508X", 9);
  TAPE brokenTitle = old;
  std::strcpy(brokenTitle.songs[20].title, "line\nbreak");
  TAPE brokenLocation = old;
  std::strcpy(brokenLocation.location, "Hall\r");

  // In the padded exports the artist takes 20 characters, the tab falls where its terminator
  // belongs and the digits land on the date field at byte 21. The date alone would pass, so the
  // shape of the other texts must give them away.
  struct Case {
    const char* name;
    TAPE record;
    CATALOGKIND kind;
  } cases[] = {
      {"old tape", old, CATALOG_HEADERLESS},
      {"delimited export", record0(lines("Gravel Moth         \t19770508\n")), CATALOG_UNKNOWN},
      {"export with CR LF", record0(lines("Gravel Moth         \t19770508\r\n")), CATALOG_UNKNOWN},
      {"short lines", record0(lines("Gravel Moth\t19770508\r\n")), CATALOG_UNKNOWN},
      {"artist without terminator", fullArtist, CATALOG_UNKNOWN},
      {"date without terminator", openDate, CATALOG_UNKNOWN},
      {"line break in a title", brokenTitle, CATALOG_UNKNOWN},
      {"control character in the location", brokenLocation, CATALOG_UNKNOWN},
  };
  for (const Case& c : cases) EXPECT_EQ(CLASSIFYCATALOG(c.record), c.kind) << c.name;
}

// The count is a 16-bit number. Plain conversion of 40000 would give 40000 - 65536 = -25536, so
// the count stops at 32767.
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

// A record write that the system cuts short puts back the bytes it reached:
// the record over an old one, and the append over a partial piece, stay as
// they were byte for byte and the call reports the error.
TEST(CatalogFile, AWriteCutShortLeavesTheOldRecord) {
  struct Case {
    const char* name;
    std::int16_t record;
    // Runs the write it is given under one kind of failure and returns the write's result. The
    // failure must end with the call, since the checks afterwards use the file again.
    std::function<std::int16_t(const std::function<std::int16_t()>&)> cut;
    int error;
  } cases[] = {
      {"a full disk halfway through record 1", 1,
       [](const std::function<std::int16_t()>& write) {
         plat::faults::failFileCall(plat::faults::FilePoint::Write, 1, ENOSPC);
         const std::int16_t result = write();
         plat::faults::clearFileFaults();
         return result;
       },
       ENOSPC},
      {"the size limit inside record 1", 1,
       [](const std::function<std::int16_t()>& write) {
         // Record 1 covers bytes 1819 to 3637 and the limit is 2519, so the write stops after 700
         // bytes of the old record are already replaced.
         return plat::testing::withFileSizeLimit(1819 + 700, write);
       },
       EFBIG},
      {"the size limit inside the partial piece", 2,
       [](const std::function<std::int16_t()>& write) {
         // The limit is 3838, although the file is already 4138 bytes long. The first 200 bytes of
         // the piece are overwritten before the failure, so restoring the length alone would not
         // be enough.
         return plat::testing::withFileSizeLimit(2 * 1819 + 200, write);
       },
       EFBIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("cat.rbf");
    std::vector<unsigned char> bytes = recordBytes(header());
    const auto first = recordBytes(tapeWith("First"));
    bytes.insert(bytes.end(), first.begin(), first.end());
    bytes.resize(bytes.size() + 500, 0x55);
    writeBytes(path, bytes.data(), bytes.size());

    LABELPREFS prefs{};
    TAPE t = tapeWith("Replacement");
    // Gives the new record a long run of bytes that the old one lacks, so a part of it left in the
    // file is sure to differ.
    std::memset(t.comment1, 'R', sizeof t.comment1);
    std::int16_t n = c.record;
    errno = 0;
    EXPECT_EQ(c.cut([&] { return WRITETAPE(path.c_str(), t, n, prefs); }), 0);
    // Putting the old bytes back takes further file calls after the failure; the caller must still
    // see the error of the write itself.
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(readBytes(path), bytes);
  }
}
