// Sorting the catalog: the order against the exchange sort it stands for,
// the keys, and the rewrite as a byte-exact permutation behind an untouched
// header, with the catalog kept whole when the sort cannot finish.
#include "reelbook/app/sortcatalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty string
// rather than an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are flushed before a
// sort opens the file.
void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The object's bytes stand for the record as it lies in the file, so a catalog put together from
// them lines up with recordAt as long as sizeof(TAPE) equals TAPE_RECORD_SIZE.
std::string recordBytes(const TAPE& tape) {
  return {reinterpret_cast<const char*>(&tape), sizeof tape};
}

// Record 0 is the header, so tape n, counted from 1, starts at n * TAPE_RECORD_SIZE. An offset
// past the end of the bytes makes substr throw.
std::string recordAt(const std::string& file, int n) {
  return file.substr(static_cast<std::size_t>(n) * TAPE_RECORD_SIZE, TAPE_RECORD_SIZE);
}

// Directory order is unspecified, so the result can be compared directly just where a single name
// is expected.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  return names;
}

// The texts are copied unchecked and must fit the key fields with their terminators. Each key
// carries its own three directions, so these tests need no sort options.
SORTKEY key(std::int16_t record, const char* a, const char* b = "", const char* c = "",
            std::int16_t d1 = 0, std::int16_t d2 = 0, std::int16_t d3 = 0) {
  SORTKEY k;
  k.recordNumber = record;
  std::strcpy(k.key1, a);
  std::strcpy(k.key2, b);
  std::strcpy(k.key3, c);
  k.descending1 = d1;
  k.descending2 = d2;
  k.descending3 = d3;
  return k;
}

// SortKeyOrder gives zero-based positions in keys, not record numbers. For the keys b, a, b, a of
// records 1 to 4 it gives 1, 3, 0, 2, which become records 2, 4, 1, 3.
std::vector<int> recordsInOrder(const std::vector<SORTKEY>& keys) {
  std::vector<int> records;
  for (int i : SortKeyOrder(keys)) records.push_back(keys[static_cast<std::size_t>(i)].recordNumber);
  return records;
}

// The exchange sort the order stands for: adjacent keys change places
// whenever CompareSortKeys says so, pass after pass.
std::vector<int> exchangeSorted(std::vector<SORTKEY> keys) {
  // The size is unsigned, so the loops test i + 1 < n; n - 1 would wrap round for an empty list.
  // After pass i the last i + 1 keys are in their final places, which is why the inner loop gets
  // shorter.
  const std::size_t n = keys.size();
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (std::size_t j = 0; j + 1 < n - i; ++j)
      if (CompareSortKeys(keys[j], keys[j + 1]) == 1) std::swap(keys[j], keys[j + 1]);
  std::vector<int> records;
  for (const SORTKEY& k : keys) records.push_back(k.recordNumber);
  return records;
}

// These globals outlive a test, so all seven are set at each call and a direction or pack flag
// from an earlier test cannot leak in.
void setSortOptions(int k1, int k2, int k3, int d1 = 0, int d2 = 0, int d3 = 0, int pack = 0) {
  SortFieldKinds[0] = static_cast<std::int16_t>(k1);
  SortFieldKinds[1] = static_cast<std::int16_t>(k2);
  SortFieldKinds[2] = static_cast<std::int16_t>(k3);
  SortDescending[0] = static_cast<std::int16_t>(d1);
  SortDescending[1] = static_cast<std::int16_t>(d2);
  SortDescending[2] = static_cast<std::int16_t>(d3);
  PackWhileSorting = static_cast<std::int16_t>(pack);
}

