// The jam-code table: loading it from the settings file, storing it back, and
// the factory jam codes of the shipped settings file.
#include "reelbook/tools/jamcodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/profile.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/globals.h"

namespace {

// A record as one line of text: "name|face|symbol|" and the nine numbers in
// record order (symbolWidth is the seventh). The description is left out.
std::string describe(const JAMCODE& code) {
  std::ostringstream out;
  // A text that fills its field has no terminator, so every text is read with the length
  // fieldLength finds within the field's size. Building the string from the bare pointer would run
  // on into the next field.
  out << std::string(code.codeName, plat::fieldLength(code.codeName, sizeof code.codeName)) << '|'
      << std::string(code.symbolFace, plat::fieldLength(code.symbolFace, sizeof code.symbolFace))
      << '|'
      << std::string(code.symbolText, plat::fieldLength(code.symbolText, sizeof code.symbolText))
      << '|' << code.excludeFromSearch << ' ' << code.precedesSong << ' ' << code.songOnNextLine
      << ' ' << code.symbolWeight << ' ' << code.symbolItalic << ' ' << code.superscript << ' '
      << code.symbolWidth << ' ' << code.blankLineBefore << ' ' << code.symbolPadding;
  return out.str();
}

std::string description(const JAMCODE& code) {
  return std::string(code.description,
                     plat::fieldLength(code.description, sizeof code.description));
}

// What describe() gives for a record of zero bytes: three empty texts and nine zeros. It says
// nothing of the description, which describe() leaves out.
const std::string kZeroRecord = "|||0 0 0 0 0 0 0 0 0";

// Runs each test against a settings file in a temporary directory of its own. The table and its
// count are globals, so they are emptied before and after each test; a code left over from one
// test could otherwise pass for a loaded one in the next.
class JamCodes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied because setenv may invalidate the pointer getenv returned. An unset
    // variable leaves savedHome_ empty, which TearDown needs to tell "unset" from "set to an empty
    // text".
    if (const char* home = std::getenv("REELBOOK_HOME")) savedHome_ = home;
    ::setenv("REELBOOK_HOME", dir_.path().c_str(), 1);
    // Settings cached under the former home must go, or the first load of this test could answer
    // from another file.
    plat::flushProfileCache();
    JamCodeTable = plat::freeBlock(JamCodeTable);
    LabelPrefs.jamCodeCount = 0;
  }
  void TearDown() override {
    JamCodeTable = plat::freeBlock(JamCodeTable);
    LabelPrefs.jamCodeCount = 0;
    plat::flushProfileCache();
    // Restoring an unset variable means removing it; setting it to an empty text would leave a
    // different environment for later tests.
    if (savedHome_)
      ::setenv("REELBOOK_HOME", savedHome_->c_str(), 1);
    else
      ::unsetenv("REELBOOK_HOME");
  }

  std::string iniPath() const { return dir_.file("reelbook.ini"); }

  // Writes the file directly, not through the profile functions, so the cache has to be flushed
  // afterwards for the next load to see the new text. Lines end in CR LF, the form iniLines()
  // splits on.
  void writeIni(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    plat::testing::writeText(iniPath(), text);
    plat::flushProfileCache();
  }

  std::vector<std::string> iniLines() const {
    std::vector<std::string> lines;
    std::string text = plat::testing::readText(iniPath());
    // Splits at CR LF alone, so a bare line feed stays inside its line. For "a\r\nb" the first
    // round takes "a" and sets pos to 3; the second finds no line end, takes "b" and sets pos to
    // 6, past the size of 4. A final CR LF adds no empty line.
    for (std::size_t pos = 0; pos < text.size();) {
      std::size_t end = text.find("\r\n", pos);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }

  // The lines of the file that begin with the prefix, in file order.
  std::vector<std::string> iniLinesStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    // rfind with position 0 can match only at the start of the line. The prefix "JamCode"
    // therefore passes over the header "[Jam-Codes]", but sections are not looked at otherwise.
    for (const auto& line : iniLines())
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }

  // Counts the records the block has room for, whatever LabelPrefs.jamCodeCount says. A loaded
  // table of 3 codes gives 5: record zero, the codes and the closing zero record.
  std::size_t recordCount() const { return plat::blockSize(JamCodeTable) / sizeof(JAMCODE); }

  // Returns a copy, so the block is unlocked again before the caller looks at the record. Code n
  // of the settings is record n, since record zero is no code. The index is not checked, which is
  // why tests assert recordCount() or the count first.
  JAMCODE record(int n) const {
    JAMCODE code;
    std::memcpy(&code, plat::lockBlock(JamCodeTable) + n * sizeof(JAMCODE), sizeof code);
    plat::unlockBlock(JamCodeTable);
    return code;
  }

  // Covers record zero and the closing record too, so comparing two results compares the whole
  // block and not just the named codes. Element 1 is code 1.
  std::vector<std::string> describeTable() const {
    std::vector<std::string> all;
    for (std::size_t n = 0; n < recordCount(); ++n) {
      JAMCODE code = record(static_cast<int>(n));
      all.push_back(describe(code) + " / " + description(code));
    }
    return all;
  }

  // A table made in memory, as the jam-code dialog leaves it.
  void setTable(const std::vector<JAMCODE>& codes, int count) {
    // The codes must include record zero, and a closing record if the case wants one. The count is
    // passed separately so that a test can make it disagree with the block.
    JamCodeTable = plat::freeBlock(JamCodeTable);
    JamCodeTable = plat::allocBlock(codes.size() * sizeof(JAMCODE));
    std::memcpy(plat::lockBlock(JamCodeTable), codes.data(), codes.size() * sizeof(JAMCODE));
    plat::unlockBlock(JamCodeTable);
    LabelPrefs.jamCodeCount = static_cast<std::int16_t>(count);
  }

  // The nine numbers stay 0 until the caller sets them. An empty name with a face makes a record
  // zero like the one a load builds.
  static JAMCODE code(const char* name, const char* face, const char* symbol,
                      const char* text = "") {
    JAMCODE c{};
    // The record starts zeroed; a text as wide as its field fills it unterminated.
    auto put = [](char* field, std::size_t width, const char* value) {
      std::memcpy(field, value, std::min(std::strlen(value), width));
    };
    put(c.codeName, sizeof c.codeName, name);
    put(c.symbolFace, sizeof c.symbolFace, face);
    put(c.symbolText, sizeof c.symbolText, symbol);
    put(c.description, sizeof c.description, text);
    return c;
  }

  // Without the flush the load could be answered from memory and would prove nothing about what a
  // store put into the file.
  void reload() {
    plat::flushProfileCache();
    LoadJamCodes();
  }

 private:
  // Members are destroyed after TearDown has run, so the environment no longer points to this
  // directory when it goes away.
  plat::testing::TempDir dir_;
  std::optional<std::string> savedHome_;
};

