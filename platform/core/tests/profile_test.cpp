// Tests of the settings-file engine: lookup rules, buffer cuts, integer reads,
// edits that keep every other line, the cache against changes behind its back,
// and failed writes.
#include "platform/core/profile.h"

#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

using plat::flushProfileCache;
using plat::ProfileBatch;
using plat::readProfileInt;
using plat::readProfileString;
using plat::writeProfileInt;
using plat::writeProfileString;
using plat::testing::readText;
using plat::testing::TempDir;
using plat::testing::withFileSizeLimit;
using plat::testing::writeText;

constexpr const char* kIni = "test.ini";  // bare name: lives in REELBOOK_HOME

class ProfileTest : public ::testing::Test {
 protected:
  // Points REELBOOK_HOME at this test's own folder, so that the bare name kIni resolves there.
  // savedHome_ stays empty when the variable was not set, which TearDown needs to know.
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    if (const char* old = std::getenv("REELBOOK_HOME")) savedHome_ = old;
    ::setenv("REELBOOK_HOME", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    if (savedHome_)
      ::setenv("REELBOOK_HOME", savedHome_->c_str(), 1);
    else
      ::unsetenv("REELBOOK_HOME");
    // The cache outlives a test. Dropping it keeps what one test read from reaching the next.
    flushProfileCache();
  }

  std::string path() const { return dir_.file(kIni); }
  // Writes the file behind the engine's back.
  void put(const std::string& text) const { writeText(path(), text); }
  std::string disk() const { return readText(path()); }
  // The default is a text no test file contains, so a missing key shows up as "<default>" while a
  // key with an empty value gives "".
  static std::string get(const char* section, const char* key, const char* def = "<default>") {
    return readProfileString(section, key, def, kIni);
  }

  TempDir dir_;
  std::optional<std::string> savedHome_;
};

// If stat fails, the test is marked as failed and a zeroed structure is returned.
struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st;
}

// --- lookup -------------------------------------------------------------------

TEST_F(ProfileTest, NamesMatchWithoutCaseAfterTrimmingAndTheFirstMatchWins) {
  // The first Fore stands before any section, the next is a comment and the third has no equals
  // sign, so "Fore=red" is the first real match. The second [colors] is there to show that its
  // keys stay hidden, Extra included.
  put("Fore=before any section\r\n"
      "[Colors]\r\n"
      ";Fore=commented out\r\n"
      "Fore\r\n"
      "Fore=red\r\n"
      "  BACK  \t=blue\r\n"
      "fore=second copy\r\n"
      "[colors]\r\n"
      "Fore=green\r\n"
      "Extra=only in the second section\r\n"
      "  [ Spaced Name ]  trailing text\r\n"
      "Key=1\r\n"
      "[Accents]\r\n"
      "\xC4=upper\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"colors", "FORE", "red"},
      {"COLORS", "back", "blue"},
      {" \tColors ", "  fore\t", "red"},
      {"Colors", "Extra", "<default>"},  // the first [Colors] is the one used
      {"spaced name", "KEY", "1"},
      {"Accents", "\xC4", "upper"},
      {"Accents", "\xE4", "<default>"},  // only ASCII letters fold
      {"Missing", "Fore", "<default>"},
      {"Colors", "Missing", "<default>"},
  };
  // The names asked for are trimmed and compared without case too, not only those in the file: "
  // \tColors " with "  fore\t" finds red.
  for (const Case& c : cases)
    EXPECT_EQ(get(c.section, c.key), c.expected) << "[" << c.section << "] " << c.key;
}

