// Desktop entries, the menu folder and the default application, written
// under a temporary XDG home.
#include "platform/setup/desktopfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/testsupport/tempdir.h"

namespace {

using plat::testing::TempDir;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the test and not as an exception.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A new fixture, and with it a new temporary directory, is made for each test, so no test sees the
// entries or the mimeapps.list of another.
class XdgHome : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
  }
  // The variables go before the directory does: home is a member and is removed only when the
  // fixture is destroyed, after this call.
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  TempDir home;
};

TEST(DesktopExec, ArgumentsAreQuotedWhereTheyMustBeAndEscapedTwice) {
  // A character special inside quotes first gets a backslash, then each backslash is doubled for
  // the string value. So a quote is written as two backslashes and a quote, and one backslash
  // becomes four. A percent sign is doubled without needing quotes, and an empty argument becomes
  // a pair of quotes so that it still counts as one.
  struct Case {
    const char* argument;
    const char* written;
  } cases[] = {
      {"/opt/reelbook/bin/reelbook", "/opt/reelbook/bin/reelbook"},
      {"", R"("")"},
      {"/t/~me", R"("/t/~me")"},
      {"/home/me/My Tapes/a.rbf", R"("/home/me/My Tapes/a.rbf")"},
      {"/t/say \"hi\"", R"("/t/say \\"hi\\"")"},
      {"/t/$HOME/`x`", R"("/t/\\$HOME/\\`x\\`")"},
      {"/t/back\\slash", R"("/t/back\\\\slash")"},
      {"/t/100%", "/t/100%%"},
      {"/t/it's", R"("/t/it's")"},
      {"/t/a;b|c&d", R"("/t/a;b|c&d")"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::desktopExecArgument(c.argument), c.written);
}

TEST_F(XdgHome, EntriesAndTheMenuFolderAreValid) {
  plat::DesktopEntry entry;
  entry.name = "Reelbook";
  // One path holds a space and all the characters that need escaping, so the validator judges the
  // combined result of the rules tested one by one above.
  entry.argv = {home.path() + "/odd $dir \"x\" `y` 50% back\\slash/bin/reelbook"};
  entry.fieldCode = "%f";
  entry.mimeType = "application/x-reelbook-catalog";
  const std::string path = plat::xdgDataHome() + "/applications/reelbook.desktop";
  std::string error;
  ASSERT_TRUE(plat::replaceFile(path, plat::desktopEntryText(entry), &error)) << error;
  // Tells a validator that is not installed from one that rejected the entry; both make the result
  // differ from 0.
  bool missing = false;
  EXPECT_EQ(plat::runAndWait({"desktop-file-validate", path}, &missing), 0)
      << (missing ? "desktop-file-validate is not installed (scripts/bootstrap installs it)" : "")
      << readText(path);

  ASSERT_TRUE(plat::writeMenuFolder("reelbook.menu", "reelbook.directory", "Reelbook 1.0",
                                    {"reelbook.desktop", "reelbook-readme.desktop"}, &error))
      << error;
  const std::string directory = plat::xdgDataHome() + "/desktop-directories/reelbook.directory";
  EXPECT_EQ(plat::runAndWait({"desktop-file-validate", directory}), 0) << readText(directory);
  // The menu is checked by its elements, since desktop-file-validate is run only on the entry and
  // the .directory file.
  const std::string menu =
      readText(plat::xdgConfigHome() + "/menus/applications-merged/reelbook.menu");
  EXPECT_NE(menu.find("<Name>Reelbook 1.0</Name>"), std::string::npos);
  EXPECT_NE(menu.find("<Directory>reelbook.directory</Directory>"), std::string::npos);
  EXPECT_NE(menu.find("<Filename>reelbook-readme.desktop</Filename>"), std::string::npos);
}

TEST_F(XdgHome, TheDefaultApplicationKeepsTheRestOfMimeapps) {
  const std::string list = plat::xdgConfigHome() + "/mimeapps.list";
  std::string error;
  // No file yet: the section is made.
  ASSERT_TRUE(plat::setDefaultApplication("application/x-a", "a.desktop", &error)) << error;
  EXPECT_EQ(readText(list), "[Default Applications]\napplication/x-a=a.desktop\n");

  // The key to replace stands in the middle section, with another key before it and sections on
  // both sides. The old value must be replaced in place, the new key must land at the end of that
  // section ahead of the blank line, and everything else must stay byte for byte.
  const std::string before =
      "[Added Associations]\ntext/plain=ed.desktop;\n\n"
      "[Default Applications]\ntext/plain=vi.desktop\napplication/x-a=old.desktop\n\n"
      "[Removed Associations]\nimage/png=x.desktop;\n";
  ASSERT_TRUE(plat::replaceFile(list, before, &error));
  ASSERT_TRUE(plat::setDefaultApplication("application/x-a", "a.desktop", &error)) << error;
  ASSERT_TRUE(plat::setDefaultApplication("application/x-b", "b.desktop", &error)) << error;
  EXPECT_EQ(readText(list),
            "[Added Associations]\ntext/plain=ed.desktop;\n\n"
            "[Default Applications]\ntext/plain=vi.desktop\napplication/x-a=a.desktop\n"
            "application/x-b=b.desktop\n\n"
            "[Removed Associations]\nimage/png=x.desktop;\n");
}

TEST_F(XdgHome, AFileThatCannotBeWrittenIsAnError) {
  // A plain file stands where a parent directory should be.
  std::ofstream(home.path() + "/plain") << "x";
  std::string error;
  // Nothing can be created below a plain file, whatever the user's rights, so this fails for root
  // as well. The message has to name the path that is in the way.
  EXPECT_FALSE(plat::replaceFile(home.path() + "/plain/sub/file", "text", &error));
  EXPECT_NE(error.find(home.path() + "/plain"), std::string::npos) << error;
  EXPECT_EQ(plat::runAndWait({"no-such-program-of-reelbook"}), -2);
}

}  // namespace
