// The setup program end to end: a distribution made by an independent
// compressor of the format, installed into a temporary target, settings
// directory and XDG home through the setup dialog as a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "install/ddeprogtalk.h"
#include "install/progman.h"
#include "install/setupfiles.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dialog.h"
#include "platform/setup/desktopfiles.h"
#include "platform/setup/szdd.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/tempdir.h"

namespace {

namespace fs = std::filesystem;
using plat::testing::MessageBoxScript;
using plat::testing::readBytes;
using plat::testing::TempDir;

// Drives the setup dialog through whole installations and compares what they leave on disk with
// what went into the distribution. The Setup fixture points the settings and XDG variables into a
// temporary home before each test. makeDistribution fills dist with compressed files and records
// in files and settingsText what they must expand to; install then types the directories, presses
// the dialog's buttons and runs CompleteInstallation. A test scripts the message boxes it expects
// before calling install. Installed, RunAfterInstall and ProgramPath are globals of the setup
// program and outlive a single test.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the caller goes on, for instance to run a command on it.
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a command and gives what it printed, without the final newline.
std::string output(const std::string& command) {
  std::string out;
  // If the pipe cannot be opened the result stays empty, and the failure shows in the caller's
  // comparison. Only standard output is captured.
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Single quotes keep the blank of "My Tapes" from splitting a path in the shell. The text itself
// must not contain a single quote.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

class Setup : public ::testing::Test {
 protected:
  // The variables must be set before a dialog is constructed, because the target it offers depends
  // on XDG_DATA_HOME.
  void SetUp() override {
    plat::ensureTestApplication();
    RegisterSetupResources();
    setenv("REELBOOK_HOME", (home.path() + "/settings").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
    // xdg-utils in their desktop-neutral mode, reading what we wrote.
    for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                          "GNOME_DESKTOP_SESSION_ID", "XDG_DATA_DIRS"})
      unsetenv(v);
    // When this variable is unset, the XDG rules fall back to the system's shared directories. A
    // folder that does not exist keeps the machine's own associations out of the answers.
    setenv("XDG_DATA_DIRS", (home.path() + "/none").c_str(), 1);
    // The blank in this path makes every test that uses it check the quoting too. Only the parent
    // is created here; the target itself must be made by the installation.
    target = home.path() + "/My Tapes/reelbook";
    fs::create_directories(home.path() + "/My Tapes");
    // These globals keep their values from one test to the next in the same process, so each test
    // starts them from zero.
    Installed = 0;
    RunAfterInstall = 0;
  }
  void TearDown() override {
    for (const char* v : {"REELBOOK_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
      unsetenv(v);
  }

  // The distribution's files as the installed files' contents, compressed
  // by mscompress under the names the distribution uses (none of 1 to 15
  // bytes, which mscompress 0.4 compresses wrongly).
  void makeDistribution() {
    // Keyed by the path below the target, like installedAs in the table. The contents cover
    // different cases: 5004 bytes, mostly one repeated character, run past the format's 4096-byte
    // window, one library is empty, and the sample is nothing but zero bytes. The program is a
    // shell script that writes its first argument to a file named after itself plus ".ran", which
    // lets a test see that it was started and with what.
    files = {
        {"readme.txt", "Read me.\r\n"},
        {"bin/reelbook", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$0.ran\"\n"},
        {"lib/libplatform_core.so", std::string(5000, 'c') + "core"},
        {"lib/libplatform_gui.so", "gui gui gui gui gui gui"},
        {"lib/librbtape.so", "tape tape tape tape tape"},
        {"lib/librbutils.so", ""},
        {"lib/librblabel.so", "label label label label"},
        {"lib/rbresrcs.so", "the welcome picture"},
        {"sample.rbf", std::string(1819 * 3, '\0')},
        {"share/reelbook/help/index.html", "<html>index</html>"},
        {"share/reelbook/help/help.css", "body { margin: 0; }"},
    };
    settingsText = "[Reelbook]\r\nCool3D=1\r\n";
    // Going through the real table keeps the source names in step with it. A row without an entry
    // above gets an empty text, because files[...] inserts one, and is then expected to install as
    // an empty file.
    for (const DistributionFile& f : DistributionFiles()) {
      if (f.flags & FolderOfFiles) continue;
      const std::string& text = f.intoSettings ? settingsText : files[f.installedAs];
      if (std::string(f.source).back() == '_')
        compress(text, dist.file(f.source));
      else
        writeText(dist.file(f.source), text);
    }
    for (const char* page : {"index.html", "help.css"}) {
      char missing = 0;
      const std::string name = dist.file("help/" + plat::compressedName(page, &missing));
      compress(files[std::string("share/reelbook/help/") + page], name);
      // mscompress does not keep the lost character; the header does.
      std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
      // Offset 9 is where InstalledNameInFolder looks for the character. Opening for both reading
      // and writing keeps the rest of the compressed file; writing alone would empty it first.
      f.seekp(9);
      f.put(missing);
    }
  }

  // mscompress writes <file>_ beside the file; that becomes the named file.
  void compress(const std::string& text, const std::string& as) {
    const std::string plain = home.file("plain");
    writeText(plain, text);
    // No output of an earlier call may remain, so that the file renamed below is made from this
    // text.
    fs::remove(plain + "_");
    bool missing = false;
    // A failed ASSERT returns from compress only. makeDistribution goes on with the next file, so
    // one missing tool can give a failure for each compressed file.
    ASSERT_EQ(plat::runAndWait({"mscompress", plain}, &missing), 0)
        << (missing ? "mscompress is not installed (scripts/bootstrap installs it)" : "");
    fs::create_directories(fs::path(as).parent_path());
    // A rename does not cross file systems, so home and dist must lie on the same one.
    fs::rename(plain + "_", as);
  }

  // Runs the dialog with the directories typed in (an empty target: the
  // one the dialog offers), pressing Install, then
  // Cancel when Install left the dialog open; then the program's end.
  int install(const std::string& from, const std::string& to, bool runAfter = false) {
    // The handler stands in for the user while Execute runs, so everything typed and pressed
    // happens inside that call.
    auto previous = plat::setModalDialogHandler([&](TDialog& d) {
      d.SetDlgItemText(IDC_SOURCEDIR, from.c_str());
      if (!to.empty()) d.SetDlgItemText(IDC_TARGETDIR, to.c_str());
      d.CheckDlgButton(IDC_RUNAFTER, runAfter ? BST_CHECKED : BST_UNCHECKED);
      EXPECT_TRUE(d.PressButton(IDC_INSTALL));
      if (d.IsWindowVisible()) d.PressButton(IDCANCEL);
      // This value is the same after success and failure, while the tests expect IDOK after a
      // success. The result they compare is therefore the one the dialog closed with.
      return IDCANCEL;
    });
    int result = 0;
    {
      // The inner block destroys the dialog before CompleteInstallation runs, in the order of a
      // real program's end.
      TDDEProgTalk dialog(nullptr);
      result = dialog.Execute();
    }
    // The handler refers to this call's arguments, so it must be replaced before they go out of
    // scope.
    plat::setModalDialogHandler(std::move(previous));
    // This runs after failed installations as well, so the failure tests also show that it then
    // leaves the desktop alone.
    CompleteInstallation();
    return result;
  }

  std::string installedPath(const std::string& name) const { return target + "/" + name; }
  std::string settingsFile() const { return home.path() + "/settings/reelbook.ini"; }

  TempDir home;
  TempDir dist;
  // Held without a final "/", since installedPath adds one.
  std::string target;
  // What each installed file must contain, by its path below the target. The settings file is kept
  // apart in settingsText because it goes to another directory.
  std::map<std::string, std::string> files;
  std::string settingsText;
};

TEST_F(Setup, InstallsEveryFileTheMenuFolderAndTheAssociation) {
  makeDistribution();
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    EXPECT_EQ(install(dist.path(), target), IDOK);
  }
  EXPECT_EQ(Installed, 1);
  for (const auto& [name, text] : files) EXPECT_EQ(readText(installedPath(name)), text) << name;
  EXPECT_EQ(readText(settingsFile()), settingsText);
  // Comparing contents says nothing about the mode, so the executable bit that ProgramFile asks
  // for is checked separately.
  EXPECT_NE(fs::status(installedPath("bin/reelbook")).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(ProgramPath, installedPath("bin/reelbook"));

  const std::string apps = home.path() + "/data/applications/";
  for (const char* entry : {"reelbook.desktop", "reelbook-sample.desktop", "reelbook-help.desktop",
                            "reelbook-readme.desktop"}) {
    bool missing = false;
    EXPECT_EQ(plat::runAndWait({"desktop-file-validate", apps + entry}, &missing), 0)
        << entry << (missing ? ": desktop-file-validate is not installed" : "");
  }
  // The blank of "My Tapes" stays inside the quoted program path.
  EXPECT_NE(readText(apps + "reelbook.desktop")
                .find("Exec=\"" + installedPath("bin/reelbook") + "\" %f\n"),
            std::string::npos);
  EXPECT_NE(readText(apps + "reelbook-sample.desktop")
                .find("Exec=\"" + installedPath("bin/reelbook") + "\" \"" + installedPath("sample.rbf") + "\"\n"),
            std::string::npos);
  const std::string menu = readText(home.path() + "/config/menus/applications-merged/reelbook.menu");
  EXPECT_NE(menu.find("<Name>Reelbook 1.0</Name>"), std::string::npos);
  EXPECT_NE(menu.find("<Filename>reelbook-readme.desktop</Filename>"), std::string::npos);

  const std::string env = "env XDG_DATA_HOME=" + quoted(home.path() + "/data") +
                          " XDG_CONFIG_HOME=" + quoted(home.path() + "/config") + " ";
  // The sample holds only zero bytes, so its content gives no hint of a type. The answer has to
  // come from the ".rbf" name that the association registered.
  EXPECT_EQ(output(env + "xdg-mime query filetype " + quoted(installedPath("sample.rbf"))),
            CatalogMimeType);
  EXPECT_EQ(output(env + "xdg-mime query default " + CatalogMimeType), "reelbook.desktop");
}

TEST_F(Setup, OpeningAnInstalledCatalogStartsReelbookWithIt) {
  makeDistribution();
  target = home.path() + "/reelbook";
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    install(dist.path(), target);
  }
  // What a double-click does: the desktop's opener asks for the handler
  // (it looks for one only when there is a display; nothing connects to it).
  const std::string env = "env DISPLAY=:99 XDG_DATA_HOME=" + quoted(home.path() + "/data") +
                          " XDG_CONFIG_HOME=" + quoted(home.path() + "/config") + " ";
  EXPECT_EQ(std::system((env + "xdg-open " + quoted(installedPath("sample.rbf"))).c_str()), 0);
  // The mark is read without waiting, which relies on xdg-open returning only after the handler
  // has ended.
  EXPECT_EQ(readText(installedPath("bin/reelbook.ran")), installedPath("sample.rbf") + "\n");
}

TEST_F(Setup, ASecondInstallKeepsTheUsersDataAndReplacesTheProgram) {
  makeDistribution();
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    install(dist.path(), target + "/");  // a final "/" gets no second one
  }
  EXPECT_EQ(ProgramPath, installedPath("bin/reelbook"));
  // All three texts differ from the distribution's, so a kept file can be told from a replaced
  // one. The settings and the sample carry KeepExisting in the table, and the program does not.
  writeText(settingsFile(), "[Reelbook]\r\nCool3D=0\r\n");
  writeText(installedPath("sample.rbf"), "my tapes");
  writeText(installedPath("bin/reelbook"), "old");
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    install(dist.path(), target);
  }
  EXPECT_EQ(readText(settingsFile()), "[Reelbook]\r\nCool3D=0\r\n");
  EXPECT_EQ(readText(installedPath("sample.rbf")), "my tapes");
  EXPECT_EQ(readText(installedPath("bin/reelbook")), files["bin/reelbook"]);
}

