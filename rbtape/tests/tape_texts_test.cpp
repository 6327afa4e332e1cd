// Value texts of a tape and the enumerators of the choice lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"

namespace {

// A 32-byte result buffer filled with junk, so a method that forgets to empty
// it first shows the junk.
struct Buffer {
  // The methods may write 32 bytes; the other 16 are a guard area that tailUntouched() checks for
  // overruns.
  char text[48];
  // No terminator is written here, so every reader of text has to bound its own scan.
  Buffer() { std::memset(text, '#', sizeof text); }
  // The scan is capped at 32, so a method that leaves no terminator gives a 32-character string
  // full of junk, and the comparison fails instead of reading on into the guard bytes.
  std::string str() const { return std::string(text, ::strnlen(text, 32)); }
  // Bytes from 32 on belong to the caller, not to the method.
  bool tailUntouched() const {
    for (std::size_t i = 32; i < sizeof text; ++i)
      if (text[i] != '#') return false;
    return true;
  }
};

class TapeTexts : public ::testing::Test {
 protected:
  // The tests set just the fields they care about, so the record has to start from known values.
  // The table-driven tests that change several fields call ClearData again for each case.
  void SetUp() override { tape.ClearData(); }
  TAPE tape;
};

TEST_F(TapeTexts, FormatTakesTheFirstLetterThatMatchesAndReadsOnlyTheTwoBytes) {
  struct Case {
    char code[3];  // the two bytes of formatCode (the third is the literal's NUL)
    const char* expected;
  } cases[] =
      {
          {"C", "Cassette"},  {"D", "DAT"},    {"V", "VHS"},      {"8", "8mm"},
          {"B", "BETA"},      {"R", "Reels"},  {"H", "Unknown"},  {"", "Unknown"},
          {"CD", "Cassette"},  // both letters: the earlier test wins
          {"DC", "Cassette"},  // order of the tests, not of the bytes
          {"RD", "DAT"},      {"HR", "Reels"}, {"HX", "Unknown"},  // full field: the song title
                                                                   // behind it is not read
          {"\0C", "Unknown"},  // a byte behind the terminator means nothing
      };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code, 2));
    tape.ClearData();
    // A fixed two-byte copy is needed here: a string copy would stop at the NUL and lose the 'C'
    // of "\0C", and for "CD" it would write a terminator into the title behind the field.
    std::memcpy(tape.formatCode, c.code, 2);
    // The title holds all six known letters, so a search that ran past the two bytes would turn
    // "HX" or "H" into "Cassette" instead of "Unknown".
    std::strcpy(tape.songs[0].title, "CDV8BR");  // right behind formatCode
    Buffer b;
    EXPECT_EQ(tape.Format(b.text), b.text);
    EXPECT_EQ(b.str(), c.expected);
  }
}

