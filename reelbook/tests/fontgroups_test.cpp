// The default label fonts a new tape receives: the built-in defaults, the
// settings that replace them, and values the text form cannot carry; the
// writer; the font groups file's records.
#include "reelbook/tools/fontgroups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/globals.h"

namespace {

// The fourteen values a tape gets, in a form a test can compare.
struct LabelFonts {
  std::string dateSet, location, artist, songs, tapeData, comments;
  int dateSetFront, dateSetSpine, locationFront, locationSpine, artistSize, songSize, tapeDataSize,
      commentSize;
  bool operator==(const LabelFonts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LabelFonts& f) {
  return out << f.dateSet << ' ' << f.dateSetFront << '/' << f.dateSetSpine << ", " << f.location
             << ' ' << f.locationFront << '/' << f.locationSpine << ", " << f.artist << ' '
             << f.artistSize << ", " << f.songs << ' ' << f.songSize << ", " << f.tapeData << ' '
             << f.tapeDataSize << ", " << f.comments << ' ' << f.commentSize;
}

LabelFonts fontsOf(const TAPE& t) {
  auto face = [&](int slot) { return plat::fieldText(t.fonts[slot].lfFaceName, 32); };
  return {face(0), face(1), face(5), face(2), face(4), face(3),
          t.dateSetFrontSize, t.fonts[0].lfHeight, t.fonts[1].lfHeight, t.locationSpineSize,
          t.fonts[5].lfHeight, t.fonts[2].lfHeight, t.fonts[4].lfHeight, t.fonts[3].lfHeight};
}

const LabelFonts kBuiltIn = {"Arial", "Times New Roman", "Times New Roman", "Times New Roman",
                             "Arial", "Times New Roman", 24, 26, 24, 16, 30, 16, 16, 14};

class DefaultLabelFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("REELBOOK_HOME")) savedHome_ = home;
    ::setenv("REELBOOK_HOME", dir_.path().c_str(), 1);
    plat::flushProfileCache();
  }
  void TearDown() override {
    if (savedHome_)
      ::setenv("REELBOOK_HOME", savedHome_->c_str(), 1);
    else
      ::unsetenv("REELBOOK_HOME");
    plat::flushProfileCache();
  }
  void set(const char* key, const char* value) {
    ASSERT_TRUE(plat::writeProfileString(DEFAULT_LABEL_FONTS_SECTION, key, value, IniFileName));
  }
  // A tape whose every byte is 0x5A: what the reader does not set stays so.
  static TAPE read() {
    TAPE t;
    std::memset(static_cast<void*>(&t), 0x5A, sizeof t);
    ReadDefaultLabelFonts(t);
    return t;
  }

  plat::testing::TempDir dir_;
  std::optional<std::string> savedHome_;
};

TEST_F(DefaultLabelFonts, WithoutTheSectionANewTapeGetsTheBuiltInFontsAndNothingElseChanges) {
  const TAPE t = read();
  EXPECT_EQ(fontsOf(t), kBuiltIn);
  // Every other byte, the faces' bytes behind their terminators included, stays.
  TAPE expected;
  std::memset(static_cast<void*>(&expected), 0x5A, sizeof expected);
  const struct {
    int slot;
    const char* face;
    std::int16_t height;
  } fonts[] = {{0, "Arial", 26}, {1, "Times New Roman", 24}, {2, "Times New Roman", 16},
               {3, "Times New Roman", 14}, {4, "Arial", 16}, {5, "Times New Roman", 30}};
  for (const auto& f : fonts) {
    plat::setFieldText(expected.fonts[f.slot].lfFaceName, 32, f.face);
    expected.fonts[f.slot].lfHeight = f.height;
  }
  expected.dateSetFrontSize = 24;
  expected.locationSpineSize = 16;
  EXPECT_EQ(std::memcmp(&t, &expected, sizeof t), 0);
}

TEST_F(DefaultLabelFonts, TheSettingsGiveFacesAndSizesInTheirOwnOrder) {
  set("Date/Set", "Courier New,20,22");  // front, then spine
  set("Location", "Arial,18,12");        // front (the font's height), then spine
  set("Artist", "Fixedsys,40");
  set("SongTitles", "Arial,11");
  set("TapeData", "Courier New,9");
  set("Comments", "Arial,10");
  EXPECT_EQ(fontsOf(read()), (LabelFonts{"Courier New", "Arial", "Fixedsys", "Arial", "Courier New",
                                         "Arial", 20, 22, 18, 12, 40, 11, 9, 10}));
}

