// The tape record: clearing, assignment and comparison with trimming, field
// groups, the song layout and the tape lengths.
#include <gtest/gtest.h>

#include <cstring>

#include "rbtape/rbtape.h"

namespace {

// A record whose every byte is garbage, as a record read from a file may be.
TAPE dirtyTape(unsigned char fill = 0xA5) {
  TAPE t;
  std::memset(static_cast<void*>(&t), fill, sizeof t);
  return t;
}

TAPE clearTape() {
  TAPE t = dirtyTape();
  t.ClearData();
  return t;
}

void setText(char* field, std::size_t width, const char* text) {
  std::size_t n = std::strlen(text);
  std::memcpy(field, text, n < width ? n + 1 : width);
}

}  // namespace

TEST(TapeRecord, ClearDataSetsEmptyTape) {
  TAPE t = clearTape();
  EXPECT_EQ(t.artist[0], 0);
  EXPECT_EQ(t.date[0], 0);
  EXPECT_EQ(t.formatCode[0], 0);
  // Only the first byte of ordinary texts is cleared.
  EXPECT_EQ(static_cast<unsigned char>(t.artist[1]), 0xA5);
  for (const TAPESONG& s : t.songs) {
    EXPECT_EQ(s.title[0], 0);
    EXPECT_EQ(int(s.jamCode), 0);
  }
  for (unsigned char b : t.spare4) EXPECT_EQ(b, 0);
  for (char c : t.artistSortKey) EXPECT_EQ(c, 0);
  for (const rbLOGFONT& f : t.fonts) {
    rbLOGFONT zero{};
    EXPECT_EQ(std::memcmp(&f, &zero, 18), 0) << "13 numeric members are zero";
    EXPECT_EQ(f.lfFaceName[0], 0);
  }
  EXPECT_EQ(t.sourceIndex | t.tape1TypeIndex | t.generationIndex | t.locationSpineSize |
                t.arrangement | t.tape2TypeIndex | t.tape1Time | t.tape2Time | t.qualityID |
                t.noiseReductionIndex | t.tape1SideB | t.tape2SideB | t.deleted | t.spare3 |
                t.dateSetFrontSize | t.oldSourceLetter,
            0);
}

TEST(TapeRecord, AssignmentTrimsAndLeavesSpare4Zero) {
  TAPE source = clearTape();
  setText(source.artist, 21, "Band   ");
  setText(source.location, 42, "Hall, Town\t");
  setText(source.songs[3].title, 32, "Song  ");
  source.songs[3].jamCode = 4;
  setText(source.comment1, 79, "note ");
  setText(source.artistSortKey, 20, "Key  ");  // never trimmed by assignment
  std::memset(source.spare4, 7, sizeof source.spare4);
  source.tape1Time = 90;
  source.fonts[2].lfHeight = 12;
  setText(source.fonts[2].lfFaceName, 32, "Arial");

  TAPE target = dirtyTape();
  TAPE returned = (target = source);

  EXPECT_STREQ(target.artist, "Band");
  EXPECT_STREQ(target.location, "Hall, Town");
  EXPECT_STREQ(target.songs[3].title, "Song");
  EXPECT_EQ(int(target.songs[3].jamCode), 4);
  EXPECT_STREQ(target.comment1, "note");
  EXPECT_STREQ(target.artistSortKey, "Key  ");
  EXPECT_EQ(int(target.tape1Time), 90);
  EXPECT_EQ(int(target.fonts[2].lfHeight), 12);
  EXPECT_STREQ(target.fonts[2].lfFaceName, "Arial");
  for (unsigned char b : target.spare4) EXPECT_EQ(b, 0);

  // The caller's source keeps its blanks; the returned copy is the trimmed
  // source, spare4 included.
  EXPECT_STREQ(source.artist, "Band   ");
  EXPECT_STREQ(returned.artist, "Band");
  for (unsigned char b : returned.spare4) EXPECT_EQ(b, 7);
}

TEST(TapeRecord, RightTrimRule) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"Caf\xE9", "Caf\xE9"},        // letters of the code page stay
      {"Caf\xE9  ", "Caf\xE9"},
      {"Tab\t", "Tab"},
      {"   ", ""},
      {"", ""},
      {"a\x01\x1F ", "a"},
      {" inner  blanks stay ", " inner  blanks stay"},
  };
  for (const Case& c : cases) {
    TAPE source = clearTape();
    setText(source.artist, 21, c.text);
    TAPE target = clearTape();
    target = source;
    EXPECT_STREQ(target.artist, c.trimmed) << '"' << c.text << '"';
  }
}

TEST(TapeRecord, FullWidthTitleKeepsItsJamCode) {
  TAPE source = clearTape();
  std::memset(source.songs[0].title, 'x', 32);  // 32 characters, no terminator
  source.songs[0].jamCode = 5;
  std::memset(source.songs[1].title, 'y', 32);
  source.songs[1].title[31] = ' ';  // trimming a full title ends it inside the slot
  source.songs[1].jamCode = 6;

  TAPE target = clearTape();
  target = source;
  EXPECT_EQ(std::memcmp(target.songs[0].title, std::string(32, 'x').data(), 32), 0);
  EXPECT_EQ(int(target.songs[0].jamCode), 5);
  EXPECT_EQ(std::string(target.songs[1].title), std::string(31, 'y'));
  EXPECT_EQ(int(target.songs[1].jamCode), 6);

  TAPE again = source;  // byte copy
  EXPECT_EQ(again == source, 1);
  EXPECT_EQ(int(again.songs[0].jamCode), 5);
}

