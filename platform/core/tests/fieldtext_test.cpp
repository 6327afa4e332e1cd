// Bounded text fields: full fields have no terminator and are never read past.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/fieldtext.h"

using namespace plat;

TEST(FieldText, FullFieldIsReadWithinItsWidth) {
  struct {
    char field[4];
    char after[4];
  } rec;
  // Fills all four bytes, leaving no terminator. The bytes in after follow directly, so a read
  // past the width would find the X.
  std::memcpy(rec.field, "abcd", 4);
  std::memcpy(rec.after, "XYZ", 4);
  EXPECT_EQ(fieldLength(rec.field, 4), 4u);
  EXPECT_FALSE(fieldContains(rec.field, 4, 'X'));
  EXPECT_TRUE(fieldContains(rec.field, 4, 'd'));

  char copy[4] = {'1', '2', '3', '4'};
  copyFieldText(copy, rec.field, 4);
  EXPECT_EQ(std::memcmp(copy, "abcd", 4), 0);
  EXPECT_TRUE(fieldTextEqual(copy, rec.field, 4));
  rightTrimField(rec.field, 4);
  EXPECT_EQ(std::memcmp(rec.after, "XYZ", 4), 0) << "trimming a full field writes nothing behind it";
}

TEST(FieldText, CopyKeepsBytesBehindTheTerminator) {
  char target[6] = {'q', 'q', 'q', 'q', 'q', 'q'};
  // Only a, b and the NUL are written: the last three q's stay, and the z's behind the source's
  // NUL are not copied.
  copyFieldText(target, "ab\0zz", 6);
  EXPECT_EQ(std::memcmp(target, "ab\0qqq", 6), 0);
  // The two differ only behind the NUL, which does not count.
  char a[6] = "ab\0xy", b[6] = "ab\0uv";
  EXPECT_TRUE(fieldTextEqual(a, b, 6));
  // Cut to the six bytes of the field, which is then full and has no terminator.
  setFieldText(target, 6, "longer than six");
  EXPECT_EQ(std::memcmp(target, "longer", 6), 0);
}

TEST(FieldText, RightTrimCutsBlanksAndControlsOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Caf\xE9", "Caf\xE9"}, {"x \t\r\n", "x"}, {"   ", ""}, {"", ""}, {"a b", "a b"},
               {"\xFF\xA0 ", "\xFF\xA0"}};
  // Bytes from 0x80 up are negative where char is signed, so a plain "not above a blank" test
  // would wrongly trim \xE9, \xA0 and \xFF.
  for (const Case& c : cases) {
    char field[16] = {};
    std::strcpy(field, c.in);
    rightTrimField(field, sizeof field);
    EXPECT_STREQ(field, c.out);
  }
}