TEST_F(Setup, AFileNotInstalledFailsTheInstallationByName) {
  makeDistribution();
  // Cut short, and not compressed at all, where compressed files belong.
  const plat::Bytes whole = readBytes(dist.file("librbtape.s_"));
  // Dropping the last two bytes leaves the header intact, so the file is still recognised as
  // compressed and fails only during expansion.
  plat::testing::writeBytes(dist.file("librbtape.s_"), whole.data(), whole.size() - 2);
  // The final "_" of the name forces expansion, so this plain text is refused instead of being
  // copied as it is.
  writeText(dist.file("librbutils.s_"), "plain");
  fs::remove(dist.file("reelbook.in_"));
  {
    MessageBoxScript boxes;
    boxes.expect("Cannot Find File:", IDOK);
    boxes.expect("Reelbook was not installed", IDOK);
    EXPECT_EQ(install(dist.path(), target), IDCANCEL);
    const auto box = plat::lastMessageBox();
    // The last box is the summary that names each failed file with its reason. The pointer is
    // checked here because the following lines use it.
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find("librbtape.s_: it is truncated"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("librbutils.s_: it is not an LZ-compressed file"), std::string::npos);
    EXPECT_NE(box->text.find("reelbook.in_: not found"), std::string::npos);
    // A file that was installed properly must not appear among the failures.
    EXPECT_EQ(box->text.find("sample.rb_"), std::string::npos);
  }
  EXPECT_EQ(Installed, 0);
  // InstallOneFile returns on a failed expansion before it writes, so not even a partial library
  // may exist.
  EXPECT_FALSE(fs::exists(installedPath("lib/librbtape.so")));
  // Nothing of the desktop is touched by a failed installation.
  EXPECT_FALSE(fs::exists(home.path() + "/data/applications"));
}