// Each table is tried at its first and last entry, one past the end and at -1. Source has entries
// 0 to 13, so 14 falls back to an empty text. Noise reduction falls back to three blanks, the same
// text as its entry 0, and not to an empty string.
TEST_F(TapeTexts, IndexedTextsAtTheEndsOfTheirTables) {
  // Fields are reached directly: the record is packed, so no pointers to them.
  using Method = char* (TAPE::*)(char*);
  using Setter = void (*)(TAPE&, std::int16_t);
  const Setter source = [](TAPE& t, std::int16_t v) { t.sourceIndex = v; };
  const Setter generation = [](TAPE& t, std::int16_t v) { t.generationIndex = v; };
  const Setter noise = [](TAPE& t, std::int16_t v) { t.noiseReductionIndex = v; };
  struct Case {
    const char* name;
    Setter set;
    Method method;
    int index;
    const char* expected;
  } cases[] = {
      {"source", source, &TAPE::Source, 0, ""},
      {"source", source, &TAPE::Source, 1, "Soundboard"},
      {"source", source, &TAPE::Source, 3, "Sbd+Aud Mix"},
      {"source", source, &TAPE::Source, 13, "Studio Outtakes"},
      {"source", source, &TAPE::Source, 14, ""},
      {"source", source, &TAPE::Source, -1, ""},
      {"generation", generation, &TAPE::Generation, 0, ""},
      {"generation", generation, &TAPE::Generation, 1, "Digital Master"},
      {"generation", generation, &TAPE::Generation, 7, "Analog Unknown"},
      {"generation", generation, &TAPE::Generation, 8, "Analog 1"},
      {"generation", generation, &TAPE::Generation, 17, "Analog 10"},
      {"generation", generation, &TAPE::Generation, 18, "Unknown"},
      {"generation", generation, &TAPE::Generation, 19, ""},
      {"generation", generation, &TAPE::Generation, -1, ""},
      {"noise", noise, &TAPE::NoiseReduction, 0, "   "},
      {"noise", noise, &TAPE::NoiseReduction, 1, " Dolby B NR"},
      {"noise", noise, &TAPE::NoiseReduction, 8, " 44.1 kHz"},
      {"noise", noise, &TAPE::NoiseReduction, 13, " 30.0 ips"},
      {"noise", noise, &TAPE::NoiseReduction, 14, "   "},
      {"noise", noise, &TAPE::NoiseReduction, -1, "   "},
      {"noise", noise, &TAPE::NoiseReduction, 32767, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
    tape.ClearData();
    // The fields are 16 bits wide; the indexes in the table go up to 32767, so the cast loses
    // nothing.
    c.set(tape, static_cast<std::int16_t>(c.index));
    Buffer b;
    // The methods return the caller's own buffer, which lets a call be used directly as a text
    // argument.
    EXPECT_EQ((tape.*c.method)(b.text), b.text);
    EXPECT_EQ(b.str(), c.expected);
  }
}

// Type 0 is a valid entry whose name is empty: it returns 1 with "", while index 22 returns 0 with
// "". The result, not the text, tells a caller whether the entry exists.
TEST(TapeEnumerators, NamesAtTheEndsAndNothingOutside) {
  struct Case {
    const char* name;
    int (*enumerate)(char*, int);
    int index;
    int result;
    const char* expected;
  } cases[] = {
      {"types", TAPE::EnumTapeTypes, 0, 1, ""},
      {"types", TAPE::EnumTapeTypes, 4, 1, "1st Set"},
      {"types", TAPE::EnumTapeTypes, 19, 1, "(Artist)"},
      {"types", TAPE::EnumTapeTypes, 21, 1, "Conclusion"},
      {"types", TAPE::EnumTapeTypes, 22, 0, ""},
      {"types", TAPE::EnumTapeTypes, -1, 0, ""},
      {"times", TAPE::EnumTapeTimes, 0, 1, "30"},
      {"times", TAPE::EnumTapeTimes, 11, 1, "240"},
      {"times", TAPE::EnumTapeTimes, 12, 0, ""},
      {"times", TAPE::EnumTapeTimes, -1, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
    Buffer b;
    EXPECT_EQ(c.enumerate(b.text, c.index), c.result);
    EXPECT_EQ(b.str(), c.expected);
  }
}

TEST(TapeEnumerators, ChoiceListFillStopsAfterTheLastName) {
  // The way the program fills its combos: index 0, 1, 2 ... until 0.
  struct Case {
    int (*enumerate)(char*, int);
    // The count is one more than the last valid index: 22 set names are indexes 0 to 21, and 12
    // lengths are 0 to 11.
    int count;
    const char* last;
  } cases[] = {{TAPE::EnumTapeTypes, 22, "Conclusion"}, {TAPE::EnumTapeTimes, 12, "240"}};
  for (const auto& c : cases) {
    int count = 0;
    std::string last;
    Buffer b;
    // The limit of 100 ends the loop with a failed count if an enumerator never returns 0.
    while (count < 100 && c.enumerate(b.text, count)) {
      // The name is saved inside the loop because the final call, the one that returns 0, has
      // already emptied the buffer.
      last = b.str();
      ++count;
    }
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(TapeTexts, SetNamesUseTheirOwnIndexAndTheArtistForNineteen) {
  const char fullArtist[] = "ABCDEFGHIJKLMNOPQRSTU";  // 21 characters: no terminator in the field
  struct Case {
    int index;
    const char* artist;
    const char* expected;
  } cases[] = {
      {19, "Little Feat", "Little Feat"},
      {19, "", ""},
      {19, fullArtist, fullArtist},
      {7, "Little Feat", "Tape 1"},
      {21, "", "Conclusion"},
      {22, "", ""},
      {30, "", ""},
      {-1, "", ""},
  };
  for (int which = 1; which <= 2; ++which) {
    for (const auto& c : cases) {
      SCOPED_TRACE("tape " + std::to_string(which) + " index " + std::to_string(c.index));
      tape.ClearData();
      // The terminator is copied when it fits: "Little Feat" takes 12 bytes. For the full artist
      // the length plus one is 22, which is cut to the field's 21 bytes, so the field ends without
      // a terminator.
      std::memcpy(tape.artist, c.artist, std::min(std::strlen(c.artist) + 1, sizeof tape.artist));
      // A read past the artist field would append these digits to the expected 21 letters.
      std::strcpy(tape.date, "19960307");  // right behind a full artist
      // The other tape's index is a different name, so mixing them up shows.
      std::int16_t own = static_cast<std::int16_t>(c.index), other = 8;
      // Index 8 is "Tape 2", a text that no case expects.
      tape.tape1TypeIndex = which == 1 ? own : other;
      tape.tape2TypeIndex = which == 1 ? other : own;
      Buffer b;
      char* result = which == 1 ? tape.Tape1Type(b.text) : tape.Tape2Type(b.text);
      EXPECT_EQ(result, b.text);
      EXPECT_EQ(b.str(), c.expected);
      EXPECT_TRUE(b.tailUntouched());
    }
  }
}

// Lengths above 999 become 0 before anything is chosen, so 1200 and 60 give "60 minutes". Two zero
// lengths return an empty text before the arrangement is looked at. Negative lengths are not
// repaired: -106 and -76 match no branch under arrangement 0 and leave the text empty, but
// arrangement 1 still prints "-106 minutes".
TEST_F(TapeTexts, TimeStringChoosesByLengthsAndArrangementAndRepairsLengths) {
  struct Case {
    std::int16_t t1, t2, arrangement;
    const char* expected;
    std::int16_t t1After, t2After;
  } cases[] = {
      {0, 90, 0, "90 minutes", 0, 90},
      {90, 0, 0, "90 minutes", 90, 0},
      {90, 60, 0, "90 min, 60 min", 90, 60},
      {90, 60, 1, "90 minutes", 90, 60},
      {90, 60, 2, "60 minutes", 90, 60},
      {90, 60, 3, "90 min, 60 min", 90, 60},
      {0, 60, 1, "0 minutes", 0, 60},  // arrangement 1 names tape 1 whatever its length
      {0, 0, 1, "", 0, 0},
      {1200, 60, 0, "60 minutes", 0, 60},
      {60, 1000, 0, "60 minutes", 60, 0},
      {1000, 1000, 0, "", 0, 0},
      {999, 0, 0, "999 minutes", 999, 0},
      {-16, 60, 0, "60 minutes", -16, 60},
      {-106, -76, 0, "", -106, -76},
      {-106, -76, 1, "-106 minutes", -106, -76},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.t1) + "/" + std::to_string(c.t2) + " arrangement " +
                 std::to_string(c.arrangement));
    tape.ClearData();
    tape.tape1Time = c.t1;
    tape.tape2Time = c.t2;
    tape.arrangement = c.arrangement;
    Buffer b;
    EXPECT_EQ(tape.GetTimeString(b.text), b.text);
    EXPECT_EQ(b.str(), c.expected);
    // The braces make an int copy, because EXPECT_EQ takes its arguments by reference and a packed
    // field cannot be bound to one. The check itself shows that the repair is written back to the
    // record.
    EXPECT_EQ(int{tape.tape1Time}, c.t1After);
    EXPECT_EQ(int{tape.tape2Time}, c.t2After);
  }
}

// A quality table whose every slot holds its own name ("g3s1"), so reading the
// wrong slot shows.
class QualityTexts : public TapeTexts {
 protected:
  void SetUp() override {
    TapeTexts::SetUp();
    // 15 grades of 3 slots of 210 bytes make 9450, with 630 bytes for each grade.
    table = plat::allocBlock(9450);
    std::uint8_t* bytes = plat::lockBlock(table);
    for (int grade = 0; grade < 15; ++grade)
      for (int scale = 0; scale < 3; ++scale)
        std::snprintf(reinterpret_cast<char*>(bytes + grade * 630 + scale * 210), 210, "g%ds%d",
                      grade, scale);
    // The lock has to be released here, since the tests expect a lock count of 0 after each call.
    plat::unlockBlock(table);
  }
  void TearDown() override { plat::freeBlock(table); }
  plat::BlockHandle table = nullptr;
};

// The scale is checked before the grade is repaired. Grade 15 with scale 0 is reset to 0 and reads
// "g0s0", but with scale 3 it stays 15 and the text is empty.
TEST_F(QualityTexts, ReadsTheGradeSlotAndRepairsOutOfRangeGrades) {
  struct Case {
    std::int16_t id;
    int scale;
    const char* expected;
    std::int16_t idAfter;
  } cases[] = {
      {1, 0, "g1s0", 1}, {1, 1, "g1s1", 1},  {1, 2, "g1s2", 1},  {14, 2, "g14s2", 14},
      {0, 0, "g0s0", 0}, {15, 0, "g0s0", 0}, {-1, 1, "g0s1", 0}, {32767, 2, "g0s2", 0},
      {15, 3, "", 15},   {-1, -1, "", -1},   {7, 3, "", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id) + " scale " + std::to_string(c.scale));
    tape.qualityID = c.id;
    Buffer b;
    EXPECT_EQ(tape.QualityOfTape(b.text, table, c.scale), b.text);
    EXPECT_EQ(b.str(), c.expected);
    EXPECT_EQ(int{tape.qualityID}, c.idAfter);
    // The unlock stands outside the scale check in QualityOfTape, so the count has to return to 0
    // for the rejected scales 3 and -1 too.
    EXPECT_EQ(plat::blockLockCount(table), 0u);
  }
}

// The grade is repaired before the table pointer is tested, so 20 becomes 0 even with no table.
// With scale 3 the repair is skipped and 20 remains.
TEST_F(TapeTexts, QualityWithoutATableIsEmptyButStillRepairs) {
  plat::BlockHandle none = nullptr;
  struct Case {
    std::int16_t id;
    int scale;
    std::int16_t idAfter;
  } cases[] = {{20, 0, 0}, {-5, 2, 0}, {3, 1, 3}, {20, 3, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id) + " scale " + std::to_string(c.scale));
    tape.qualityID = c.id;
    Buffer b;
    tape.QualityOfTape(b.text, none, c.scale);
    EXPECT_EQ(b.str(), "");
    EXPECT_EQ(int{tape.qualityID}, c.idAfter);
  }
}