TEST_F(DefaultLabelFonts, ValuesTheTextFormCannotCarryTakeTheBuiltInPart) {
  const std::string longFace(40, 'F');
  struct Case {
    const char* value;
    std::string face;
    int front, spine;
  } cases[] = {
      {"Courier New", "Courier New", 24, 26},        // no sizes
      {"Courier New,20", "Courier New", 20, 26},     // one size of two
      {",20,22", "Arial", 20, 22},                   // an empty face
      {"Courier New,,22", "Courier New", 22, 26},    // empty parts are skipped
      {"Courier New,big,22", "Courier New", 24, 22}, // no number
      {"Courier New,99999,-99999", "Courier New", 32767, -32768},
      {"", "Arial", 24, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    set("Date/Set", c.value);
    const TAPE t = read();
    EXPECT_EQ(plat::fieldText(t.fonts[0].lfFaceName, 32), c.face);
    EXPECT_EQ(int(t.dateSetFrontSize), c.front);
    EXPECT_EQ(int(t.fonts[0].lfHeight), c.spine);
  }
  set("Date/Set", (longFace + ",20,22").substr(0, 60).c_str());
  const TAPE t = read();
  EXPECT_EQ(plat::fieldText(t.fonts[0].lfFaceName, 32), std::string(31, 'F'));
  EXPECT_EQ(t.fonts[0].lfFaceName[31], '\0');
}

// What the writer stores the reader reads back, in the keys' own orders.
TEST_F(DefaultLabelFonts, TheWriterStoresWhatTheReaderReads) {
  TAPE t = read();
  plat::setFieldText(t.fonts[5].lfFaceName, 32, "Courier New");
  t.fonts[5].lfHeight = 44;
  t.dateSetFrontSize = 26;
  t.fonts[0].lfHeight = 24;
  ASSERT_TRUE(WriteDefaultLabelFonts(t));
  EXPECT_EQ(plat::readProfileString(DEFAULT_LABEL_FONTS_SECTION, "Date/Set", "", IniFileName),
            "Arial,26,24");
  EXPECT_EQ(plat::readProfileString(DEFAULT_LABEL_FONTS_SECTION, "Artist", "", IniFileName),
            "Courier New,44");
  EXPECT_EQ(fontsOf(read()), fontsOf(t));
}

// The font groups file in the settings directory: made when missing,
// records by number, a partial tail that counts for nothing and stays until
// a delete rewrites the file.
TEST_F(DefaultLabelFonts, FontGroupRecordsAndTheirFile) {
  const std::string path = dir_.file(FONT_GROUPS_FILE);
  EXPECT_EQ(FontGroupsPath(), path);
  EXPECT_EQ(CountFontGroups(), 0);
  EXPECT_EQ(plat::fileLength(path), 0);

  auto group = [](const char* name, std::int16_t size) {
    FONTGROUP g{};
    plat::setFieldText(g.groupName, sizeof g.groupName, name);
    g.fonts[5].lfHeight = size;
    return g;
  };
  // 1,000 bytes: two records and 64 bytes more.
  {
    plat::File f;
    ASSERT_TRUE(f.open(path, plat::FileMode::Create));
    const std::string tail(64, 'T');
    FONTGROUP a = group("A", 10), b = group("B", 20);
    ASSERT_EQ(f.write(&a, sizeof a), 468);
    ASSERT_EQ(f.write(&b, sizeof b), 468);
    ASSERT_EQ(f.write(tail.data(), tail.size()), 64);
    ASSERT_TRUE(f.close());
  }
  EXPECT_EQ(CountFontGroups(), 2);
  ASSERT_TRUE(WriteFontGroup(0, group("A2", 11)));
  EXPECT_EQ(plat::fileLength(path), 1000) << "the tail stays";
  FONTGROUP read{};
  ASSERT_TRUE(ReadFontGroup(0, read));
  EXPECT_STREQ(read.groupName, "A2");
  EXPECT_FALSE(ReadFontGroup(2, read)) << "the tail is no record";
  EXPECT_STREQ(read.groupName, "A2") << "a failed read leaves the buffer";

  ASSERT_TRUE(WriteFontGroup(2, group("C", 30)));  // appends over the tail
  EXPECT_EQ(CountFontGroups(), 3);
  ASSERT_TRUE(RemoveFontGroupRecord(1));
  EXPECT_EQ(plat::fileLength(path), 936);
  ASSERT_TRUE(ReadFontGroup(1, read));
  EXPECT_STREQ(read.groupName, "C");
  EXPECT_EQ(int(read.fonts[5].lfHeight), 30);
  EXPECT_FALSE(RemoveFontGroupRecord(2));
  EXPECT_EQ(plat::fileLength(path), 936);
}

}  // namespace