TEST(TapeRecord, ComparisonTrimsAndIgnoresMeaninglessBytes) {
  TAPE a = clearTape();
  setText(a.artist, 21, "Band");
  setText(a.songs[0].title, 32, "Song");
  TAPE b = a;

  // Trailing blanks of a title: equal, and this record is trimmed afterwards.
  setText(a.songs[0].title, 32, "Song   ");
  EXPECT_EQ(a == b, 1);
  EXPECT_STREQ(a.songs[0].title, "Song");

  // spare4 and bytes behind a terminator carry no meaning.
  std::memset(a.spare4, 9, sizeof a.spare4);
  a.location[10] = 'Z';
  EXPECT_EQ(a == b, 1);

  // spare1 and spare3 do count.
  TAPE c = a;
  c.spare3 = 1;
  EXPECT_EQ(a == c, 0);
  c = a;
  setText(c.spare1, 2, "x");
  EXPECT_EQ(a == c, 0);

  // A difference in the artist stops before the location and titles are trimmed.
  TAPE d = a;
  setText(d.artist, 21, "Other");
  setText(a.location, 42, "Hall  ");
  setText(a.songs[1].title, 32, "Two  ");
  EXPECT_EQ(a == d, 0);
  EXPECT_STREQ(a.location, "Hall  ");
  EXPECT_STREQ(a.songs[1].title, "Two  ");
}

TEST(TapeRecord, FontGroupsAndFlipData) {
  TAPE source = clearTape();
  for (int i = 0; i < 7; ++i) {
    source.fonts[i].lfHeight = static_cast<std::int16_t>(10 + i);
    source.fonts[i].lfWeight = 700;
    setText(source.fonts[i].lfFaceName, 32, "Times New Roman");
  }
  source.dateSetFrontSize = 14;
  source.locationSpineSize = 9;
  setText(source.formatCode, 2, "D");
  source.arrangement = 4;
  source.tape1SideB = 8;
  source.tape2SideB = 25;
  source.generationIndex = 3;
  source.sourceIndex = 2;
  source.noiseReductionIndex = 9;
  source.qualityID = 5;
  setText(source.artist, 21, "Not copied");

  TAPE target = clearTape();
  target.CopyFonts(source);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(TAPE::CompareRBFonts(target.fonts[i], source.fonts[i]), 1);
  EXPECT_EQ(int(target.dateSetFrontSize), 14);
  EXPECT_EQ(int(target.locationSpineSize), 9);
  EXPECT_EQ(target.formatCode[0], 0);

  target.CopyFlipData(source);
  EXPECT_STREQ(target.formatCode, "D");
  EXPECT_EQ(int(target.arrangement), 4);
  EXPECT_EQ(int(target.tape1SideB), 8);
  EXPECT_EQ(int(target.tape2SideB), 25);
  EXPECT_EQ(int(target.generationIndex), 3);
  EXPECT_EQ(int(target.sourceIndex), 2);
  EXPECT_EQ(int(target.noiseReductionIndex), 9);
  EXPECT_EQ(int(target.qualityID), 5);
  EXPECT_EQ(target.artist[0], 0);

  rbLOGFONT a = source.fonts[0], b = source.fonts[0];
  b.lfFaceName[0] = 't';  // case counts
  EXPECT_EQ(TAPE::CompareRBFonts(a, b), 0);
  b = a;
  b.lfQuality = 1;
  EXPECT_EQ(TAPE::CompareRBFonts(a, b), 0);
}

TEST(TapeRecord, GetSongFormat) {
  struct Case {
    std::int16_t defaultFormat;
    const char* format;
    std::int16_t arrangement;
    int expected;
  } cases[] = {
      {1, "V", 7, 1},  {0, "C", 0, 0},  {-2, "C", 0, -2},
      {3, "C", 0, 2},  {3, "C", 3, 0},  {3, "C", 9, 2},
      {3, "D", 4, 0},  {3, "V", 2, 1},  {3, "V", 7, -1},
      {3, "", 0, 1},   {3, "8", 3, 0},
  };
  LABELPREFS prefs{};
  for (const Case& c : cases) {
    TAPE t = clearTape();
    setText(t.formatCode, 2, c.format);
    t.arrangement = c.arrangement;
    prefs.defaultSongFormat = c.defaultFormat;
    EXPECT_EQ(t.GetSongFormat(prefs), c.expected)
        << c.defaultFormat << " " << c.format << " " << c.arrangement;
  }
  // A full two-byte format code is looked at in its two bytes only: the "C" of
  // the first song title behind it does not make this tape a cassette.
  TAPE t = clearTape();
  std::memcpy(t.formatCode, "VH", 2);
  setText(t.songs[0].title, 32, "C");
  t.arrangement = 3;
  prefs.defaultSongFormat = 3;
  EXPECT_EQ(t.GetSongFormat(prefs), 0);
}

TEST(TapeRecord, TapeLengths) {
  TAPE t = clearTape();
  char buffer[16];
  t.tape1Time = 1200;
  EXPECT_EQ(t.GetTape1Time(buffer), 0);
  EXPECT_STREQ(buffer, "0");
  EXPECT_EQ(int(t.tape1Time), 0);
  t.tape2Time = -16;
  EXPECT_EQ(t.GetTape2Time(buffer), -16);
  EXPECT_STREQ(buffer, "-16");

  struct Case {
    const char* text;
    std::int16_t stored;
  } cases[] = {{"240", 240}, {"", 0}, {"abc", 0}, {"90 min", 90}, {"  -5", -5},
               {"+45", 45},  {"70000", 4464}, {"99999999999", static_cast<std::int16_t>(1215752191 & 0xFFFF)}};
  for (const Case& c : cases) {
    t.SetTape1Time(c.text);
    EXPECT_EQ(int(t.tape1Time), c.stored) << c.text;
    t.SetTape2Time(c.text);
    EXPECT_EQ(int(t.tape2Time), c.stored) << c.text;
  }
}