TEST_F(TapeTexts, QualityReadsStayInsideTheBlockAndTheSlot) {
  // A short block: grade 1's letter slot is cut off after 10 bytes with no
  // terminator, its descriptive slot lies wholly beyond the end.
  plat::BlockHandle shortTable = plat::allocBlock(640);
  std::memset(plat::lockBlock(shortTable) + 630, 'Z', 10);
  plat::unlockBlock(shortTable);
  tape.qualityID = 1;
  Buffer b;
  // Grade 1, scale 0 starts at offset 630 of 640, so the read limit is the smallest of 10, 210 and
  // 31, which is 10.
  tape.QualityOfTape(b.text, shortTable, 0);
  EXPECT_EQ(b.str(), "ZZZZZZZZZZ");
  Buffer b2;
  // Scale 1 starts at 630 + 210 = 840, past the block's 640 bytes, so nothing is copied.
  tape.QualityOfTape(b2.text, shortTable, 1);
  EXPECT_EQ(b2.str(), "");
  plat::freeBlock(shortTable);

  // A slot filled to its end runs into the next slot's text; neither the next
  // slot nor the caller's bytes beyond a 32-byte buffer are touched.
  plat::BlockHandle fullTable = plat::allocBlock(9450);
  std::uint8_t* bytes = plat::lockBlock(fullTable);
  // Grade 2, scale 1 starts at 2 * 630 + 210 = 1470 and is filled for all 210 bytes without a
  // terminator; the next slot begins at 1680.
  std::memset(bytes + 2 * 630 + 210, 'A', 210);
  std::strcpy(reinterpret_cast<char*>(bytes + 2 * 630 + 420), "BBBB");
  plat::unlockBlock(fullTable);
  tape.qualityID = 2;
  Buffer b3;
  tape.QualityOfTape(b3.text, fullTable, 1);
  // The limit of 31 characters leaves room for the terminator in the 32nd byte.
  EXPECT_EQ(b3.str(), std::string(31, 'A'));
  EXPECT_TRUE(b3.tailUntouched());
  plat::freeBlock(fullTable);
}