// --- loading ---------------------------------------------------------------------

TEST_F(JamCodes, WithoutCodesTheTableIsRecordZeroAndOneZeroRecord) {
  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> ini;
  };
  const Case cases[] = {
      {"no settings file", std::nullopt},
      {"no [Jam-Codes] section",
       std::vector<std::string>{"[Reelbook]", "Cool3D=1", "[Jam-Code Descriptions]",
                                "JCDescript1=Orphan"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case needs the file to be absent. Removing a file that does not exist is no error,
    // so this also works on the first round.
    std::filesystem::remove(iniPath());
    plat::flushProfileCache();
    if (c.ini) writeIni(*c.ini);
    // A stale count, to show that the load sets it to 0 itself even when it finds no codes.
    LabelPrefs.jamCodeCount = 7;
    LoadJamCodes();

    EXPECT_EQ(LabelPrefs.jamCodeCount, 0);
    // Fatal on a mismatch, because the lines below copy records 0 and 1 and would read past a
    // smaller block.
    ASSERT_EQ(recordCount(), 2u);
    EXPECT_EQ(describe(record(0)), "|Times New Roman||0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(description(record(0)), "");
    EXPECT_EQ(describe(record(1)), kZeroRecord);
    // The load must leave the block as unlocked as it found it.
    EXPECT_EQ(plat::blockLockCount(JamCodeTable), 0u);
  }
}

TEST_F(JamCodes, TableEndsAtTheFirstMissingOrNamelessKey) {
  struct Case {
    std::vector<std::string> keys;
    int count;
  };
  // In the first case key 4 is missing, so key 5 is never reached and the count is 3. The value
  // ",,," holds no field at all, hence no name. The line with the NUL needs its explicit length:
  // built from the bare literal, it would end after "JamCode2=" and merely repeat the second case.
  const Case cases[] = {
      {{"JamCode1=A,Arial,a", "JamCode2=B,Arial,b", "JamCode3=C,Arial,c", "JamCode5=E,Arial,e"}, 3},
      {{"JamCode1=A,Arial,a", "JamCode2=", "JamCode3=C,Arial,c"}, 1},
      {{"JamCode1=A,Arial,a", "JamCode2=,,,", "JamCode3=C,Arial,c"}, 1},
      {{"JamCode2=B,Arial,b"}, 0},
      // A name that begins with a NUL byte is an empty name, not a code.
      {{"JamCode1=A,Arial,a", std::string("JamCode2=\0B,Arial,b", 20), "JamCode3=C,Arial,c"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    std::vector<std::string> ini{"[Jam-Codes]"};
    ini.insert(ini.end(), c.keys.begin(), c.keys.end());
    writeIni(ini);
    LoadJamCodes();

    EXPECT_EQ(LabelPrefs.jamCodeCount, c.count);
    // Record zero and the closing zero record come on top of the codes, so even a count of 0 gives
    // two records.
    ASSERT_EQ(recordCount(), static_cast<std::size_t>(c.count + 2));
    EXPECT_EQ(describe(record(c.count + 1)), kZeroRecord);
    // With no codes, record 1 is the closing record, already checked above.
    if (c.count > 0) {
      EXPECT_EQ(describe(record(1)), "A|Arial|a|0 0 0 0 0 0 0 0 0");
    }
  }
}

struct LineCase {
  const char* what;
  std::string line;
  std::string expected;  // describe() of the loaded record
};

// GoogleTest finds this overload through the namespace of LineCase and prints it for a failing
// parameter, in place of the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.what << ": " << c.line; }

// Adds a parameter to the existing fixture. JamCodes already derives from Test, so only the
// parameter interface is mixed in; TestWithParam would bring a second Test base.
class JamCodeLine : public JamCodes, public ::testing::WithParamInterface<LineCase> {};

TEST_P(JamCodeLine, ReadsIntoTheRecord) {
  // The line has eleven fields at most: three texts and eight numbers. The record has nine
  // numbers, because symbolWidth is not in the line; that is why the seventh number expected is 0
  // throughout.
  writeIni({"[Jam-Codes]", "JamCode1=" + GetParam().line});
  LoadJamCodes();
  ASSERT_EQ(LabelPrefs.jamCodeCount, 1);
  EXPECT_EQ(describe(record(1)), GetParam().expected);
}

// Longer than any of the three text fields: the load keeps 32, 31 and 32 characters of it.
const std::string k40(40, 'x');

// In the numbers case 65536 keeps its low 16 bits, 0, and 70001 becomes 70001 - 65536 = 4465;
// "12ab" gives 12 and "x" gives 0. The last two fields compare the value with 1, so "01" counts as
// 1 while 2 gives 0. In the last case \x5C turns into a backslash and the x2C after it stays text:
// decoded characters are not scanned again.
INSTANTIATE_TEST_SUITE_P(
    JamCodes, JamCodeLine,
    ::testing::Values(
        LineCase{"name face and none only", "Mark,Arial,*none*", "Mark|Arial||0 0 0 0 0 0 0 0 0"},
        LineCase{"name only", "Mark", "Mark|||0 0 0 0 0 0 0 0 0"},
        LineCase{"last two fields read 1 only for exactly 1", "M,Arial,>,1,1,1,700,1,1,2,1",
                 "M|Arial|>|1 1 1 700 1 1 0 0 1"},
        LineCase{"runs of commas count as one", ",,M,,Arial,,,>,0,,1,,,0,400",
                 "M|Arial|>|0 1 0 400 0 0 0 0 0"},
        LineCase{"a symbol containing *none* is empty", "M,Arial,<*none*>,0,1",
                 "M|Arial||0 1 0 0 0 0 0 0 0"},
        LineCase{"numbers: sign, low 16 bits, leading digits",
                 "M,A,s,-1,65536,70001,12ab,x,+3,01,1", "M|A|s|-1 0 4465 12 0 3 0 1 1"},
        LineCase{
            "fields past column 79 are read",
            "Jam With The Whole Horn Section!,Times New Roman,(with the horns),0,1,0,700,1,1,1,1",
            "Jam With The Whole Horn Section!|Times New Roman|(with the horns)|0 1 0 700 1 1 0 1 "
            "1"},
        LineCase{"over-long texts are cut to their fields", k40 + "," + k40 + "," + k40 + ",1,1",
                 std::string(32, 'x') + "|" + std::string(31, 'x') + "|" + std::string(32, 'x') +
                     "|1 1 0 0 0 0 0 0 0"},
        LineCase{"fields beyond the eleventh are ignored", "M,A,s,0,0,0,0,0,0,0,1,9,9",
                 "M|A|s|0 0 0 0 0 0 0 0 1"},
        LineCase{"an escaped comma", "Smith\\x2C John,Arial,\\x2C,0,1",
                 "Smith, John|Arial|,|0 1 0 0 0 0 0 0 0"},
        LineCase{"a backslash symbol of an old line", "Slash,Arial,\\,0,1,0,400,0,0,0,1",
                 "Slash|Arial|\\|0 1 0 400 0 0 0 0 1"},
        LineCase{"an escaped backslash", "M,Arial,\\x5Cx2C\\\\",
                 "M|Arial|\\x2C\\\\|0 0 0 0 0 0 0 0 0"}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "name only" becomes
      // "name_only". Two cases must not come out the same after this, since names have to be
      // unique. The cast is needed because isalnum is undefined for negative char values.
      for (char ch : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(JamCodes, DescriptionsDefaultAndAreCutToTheirField) {
  // Code 2 has no description key and gets the default text; the 200 characters of code 3 are cut
  // to 127.
  writeIni({"[Jam-Codes]", "JamCode1=A,Arial,a", "JamCode2=B,Arial,b", "JamCode3=C,Arial,c",
            "[Jam-Code Descriptions]", "JCDescript1=Runs into the next song.",
            "JCDescript3=" + std::string(200, 'd')});
  LoadJamCodes();
  ASSERT_EQ(LabelPrefs.jamCodeCount, 3);
  EXPECT_EQ(description(record(1)), "Runs into the next song.");
  EXPECT_EQ(description(record(2)), NO_DESCRIPTION_TEXT);
  EXPECT_EQ(description(record(3)), std::string(127, 'd'));
  EXPECT_EQ(record(3).excludeFromSearch, 0);  // the cut stayed inside the field
}

// --- storing ---------------------------------------------------------------------

TEST_F(JamCodes, StoreRewritesBothSectionsFromTheTable) {
  // Key 4 is missing, so the load stops at 3 codes. The store must then remove JamCode5 and
  // JCDescript5, which have no record in the table, write the short lines of B and C with all
  // eight numbers, and leave the comment line and [Reelbook] alone.
  writeIni({"; my settings", "[Jam-Codes]", "JamCode1=A,Arial,a,0,1,0,700,0,0,0,1",
            "JamCode2=B,Arial,b", "JamCode3=C,Arial,c", "JamCode5=E,Arial,e", "[Reelbook]",
            "Cool3D=1", "[Jam-Code Descriptions]", "JCDescript1=First", "JCDescript5=Fifth"});
  LoadJamCodes();
  ASSERT_TRUE(WriteJamCodes());

  EXPECT_EQ(iniLinesStarting("JamCode"),
            (std::vector<std::string>{"JamCode1=A,Arial,a,0,1,0,700,0,0,0,1",
                                      "JamCode2=B,Arial,b,0,0,0,0,0,0,0,0",
                                      "JamCode3=C,Arial,c,0,0,0,0,0,0,0,0"}));
  EXPECT_EQ(iniLinesStarting("JCDescript"),
            (std::vector<std::string>{"JCDescript1=First", "JCDescript2=No description available.",
                                      "JCDescript3=No description available."}));
  EXPECT_EQ(iniLines().front(), "; my settings");
  EXPECT_EQ(plat::readProfileInt("Reelbook", "Cool3D", 0, IniFileName), 1);
}

TEST_F(JamCodes, StoreWritesEachCodeInItsTextForm) {
  // Its line ends in 0,1,0,700,0,1,0,1: the 1 after 700,0 is the superscript, and no field stands
  // for the width of 123. Read back, the width is 0.
  JAMCODE weighted = code("MyMark", "*Songtitle Font*", ">");
  weighted.precedesSong = 1;
  weighted.symbolWeight = 700;
  weighted.superscript = 1;
  weighted.symbolPadding = 1;
  weighted.symbolWidth = 123;  // measured by the label library, never stored
  // An empty symbol is written as *none*, since an empty field would merge with the commas around
  // it. A CR LF or a lone line feed in a description becomes one blank, as a profile value cannot
  // span lines.
  JAMCODE noSymbol = code("Plain", "Arial", "", "Two\r\nlines\nhere");
  // An empty face is written as *Songtitle Font*, again because nothing between two commas would
  // shift the later fields. The blank symbol is a real symbol and stays a blank.
  JAMCODE fullName = code("", "", " ");
  std::memset(fullName.codeName, 'N', sizeof fullName.codeName);  // no terminator
  fullName.excludeFromSearch = -2;
  // The comma must become \x2C to stay inside its field. The backslash becomes \x5C because the
  // characters x2C follow it; left plain, the load would read the pair as another comma.
  JAMCODE commas = code("Smith, John", "Face,With,Commas", ",\\x2C");

  setTable({code("", "Times New Roman", ""), weighted, noSymbol, fullName, commas, JAMCODE{}}, 4);
  ASSERT_TRUE(WriteJamCodes());

  EXPECT_EQ(
      iniLinesStarting("JamCode"),
      (std::vector<std::string>{
          "JamCode1=MyMark,*Songtitle Font*,>,0,1,0,700,0,1,0,1",
          "JamCode2=Plain,Arial,*none*,0,0,0,0,0,0,0,0",
          "JamCode3=" + std::string(32, 'N') + ",*Songtitle Font*, ,-2,0,0,0,0,0,0,0",
          "JamCode4=Smith\\x2C John,Face\\x2CWith\\x2CCommas,\\x2C\\x5Cx2C,0,0,0,0,0,0,0,0"}));
  EXPECT_EQ(plat::readProfileString(JAM_CODE_DESCRIPTIONS_SECTION, "JCDescript2", "", IniFileName),
            "Two lines here");

  reload();
  ASSERT_EQ(LabelPrefs.jamCodeCount, 4);
  EXPECT_EQ(describe(record(1)), "MyMark|*Songtitle Font*|>|0 1 0 700 0 1 0 0 1");
  EXPECT_EQ(describe(record(2)), "Plain|Arial||0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(describe(record(4)), "Smith, John|Face,With,Commas|,\\x2C|0 0 0 0 0 0 0 0 0");
}

TEST_F(JamCodes, StoreEndsAtTheCountAnEmptyNameOrCode32) {
  struct Case {
    const char* what;
    std::vector<JAMCODE> records;
    int count;
    std::size_t stored;
  };
  // The last case has no closing record and a count of 9 for a block of three records, so the
  // store has to stop at the end of the block after 2 codes.
  const JAMCODE none = code("", "Times New Roman", "");
  const Case cases[] = {
      {"count below the named codes",
       {none, code("A", "Arial", "a"), code("B", "Arial", "b"), JAMCODE{}},
       1,
       1},
      {"an empty name",
       {none, code("A", "Arial", "a"), JAMCODE{}, code("C", "Arial", "c"), JAMCODE{}},
       3,
       1},
      {"count beyond the block", {none, code("A", "Arial", "a"), code("B", "Arial", "b")}, 9, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three old codes, more than any case stores, so a key the store failed to delete would raise
    // the number of lines found.
    writeIni(
        {"[Jam-Codes]", "JamCode1=Old,Arial,o", "JamCode2=Old,Arial,o", "JamCode3=Old,Arial,o"});
    setTable(c.records, c.count);
    ASSERT_TRUE(WriteJamCodes());
    EXPECT_EQ(iniLinesStarting("JamCode").size(), c.stored);
    EXPECT_EQ(iniLinesStarting("JCDescript").size(), c.stored);
  }
}

TEST_F(JamCodes, LoadStoreLoadGivesTheSameTable) {
  // These lines are already in the form the store writes, so they can be compared as text. A lone
  // backslash stays plain, and numbers such as -3 or 7 pass through unchanged.
  const std::vector<std::string> lines = {
      "JamCode1=Segue,Arial,>,0,0,0,700,0,0,0,1",
      "JamCode2=Slash,Courier New,\\,1,1,1,400,1,1,1,1",
      "JamCode3=Odd,*Songtitle Font*,*none*,-3,2,7,0,5,9,0,0",
      "JamCode4=Comma\\x2C too,Arial,\\x2C,0,1,0,0,0,0,0,0",
  };
  std::vector<std::string> ini{"[Jam-Codes]"};
  ini.insert(ini.end(), lines.begin(), lines.end());
  // Key 3 is present but empty, so its description stays empty, while codes 2 and 4 have no key
  // and get the default text. The store must keep that difference.
  ini.insert(ini.end(),
             {"[Jam-Code Descriptions]", "JCDescript1=Into the next song", "JCDescript3="});
  writeIni(ini);
  LoadJamCodes();
  ASSERT_EQ(LabelPrefs.jamCodeCount, 4);
  // Taken before the widths are set, so the comparison after the reload holds only if they come
  // back as 0.
  std::vector<std::string> first = describeTable();
  // Drawing measures the symbols in place; the widths must not reach the settings.
  for (int n = 1; n <= 4; ++n)
    reinterpret_cast<JAMCODE*>(plat::lockBlock(JamCodeTable))[n].symbolWidth =
        static_cast<std::int16_t>(10 * n);
  plat::unlockBlock(JamCodeTable);

  ASSERT_TRUE(WriteJamCodes());
  EXPECT_EQ(iniLinesStarting("JamCode"), lines);  // old lines keep their form
  reload();
  EXPECT_EQ(describeTable(), first);
  EXPECT_EQ(description(record(3)), "");
}

TEST_F(JamCodes, BlankOrQuotedTextsKeepTheirFieldsThroughStoreAndLoad) {
  struct Case {
    const char* what;
    std::string line, description;
    std::string expected;  // describeTable() of code 1, after each load
  };
  // Reading a value drops blanks at its start and one pair of outer quotes. The comma before the
  // blank name shields it, and being part of a run of commas it adds no field. The third line is
  // wrapped in single quotes so that the double quotes inside survive as text.
  const Case cases[] = {
      {"a blank name", ", ,Arial,>,0,1,0,700,0,0,0,1", "", " |Arial|>|0 1 0 700 0 0 0 0 1 / "},
      {"a name and a description with blanks around them",
       "\"  Gap  ,Arial,>,0,0,0,400,0,0,0,0\"", "\" all around \"",
       "  Gap  |Arial|>|0 0 0 400 0 0 0 0 0 /  all around "},
      {"texts that are quoted themselves", "'\"Quote\",Arial,\",0,0,0,400,0,0,0,0'",
       "\"'Said'\"", "\"Quote\"|Arial|\"|0 0 0 400 0 0 0 0 0 / 'Said'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeIni({"[Jam-Codes]", "JamCode1=" + c.line, "JamCode2=Next,Arial,n",
              "[Jam-Code Descriptions]", "JCDescript1=" + c.description});
    LoadJamCodes();
    ASSERT_EQ(LabelPrefs.jamCodeCount, 2);
    ASSERT_EQ(describeTable()[1], c.expected);
    // The second round stores what the first one loaded, so a form that gained or lost a pair of
    // quotes or a blank on each pass would show.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(WriteJamCodes());
      reload();
      ASSERT_EQ(LabelPrefs.jamCodeCount, 2);
      EXPECT_EQ(describeTable()[1], c.expected);
      EXPECT_EQ(describe(record(2)), "Next|Arial|n|0 0 0 0 0 0 0 0 0");
    }
  }
}

TEST_F(JamCodes, AStoreThatCannotBeWrittenKeepsTheOldCodesAndSaysSo) {
  writeIni({"[Reelbook]", "Cool3D=1", "[Jam-Codes]", "JamCode1=Old1,Arial,a",
            "JamCode2=Old2,Arial,b", "JamCode3=Old3,Arial,c", "[Jam-Code Descriptions]",
            "JCDescript1=One"});
  // The whole file as bytes: a failed store must not leave half of its changes behind, not even
  // the deletion of old keys.
  const std::string before = plat::testing::readText(iniPath());
  const std::vector<JAMCODE> edited = {code("", "Times New Roman", ""),
                                       code("New1", "Arial", ">", "First new code"),
                                       code("New2", "Times New Roman", "<", "Second new code"),
                                       code("New3", "Courier New", "+", "Third new code"),
                                       JAMCODE{}};
  setTable(edited, 3);

  // The file may not grow past its old size: the deletions alone would fit.
  EXPECT_FALSE(plat::testing::withFileSizeLimit(before.size(), [] { return WriteJamCodes(); }));
  EXPECT_EQ(plat::testing::readText(iniPath()), before);
  reload();
  ASSERT_EQ(LabelPrefs.jamCodeCount, 3);
  EXPECT_EQ(describe(record(3)), "Old3|Arial|c|0 0 0 0 0 0 0 0 0");

  setTable(edited, 3);  // the reload above put the old codes back in memory
  // The same store with room to grow succeeds, which ties the failure above to the size limit and
  // not to the table.
  ASSERT_TRUE(plat::testing::withFileSizeLimit(4096, [] { return WriteJamCodes(); }));
  reload();
  ASSERT_EQ(LabelPrefs.jamCodeCount, 3);
  EXPECT_EQ(describe(record(1)), "New1|Arial|>|0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(describe(record(3)), "New3|Courier New|+|0 0 0 0 0 0 0 0 0");
  EXPECT_EQ(description(record(3)), "Third new code");
  EXPECT_EQ(plat::readProfileInt("Reelbook", "Cool3D", 0, IniFileName), 1);
}

TEST_F(JamCodes, ThirtyTwoCodesFillTheTableAndNoMoreAreStored) {
  std::vector<std::string> ini{"[Jam-Codes]"};
  // One key more than a load accepts; Code33 must be left in the file without reaching the table.
  for (int n = 1; n <= 33; ++n)
    ini.push_back("JamCode" + std::to_string(n) + "=Code" + std::to_string(n) + ",Arial,*");
  writeIni(ini);
  LoadJamCodes();
  EXPECT_EQ(LabelPrefs.jamCodeCount, 32);
  ASSERT_EQ(recordCount(), static_cast<std::size_t>(MAX_JAM_CODE_RECORDS));
  EXPECT_EQ(describe(record(32)), "Code32|Arial|*|0 0 0 0 0 0 0 0 0");

  // The jam-code dialog accepts a 33rd code in memory; only 32 are stored.
  JamCodeTable = plat::reallocBlock(JamCodeTable, 35 * sizeof(JAMCODE));
  JAMCODE extra = code("Code33", "Arial", "*");
  // Record 33 was the closing zero record of the loaded table. The block was enlarged to 35
  // records first, leaving one more after the extra code.
  std::memcpy(plat::lockBlock(JamCodeTable) + 33 * sizeof(JAMCODE), &extra, sizeof extra);
  plat::unlockBlock(JamCodeTable);
  LabelPrefs.jamCodeCount = 33;
  ASSERT_TRUE(WriteJamCodes());
  std::vector<std::string> stored = iniLinesStarting("JamCode");
  ASSERT_EQ(stored.size(), 32u);
  EXPECT_EQ(stored.back(), "JamCode32=Code32,Arial,*,0,0,0,0,0,0,0,0");
}

// --- the shipped settings file ----------------------------------------------------

TEST_F(JamCodes, ShippedSettingsHoldTheFactoryPresets) {
  // The test works on a copy in the temporary directory, because the store at its end writes to
  // the file it loaded from.
  std::string shipped = plat::testing::readText(REELBOOK_DIST_INI);
  plat::testing::writeText(iniPath(), shipped);
  plat::flushProfileCache();

  // The old program reads it too: short CRLF lines, and no commas in texts.
  std::vector<std::string> lines = iniLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().front(), ';');
  EXPECT_EQ(shipped.substr(shipped.size() - 2), "\r\n");
  std::size_t bareLineFeeds = 0;
  // A line feed counts as bare unless a CR stands right before it; the test for i == 0 keeps the
  // index from going below the start of the text.
  for (std::size_t i = 0; i < shipped.size(); ++i)
    if (shipped[i] == '\n' && (i == 0 || shipped[i - 1] != '\r')) ++bareLineFeeds;
  EXPECT_EQ(bareLineFeeds, 0u);
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), static_cast<std::size_t>(JAM_CODE_LINE_LIMIT)) << line;
    // Eleven fields are parted by ten commas. An escaped comma would not show in this count, as
    // \x2C contains none.
    if (line.rfind("JamCode", 0) == 0) {
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), 10) << line;
    }
    if (line.rfind("JCDescript", 0) == 0) {
      EXPECT_EQ(line.find(','), std::string::npos) << line;
    }
  }

  LoadJamCodes();
  ASSERT_EQ(LabelPrefs.jamCodeCount, PresetJamCodes);
  const std::set<std::string> faces = {SONGTITLE_FONT_FACE, "Times New Roman", "Arial",
                                       "Courier New"};
  std::set<std::string> names;
  // Starts at 1, since record zero is no preset and has an empty name.
  for (int n = 1; n <= PresetJamCodes; ++n) {
    JAMCODE preset = record(n);
    SCOPED_TRACE(describe(preset));
    std::string face(preset.symbolFace,
                     plat::fieldLength(preset.symbolFace, sizeof preset.symbolFace));
    EXPECT_TRUE(faces.count(face));
    EXPECT_TRUE(names.insert(preset.codeName).second);
    // The default text would mean that a preset has no description key of its own.
    EXPECT_NE(description(preset), NO_DESCRIPTION_TEXT);
    EXPECT_TRUE(preset.symbolWeight == 400 || preset.symbolWeight == 700);
  }

  // The presets are in the form the store writes, so the first OK of the
  // jam-code dialog leaves them as shipped.
  std::vector<std::string> codes = iniLinesStarting("JamCode"),
                           texts = iniLinesStarting("JCDescript");
  // Both lists were read before this store, so equal lists afterwards show that load and store
  // change nothing in the shipped lines.
  ASSERT_TRUE(WriteJamCodes());
  EXPECT_EQ(iniLinesStarting("JamCode"), codes);
  EXPECT_EQ(iniLinesStarting("JCDescript"), texts);
}

}  // namespace
