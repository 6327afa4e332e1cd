// The control bar's icons: every one of the 19 buttons has a picture of its
// own, 16 by 16 pixels, registered under the name the bar asks for.
#include "reelbook/resources/controlbar.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/static.h"

namespace {

TEST(ControlBarIconsTest, EveryButtonHasItsOwnSixteenPixelPicture) {
  plat::ensureTestApplication();
  RegisterControlBarIcons();
  const int buttons[] = {24330, 24329, 209, 205, 206, 207, 208, 211, 280, 212,
                         226,   213,   214, 215, 235, 4,   233, 234, 219};
  TWindow window(nullptr);
  std::set<std::string> names;
  for (int id : buttons) {
    const char* name = ControlBarIconName(id);
    ASSERT_NE(name, nullptr) << id;
    names.insert(name);
    EXPECT_TRUE(plat::iconRegistered(name)) << name;
    plat::IconControl picture(&window, -1, name, 0, 0);  // takes the picture's size
    const TRect r = picture.GetWindowRect();
    EXPECT_EQ(r.Width(), 16) << name;
    EXPECT_EQ(r.Height(), 16) << name;
  }
  EXPECT_EQ(names.size(), 19u);
  EXPECT_STREQ(ControlBarIconName(24330), "document-open");  // the theme's name where it has one
  EXPECT_EQ(ControlBarIconName(218), nullptr);  // About has no button
}

}  // namespace
