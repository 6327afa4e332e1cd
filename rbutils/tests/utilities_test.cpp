// The small shared functions: trimming, the ownerless box, the delimiter choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "platform/testsupport/msgbox_script.h"
#include "rbutils/rbutils.h"

// SHORTNAME returns 0 whatever it is given, so the real check is the buffer, which it trims in
// place.
TEST(Utilities, ShortName) {
  char blanks[] = "    ";
  EXPECT_EQ(SHORTNAME(blanks), 0);
  EXPECT_STREQ(blanks, "");
  char empty[] = "";
  EXPECT_EQ(SHORTNAME(empty), 0);
  char accented[] = "Caf\xE9 \t";
  SHORTNAME(accented);
  EXPECT_STREQ(accented, "Caf\xE9");

  // Thirty-two characters fill the title with no terminator, so only the width passed in can stop
  // the trim at the end of the field.
  TAPESONG song;
  std::memset(song.title, 'x', 32);
  song.jamCode = 0x2020;  // blanks, if a trim ran into it
  SHORTNAME(song.title, sizeof song.title);
  EXPECT_EQ(int(song.jamCode), 0x2020);
  EXPECT_EQ(song.title[31], 'x');
  // The one-argument form forwards to the one with a width, which tests for null before trimming.
  EXPECT_EQ(SHORTNAME(nullptr), 0);
}

TEST(Utilities, AssertShowsAnOwnerlessOkBox) {
  plat::ensureTestApplication();
  plat::testing::MessageBoxScript boxes;
  // The expected text and its answer are set up first, because MessageBox returns only once the
  // box is answered.
  boxes.expect("Cannot load editor", IDOK);
  EXPECT_EQ(ASSERT("Cannot load editor", "Reelbook Error"), IDOK);
  ASSERT_TRUE(plat::lastMessageBox());
  EXPECT_EQ(plat::lastMessageBox()->caption, "Reelbook Error");
  EXPECT_FALSE(plat::lastMessageBox()->hasOwner);
  // The low four bits of the flags hold the button set; the mask keeps icon bits out of the
  // comparison.
  EXPECT_EQ(plat::lastMessageBox()->flags & 0xF, unsigned(MB_OK));
}

TEST(Utilities, DelimiterChoices) {
  plat::ensureTestApplication();
  TWindow dialog(nullptr);
  auto* exportCombo = new TComboBox(&dialog, 197, 0, 0, 50, 100, CBS_DROPDOWNLIST);
  auto* otherCombo = new TComboBox(&dialog, 198, 0, 0, 50, 100, CBS_DROPDOWNLIST);
  int id = 197;
  FILLCOMBOALPHACHARACTERS(dialog, id);
  id = 198;
  FILLCOMBOALPHACHARACTERS(dialog, id);
  // Control 197 gets TAB ahead of the 94 characters, any other combo just the characters.
  ASSERT_EQ(exportCombo->GetCount(), 95);
  ASSERT_EQ(otherCombo->GetCount(), 94);
  char text[8];
  exportCombo->GetString(text, 0);
  EXPECT_STREQ(text, "TAB");
  // Each entry is one character, so a position in the joined string equals the list index.
  std::string all;
  for (int i = 0; i < 94; ++i) {
    otherCombo->GetString(text, i);
    all += text;
  }
  EXPECT_EQ(all.substr(0, 16), "~!@#$%^&*()_+|`1");
  EXPECT_EQ(std::count(all.begin(), all.end(), '_'), 2);
  EXPECT_EQ(all.find('-'), std::string::npos);
  EXPECT_EQ(all.find(' '), std::string::npos);
  // The letters start at 42: 15 shifted characters, 10 digits and 17 punctuation marks come before
  // them.
  EXPECT_EQ(all.substr(42), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  id = 555;  // no such control: nothing happens
  FILLCOMBOALPHACHARACTERS(dialog, id);
}