TEST(SortKeyOrder, OrdersAsTheExchangeSortWithItsTiesAndDirections) {
  struct Case {
    const char* what;
    std::vector<SORTKEY> keys;
    std::vector<int> records;
  };
  // In the descending case the y keys come first, record 2 with "1" and then 4 with "2"; the x
  // keys follow, 3 with "1" before 1 with "2". The first key's direction does not carry over to
  // the second.
  const std::vector<Case> cases = {
      {"equal keys keep their order",
       {key(1, "b"), key(2, "a"), key(3, "b"), key(4, "a")},
       {2, 4, 1, 3}},
      {"a tie on the descending first key goes ascending by the second",
       {key(1, "x", "2", "", 1), key(2, "y", "1", "", 1), key(3, "x", "1", "", 1),
        key(4, "y", "2", "", 1)},
       {2, 4, 3, 1}},
      {"the third key decides only when the first two tie",
       {key(1, "a", "b", "2"), key(2, "a", "b", "1"), key(3, "a", "a", "9")},
       {3, 2, 1}},
      {"no fields: nothing moves",
       {key(1, ""), key(2, ""), key(3, "")},
       {1, 2, 3}},
      {"texts, not numbers: 10.0 before 9.5; marks before digits",
       {key(1, "9.5"), key(2, "10.0"), key(3, "19770508"), key(4, "1977????")},
       {2, 4, 3, 1}},
      {"the collation, case counting last",
       {key(1, "Abc"), key(2, "abd"), key(3, "abc"), key(4, "\xC9t\xE9"), key(5, "ete")},
       {3, 1, 2, 5, 4}},
      {"one key", {key(1, "z")}, {1}},
      {"no keys", {}, {}},
  };
  // The written order is checked against the exchange sort too, so the reference that the random
  // keys below rely on is itself tested.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(recordsInOrder(c.keys), c.records);
    EXPECT_EQ(exchangeSorted(c.keys), c.records);
  }

  // Many ties in three keys, every mix of directions.
  std::mt19937 random(20);
  // Ten texts in three places make 1000 combinations; among 400 keys about 80 pairs should tie on
  // all three, so stability is tested as well as order.
  const char* const texts[] = {"", "a", "A", "ab", "b", "B", "\xE9", "1", "10", "9"};
  // Bit 0 turns the first key round, bit 1 the second, bit 2 the third: 5 makes the first and
  // third descending.
  for (int directions = 0; directions < 8; ++directions) {
    std::vector<SORTKEY> keys;
    for (int r = 1; r <= 400; ++r)
      keys.push_back(key(static_cast<std::int16_t>(r), texts[random() % 10], texts[random() % 10],
                         texts[random() % 10], directions & 1, (directions >> 1) & 1,
                         (directions >> 2) & 1));
    EXPECT_EQ(recordsInOrder(keys), exchangeSorted(keys)) << "directions " << directions;
  }
}

TEST(SortKeyOrder, CountsTheKeysItMovesAndStopsWhenAsked) {
  std::vector<SORTKEY> keys;
  for (int r = 1; r <= 1000; ++r) keys.push_back(key(static_cast<std::int16_t>(r), r % 2 ? "b" : "a"));
  int last = 0, total = 0, calls = 0;
  bool rising = true;
  const std::vector<int> order = SortKeyOrder(keys, [&](int done, int all) {
    // Since last starts at 0, the first report must already be above zero, and a repeated or
    // falling count clears rising for good.
    rising &= done > last;
    last = done;
    total = all;
    ++calls;
    return true;
  });
  EXPECT_EQ(order.size(), keys.size());
  EXPECT_TRUE(rising);
  // Runs that double in length from 1 reach 512 after nine passes and cover 1000 keys at the
  // tenth.
  EXPECT_EQ(total, 10 * 1000);  // ten passes over a thousand keys
  EXPECT_EQ(last, total) << "the progress ends at its total";
  EXPECT_GT(calls, 10);
  // A stopped sort gives an empty order, not a partial one. No keys give the same, so a caller
  // must tell the two apart itself.
  EXPECT_TRUE(SortKeyOrder(keys, [](int done, int) { return done < 3000; }).empty());
}

