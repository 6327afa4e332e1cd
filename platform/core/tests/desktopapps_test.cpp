// The desktop's default application: which mimeapps.list wins, which
// entries are passed over, and how an Exec line becomes arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/desktopapps.h"
#include "platform/testsupport/tempdir.h"

using plat::defaultApplicationCommand;
using plat::execArguments;
using plat::testing::TempDir;
using plat::testing::writeText;
using Args = std::vector<std::string>;

namespace {

// XDG directories inside a temporary folder, for the length of a test.
class XdgDirs {
 public:
  // Remembers each variable before changing it. An empty optional marks one that was not set, so
  // that the destructor can tell it from one set to an empty string. dir_ is the first member and
  // therefore already exists when its path is used here.
  XdgDirs() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                             "XDG_CURRENT_DESKTOP"}) {
      const char* old = std::getenv(name);
      // The value is copied into a string, because the setenv calls below may invalidate the
      // pointer getenv returned.
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    }
    ::setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (dir_.path() + "/etc").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_.path() + "/data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir_.path() + "/usr").c_str(), 1);
    ::unsetenv("XDG_CURRENT_DESKTOP");
  }
  // Runs before dir_ is destroyed, so the variables no longer name the temporary folder when that
  // goes. A variable that was not set is unset again, not left empty.
  ~XdgDirs() {
    for (const auto& [name, value] : saved_)
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
  }
  // Creates the folders above the file first, so a test can name any depth, such as
  // usr/applications/vendor/ed.desktop.
  void write(const std::string& relative, const std::string& text) {
    const std::filesystem::path file = dir_.path() + "/" + relative;
    std::filesystem::create_directories(file.parent_path());
    writeText(file.string(), text);
  }
  // extra goes behind the Exec line and so still belongs to the [Desktop Entry] group; each of its
  // lines needs its own line end.
  void entry(const std::string& relative, const std::string& exec, const std::string& extra = "") {
    write(relative, "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + exec + "\n" + extra);
  }

 private:
  TempDir dir_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(ExecArguments, QuotingAndFieldCodes) {
  // Blanks, quotes, a semicolon and $( ) in the path: it must stay one argument, with nothing
  // split or expanded.
  const std::string path = "/tmp/my \"odd\" file; $(rm).txt";
  struct Case {
    const char* exec;
    Args expected;
  } cases[] = {
      {"gedit %U", {"gedit", path}},
      {"kate -b %f", {"kate", "-b", path}},
      {"mousepad", {"mousepad", path}},  // no field code: the file goes last
      {"\"/opt/My Editor/ed\" --new %F", {"/opt/My Editor/ed", "--new", path}},
      {"ed \"a \\\"b\\\" \\$c\" %u", {"ed", "a \"b\" $c", path}},
      {"ed %i --title=%c %k %% %f", {"ed", "--title=Editor", "/x.desktop", "%", path}},
      {"ed --file=%f", {"ed", "--file=" + path}},
  };
  // In the row with all the codes, %i disappears because no icon is passed, %c becomes the name
  // Editor, %k the entry's own path and %% a single percent sign.
  for (const Case& c : cases) EXPECT_EQ(execArguments(c.exec, path, "Editor", "/x.desktop"), c.expected) << c.exec;
  // A quote that is never closed makes the whole line invalid: no value is returned, not a best
  // guess.
  EXPECT_FALSE(execArguments("ed \"open", path));
  // With %i gone no program name is left, and the path must not take its place as the program.
  EXPECT_FALSE(execArguments("  %i ", path));
}

TEST(DefaultApplication, UserDefaultBeatsTheSystemsAndMissingEntriesArePassedOver) {
  XdgDirs xdg;
  xdg.entry("usr/applications/sys.desktop", "sysedit %f");
  xdg.entry("data/applications/mine.desktop", "myedit --x %U");
  xdg.write("usr/applications/mimeapps.list", "[Default Applications]\ntext/plain=sys.desktop\n");
  xdg.write("config/mimeapps.list",
            "[Added Associations]\ntext/plain=sys.desktop\n[Default Applications]\n"
            "image/png=viewer.desktop\ntext/plain=gone.desktop;mine.desktop;\n");
  // The user's list is asked before the system's. Its first choice, gone.desktop, has no entry
  // file, so the second one supplies the command; the added association for sys.desktop does not
  // outrank it.
  EXPECT_EQ(defaultApplicationCommand("text/plain", "/a b.txt"), (Args{"myedit", "--x", "/a b.txt"}));
  EXPECT_FALSE(defaultApplicationCommand("text/html", "/a b.txt"));
}

TEST(DefaultApplication, DesktopSpecificListsSubfoldersAndSkippedEntries) {
  XdgDirs xdg;
  ::setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);
  // "vendor-ed.desktop" may lie in a subfolder "vendor".
  xdg.entry("usr/applications/vendor/ed.desktop", "ed %f");
  xdg.entry("usr/applications/term.desktop", "vi %f", "Terminal=true\n");
  xdg.entry("usr/applications/hidden.desktop", "hid %f", "Hidden=true\n");
  xdg.write("etc/mimeapps.list", "[Default Applications]\ntext/plain=other.desktop\n");
  // The list's prefix is the desktop's name in lower case. "ubuntu" comes first in
  // XDG_CURRENT_DESKTOP but has no list here, so GNOME's is the one found. Its first two entries
  // are passed over, for Terminal=true and Hidden=true.
  xdg.write("etc/gnome-mimeapps.list",
            "[Default Applications]\ntext/plain=term.desktop;hidden.desktop;vendor-ed.desktop\n");
  EXPECT_EQ(defaultApplicationCommand("text/plain", "/f.txt"), (Args{"ed", "/f.txt"}));
}

TEST(DefaultApplication, AddedAssociationWhenNoDefaultIsInstalled) {
  XdgDirs xdg;
  // The file holds a backslash and an s, the desktop entry escape for a blank. It is undone before
  // the line is split, so "added\sedit" becomes two arguments.
  xdg.entry("usr/applications/added.desktop", "added\\sedit %f");
  xdg.write("config/mimeapps.list", "[Default Applications]\ntext/plain=gone.desktop\n");
  xdg.write("usr/applications/mimeapps.list", "[Added Associations]\ntext/plain=added.desktop;\n");
  EXPECT_EQ(defaultApplicationCommand("text/plain", "/f.txt"), (Args{"added", "edit", "/f.txt"}));
}