TEST_F(TapeTexts, DescriptiveChoicesMapToGradesAndBack) {
  // Choice 0 to 7 (none, Outstanding ... Very Poor) stores the grade that
  // shows as it again; anything else stores "not graded".
  struct SetCase {
    int choice;
    std::int16_t id;
  } sets[] = {{0, 0},  {1, 1},  {2, 2}, {3, 4},  {4, 6},  {5, 9},
              {6, 12}, {7, 14}, {8, 0}, {-1, 0}, {100, 0}};
  for (const auto& c : sets) {
    SCOPED_TRACE("choice " + std::to_string(c.choice));
    // Grade 3 is not stored by any descriptive choice, so a call that failed to write would show.
    tape.qualityID = 3;
    tape.SetQualityID(c.choice, 1);
    EXPECT_EQ(int{tape.qualityID}, c.id);
    // The way back holds for valid choices: 5 stores grade 9, and grade 9 shows as 5. Choice 8
    // stores 0 and therefore reads back as 0.
    if (c.choice >= 0 && c.choice <= 7) {
      EXPECT_EQ(tape.GetQualityInt(1), c.choice);
    }
  }

  // Several grades share one choice, so reading and storing again can change the grade: 3 shows as
  // choice 2, and choice 2 stores grade 2.
  struct GetCase {
    std::int16_t id;
    int choice;
  } gets[] = {{0, 0},  {1, 1},  {3, 2},  {5, 3},  {8, 4},
              {10, 5}, {11, 5},  // "Poor", yet shown as Average
              {12, 6}, {13, 7}, {14, 7}, {15, 0}, {-1, 0}};
  for (const auto& c : gets) {
    SCOPED_TRACE("id " + std::to_string(c.id));
    tape.qualityID = c.id;
    // An out-of-range grade reads as choice 0 here without being repaired in the record, unlike in
    // QualityOfTape.
    EXPECT_EQ(tape.GetQualityInt(1), c.choice);
  }
}

TEST_F(TapeTexts, LetterAndNumberScalesStoreTheValueUncheckedOtherScalesNothing) {
  for (int scale : {0, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    // 27 and -3 lie outside the grades 0 to 14 and are still kept as given; they last until
    // QualityOfTape resets them to 0.
    for (int value : {0, 14, 27, -3}) {
      tape.SetQualityID(value, scale);
      EXPECT_EQ(int{tape.qualityID}, value);
      EXPECT_EQ(tape.GetQualityInt(scale), value);
    }
  }
  for (int scale : {3, -1}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    tape.qualityID = 4;
    tape.SetQualityID(9, scale);
    EXPECT_EQ(int{tape.qualityID}, 4);
    // The stored 4 is still there, but an unknown scale reads as 0.
    EXPECT_EQ(tape.GetQualityInt(scale), 0);
  }
}

}  // namespace