TEST(BuildSortKeys, TakesEachKindsTextWhole) {
  TAPE tape = makeTape("The Band", "1977??05", "");
  // The key has to take all 42 bytes and add a terminator of its own, or the string built from
  // key3 below would run on.
  std::memset(tape.location, 'L', sizeof tape.location);  // full, no terminator
  setSortOptions(0, 1, 2);
  SORTKEY k;
  BuildSortKeys(k, tape);
  EXPECT_STREQ(k.key1, "The Band");
  EXPECT_STREQ(k.key2, "1977??05");
  EXPECT_EQ(std::string(k.key3), std::string(42, 'L'));

  plat::setFieldText(tape.artistSortKey, sizeof tape.artistSortKey, "Band, The");
  char first[64] = "", second[64] = "";
  tape.Tape1Type(first);
  tape.Tape2Type(second);
  setSortOptions(0, 7, SORT_FIELD_NONE);
  BuildSortKeys(k, tape);
  EXPECT_STREQ(k.key1, "Band, The") << "the sort key stands for the artist";
  // Kind 7 joins the two tape type texts with nothing between them.
  EXPECT_EQ(std::string(k.key2), std::string(first) + second);
  // The same k held 42 letters here a moment ago, so an unused key must be emptied, not left
  // alone.
  EXPECT_STREQ(k.key3, "");
  setSortOptions(-1, 4, 3);
  char format[64] = "", source[64] = "";
  BuildSortKeys(k, tape);
  EXPECT_STREQ(k.key1, "") << "a combo without selection sorts on nothing";
  EXPECT_STREQ(k.key2, tape.Format(format));
  EXPECT_STREQ(k.key3, tape.Source(source));
}

// Tapes "Band <letter>" in the order given, some marked deleted; the header
// carries bytes behind its texts, and a partial record follows the last.
std::string catalogBytes(const std::string& artists, const std::string& marks) {
  TAPE header = mainframe::makeHeader();
  std::memset(header.location + 20, 0x5a, 10);
  std::string bytes = recordBytes(header);
  // marks is read at the same index as artists and must be at least as long.
  for (std::size_t i = 0; i < artists.size(); ++i) {
    TAPE tape = makeTape((std::string("Band ") + artists[i]).c_str(), "19770508", "Hall");
    tape.deleted = marks[i] == 'x' ? 1 : 0;
    tape.tape1Time = 1234;  // a value text would mend it; the copy must not
    bytes += recordBytes(tape);
  }
  return bytes + std::string(100, '\x7f');
}

TEST(SortCatalogFile, WritesTheHeaderAndThenTheRecordsByteForByteInKeyOrder) {
  struct Case {
    const char* artists;
    const char* marks;
    int pack;
    std::vector<int> records;  // the old numbers of the new file's tapes
  };
  // In "dbeac" tape 1 is d, 2 is b, 3 is e, 4 is a and 5 is c, hence 4, 2, 5, 1, 3. The marks
  // ".x..x" fall on tapes 2 and 5, and packing leaves 4, 1, 3.
  const std::vector<Case> cases = {
      {"dbeac", ".....", 0, {4, 2, 5, 1, 3}},
      {"dbeac", ".x..x", 0, {4, 2, 5, 1, 3}},  // marked tapes stay, in their place
      {"dbeac", ".x..x", 1, {4, 1, 3}},
      {"ab", "xx", 1, {}},  // every tape marked: the header alone
      {"ba", "..", 0, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.artists) + " " + c.marks + (c.pack ? " packed" : ""));
    plat::testing::TempDir dir;
    const std::string path = dir.file("tapes.rbf");
    const std::string before = catalogBytes(c.artists, c.marks);
    writeAll(path, before);
    setSortOptions(0, 1, 2, 0, 0, 0, c.pack);
    std::int16_t kept = 0;
    ASSERT_EQ(SortCatalogFile(path, {}, &kept), SortResult::Sorted);
    // The expected file is cut from the old bytes, so a record that was re-encoded on the way
    // would show. The partial record at the end is not carried over.
    std::string expected = recordAt(before, 0);
    for (int r : c.records) expected += recordAt(before, r);
    EXPECT_EQ(readAll(path), expected);
    // The count includes the header: 4 for three tapes kept, 1 when every tape was packed away.
    EXPECT_EQ(kept, static_cast<std::int16_t>(c.records.size() + 1));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"tapes.rbf"}) << "nothing beside it";
  }
}