TEST_F(ProfileTest, ValuesAreTrimmedAndLoseOnePairOfQuotes) {
  // Quotes go only as a matching pair around the whole value, and only once: "x"" loses its first
  // and last character and leaves x". A lone quote is no pair and stays. Blanks inside the quotes
  // are kept, since trimming comes before the quotes are removed.
  struct Case {
    const char* raw;
    const char* expected;
  } cases[] = {
      {"  plain text \t", "plain text"},
      {"\t\"quoted\"  ", "quoted"},
      {"'single'", "single"},
      {"\"  inner blanks  \"", "  inner blanks  "},
      {"\"x\"\"", "x\""},
      {"\"mismatch'", "\"mismatch'"},
      {"\"", "\""},
      {"\"\"", ""},
      {"", ""},  // present but empty: not the default
      {"a=b", "a=b"},
  };
  std::string text = "[V]\r\n";
  // Puts every raw value into one file under the keys k0, k1 and so on; the loop below rebuilds
  // the same key from the index.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "k" + std::to_string(i) + "=" + cases[i].raw + "\r\n";
  put(text);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::string key = "k" + std::to_string(i);
    EXPECT_EQ(get("V", key.c_str()), cases[i].expected) << cases[i].raw;
    char buffer[64];
    // The buffer form must agree with the string form; its count leaves out the terminator.
    EXPECT_EQ(readProfileString("V", key.c_str(), "<default>", buffer, sizeof buffer, kIni),
              static_cast<int>(std::strlen(cases[i].expected)));
    EXPECT_STREQ(buffer, cases[i].expected);
  }
}

