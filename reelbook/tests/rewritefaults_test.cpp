// Every whole-file rewrite against a fault at each of its steps: each write
// call in turn, the flush and the rename fail as a full disk or a failing
// device makes them fail. Afterwards the file is byte for byte the old one
// or the new one, a failure reached the user (the message box of the command,
// or the failure result of a rewrite that shows no window), and nothing is
// left beside the file. The setup program's file replacement is among them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dialog.h"
#include "platform/gui/msgbox.h"
#include "platform/setup/desktopfiles.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/sortcatalog.h"
#include "reelbook/app/upgrade.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/filterfile.h"
#include "reelbook/tools/fontgroups.h"
#include "reelbook/tools/saveastext.h"

namespace {

using mainframe::MainFrameTest;
using mainframe::makeTape;
using plat::faults::FilePoint;
using plat::testing::readText;
using plat::testing::writeText;

// Lists one folder without descending into it. A set makes the order in which the directory yields
// its entries irrelevant, so two listings can be compared directly.
std::set<std::string> namesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Records cleared byte for byte, so that every run starts from the same file.
TAPE cleared() {
  TAPE tape;
  // The memset has to come before ClearData: it zeroes what ClearData may not touch, such as
  // padding between fields, and run the other way round it would wipe the values ClearData sets.
  // recordsOf writes the whole struct raw, so stray bytes would make two runs differ.
  std::memset(static_cast<void*>(&tape), 0, sizeof tape);
  tape.ClearData();
  return tape;
}

// Tapes that differ only in the artist. Starting the numbers at 1000 keeps them at four digits for
// the counts used here, so text order and number order agree.
std::vector<TAPE> bands(int count, bool reversed = false) {
  std::vector<TAPE> tapes;
  for (int i = 0; i < count; ++i) {
    // bands(3) gives Band 1000, 1001, 1002; bands(3, true) gives Band 1003, 1002, 1001.
    const int n = reversed ? count - i : i;
    TAPE tape = cleared();
    plat::setFieldText(tape.artist, sizeof tape.artist, ("Band " + std::to_string(1000 + n)).c_str());
    plat::setFieldText(tape.date, sizeof tape.date, "19770508");
    plat::setFieldText(tape.location, sizeof tape.location, "Ithaca");
    tapes.push_back(tape);
  }
  return tapes;
}

// The bytes of a catalog file. The header is itself a full TAPE record with the version tag in its
// date field, so two tapes with a tag make three records; a null tag leaves the header out and the
// file starts with the first tape.
std::string recordsOf(const char* tag, const std::vector<TAPE>& tapes) {
  std::string bytes;
  if (tag) {
    TAPE header = cleared();
    plat::setFieldText(header.date, sizeof header.date, tag);
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  }
  for (const TAPE& tape : tapes) bytes.append(reinterpret_cast<const char*>(&tape), sizeof tape);
  return bytes;
}

class RewriteFaults : public MainFrameTest {
 protected:
  // A failed ASSERT leaves the test with a fault still armed. It is cleared before the base class
  // tears down, so that it cannot hit file calls made there or in the next test.
  void TearDown() override {
    plat::faults::clearFileFaults();
    MainFrameTest::TearDown();
  }

 public:
  // For the rows of the table.
  using MainFrameTest::file;
  using MainFrameTest::settingsFile;

  std::string home() const { return std::filesystem::path(settingsFile()).parent_path(); }

  // A fresh start for each run: no frame, empty settings and files folders.
  void clean() {
    // The frame goes first, while the files it was started on still exist; the program state is
    // reset last, when nothing of the frame is left to use it.
    closeFrame();
    for (const std::string& dir : {home(), file("")})
      for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    // The settings file was removed directly and not through the profile functions, so their cache
    // is dealt with here, before prepare sets up new settings.
    plat::flushProfileCache();
    mainframe::resetProgramState();
  }

  // The command's boxes, answered Yes or OK, one a line.
  std::string boxesOf(const std::function<void()>& command, const plat::ModalDialogHandler& dialogs) {
    // Works only for commands that finish before they return: both handlers are in place just for
    // the call. The responder writes to the local string by reference, so the previous one must be
    // back before this function returns.
    std::string boxes;
    auto previous = plat::setMessageBoxResponder([&boxes](const plat::MessageBoxRequest& box) {
      boxes += box.caption + ": " + box.text + "\n";
      // The low four bits of the flags hold the button set. The mask drops the icon bits, so a
      // Yes/No box with a question icon still compares equal to MB_YESNO.
      return (box.flags & 0xF) == MB_YESNO ? IDYES : IDOK;
    });
    auto previousDialogs = plat::setModalDialogHandler(dialogs);
    command();
    plat::setModalDialogHandler(std::move(previousDialogs));
    plat::setMessageBoxResponder(std::move(previous));
    return boxes;
  }

