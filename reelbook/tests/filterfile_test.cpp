// The filter file: its record layout, the fixed records, counting, reading,
// writing and deleting sets, and files that are short, cut or foreign.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/tools/filterfile.h"

namespace {

using plat::testing::readBytes;
using plat::testing::writeBytes;

// A saved set of the given name.
TAPEFILTER namedSet(const char* name) {
  TAPEFILTER f;
  f.showAll = 0;
  plat::setFieldText(f.setName, sizeof f.setName, name);
  return f;
}

std::string nameOf(const TAPEFILTER& f) { return plat::fieldText(f.setName, sizeof f.setName); }

class FilterFile : public ::testing::Test {
 protected:
  // A file of the fixed records and the named sets.
  void writeSets(const std::vector<const char*>& names) {
    ASSERT_TRUE(CreateFilterFile(path));
    std::int32_t n = 2;
    for (const char* name : names) ASSERT_TRUE(WriteFilterRecord(path, n++, namedSet(name)));
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (std::int16_t n = 0; n < CountFilterRecords(path); ++n) {
      TAPEFILTER f;
      EXPECT_TRUE(ReadFilterRecord(path, n, f));
      out.push_back(nameOf(f));
    }
    return out;
  }

  plat::testing::TempDir dir;
  std::string path = dir.file(FILTER_FILE_NAME);
};

TEST(FilterRecordLayout, FieldsAreLittleEndianAtTheirOffsetsAndTextsEndInTheirFields) {
  TAPEFILTER f;
  plat::setFieldText(f.setName, sizeof f.setName, "Sets");
  f.artistMode = 0x0102;
  f.useDAT = -2;
  f.showAll = 0x7F01;
  unsigned char bytes[FILTER_RECORD_SIZE];
  EncodeFilterRecord(f, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "Sets");
  EXPECT_EQ(bytes[55], 0x02);
  EXPECT_EQ(bytes[56], 0x01);
  EXPECT_EQ(bytes[139], 0xFE);
  EXPECT_EQ(bytes[140], 0xFF);
  EXPECT_EQ(bytes[177], 0x01);
  EXPECT_EQ(bytes[178], 0x7F);

  TAPEFILTER back;
  DecodeFilterRecord(bytes, back);
  EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);

  // Bytes no dialog writes: every text full, every number at its extreme.
  unsigned char foreign[FILTER_RECORD_SIZE];
  std::memset(foreign, 'x', sizeof foreign);
  DecodeFilterRecord(foreign, back);
  EXPECT_EQ(plat::fieldLength(back.setName, sizeof back.setName), 31u);
  EXPECT_EQ(plat::fieldLength(back.artistText, sizeof back.artistText), 20u);
  EXPECT_EQ(plat::fieldLength(back.dateFrom, sizeof back.dateFrom), 15u);
  EXPECT_EQ(plat::fieldLength(back.dateTo, sizeof back.dateTo), 15u);
  EXPECT_EQ(plat::fieldLength(back.locationText, sizeof back.locationText), 41u);
  EXPECT_EQ(plat::fieldLength(back.formatCodes, sizeof back.formatCodes), 19u);
  EXPECT_EQ(int(back.dateMode), 0x7878);
  // A text that ends early keeps the bytes behind its terminator.
  foreign[3] = '\0';
  DecodeFilterRecord(foreign, back);
  EXPECT_EQ(back.setName[4], 'x');
}

TEST_F(FilterFile, ANewFileHoldsTheTwoFixedRecordsAndNeverReplacesOne) {
  ASSERT_TRUE(CreateFilterFile(path));
  EXPECT_EQ(readBytes(path).size(), 2 * FILTER_RECORD_SIZE);
  EXPECT_EQ(names(), (std::vector<std::string>{"(No Filter)", "Unsaved Filter"}));
  TAPEFILTER unsaved;
  ASSERT_TRUE(ReadFilterRecord(path, 1, unsaved));
  EXPECT_EQ(int(unsaved.setNumber), 1);
  EXPECT_EQ(int(unsaved.showAll), 1);

  // A file that is there stays as it is, read-only or not.
  const std::vector<unsigned char> before = readBytes(path);
  EXPECT_FALSE(CreateFilterFile(path));
  ::chmod(path.c_str(), 0444);
  EXPECT_FALSE(CreateFilterFile(path));
  EXPECT_EQ(readBytes(path), before);
  // A read-only file counts as missing.
  EXPECT_EQ(CountFilterRecords(path), 0);
  EXPECT_FALSE(WriteFilterRecord(path, 2, namedSet("Late")));
  EXPECT_EQ(readBytes(path), before);
}