TEST_F(ProfileTest, MissingFileOrNullDefaultReadsAsEmpty) {
  EXPECT_EQ(get("S", "k"), "<default>");
  EXPECT_EQ(get("S", "k", nullptr), "");
  char buffer[8] = "junk";
  // A null default counts as empty text, and the buffer is still terminated: "junk" must not
  // remain in it.
  EXPECT_EQ(readProfileString("S", "k", nullptr, buffer, sizeof buffer, kIni), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(std::filesystem::exists(path()));  // reading creates nothing
}

TEST_F(ProfileTest, ValueReadsAreCutToTheBuffer) {
  put("[S]\r\nk=abcdef\r\n");
  // The count is at most size - 1, as the terminator needs one byte: of "abcdef", size 6 gives
  // "abcde" and 5, size 7 the whole value and 6. A default is cut in the same way, "xyz" to "xy"
  // at size 3.
  struct Case {
    const char* key;
    int size;
    int expectedCount;
    const char* expected;
  } cases[] = {
      {"k", 1, 0, ""},        {"k", 2, 1, "a"},       {"k", 6, 5, "abcde"},
      {"k", 7, 6, "abcdef"},  {"k", 20, 6, "abcdef"}, {"none", 3, 2, "xy"},  // default "xyz"
  };
  for (const Case& c : cases) {
    char buffer[32];
    // Fills the buffer with a marker, so that the byte just behind the stated size shows any write
    // past it. The sizes stay below 32 for this to work.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(readProfileString("S", c.key, "xyz", buffer, c.size, kIni), c.expectedCount)
        << c.key << " size " << c.size;
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer at size " << c.size;
  }
  char untouched[4] = "abc";
  // With size 0 there is no room even for a terminator, so nothing at all is written.
  EXPECT_EQ(readProfileString("S", "k", "", untouched, 0, kIni), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(readProfileString("S", "k", "", nullptr, 10, kIni), 0);
  EXPECT_EQ(readProfileString(nullptr, nullptr, "", nullptr, 10, kIni), 0);
}

TEST_F(ProfileTest, ListsNameEachSectionAndKeyOnceAndAreCutToTheBuffer) {
  // K1 repeats k1 and [a] repeats [A], so neither is listed again, and k4 is not listed because
  // only the first [A] is used. Names appear as the file first spells them.
  put("[A]\r\nk1=1\r\n;k3=comment\r\nK2=2\r\nK1=again\r\n[BB]\r\n[a]\r\nk4=hidden\r\n");
  using namespace std::string_literals;
  // In the string form each name ends in a NUL, without the extra one that closes the list in a
  // buffer. An empty list is therefore an empty string.
  EXPECT_EQ(get(nullptr, nullptr), "A\0BB\0"s);
  EXPECT_EQ(get(nullptr, "ignored"), "A\0BB\0"s);
  EXPECT_EQ(get("a", nullptr), "k1\0K2\0"s);
  EXPECT_EQ(get("BB", nullptr), ""s);
  EXPECT_EQ(get("Missing", nullptr), ""s);

  // The list ends in two NULs. "A", "BB" and their terminators take 5 bytes and the closing NUL a
  // sixth, so size 6 fits and counts 5. A list that is cut counts size - 2, because the last two
  // bytes become NULs: size 5 gives "A", "B" and 3. Size 1 holds a single NUL.
  struct Case {
    const char* section;
    int size;
    int expectedCount;
    std::string expected;  // the bytes up to and including the list's end
  } cases[] = {
      {nullptr, 20, 5, "A\0BB\0\0"s},
      {nullptr, 6, 5, "A\0BB\0\0"s},  // fits exactly
      {nullptr, 5, 3, "A\0B\0\0"s},
      {nullptr, 4, 2, "A\0\0\0"s},
      {nullptr, 3, 1, "A\0\0"s},
      {nullptr, 2, 0, "\0\0"s},
      {nullptr, 1, 0, "\0"s},
      {"A", 7, 6, "k1\0K2\0\0"s},  // fits exactly
      {"A", 6, 4, "k1\0K\0\0"s},    // cut inside the second name
      {"Missing", 8, 0, "\0\0"s},  // empty list, not the default
  };
  for (const Case& c : cases) {
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(readProfileString(c.section, nullptr, "dflt", buffer, c.size, kIni), c.expectedCount)
        << (c.section ? c.section : "sections") << " size " << c.size;
    // Compares by length, since a C string comparison would stop at the NUL behind the first name.
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << "size " << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer at size " << c.size;
  }
}

TEST_F(ProfileTest, IntegersReadTheLeadingDecimalNumberAs16Bits) {
  // The number is cut to its low 16 bits and read as signed: 70000 - 65536 = 4464, and 65535
  // becomes -1. Reading stops at the first character that is no digit, so "0x1F" gives 0. A sign
  // counts only directly before a digit, which makes "- 5" 0 as well.
  struct Case {
    const char* raw;
    int expected;
  } cases[] = {
      {"42", 42},
      {"  -17", -17},
      {"+5", 5},
      {"12abc", 12},
      {"3.9", 3},
      {"1,5", 1},
      {"'12'", 12},
      {"\" 8\"", 8},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"- 5", 0},
      {"0x1F", 0},
      {"32767", 32767},
      {"32768", -32768},
      {"65535", -1},
      {"70000", 4464},
      {"-32769", 32767},
      {"123456789012345678901", 27701},  // far beyond 64 bits: no overflow
      {"-123456789012345678901", -27701},
  };
  std::string text = "[N]\r\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "k" + std::to_string(i) + "=" + cases[i].raw + "\r\n";
  put(text);
  // The default is 99, so the zeros expected for "abc" and the empty value show that a key which
  // is present never falls back to it.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(readProfileInt("N", ("k" + std::to_string(i)).c_str(), 99, kIni), cases[i].expected)
        << cases[i].raw;
  EXPECT_EQ(readProfileInt("N", "missing", 7, kIni), 7);
  // The default goes through the same cut to 16 bits as a value from the file.
  EXPECT_EQ(readProfileInt("N", "missing", 70000, kIni), 4464);
  EXPECT_EQ(readProfileInt("Missing", "k0", -3, kIni), -3);
}

// --- writing ------------------------------------------------------------------

TEST_F(ProfileTest, WritesChangeOnlyTheirLineAndKeepEveryOtherByte) {
  // Contains what an edit could easily lose: comments, a line without an equals sign, odd spacing,
  // a blank line and an empty section.
  const std::string original =
      "; leading comment\r\n"
      "[Main]\r\n"
      "Width=10\r\n"
      "no equals here\r\n"
      "; inner comment\r\n"
      "Unknown = kept\tas is \r\n"
      "\r\n"
      "; about the next section\r\n"
      "[Empty]\r\n"
      "\r\n"
      "[Other]\r\n"
      "Key=v\r\n";
  // A new key goes behind the section's last entry, ahead of the blank line and the comment that
  // lead to the next section. Deleting a section, however, takes everything up to the next header,
  // so the comment about [Empty] goes with [Main]. A new section is set off by a blank line.
  struct Case {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    std::string expected;
  } cases[] = {
      {"replace keeps the file's spelling of the key", "main", "WIDTH", "20",
       "; leading comment\r\n[Main]\r\nWidth=20\r\nno equals here\r\n; inner comment\r\n"
       "Unknown = kept\tas is \r\n\r\n; about the next section\r\n[Empty]\r\n\r\n[Other]\r\nKey=v\r\n"},
      {"new key after the last entry", "Main", "New", "1",
       "; leading comment\r\n[Main]\r\nWidth=10\r\nno equals here\r\n; inner comment\r\n"
       "Unknown = kept\tas is \r\nNew=1\r\n\r\n; about the next section\r\n[Empty]\r\n\r\n[Other]\r\n"
       "Key=v\r\n"},
      {"new key in a section without entries", "Empty", "k", "v",
       "; leading comment\r\n[Main]\r\nWidth=10\r\nno equals here\r\n; inner comment\r\n"
       "Unknown = kept\tas is \r\n\r\n; about the next section\r\n[Empty]\r\nk=v\r\n\r\n[Other]\r\n"
       "Key=v\r\n"},
      {"new key in the last section", "Other", "Extra", "  spaced  ",
       original + "Extra=  spaced  \r\n"},
      {"new section at the end", "Fresh", "A", "b", original + "\r\n[Fresh]\r\nA=b\r\n"},
      {"null value deletes the key", "Main", "width", nullptr,
       "; leading comment\r\n[Main]\r\nno equals here\r\n; inner comment\r\n"
       "Unknown = kept\tas is \r\n\r\n; about the next section\r\n[Empty]\r\n\r\n[Other]\r\nKey=v\r\n"},
      {"null key deletes the section up to the next", "MAIN", nullptr, "ignored",
       "; leading comment\r\n[Empty]\r\n\r\n[Other]\r\nKey=v\r\n"},
      {"deleting a missing key changes nothing", "Main", "Nope", nullptr, original},
      {"deleting a missing section changes nothing", "Nope", nullptr, nullptr, original},
  };
  for (const Case& c : cases) {
    // Each case starts from the same text. The file changes behind the engine's back here, so
    // every write also has to notice that its cached copy is out of date.
    put(original);
    EXPECT_TRUE(writeProfileString(c.section, c.key, c.value, kIni)) << c.what;
    EXPECT_EQ(disk(), c.expected) << c.what;
  }
}

TEST_F(ProfileTest, DeletingRemovesEveryCopyOfTheSectionOrKey) {
  put("[S]\r\nk=1\r\nK=2\r\nother=3\r\n[T]\r\nk=t\r\n[s]\r\nk=4\r\n");
  // Both copies of k in the first [S] go; removing one alone would bring the other to light. The
  // later [s] is not touched, as key edits work on the first matching section.
  ASSERT_TRUE(writeProfileString("S", "k", nullptr, kIni));
  EXPECT_EQ(disk(), "[S]\r\nother=3\r\n[T]\r\nk=t\r\n[s]\r\nk=4\r\n");
  EXPECT_EQ(get("S", "k"), "<default>");
  // Deleting a section, by contrast, removes every section of that name, or the second one would
  // take the place of the first.
  ASSERT_TRUE(writeProfileString("s", nullptr, nullptr, kIni));
  EXPECT_EQ(disk(), "[T]\r\nk=t\r\n");
  EXPECT_EQ(get("S", "other"), "<default>");
}

TEST_F(ProfileTest, ReadsLfAndAMissingFinalLineEndAndWritesCrLf) {
  // Mixes both kinds of line end and leaves the last line without one.
  put("[S]\nA=1\nB= two \r\nC=3");
  EXPECT_EQ(get("S", "A"), "1");
  EXPECT_EQ(get("S", "B"), "two");
  EXPECT_EQ(get("S", "C"), "3");
  ASSERT_TRUE(writeProfileString("S", "D", "4", kIni));
  // The write brings all lines to CR LF, and C=3 gets the line end it lacked, so that D does not
  // run on behind it. The blanks around "two" are kept, although reads trim them.
  EXPECT_EQ(disk(), "[S]\r\nA=1\r\nB= two \r\nC=3\r\nD=4\r\n");
  EXPECT_EQ(get("S", "D"), "4");
}

TEST_F(ProfileTest, AByteOrderMarkDoesNotHideTheFirstSectionAndIsKept) {
  // The three bytes of the UTF-8 mark stand directly before the bracket. Taken as part of the
  // line, they would keep it from being seen as a section header.
  put("\xEF\xBB\xBF[S]\r\nA=1\r\n");
  EXPECT_EQ(get("S", "A"), "1");
  ASSERT_TRUE(writeProfileString("s", "B", "2", kIni));
  EXPECT_EQ(disk(), "\xEF\xBB\xBF[S]\r\nA=1\r\nB=2\r\n");
}

TEST_F(ProfileTest, WriteCreatesTheFileAndTheSettingsDirectory) {
  // Several levels that do not exist yet; the first write has to make them all. TearDown puts the
  // variable back.
  const std::string home = dir_.file("not/yet/there");
  ::setenv("REELBOOK_HOME", home.c_str(), 1);
  ASSERT_TRUE(writeProfileString("Reelbook", "X", "10", kIni));
  EXPECT_EQ(readText(home + "/" + kIni), "[Reelbook]\r\nX=10\r\n");
  EXPECT_EQ(readProfileInt("reelbook", "x", 0, kIni), 10);

  // A full path is used as it stands: its directory is not made.
  const std::string elsewhere = dir_.file("missing/dir/file.ini");
  // Fails because only the settings directory is created on demand. The read below treats the same
  // path as a missing file and gives the default.
  EXPECT_FALSE(writeProfileString("S", "k", "v", elsewhere.c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
  EXPECT_EQ(readProfileString("S", "k", "dflt", elsewhere.c_str()), "dflt");

  // And a full path is not looked up in the settings directory.
  const std::string full = dir_.file("full.ini");
  ASSERT_TRUE(writeProfileString("S", "k", "v", full.c_str()));
  EXPECT_EQ(readText(full), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(std::filesystem::exists(home + "/full.ini"));
}

TEST_F(ProfileTest, ALinkedSettingsFileStaysLinked) {
  const std::string real = dir_.file("real.ini");
  writeText(real, "[S]\r\nk=1\r\n");
  // A whole-file rewrite that renamed over the link itself would replace it with a regular file
  // and leave real.ini at its old contents.
  std::filesystem::create_symlink(real, path());
  ASSERT_TRUE(writeProfileString("S", "k", "2", kIni));
  EXPECT_TRUE(std::filesystem::is_symlink(path()));
  EXPECT_EQ(readText(real), "[S]\r\nk=2\r\n");
  EXPECT_EQ(get("S", "k"), "2");
}

TEST_F(ProfileTest, IntegersAreWrittenAsPlainDecimal) {
  struct Case {
    long value;
    const char* text;
  } cases[] = {{0, "0"}, {-32768, "-32768"}, {1234567, "1234567"}, {LONG_MIN, "-9223372036854775808"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(writeProfileInt("N", "v", c.value, kIni));
    // Comparing the whole file also shows that each round replaced the value and did not add a
    // second line.
    EXPECT_EQ(disk(), std::string("[N]\r\nv=") + c.text + "\r\n");
  }
}

TEST_F(ProfileTest, ReadOnlyFileRefusesWritesAndKeepsDiskAndCache) {
  // Has plain LF line ends, so that even a rewrite with the same entries would show as a changed
  // file.
  const std::string original = "[S]\nk=old\n";
  put(original);
  ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
  ASSERT_EQ(get("S", "k"), "old");  // parsed and cached after the mode change

  // Replacing, adding, deleting a key, deleting a section and writing a number must all be
  // refused.
  EXPECT_FALSE(writeProfileString("S", "k", "new", kIni));
  EXPECT_FALSE(writeProfileString("S", "added", "1", kIni));
  EXPECT_FALSE(writeProfileString("S", "k", nullptr, kIni));
  EXPECT_FALSE(writeProfileString("S", nullptr, nullptr, kIni));
  EXPECT_FALSE(writeProfileInt("S", "k", 5, kIni));

  EXPECT_EQ(disk(), original);
  // The reads afterwards show that a refused edit did not remain in the cached copy.
  EXPECT_EQ(get("S", "k"), "old");
  EXPECT_EQ(get("S", "added"), "<default>");
  // No temporary left beside it either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(ProfileTest, NamesAndValuesThatWouldNotReadBackAreRefused) {
  const std::string original = "[S]\r\nk=v\r\n";
  // Each of these would read back as something else: a line end starts a new line, even a forged
  // section; "a=b" would become the key a; "[k]" looks like a header; " ;k" is a comment once
  // trimmed; and "a]b" would end the section's name at the bracket.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "k", "x\r\n[Forged]\r\nk=y"},
      {"S", "k", "x\ny"},
      {"S", "a=b", "v"},
      {"S", "[k]", "v"},
      {"S", " ;k", "v"},
      {"S", "k\n", "v"},
      {"a]b", "k", "v"},
      {"S\r\n[T]", "k", "v"},
      {nullptr, "k", "v"},
  };
  // Written only once, because no case may change it.
  put(original);
  for (const Case& c : cases) {
    EXPECT_FALSE(writeProfileString(c.section, c.key, c.value, kIni))
        << (c.section ? c.section : "null") << " / " << c.key << " / " << c.value;
    EXPECT_EQ(disk(), original);
  }
  EXPECT_EQ(get("Forged", "k"), "<default>");
  // Without a file name there is nothing to write to, whether it is null or empty.
  EXPECT_FALSE(writeProfileString("S", "k", "v", nullptr));
  EXPECT_FALSE(writeProfileString("S", "k", "v", ""));
}

// --- batches --------------------------------------------------------------------

TEST_F(ProfileTest, ABatchAppliesItsEditsInOrderInOneRewrite) {
  // Once Codes and Notes are deleted, the later edits create them anew at the end, in the order
  // they were first written to, each after a blank line. C3 is not written again and so is gone.
  // [Keep] loses its only key but keeps its header.
  put("; mine\r\n[Codes]\r\nC1=old\r\nC2=old\r\nC3=old\r\n[Keep]\r\nk=1\r\n[Notes]\r\nN1=x\r\n");
  ProfileBatch batch(kIni);
  batch.deleteSection("Codes");
  batch.deleteSection("notes");
  batch.writeString("Codes", "C1", "new");
  batch.writeInt("Codes", "C2", -7);
  batch.writeString("Notes", "N1", "y");
  batch.writeString("Keep", "k", nullptr);
  ASSERT_TRUE(batch.commit());

  EXPECT_EQ(disk(), "; mine\r\n[Keep]\r\n\r\n[Codes]\r\nC1=new\r\nC2=-7\r\n\r\n[Notes]\r\nN1=y\r\n");
  EXPECT_EQ(get("Codes", "C3"), "<default>");
  EXPECT_EQ(readProfileInt("Codes", "C2", 0, kIni), -7);
  EXPECT_TRUE(batch.commit());  // spent: an empty batch changes nothing
}

TEST_F(ProfileTest, AFailedBatchAppliesNothingOnDiskOrInTheCache) {
  const std::string original = "[Codes]\r\nC1=first\r\nC2=second\r\nC3=third\r\n[Other]\r\no=1\r\n";
  // Deletes the section and writes it again with longer values. If only part of this were applied,
  // the old codes would be lost, which is what the checks below look for.
  auto fill = [](ProfileBatch& batch) {
    batch.deleteSection("Codes");
    for (int n = 1; n <= 3; ++n)
      batch.writeString("Codes", ("C" + std::to_string(n)).c_str(), "a longer value than before");
  };
  struct Case {
    const char* what;
    bool refusedEdit;
  } cases[] = {{"the new file does not fit", false}, {"one edit cannot be written", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(original);
    ASSERT_EQ(get("Codes", "C1"), "first");  // cached before the batch
    ProfileBatch batch(kIni);
    fill(batch);
    bool committed;
    // The original has 54 bytes, so the limit is 62. The deletion alone would leave 14 bytes,
    // while the finished file needs 118 and cannot fit.
    if (c.refusedEdit) {
      // The bad value comes last, after edits that are fine on their own; it must still stop all
      // of them.
      batch.writeString("Codes", "C4", "two\r\nlines");
      committed = batch.commit();
    } else {
      // Room for the old file, not for the new one: the first edit alone,
      // the section deletion, would still fit.
      committed = withFileSizeLimit(original.size() + 8, [&] { return batch.commit(); });
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(disk(), original);
    // The cache must match the disk again: values of the failed batch must not be served from
    // memory.
    EXPECT_EQ(get("Codes", "C1"), "first");
    EXPECT_EQ(get("Codes", "C3"), "third");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary left beside it
  }

  // With room for it the same batch reads back whole.
  ProfileBatch batch(kIni);
  // Shows that the failure above came from the limit and not from the edits themselves.
  fill(batch);
  ASSERT_TRUE(withFileSizeLimit(4096, [&] { return batch.commit(); }));
  for (const char* key : {"C1", "C2", "C3"}) EXPECT_EQ(get("Codes", key), "a longer value than before");
  EXPECT_EQ(get("Other", "o"), "1");
}

TEST_F(ProfileTest, ABatchThatPutsBackWhatItTookOutLeavesTheFileUntouched) {
  put("[Codes]\r\nC1=a\r\n");
  const struct stat before = statOf(path());
  ProfileBatch batch(kIni);
  // The result is compared as a whole: the section goes and comes back with the same text, so
  // there is nothing to write.
  batch.deleteSection("Codes");
  batch.writeString("Codes", "C1", "a");
  ASSERT_TRUE(batch.commit());
  const struct stat after = statOf(path());
  // A rewrite renames a new file over the old one, which would show as another inode.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(disk(), "[Codes]\r\nC1=a\r\n");
}

// --- the cache against changes behind its back --------------------------------

TEST_F(ProfileTest, FileReplacedWithTheSameSizeAndTimeIsReadAgain) {
  ASSERT_TRUE(writeProfileString("S", "k", "1", kIni));
  // This read makes sure the engine has the file cached before it is replaced.
  ASSERT_EQ(get("S", "k"), "1");
  const struct stat before = statOf(path());

  // What another copy of the engine does: a new file renamed over the old one.
  // Same size and the same modification time: only the inode tells.
  const std::string temp = dir_.file("other.tmp");
  writeText(temp, "[S]\r\nk=2\r\n");
  const timespec times[2] = {before.st_atim, before.st_mtim};
  // Gives the new file the old one's times, so that neither time nor size can reveal the exchange.
  ASSERT_EQ(::utimensat(AT_FDCWD, temp.c_str(), times, 0), 0);
  ASSERT_EQ(std::rename(temp.c_str(), path().c_str()), 0);
  ASSERT_EQ(statOf(path()).st_size, before.st_size);

  EXPECT_EQ(get("S", "k"), "2");
}

TEST_F(ProfileTest, FileRewrittenInPlaceIsReadAgain) {
  put("[S]\r\nk=1\r\n");
  ASSERT_EQ(get("S", "k"), "1");
  const struct stat before = statOf(path());

  // An editor that rewrites the same inode within the same second.
  put("[S]\r\nk=2\r\n");
  timespec times[2] = {before.st_atim, before.st_mtim};
  // Moves the modification time by a single nanosecond, so that the test does not depend on how
  // finely the file system keeps time. 999999999 is the largest valid value, so there it steps
  // down.
  times[1].tv_nsec = times[1].tv_nsec >= 999999999 ? times[1].tv_nsec - 1 : times[1].tv_nsec + 1;
  ASSERT_EQ(::utimensat(AT_FDCWD, path().c_str(), times, 0), 0);
  // Confirms that the inode is the same; with the size unchanged too, a check of whole seconds,
  // size and inode would miss this edit.
  ASSERT_EQ(statOf(path()).st_ino, before.st_ino);

  EXPECT_EQ(get("S", "k"), "2");
  EXPECT_EQ(readProfileInt("S", "k", 0, kIni), 2);
}

TEST_F(ProfileTest, FileDeletedBehindTheCacheReadsAsMissing) {
  ASSERT_TRUE(writeProfileString("S", "k", "1", kIni));
  ASSERT_EQ(get("S", "k"), "1");
  ASSERT_EQ(std::remove(path().c_str()), 0);
  EXPECT_EQ(get("S", "k"), "<default>");
  // The write must start from an empty file: k was in the cache but is no longer on disk, and must
  // not come back.
  ASSERT_TRUE(writeProfileString("S", "j", "2", kIni));
  EXPECT_EQ(disk(), "[S]\r\nj=2\r\n");
}

TEST_F(ProfileTest, WriteBuildsOnTheFileAsItIsNowNotAsCached) {
  ASSERT_TRUE(writeProfileString("S", "mine", "1", kIni));
  put("[S]\r\nmine=1\r\ntheirs=2\r\n");  // another program added a key meanwhile
  // Writing out the cached copy would drop the other program's key, so the file is read again
  // before the edit.
  ASSERT_TRUE(writeProfileString("S", "mine", "3", kIni));
  EXPECT_EQ(disk(), "[S]\r\nmine=3\r\ntheirs=2\r\n");
}

// --- locale -------------------------------------------------------------------

// Switches the C and C++ global locales for one scope.
class GlobalLocale {
 public:
  // Copies the C locale's name, because a later setlocale call may overwrite the text the pointer
  // refers to. std::locale throws runtime_error when the system has no locale of that name;
  // active_ then stays false and nothing has been switched.
  explicit GlobalLocale(const char* name) : savedCpp_(std::locale()) {
    if (const char* c = std::setlocale(LC_ALL, nullptr)) savedC_ = c;
    try {
      std::locale::global(std::locale(name));  // also sets the C locale
      active_ = true;
    } catch (const std::runtime_error&) {
    }
  }
  ~GlobalLocale() {
    // Setting the C++ locale can change the C locale as well, so the C locale has to be restored
    // after it.
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  bool active() const { return active_; }

 private:
  std::locale savedCpp_;
  std::string savedC_ = "C";
  bool active_ = false;
};

TEST_F(ProfileTest, NumbersAndNamesIgnoreTheUsersLocale) {
  // A comma decimal point and dot grouping; Turkish folds 'I' to a dotless i.
  const char* candidates[] = {"de_DE.UTF-8", "tr_TR.UTF-8", "tr_TR.ISO-8859-9"};
  int tried = 0;
  for (const char* name : candidates) {
    // Lives for one round of the loop, so the old locales return before the next candidate, also
    // when the round is skipped.
    GlobalLocale locale(name);
    if (!locale.active()) continue;
    ++tried;
    SCOPED_TRACE(name);
    // Starts each locale without a file, as the text is compared whole.
    std::remove(path().c_str());
    ASSERT_TRUE(writeProfileInt("WINDOWS", "Count", 1234567, kIni));
    ASSERT_TRUE(writeProfileInt("windows", "Neg", -42, kIni));
    EXPECT_EQ(disk(), "[WINDOWS]\r\nCount=1234567\r\nNeg=-42\r\n");
    put("[WINDOWS]\r\nA=1,5\r\nB=1.234\r\nI=x\r\n");
    // "1,5" must not be read as a fraction, nor "1.234" as 1234 with a grouping dot: both stop at
    // the first character that is no digit and give 1.
    EXPECT_EQ(readProfileInt("windows", "a", 0, kIni), 1);
    EXPECT_EQ(readProfileInt("Windows", "B", 0, kIni), 1);
    EXPECT_EQ(get("wIndows", "i"), "x");
  }
  // Without a suitable locale nothing was checked, so the test reports itself as skipped instead
  // of passed.
  if (tried == 0) GTEST_SKIP() << "no locale with a comma decimal point or Turkish case rules installed";
}

}  // namespace