TEST(SortCatalogFile, AFailedStoppedOrRefusedSortLeavesTheCatalogAsItWas) {
  plat::testing::TempDir dir;
  const std::string path = dir.file("tapes.rbf");
  const std::string before = catalogBytes("edcba", ".x...");
  writeAll(path, before);
  setSortOptions(0, 1, 2);
  bool rewriting = false;
  SortSteps steps;
  steps.rewriting = [&] { rewriting = true; };
  // The new file cannot grow beyond three records.
  EXPECT_EQ(plat::testing::withFileSizeLimit(3 * TAPE_RECORD_SIZE,
                                             [&] { return SortCatalogFile(path, steps); }),
            SortResult::Unwritten);
  // The catalog has six records and the limit allows three, so the failure must come during the
  // rewrite, not before it.
  EXPECT_TRUE(rewriting);
  EXPECT_TRUE(readAll(path) == before);
  // Cancel while the keys are read, and while they are merged.
  steps.keys = [](int done, int) { return done < 3; };
  EXPECT_EQ(SortCatalogFile(path, steps), SortResult::Stopped);
  // Without the key callback the next stop can come from the merge alone.
  steps.keys = {};
  steps.sorting = [](int, int) { return false; };
  // The size-limited run set this flag, so it is cleared before checking that the merge's stop
  // comes ahead of the rewrite.
  rewriting = false;
  EXPECT_EQ(SortCatalogFile(path, steps), SortResult::Stopped);
  EXPECT_FALSE(rewriting) << "a stopped sort never starts the new file";
  EXPECT_TRUE(readAll(path) == before);
  // Another holder of the lock.
  {
    // The holder lives just for this block, so it is gone before the catalog is read again.
    plat::File holder;
    ASSERT_TRUE(holder.open(path, plat::FileMode::ReadWrite) && holder.lockExclusive());
    EXPECT_EQ(SortCatalogFile(path), SortResult::Locked);
  }
  EXPECT_TRUE(readAll(path) == before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"tapes.rbf"});
  EXPECT_EQ(SortCatalogFile(dir.file("missing.rbf")), SortResult::Unreadable);
}

// The sample catalog by artist, then date descending, then location: every
// tape in the new file stands at or after the one before it.
TEST(SortCatalogFile, SortsTheSampleCatalogByArtistThenNewestFirstThenLocation) {
  plat::testing::TempDir dir;
  const std::string path = dir.file("sample.rbf");
  std::filesystem::copy_file(REELBOOK_SAMPLE_RBF, path);
  const std::string before = readAll(path);
  setSortOptions(0, 1, 2, 0, 1, 0);
  ASSERT_EQ(SortCatalogFile(path), SortResult::Sorted);
  const std::string after = readAll(path);
  // The division drops a partial record at the end, and the header counts as one of the records.
  const int records = static_cast<int>(before.size() / TAPE_RECORD_SIZE);
  ASSERT_EQ(after.size(), static_cast<std::size_t>(records) * TAPE_RECORD_SIZE);
  ASSERT_GT(records, 10);
  std::vector<std::string> sortedBefore, sortedAfter;
  SORTKEY previous;
  for (int r = 1; r < records; ++r) {
    sortedBefore.push_back(recordAt(before, r));
    sortedAfter.push_back(recordAt(after, r));
    TAPE tape;
    std::memcpy(static_cast<void*>(&tape), after.data() + static_cast<std::size_t>(r) * TAPE_RECORD_SIZE,
                sizeof tape);
    SORTKEY k;
    BuildSortKeys(k, tape);
    // CompareSortKeys goes by the directions in the keys, so the date's is set to match the option
    // the file was sorted with.
    k.descending2 = 1;
    if (r > 1) {
      // 0 means the pair need not change places, ties included.
      EXPECT_EQ(CompareSortKeys(previous, k), 0) << "record " << r;
    }
    previous = k;
  }
  // The order check alone would miss a tape lost, doubled or altered. With both sides sorted as
  // plain bytes, they are equal just when the same records are there the same number of times.
  std::sort(sortedBefore.begin(), sortedBefore.end());
  std::sort(sortedAfter.begin(), sortedAfter.end());
  EXPECT_EQ(sortedAfter, sortedBefore) << "the same records";
  // Had the sample been in this order already, the checks above would pass without a single record
  // moved.
  EXPECT_NE(after, before);
}

}  // namespace