TEST_F(Setup, TheTargetIsMadeWithItsParentsOrItsFailureReported) {
  makeDistribution();
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    install(dist.path(), home.path() + "/new/deeper/reelbook");
  }
  EXPECT_EQ(readText(home.path() + "/new/deeper/reelbook/readme.txt"), files["readme.txt"]);
  // The first installation has set this to 1, which would hide whether the second one left it at
  // zero.
  Installed = 0;
  writeText(home.path() + "/plain", "a file, not a folder");
  {
    MessageBoxScript boxes;
    // No directory can be created below a regular file, so this fails whatever rights the test
    // runs with.
    boxes.expect("Cannot create the directory " + home.path() + "/plain/reelbook:", IDOK);
    EXPECT_EQ(install(dist.path(), home.path() + "/plain/reelbook"), IDCANCEL);
  }
  EXPECT_EQ(Installed, 0);
}

TEST_F(Setup, DirectoriesTheDialogCannotShowWholeAreKept) {
  makeDistribution();
  // The offered target lies below a name outside the code page.
  const std::string data = home.path() + "/\xd0\xb4\xd0\xb0\xd0\xbd\xd0\xbd\xd1\x8b\xd0\xb5";
  // This replaces the value from SetUp and must come before install constructs the dialog that
  // offers the target.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    // An empty target leaves the dialog's field as offered. The path used must then be the full
    // one behind the field, since the text shown cannot hold this name.
    install(dist.path(), "");
  }
  EXPECT_EQ(readText(data + "/reelbook/readme.txt"), files["readme.txt"]);
  EXPECT_EQ(ProgramPath, data + "/reelbook/bin/reelbook");
}