TEST_F(FilterFile, APartialLastRecordDoesNotCountAndAnAppendGoesOverIt) {
  writeSets({"Spring"});
  std::vector<unsigned char> bytes = readBytes(path);
  bytes.resize(bytes.size() + 100, 0xFF);
  writeBytes(path, bytes.data(), bytes.size());

  EXPECT_EQ(CountFilterRecords(path), 3);
  TAPEFILTER f = namedSet("untouched");
  EXPECT_FALSE(ReadFilterRecord(path, 3, f));
  EXPECT_EQ(nameOf(f), "untouched");
  // Beyond the count there is no record to write: nothing would fill the gap.
  EXPECT_FALSE(WriteFilterRecord(path, 4, namedSet("Gap")));

  ASSERT_TRUE(WriteFilterRecord(path, 3, namedSet("Summer")));
  EXPECT_EQ(readBytes(path).size(), 4 * FILTER_RECORD_SIZE);
  EXPECT_EQ(names(), (std::vector<std::string>{"(No Filter)", "Unsaved Filter", "Spring", "Summer"}));
}

TEST_F(FilterFile, AFailedAppendLeavesTheFileAsLongAsItWas) {
  writeSets({"Spring"});
  const std::vector<unsigned char> before = readBytes(path);
  // Room for half a record more.
  const bool written = plat::testing::withFileSizeLimit(
      before.size() + FILTER_RECORD_SIZE / 2, [&] { return WriteFilterRecord(path, 3, namedSet("Half")); });
  EXPECT_FALSE(written);
  EXPECT_EQ(readBytes(path), before);
}

TEST_F(FilterFile, DeletingASetMovesTheLaterOnesDown) {
  writeSets({"A", "B", "C"});
  std::vector<unsigned char> bytes = readBytes(path);
  bytes.resize(bytes.size() + 7, 'z');  // a partial record goes with the rewrite
  writeBytes(path, bytes.data(), bytes.size());

  ASSERT_TRUE(DeleteFilterRecord(path, 2));
  EXPECT_EQ(names(), (std::vector<std::string>{"(No Filter)", "Unsaved Filter", "B", "C"}));
  EXPECT_EQ(readBytes(path).size(), 4 * FILTER_RECORD_SIZE);

  // No such record: the file is left exactly as it is.
  const std::vector<unsigned char> before = readBytes(path);
  EXPECT_FALSE(DeleteFilterRecord(path, 4));
  EXPECT_FALSE(DeleteFilterRecord(path, -1));
  EXPECT_EQ(readBytes(path), before);
}

TEST_F(FilterFile, ADeleteThatCannotWriteItsNewFileLeavesTheOldOne) {
  writeSets({"A", "B", "C"});
  const std::vector<unsigned char> before = readBytes(path);
  const bool deleted = plat::testing::withFileSizeLimit(FILTER_RECORD_SIZE * 2 + 10,
                                                        [&] { return DeleteFilterRecord(path, 3); });
  EXPECT_FALSE(deleted);
  EXPECT_EQ(readBytes(path), before);
  // Nothing is left beside it.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(FilterFilePath, TheSettingsDirectoryComesFirstAndIsWhereANewFileGoes) {
  plat::testing::TempDir home;
  const char* saved = std::getenv("REELBOOK_HOME");
  const std::string savedHome = saved ? saved : "";
  ::setenv("REELBOOK_HOME", home.path().c_str(), 1);
  const std::string inSettings = home.file(FILTER_FILE_NAME);
  // None yet (unless the current directory holds one).
  if (!std::filesystem::exists(FILTER_FILE_NAME)) {
    EXPECT_EQ(FilterFilePath(), inSettings);
  }
  ASSERT_TRUE(CreateFilterFile(inSettings));
  EXPECT_EQ(FilterFilePath(), inSettings);
  if (saved)
    ::setenv("REELBOOK_HOME", savedHome.c_str(), 1);
  else
    ::unsetenv("REELBOOK_HOME");
}

}  // namespace