  // Gives a rewrite that only returns a bool the same form as the message boxes: text containing
  // "failed" on failure, and an empty string, in which no failure text is found, on success.
  static std::string failedUnless(bool ok) { return ok ? "" : "failed\n"; }

  // The frame started on a current catalog of the tapes, its first line clicked.
  std::string startOn(const std::vector<TAPE>& tapes) {
    // The path is set and the file written before startFrame, so that the frame finds both when it
    // starts.
    PendingFileName = file("tapes.rbf");
    writeText(PendingFileName, recordsOf(CURRENT_VERSION_TAG, tapes));
    startFrame();
    // EXPECT and not ASSERT, because ASSERT returns from the function without a value and this one
    // returns a string.
    EXPECT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
    return CatalogPath;
  }
};

// One row of the table. Setup and rewrite are kept apart so that faults can be armed between them
// and hit the rewrite alone. prepare runs again for every case and must produce the same bytes
// each time.
struct Rewrite {
  const char* name;
  // Makes the old file (and starts the frame where the command needs one);
  // returns the file the rewrite replaces.
  std::function<std::string(RewriteFaults&)> prepare;
  // Runs the rewrite; what the user was told.
  std::function<std::string(RewriteFaults&)> run;
  // Must be text that a successful run never shows, as the test looks for its absence after
  // success as well as its presence after failure.
  const char* failure;  // part of what the user is told when it fails
};

TEST_F(RewriteFaults, EveryRewriteLeavesTheOldFileOrTheNewOneAndSaysSoOnFailure) {
  const Rewrite rewrites[] = {
      {"upgrade of a direr010 catalog",
       [](RewriteFaults& t) {
         writeText(t.file("old.rbf"), recordsOf(VERSION_TAG_GEN2, bands(3)));
         return t.file("old.rbf");
       },
       [](RewriteFaults& t) {
         const std::string path = t.file("old.rbf");
         const UpgradeResult result = ConvertCatalogTo100(path, {});
         return result.ok() ? std::string() : result.Message(path);
       },
       "The file has not been changed."},
      {"upgrade of a headerless catalog",
       [](RewriteFaults& t) {
         writeText(t.file("old.rbf"), recordsOf(nullptr, bands(3)));
         return t.file("old.rbf");
       },
       [](RewriteFaults& t) {
         const std::string path = t.file("old.rbf");
         const UpgradeResult result = RebuildHeaderlessCatalog(path, {});
         return result.ok() ? std::string() : result.Message(path);
       },
       "The file has not been changed."},
      {"pack",
       [](RewriteFaults& t) {
         std::vector<TAPE> tapes = bands(5);
         // One tape of the five is marked deleted, so that packing has something to drop and the
         // new file differs from the old.
         tapes[1].deleted = 1;
         return t.startOn(tapes);
       },
       [](RewriteFaults& t) {
         return t.boxesOf([] { MainFrame->EvCommand(CM_PACK); }, [](TDialog&) { return IDOK; });
       },
       "Unable to pack the file"},
      {"sort, in two pieces",
       [](RewriteFaults& t) {
         // Band 1040 down to 1001, so the sort has to change the file.
         return t.startOn(bands(40, true));
       },
       [](RewriteFaults& t) {
         return t.boxesOf([] { MainFrame->SortCatalog(); },
                          [](TDialog& dialog) {
                            dialog.PressButton(IDOK);
                            return IDOK;
                          });
       },
       "Unable to sort the file"},
      {"filter-set delete",
       [](RewriteFaults& t) {
         const std::string path = t.file(FILTER_FILE_NAME);
         EXPECT_TRUE(CreateFilterFile(path));
         TAPEFILTER set;
         // The new filter file already holds records 0 and 1, so these sets become records 2 to 4.
         // The run deletes record 2, which leaves two sets behind it to be kept.
         for (int n = 2; n < 5; ++n) {
           set.ResetFilterRecord();
           std::snprintf(set.setName, sizeof set.setName, "Set %d", n);
           set.setNumber = static_cast<std::int16_t>(n);
           EXPECT_TRUE(WriteFilterRecord(path, n, set));
         }
         return path;
       },
       [](RewriteFaults& t) { return failedUnless(DeleteFilterRecord(t.file(FILTER_FILE_NAME), 2)); },
       "failed"},
      {"font-group delete",
       [](RewriteFaults&) {
         EXPECT_EQ(CountFontGroups(), 0);
         FONTGROUP group{};
         // Three groups, of which the run removes the middle one, so there is a record to keep on
         // either side.
         for (int n = 0; n < 3; ++n) {
           std::snprintf(group.groupName, sizeof group.groupName, "Group %d", n);
           EXPECT_TRUE(WriteFontGroup(n, group));
         }
         return FontGroupsPath();
       },
       [](RewriteFaults&) { return failedUnless(RemoveFontGroupRecord(1)); },
       "failed"},
      {"export over an older export, in two pieces",
       [](RewriteFaults& t) {
         // The path startOn returns is ignored: this rewrite replaces the exported list and not
         // the catalog.
         t.startOn(bands(700));
         writeText(t.file("list.txt"), "an older export\n");
         return t.file("list.txt");
       },
       [](RewriteFaults& t) {
         const std::string target = t.file("list.txt");
         return t.boxesOf([] { MainFrame->EvCommand(CM_EXPORTTEXT); },
                          [target](TDialog& dialog) {
                            // Pressing a check box toggles it, so each is pressed only when it is
                            // not yet in the wanted state: saving to the file on, running the
                            // editor off.
                            if (dialog.IsDlgButtonChecked(SaveAsTextDialog::IDC_SAVETOFILE) != BST_CHECKED)
                              dialog.PressButton(SaveAsTextDialog::IDC_SAVETOFILE);
                            if (dialog.IsDlgButtonChecked(SaveAsTextDialog::IDC_RUNEDITOR) == BST_CHECKED)
                              dialog.PressButton(SaveAsTextDialog::IDC_RUNEDITOR);
                            dialog.SetDlgItemText(SaveAsTextDialog::IDC_FILENAME, target.c_str());
                            dialog.PressButton(IDOK);
                            // The dialog may still be up after OK, as when the export failed. Its
                            // OK button still being there is the sign, and Cancel then ends it.
                            if (dialog.ChildWithId(IDOK)) dialog.PressButton(IDCANCEL);
                            return IDCANCEL;
                          });
       },
       "Unable to save the text to the file"},
      {"settings write-through",
       [](RewriteFaults& t) {
         writeText(t.settingsFile(), "[Reelbook]\r\nX=1\r\n\r\n[Label Print]\r\nComments=1\r\n");
         return t.settingsFile();
       },
       [](RewriteFaults&) {
         return failedUnless(plat::writeProfileString("Reelbook", "X", "250", "reelbook.ini"));
       },
       "failed"},
      {"setup's file replacement",
       [](RewriteFaults& t) {
         writeText(t.file("reelbook.desktop"), "[Desktop Entry]\nName=Old\n");
         return t.file("reelbook.desktop");
       },
       [](RewriteFaults& t) {
         std::string error;
         const bool ok = plat::replaceFile(t.file("reelbook.desktop"), "[Desktop Entry]\nName=Reelbook\n", &error);
         return ok ? std::string() : "failed: " + error;
       },
       "failed: "},
  };

  int cases = 0;
  for (const Rewrite& rewrite : rewrites) {
    SCOPED_TRACE(rewrite.name);
    // A run without a fault: the new file, and the calls the rewrite makes.
    clean();
    std::string path = rewrite.prepare(*this);
    const std::string old = readText(path);
    const std::set<std::string> names = namesIn(std::filesystem::path(path).parent_path());
    // Cleared after prepare, so that the counts read below cover the rewrite's own calls and not
    // those that made the old file.
    plat::faults::clearFileFaults();
    const std::string told = rewrite.run(*this);
    // The order here must match the values of FilePoint, because the loop below uses the point as
    // an index into this array.
    const int calls[] = {plat::faults::fileCalls(FilePoint::Write), plat::faults::fileCalls(FilePoint::Sync),
                         plat::faults::fileCalls(FilePoint::Rename)};
    const std::string renewed = readText(path);
    ASSERT_EQ(told.find(rewrite.failure), std::string::npos) << told;
    // If both files were equal, the comparison below could not tell a rewrite that was done from
    // one that failed.
    ASSERT_NE(renewed, old) << "the rewrite changes the file";
    std::printf("%s: %d writes, %d flushes, %d renames\n", rewrite.name, calls[0], calls[1], calls[2]);
    // A count of zero would let the loop skip that kind of fault without a word, so each kind must
    // occur at least once.
    ASSERT_GE(calls[0], 1);
    ASSERT_GE(calls[1], 1);
    ASSERT_GE(calls[2], 1);

    for (const FilePoint point : {FilePoint::Write, FilePoint::Sync, FilePoint::Rename}) {
      // Each call is failed once per error code: a rewrite with 3 writes, 1 flush and 1 rename
      // gives (3 + 1 + 1) * 2 = 10 cases.
      for (int nth = 1; nth <= calls[static_cast<int>(point)]; ++nth) {
        for (const int error : {ENOSPC, EIO}) {
          SCOPED_TRACE(std::string(point == FilePoint::Write  ? "write "
                                   : point == FilePoint::Sync ? "flush "
                                                              : "rename ") +
                       std::to_string(nth) + ", errno " + std::to_string(error));
          ++cases;
          clean();
          path = rewrite.prepare(*this);
          // Compared inside ASSERT_TRUE so that a mismatch does not print whole binary catalogs.
          ASSERT_TRUE(readText(path) == old) << "every run starts from the same file";
          plat::faults::clearFileFaults();
          plat::faults::failFileCall(point, nth, error);
          const std::string message = rewrite.run(*this);
          // Disarmed before the checks and the next clean, so that a fault the rewrite never
          // reached cannot strike there.
          plat::faults::clearFileFaults();
          const std::string after = readText(path);
          const bool failed = message.find(rewrite.failure) != std::string::npos;
          // File and message must agree: the old file needs a failure message, the new one must
          // come without. A rewrite may therefore get past a fault, provided it completes and
          // reports nothing.
          if (after == old) {
            EXPECT_TRUE(failed) << "the old file, and no failure message: " << message;
          } else {
            EXPECT_TRUE(after == renewed) << "neither the old file nor the new one (" << after.size()
                                          << " bytes; old " << old.size() << ", new " << renewed.size() << ")";
            EXPECT_FALSE(failed) << "a message for a rewrite that was done: " << message;
          }
          // Catches a temporary file left behind as well as a file that has gone missing.
          EXPECT_EQ(namesIn(std::filesystem::path(path).parent_path()), names);
        }
      }
    }
  }
  std::printf("fault table: %zu rewrites, %d cases\n", std::size(rewrites), cases);
}

// The writes of one record in place, over an old record and behind the last
// one, cut short halfway by a full disk: the call fails and the file keeps
// every byte it had.
TEST_F(RewriteFaults, ARecordWriteCutShortLeavesTheFileAsItWas) {
  struct RecordWrite {
    const char* name;
    std::function<std::string(RewriteFaults&)> prepare;  // the file
    std::function<bool(int n)> write;                      // record n
    // Records count from 0, so records - 1 is the last one and records is the place just behind
    // it. The tape file has 3, its header and two tapes, so the test writes record 2 and then
    // record 3.
    int records;                                           // in the file
  };
  const RecordWrite writes[] = {
      {"tape",
       [](RewriteFaults& t) {
         writeText(t.file("tapes.rbf"), recordsOf(CURRENT_VERSION_TAG, bands(2)));
         return t.file("tapes.rbf");
       },
       [this](int n) {
         TAPE tape = bands(1)[0];
         // Fills the comment so that the new record differs clearly from the old one, and even
         // half of it written would show in the comparison.
         std::memset(tape.comment1, 'x', sizeof tape.comment1);
         std::int16_t record = static_cast<std::int16_t>(n);
         LABELPREFS prefs{};
         return WRITETAPE(file("tapes.rbf").c_str(), tape, record, prefs) == 1;
       },
       3},
      {"filter set",
       [](RewriteFaults& t) {
         EXPECT_TRUE(CreateFilterFile(t.file(FILTER_FILE_NAME)));
         return t.file(FILTER_FILE_NAME);
       },
       [this](int n) {
         TAPEFILTER set;
         set.ResetFilterRecord();
         std::memset(set.artistText, 'x', sizeof set.artistText - 1);
         std::strcpy(set.setName, "Replacement");
         return WriteFilterRecord(file(FILTER_FILE_NAME), n, set);
       },
       2},
      {"font group",
       [](RewriteFaults&) {
         EXPECT_EQ(CountFontGroups(), 0);
         FONTGROUP group{};
         std::strcpy(group.groupName, "Old");
         EXPECT_TRUE(WriteFontGroup(0, group));
         return FontGroupsPath();
       },
       [](int n) {
         FONTGROUP group{};
         // The group starts zeroed, so whatever follows the 31 letters in the name stays zero.
         std::memset(group.groupName, 'x', 31);
         return WriteFontGroup(n, group);
       },
       1},
  };
  for (const RecordWrite& w : writes) {
    for (const bool over : {true, false}) {
      SCOPED_TRACE(std::string(w.name) + (over ? " over the last record" : " behind the last record"));
      clean();
      const std::string path = w.prepare(*this);
      const std::string old = readText(path);
      plat::faults::clearFileFaults();
      plat::faults::failFileCall(FilePoint::Write, 1, ENOSPC);
      // The case before leaves ENOSPC in errno; without the reset, the check below could pass on
      // that old value.
      errno = 0;
      EXPECT_FALSE(w.write(over ? w.records - 1 : w.records));
      // Checked before anything else makes a file call that could change errno. The write itself
      // must also keep the value through whatever it does to restore the file.
      EXPECT_EQ(errno, ENOSPC);
      plat::faults::clearFileFaults();
      // Behind the last record this also covers the length: no half record may stay at the end.
      EXPECT_TRUE(readText(path) == old);
    }
  }
}

}  // namespace
