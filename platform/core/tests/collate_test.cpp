// Windows-1252 collation.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/collate.h"

using namespace plat;

TEST(Collate, DictionaryOrder) {
  // Ascending, every text strictly before the next (case-sensitive compare).
  const std::vector<std::string> ordered = {
      "", " ", "  ", "!", "\x93quoted\x94", "(live)", "-", "0", "1", "10", "2", "9", "\xBD",
      "a", "A", "\xE0", "ab", "Ab", "abc", "Abc", "abd",
      "\xE6", "\xC6",  // æ Æ: a letter after a
      "b", "Beta",
      "e", "E", "\xE9", "\xC9", "ea", "\xE9" "a", "ez",  // é beside e, accents after letters
      "f", "o", "\xF8", "oz", "\x9C", "p", "s", "\x9A", "\x8A", "\xDF", "t",
      "z", "\x9E", "\xFE", "\xDE",
  };
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    for (std::size_t j = i + 1; j < ordered.size(); ++j) {
      EXPECT_LT(compareCollated(ordered[i].c_str(), ordered[j].c_str()), 0)
          << '"' << ordered[i] << "\" < \"" << ordered[j] << '"';
      EXPECT_GT(compareCollated(ordered[j].c_str(), ordered[i].c_str()), 0)
          << '"' << ordered[j] << "\" > \"" << ordered[i] << '"';
    }
  }
}

TEST(Collate, NoCaseIgnoresCaseButNotAccents) {
  struct Case {
    const char* a;
    const char* b;
    int expected;  // sign
  } cases[] = {
      {"abc", "ABC", 0},
      {"\xC9" "clair", "\xE9" "CLAIR", 0},  // Éclair
      {"\x8A", "\x9A", 0},                  // Š š
      {"\x9F", "\xFF", 0},                  // Ÿ ÿ
      {"e", "\xE9", -1},
      {"Zeta", "alpha", 1},
      {"abc", "ABD", -1},
      {"ab", "AB ", -1},
      {nullptr, "", 0},
      {nullptr, "a", -1},
  };
  for (const Case& c : cases) {
    const int r = compareCollatedNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.expected) << (c.a ? c.a : "(null)") << " vs " << c.b;
  }
  EXPECT_EQ(compareCollated(nullptr, nullptr), 0);
  EXPECT_GT(compareCollated("ABC", "abc"), 0);
}

// Over every pair of bytes the table gives a consistent order: only equal texts
// compare equal (ignoring case: only texts equal after case mapping).
TEST(Collate, EveryByteHasItsOwnPlace) {
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      const char a[] = {static_cast<char>(x), 0};
      const char b[] = {static_cast<char>(y), 0};
      const int r = compareCollated(a, b);
      ASSERT_EQ(r == 0, x == y) << x << " " << y;
      ASSERT_EQ((r > 0) - (r < 0), -((compareCollated(b, a) > 0) - (compareCollated(b, a) < 0)));
      const bool sameLetter = lowerCase1252(a[0]) == lowerCase1252(b[0]);
      ASSERT_EQ(compareCollatedNoCase(a, b) == 0, sameLetter) << x << " " << y;
    }
  }
}

TEST(Collate, CaseMapping) {
  struct Case {
    char lower;
    char upper;
  } pairs[] = {{'a', 'A'}, {'z', 'Z'}, {'\xE9', '\xC9'}, {'\xFE', '\xDE'}, {'\x9A', '\x8A'},
               {'\x9C', '\x8C'}, {'\x9E', '\x8E'}, {'\xFF', '\x9F'}};
  for (const Case& c : pairs) {
    EXPECT_EQ(upperCase1252(c.lower), c.upper);
    EXPECT_EQ(lowerCase1252(c.upper), c.lower);
  }
  for (char c : {'1', ' ', '\xDF', '\xF7', '\xD7', '\xB5', '\xAA'}) {
    EXPECT_EQ(upperCase1252(c), c);
    EXPECT_EQ(lowerCase1252(c), c);
  }
}

// The no-case sort key orders as the no-case compare does, ties included:
// every pair of one- and two-byte texts over every byte's neighbours, and
// longer texts with case, accent and prefix ties.
TEST(Collate, KeysOrderAsTheirCompare) {
  using KeyMaker = void (*)(std::string_view, std::string&);
  using Compare = int (*)(const char*, const char*);
  const std::pair<KeyMaker, Compare> kinds[] = {{appendCollationKeyNoCase, compareCollatedNoCase},
                                                {appendCollationKey, compareCollated}};
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  std::vector<std::string> texts = {"", "Blue River", "blue river", "Blue Rivers", "Blue  River",
                                    "\xC9" "clair", "\xE9" "CLAIR", "eclair", "Eclairs", "Light",
                                    "light ", "Morning Light", "Zeta", "\xDE" "orn", "abc", "Abc",
                                    "aBc", "\xC0" "bc"};
  for (int x = 1; x < 256; ++x) {
    texts.emplace_back(1, static_cast<char>(x));
    for (int y : {int(' '), int('a'), int('A'), 0xE9, 0xC9, int('0'), 0xFF})
      texts.push_back(std::string(1, static_cast<char>(x)) + static_cast<char>(y));
  }
  for (const auto& [makeKey, compare] : kinds) {
    const auto key = [makeKey](const std::string& text) {
      std::string k;
      makeKey(text, k);
      return k;
    };
    std::vector<std::string> keys;
    for (const std::string& t : texts) keys.push_back(key(t));
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = 0; j < texts.size(); ++j)
        ASSERT_EQ(sign(keys[i].compare(keys[j])), sign(compare(texts[i].c_str(), texts[j].c_str())))
            << '"' << texts[i] << "\" vs \"" << texts[j] << '"';
    // The text ends at a NUL; a key appends to what the string holds.
    std::string both = "x";
    makeKey(std::string_view("ab\0cd", 5), both);
    EXPECT_EQ(both, "x" + key("ab"));
  }
}