TEST_F(Setup, AMissingSourceDirectoryIsReportedOnce) {
  MessageBoxScript boxes;
  boxes.expect("Cannot find the directory " + home.path() + "/nowhere", IDOK);
  EXPECT_EQ(install(home.path() + "/nowhere", target), IDCANCEL);
  // SetUp makes only the parent, so this shows that the source is checked before the target is
  // created.
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(Setup, RunAfterInstallStartsTheInstalledProgram) {
  makeDistribution();
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully. Press OK to run Reelbook.", IDOK);
    install(dist.path(), target, true);
  }
  // The program (here a script) runs detached: wait for its mark.
  const std::string mark = installedPath("bin/reelbook.ran");
  // Waits at most 100 times 20 ms, two seconds. Only the existence of the mark is tested, because
  // the shell creates the file before printf fills it.
  for (int i = 0; i < 100 && !fs::exists(mark); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fs::exists(mark));
}

TEST_F(Setup, TheReadmeOpensInTheEditorOfWinIni) {
  makeDistribution();
  const std::string editor = home.path() + "/editor";
  // Written beside and renamed, so the mark appears whole to the waiting test.
  writeText(editor, "#!/bin/sh\necho \"$1\" > \"$0.part\" && mv \"$0.part\" \"$0.arg\"\n");
  // writeText creates an ordinary file, and the script needs the execute right to be started as
  // the editor.
  fs::permissions(editor, fs::perms::owner_all);
  struct Case {
    std::string txt;
    // In the first case "^.txt" gives way to the path of the readme. The second names a program
    // that does not exist, so the error box is expected.
    bool runs;
  } cases[] = {{editor + " ^.txt", true}, {home.path() + "/no-editor", false}};
  for (const Case& c : cases) {
    // Written before the dialog of each case is constructed, so each press of the button finds its
    // own editor line.
    writeText(home.path() + "/settings/win.ini", "[Extensions]\r\ntxt=" + c.txt + "\r\n");
    MessageBoxScript boxes;
    if (!c.runs) boxes.expect("Cannot Run Editor", IDOK);
    auto previous = plat::setModalDialogHandler([&](TDialog& d) {
      // Nothing is installed in this test, so the readme must be opened from the source directory.
      d.SetDlgItemText(IDC_SOURCEDIR, dist.path().c_str());
      EXPECT_TRUE(d.PressButton(IDC_README));
      return IDCANCEL;
    });
    TDDEProgTalk dialog(nullptr);
    dialog.Execute();
    plat::setModalDialogHandler(std::move(previous));
  }
  for (int i = 0; i < 100 && !fs::exists(editor + ".arg"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(readText(editor + ".arg"), dist.file("readme.txt") + "\n");
}

// The distribution the build made: every file comes out as the build made it.
TEST_F(Setup, TheBuiltDistributionInstallsTheBuiltFiles) {
  const std::string build = REELBOOK_BUILD_DIR;
  {
    MessageBoxScript boxes;
    boxes.expect("Installation completed successfully.", IDOK);
    install(REELBOOK_DIST_DIR, target);
  }
  const std::map<std::string, std::string> built = {
      {"readme.txt", build + "/bin/readme.txt"},
      {"bin/reelbook", build + "/bin/reelbook"},
      {"sample.rbf", build + "/bin/sample.rbf"},
      {"lib/libplatform_core.so", build + "/lib/libplatform_core.so"},
      {"lib/libplatform_gui.so", build + "/lib/libplatform_gui.so"},
      {"lib/librbtape.so", build + "/lib/librbtape.so"},
      {"lib/librbutils.so", build + "/lib/librbutils.so"},
      {"lib/librblabel.so", build + "/lib/librblabel.so"},
      {"lib/rbresrcs.so", build + "/lib/rbresrcs.so"},
      {"share/reelbook/help/index.html", build + "/share/reelbook/help/index.html"},
      {"share/reelbook/help/help.css", build + "/share/reelbook/help/help.css"},
  };
  // Compared as bytes against the build's own files, which shows that compressing and expanding
  // together lose nothing.
  for (const auto& [name, from] : built) EXPECT_EQ(readBytes(installedPath(name)), readBytes(from)) << name;
  EXPECT_EQ(readBytes(settingsFile()), readBytes(build + "/bin/reelbook.ini"));
  std::size_t pages = 0;
  // Goes through the build's folder rather than a fixed list, so every page must have got back the
  // name it had before compression.
  for (const auto& e : fs::directory_iterator(build + "/share/reelbook/help")) {
    ++pages;
    EXPECT_TRUE(fs::exists(installedPath("share/reelbook/help/" + e.path().filename().string())));
  }
  // Two pages are already named in the map above. More than two are required so that the loop
  // checks others as well.
  EXPECT_GT(pages, 2u);
}

}  // namespace
