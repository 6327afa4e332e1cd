// Windows-1252 <-> UTF-8 conversion.
#include <gtest/gtest.h>

#include "platform/core/text1252.h"

using namespace plat;

TEST(Text1252, KnownCharacters) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},          // euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\x9F", "\xC5\xB8"},              // Y with diaeresis
      {"\xFF", "\xC3\xBF"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8);
    // Starts false, so the check below passes only if the call itself sets the flag.
    bool ok = false;
    EXPECT_EQ(utf8ToCp1252(c.utf8, '?', &ok), c.cp1252);
    EXPECT_TRUE(ok);
  }
}

TEST(Text1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  // Starts at 1, so the zero byte is left out of the round trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Text1252, UnmappableAndMalformedInputIsReplacedVisibly) {
  bool ok = true;
  // The literal is split because a hex escape takes in every hex digit after it, so the b would
  // join \xAD.
  EXPECT_EQ(utf8ToCp1252("a\xE4\xB8\xAD" "b", '?', &ok), "a?b");  // a CJK character
  EXPECT_FALSE(ok);
  EXPECT_EQ(utf8ToCp1252("x\xC3", '?', &ok), "x?");  // cut sequence
  EXPECT_FALSE(ok);
  // 0xFF can start no sequence, so it alone is replaced and the z survives.
  EXPECT_EQ(utf8ToCp1252("\xFFz", '_', &ok), "_z");
  EXPECT_FALSE(fitsCp1252("\xF0\x9F\x8E\xB8"));  // an emoji
  EXPECT_TRUE(fitsCp1252("Caf\xC3\xA9 \xE2\x82\xAC"));
}
