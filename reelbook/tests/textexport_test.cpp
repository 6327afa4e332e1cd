// The text export: the lines it makes, the ".txt" rule, and the dialog as the
// user runs it (the file, the clipboard, the filter, the question before a
// file is replaced, failures that must not pass for success, the editor).
#include "reelbook/tools/textexport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dialog.h"
#include "platform/gui/filedialog.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/progress.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/saveastext.h"

namespace {

using mainframe::MainFrameTest;
using mainframe::makeTape;
using plat::testing::readText;
using plat::testing::writeText;
using D = SaveAsTextDialog;

// A tape with every default column filled.
TAPE fullTape(const char* artist, const char* location, std::int16_t source) {
  // The tests rely on how these codes come out in the line: 'C' as "Cassette", source 2 as
  // "Audience", source 6 as "MTS Broadcast", and the date 19770508 as "05/08/77" once the
  // separator is '/'.
  TAPE tape = makeTape(artist, "19770508", location);
  tape.sourceIndex = source;
  tape.formatCode[0] = 'C';
  tape.generationIndex = 9;  // "Analog 2"
  return tape;
}

// Text as long as the width or longer comes back uncut, as an export cell does. The comparison
// also keeps the unsigned subtraction from wrapping to a huge count.
std::string pad(const std::string& text, std::size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

class TextExportLineTest : public ::testing::Test {
 protected:
  // Both are globals that the export line depends on, so they are set before each test: the
  // separator shapes the date cell, and the quality table supplies the text of the quality column.
  // TearDown releases the table and stores the result back in the same pointer.
  void SetUp() override {
    DateSeparator = '/';
    FILLQUALITYSTRINGS(QualityTextTable);
  }
  void TearDown() override { QualityTextTable = plat::freeBlock(QualityTextTable); }

  // Takes the record by value, so a test can pass a temporary or use the same tape again.
  // AppendFileLine adds to the string it is given, hence the fresh one for each call.
  std::string line(TAPE tape, const TextExportOptions& options) {
    std::string out;
    TextExportLine(options).AppendFileLine(tape, out);
    return out;
  }
};

TEST_F(TextExportLineTest, DefaultColumnsGiveTheFixedWidthLine) {
  const std::string got = line(fullTape("Cornell Band", "Barton Hall, Ithaca NY", 2), {});
  // The widths add up as 20+2, 8+2, 41+2, 11+2, 10+2 and 14+2, which is 116. The last column is
  // followed by its separator too, so the line ends in two spaces before the line feed.
  const std::string expected = pad("Cornell Band", 20) + "  " + "05/08/77" + "  " +
                               pad("Barton Hall, Ithaca NY", 41) + "  " + pad("Audience", 11) + "  " +
                               pad("Cassette", 10) + "  " + pad("Analog 2", 14) + "  \n";
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.size(), 117u) << "116 characters and the line feed";
  // A full artist field (21 bytes, no terminator) is read within its width.
  TAPE full = fullTape("", "Hall", 2);
  // The field holds 21 bytes but the column is 20 wide, so the cell is written whole without
  // padding and the two separator spaces follow at index 21. Reading on to a terminator would pull
  // in the bytes of the next field.
  std::memset(full.artist, 'A', sizeof full.artist);
  EXPECT_EQ(line(full, {}).substr(0, 23), std::string(21, 'A') + "  ");
}

TEST_F(TextExportLineTest, SeparatorsNoneColumnsLongCellsAndSets) {
  TextExportOptions tab;
  // With the delimiter left at its default the separator is a tab. It replaces only the two
  // spaces; the cells are still filled up to their widths.
  tab.delimited = true;
  EXPECT_EQ(line(fullTape("A", "L", 2), tab),
            pad("A", 20) + "\t05/08/77\t" + pad("L", 41) + "\t" + pad("Audience", 11) + "\t" + pad("Cassette", 10) +
                "\t" + pad("Analog 2", 14) + "\t\n");

  TextExportOptions some;
  some.kinds[0] = EXPORT_SOURCE;
  // A NONE column between two used ones must leave out its separator as well as its cell,
  // otherwise a gap would show between source and format.
  some.kinds[1] = EXPORT_NONE;
  some.kinds[2] = EXPORT_FORMAT;
  for (int j = 3; j < EXPORT_COLUMN_COUNT; ++j) some.kinds[j] = EXPORT_NONE;
  // A cell longer than its width is written whole; the next one moves right.
  EXPECT_EQ(line(fullTape("A", "L", 6), some), "MTS Broadcast  " + pad("Cassette", 10) + "  \n");
  // A kind no combo offers (a stored column outside the list) gives nothing.
  some.kinds[1] = -1;
  some.kinds[3] = 42;
  EXPECT_EQ(line(fullTape("A", "L", 6), some), "MTS Broadcast  " + pad("Cassette", 10) + "  \n");

  TextExportOptions sets;
  sets.kinds[0] = EXPORT_SETS;
  sets.kinds[1] = EXPORT_QUALITY;
  for (int j = 2; j < EXPORT_COLUMN_COUNT; ++j) sets.kinds[j] = EXPORT_NONE;
  // A type index of 0 means no entry for that tape. The comma appears only when both are set, so
  // {0, 2} gives "2" and not ", 2".
  struct Case {
    std::int16_t first, second;
    const char* cell;
  } cases[] = {{1, 2, "1, 2"}, {1, 0, "1"}, {0, 2, "2"}, {0, 0, ""}};
  for (const Case& c : cases) {
    TAPE tape = fullTape("A", "L", 2);
    tape.tape1TypeIndex = c.first;
    tape.tape2TypeIndex = c.second;
    tape.qualityID = 0;
    // The expected quality text comes from the same table the export uses, so this checks the
    // column's place and its width of 4, not the wording.
    char quality[256];
    tape.QualityOfTape(quality, QualityTextTable, 0);
    // Never filled up, and present (with its separator) even when empty.
    EXPECT_EQ(line(tape, sets), std::string(c.cell) + "  " + pad(quality, 4) + "  \n") << c.cell;
  }
}

TEST_F(TextExportLineTest, ClipboardLinesEndInLineFeedThenCarriageReturn) {
  for (const bool doubled : {false, true}) {
    TextExportOptions options;
    options.doubleLineEnds = doubled;
    TextExportLine lines(options);
    TAPE tape = fullTape("A", "L", 2);
    std::string file, clipboard;
    lines.AppendFileLine(tape, file);
    // The clipboard line is built from the finished file line, so AppendFileLine has to run first.
    // For a body of "abc" the file line is "abc\n" and the clipboard gets "abc\n\r", or
    // "abc\n\r\n\r" with doubled ends.
    lines.AppendClipboardLine(file, clipboard);
    const std::string body = file.substr(0, file.size() - 1);
    EXPECT_EQ(clipboard, body + (doubled ? "\n\r\n\r" : "\n\r"));
  }
}

TEST(ForceTextExtension, OnlyTheLastPartOfTheNameChanges) {
  // The rules in the table: only a dot in the last path part counts, and only the last such dot; a
  // dot that begins the name starts no extension, so ".hidden" gains ".txt"; a path with no file
  // name in it (empty, ending in a slash, or "..") comes back unchanged.
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"tapes", "tapes.txt"},
      {"tapes.rbf", "tapes.txt"},
      {"tapes.txt", "tapes.txt"},
      {"tapes.", "tapes.txt"},
      {"show.1977.rbf", "show.1977.txt"},
      {"/home/u/.local/x", "/home/u/.local/x.txt"},
      {"/home/u/.local/x.rbf", "/home/u/.local/x.txt"},
      {"/a.b/c.d/tapes", "/a.b/c.d/tapes.txt"},
      {"/a/.hidden", "/a/.hidden.txt"},
      {"/a/..odd.rbf", "/a/..odd.txt"},
      {"", ""},
      {"/a/b/", "/a/b/"},
      {"..", ".."},
      {"/a/..", "/a/.."},
  };
  for (const auto& c : cases) EXPECT_EQ(ForceTextExtension(c.name), c.expected) << c.name;
}

// --- the dialog --------------------------------------------------------------------------

// What the user does in the dialog; the handler answers with its result.
using DialogSteps = std::function<void(TDialog&)>;

class ExportDialogTest : public MainFrameTest {
 protected:
  // A responder captures locals of its test by reference, so it must be gone before anything can
  // call it after the test body has ended.
  void TearDown() override {
    plat::setFileDialogResponder({});
    MainFrameTest::TearDown();
  }

  // The catalog: four tapes, the second marked deleted.
  QdeckMain& start() {
    std::vector<TAPE> tapes = {fullTape("Alpha", "Hall A", 1), fullTape("Bravo", "Hall B", 2),
                               fullTape("Charlie", "Hall C", 3), fullTape("Delta", "Hall D", 3)};
    tapes[1].deleted = 1;
    return startWithTapes(tapes);
  }

  // Runs Export As Text with the steps in place of the user; true when the
  // dialog was still open after them (they are then followed by Cancel).
  bool runExport(QdeckMain& frame, const DialogSteps& steps) {
    bool stillOpen = false;
    // The export command opens its dialog modally, and this handler takes the place of the modal
    // loop. A dialog other than the export one fails the test and is cancelled, so the run cannot
    // hang on it.
    auto previous = plat::setModalDialogHandler([&](TDialog& dialog) {
      if (dialog.GetResourceId() != IDD_SAVEASTEXT) {
        ADD_FAILURE() << "unexpected dialog " << dialog.GetResourceId();
        return IDCANCEL;
      }
      steps(dialog);
      // Once the dialog has closed itself its OK button can no longer be found, so the lookup
      // tells a finished export (false) from one that was refused and left the dialog open (true).
      stillOpen = dialog.ChildWithId(IDOK) != nullptr;
      if (stillOpen) dialog.PressButton(IDCANCEL);
      return IDCANCEL;
    });
    frame.EvCommand(CM_EXPORTTEXT);
    // The handler refers to locals of this call, so the previous one is put back before returning.
    plat::setModalDialogHandler(std::move(previous));
    return stillOpen;
  }

  // Save to file on, the name typed, OK.
  static DialogSteps toFile(const std::string& name, bool runEditor = false) {
    // The name is captured by value because the steps run after toFile has returned, when a
    // temporary passed as the name may be gone.
    return [name, runEditor](TDialog& d) {
      d.PressButton(D::IDC_SAVETOFILE);
      d.SetDlgItemText(D::IDC_FILENAME, name.c_str());
      // Pressing a check box toggles it, so it is pressed only when its present state differs from
      // the wanted one. An unconditional press would depend on how the dialog starts.
      if ((d.IsDlgButtonChecked(D::IDC_RUNEDITOR) == BST_CHECKED) != runEditor) d.PressButton(D::IDC_RUNEDITOR);
      d.PressButton(IDOK);
    };
  }

  // An editor that writes its argument count and arguments, one a line.
  std::string fakeEditor() {
    const std::string script = file("editor.sh");
    // Written beside and renamed, so the file appears whole to the waiting test.
    const std::string args = file("editor-args");
    // The first line written is the argument count, followed by the arguments. A path with spaces
    // that was split on the way would therefore show as a count above 1.
    writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + args + ".part' && mv '" + args +
                          ".part' '" + args + "'\n");
    ::chmod(script.c_str(), 0755);
    // The "txt" entry names the program to run. The extra word after it must not reach the editor:
    // the tests expect exactly one argument, the exported file.
    EXPECT_TRUE(plat::writeProfileString("Extensions", "txt", (script + " --ignored").c_str(), "win.ini"));
    return args;
  }

  // The editor runs as a process of its own and may write after the export has returned, so the
  // file is polled every 20 ms until it exists or the time is up.
  static std::string waitForFile(const std::string& path, int ms) {
    for (int waited = 0; waited < ms && !plat::fileExists(path); waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return readText(path);
  }

  // Text after the last line feed is dropped, so only finished lines are counted: "a\nb" gives
  // just "a".
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start));
    return out;
  }
};

TEST_F(ExportDialogTest, ExportsEveryRecordOrOnlyWhatTheFilterPasses) {
  QdeckMain& frame = start();
  const std::string out = file("all.txt");
  // False means the dialog closed by itself, which is how these tests recognise a successful
  // export.
  EXPECT_FALSE(runExport(frame, toFile(out)));
  std::vector<std::string> got = lines(readText(out));
  ASSERT_EQ(got.size(), 4u) << "the deleted tape too";
  EXPECT_EQ(got[1].substr(0, 5), "Bravo");
  EXPECT_EQ(got[0].size(), 116u);

  // With the filter: what MatchTape passes (never a deleted tape).
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Charlie");
  CurrentFilter.artistMode = 0;
  CurrentFilter.showAll = 0;
  plat::testing::MessageBoxScript boxes;
  // The first export has already made this file, so the second must ask before it replaces it.
  boxes.expect("already exists", IDYES);
  EXPECT_FALSE(runExport(frame, [&](TDialog& d) {
    d.PressButton(D::IDC_USEFILTER);
    toFile(out)(d);
  }));
  got = lines(readText(out));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].substr(0, 7), "Charlie");
}

TEST_F(ExportDialogTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  QdeckMain& frame = start();
  const std::string out = file("old.txt");
  writeText(out, "an older export\n");
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("already exists", IDNO);
    // Typed as "old.rbf": the question is about the file ".txt" names.
    EXPECT_TRUE(runExport(frame, toFile(file("old.rbf")))) << "No keeps the dialog open";
  }
  EXPECT_EQ(readText(out), "an older export\n");

  // A name the file dialog has asked about is not asked about again.
  plat::setFileDialogResponder([&](const plat::FileDialogRequest& request) {
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.defaultExtension, "txt");
    return std::optional<plat::FileDialogResult>({out, 1});
  });
  EXPECT_FALSE(runExport(frame, [](TDialog& d) {
    d.PressButton(D::IDC_SAVETOFILE);
    d.PressButton(D::IDC_RUNEDITOR);
    // The name has to come through Browse here. The same name typed into the field would bring up
    // the question again.
    d.PressButton(D::IDC_BROWSE);
    d.PressButton(IDOK);
  }));
  EXPECT_EQ(lines(readText(out)).size(), 4u);
}

TEST_F(ExportDialogTest, AFileThatCannotBeWrittenIsReportedAndNoEditorRuns) {
  QdeckMain& frame = start();
  const std::string args = fakeEditor();
  {
    plat::testing::MessageBoxScript boxes;
    // Only the failure is scripted. The target does not exist, so there is no question about
    // replacing it.
    boxes.expect("Unable to save the text to the file", IDOK);
    EXPECT_TRUE(runExport(frame, toFile(file("no such folder/out"), true)));
  }
  // A read-only older export is neither replaced nor opened.
  const std::string readOnly = file("locked.txt");
  writeText(readOnly, "kept\n");
  ::chmod(readOnly.c_str(), 0444);
  {
    plat::testing::MessageBoxScript boxes;
    // The replace question is not scripted although the file exists: a file that cannot be written
    // is reported at once, before the user is asked anything.
    boxes.expect("Unable to save the text to the file", IDOK);
    EXPECT_TRUE(runExport(frame, toFile(readOnly, true)));
  }
  EXPECT_EQ(readText(readOnly), "kept\n");

  // A disk that fills up in the middle: the older export stays whole.
  const std::string old = file("full.txt");
  // Far longer than the four exported lines (468 bytes), so a shortened or partly overwritten file
  // cannot compare equal.
  const std::string before(10000, 'x');
  writeText(old, before);
  plat::testing::MessageBoxScript boxes;
  boxes.expect("already exists", IDYES).expect("Unable to save the text to the file", IDOK);
  // Each line takes 117 bytes, so a limit of 150 lets the first through and stops the write within
  // the second.
  EXPECT_TRUE(plat::testing::withFileSizeLimit(150, [&] { return runExport(frame, toFile(old, true)); }));
  EXPECT_EQ(readText(old), before);
  // Gives an editor started by mistake time to leave its file, since checking at once could miss
  // it. The same argument file serves all three failures above.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(plat::fileExists(args)) << "no editor after a failure";
  for (const auto& entry : std::filesystem::directory_iterator(file("")))
    EXPECT_EQ(entry.path().string().find(".new-"), std::string::npos) << "nothing left beside it";
}

TEST_F(ExportDialogTest, TheEditorGetsTheFileAsOneArgument) {
  QdeckMain& frame = start();
  const std::string args = fakeEditor();
  // Quotes, spaces, a semicolon and "$(x)" would all be altered or split if the name passed
  // through a shell unquoted.
  const std::string typed = file("my \"best\" tapes; $(x).rbf");
  EXPECT_FALSE(runExport(frame, toFile(typed, true)));
  const std::string exported = file("my \"best\" tapes; $(x).txt");
  EXPECT_EQ(lines(readText(exported)).size(), 4u);
  EXPECT_EQ(waitForFile(args, 5000), "1\n" + exported + "\n");
}

TEST_F(ExportDialogTest, ACancelledExportKeepsTheLinesMadeAndStillOpensTheEditor) {
  // Enough records that the run is still going when the timer fires.
  std::vector<TAPE> tapes(3000, fullTape("Alpha", "Hall A", 1));
  QdeckMain& frame = startWithTapes(tapes);
  const std::string args = fakeEditor();
  const std::string out = file("part.txt");
  VerifyAbortedProcedures = 0;
  EXPECT_FALSE(runExport(frame, [&](TDialog& d) {
    // The progress dialog is a member of the concrete class. The reference cast throws if another
    // dialog turns up, which fails the test.
    auto& dialog = dynamic_cast<D&>(d);
    // Cancel as soon as the run lets a message through.
    frame.SetTimer(77, 0, [&] {
      // The timer may fire before the progress dialog exists, so it keeps firing until there is a
      // Cancel button to press, and then stops itself.
      if (dialog.progressDialog) {
        dialog.progressDialog->PressButton(IDC_PROGRESSCANCEL);
        frame.KillTimer(77);
      }
    });
    toFile(out, true)(d);
  }));
  // If the export ended before the timer saw a progress dialog, the timer is still set and its
  // callback refers to a dialog that is gone, so it is stopped here in any case.
  frame.KillTimer(77);
  const std::string text = readText(out);
  // How many lines get through depends on timing. An empty file is accepted; all 3000 lines are
  // not.
  EXPECT_LT(lines(text).size(), tapes.size());
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "whole lines only";
  EXPECT_EQ(waitForFile(args, 5000), "1\n" + out + "\n");
}

TEST_F(ExportDialogTest, ClipboardOnlyNoEditorAndNothingToDo) {
  QdeckMain& frame = start();
  const std::string args = fakeEditor();
  EXPECT_FALSE(runExport(frame, [](TDialog& d) {
    d.PressButton(D::IDC_CLIPBOARD);
    d.PressButton(D::IDC_CRLF);
    d.PressButton(IDOK);
  }));
  const std::optional<std::string> text = plat::clipboardText();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->substr(0, 5), "Alpha");
  // Four lines of 116 characters, each with the doubled four-character ending, make 480.
  EXPECT_EQ(text->size(), 4 * (116 + 4u));
  EXPECT_EQ(text->substr(116, 4), "\n\r\n\r");

  // Neither output: OK stays in the dialog, Cancel leaves it.
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Nothing to do!", IDOK);
    EXPECT_TRUE(runExport(frame, [](TDialog& d) { d.PressButton(IDOK); }));
  }
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Nothing to do!", IDCANCEL);
  EXPECT_FALSE(runExport(frame, [](TDialog& d) { d.PressButton(IDOK); }));
  // An editor is registered but must not have run after any of the three exports above, including
  // the one that did fill the clipboard.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(plat::fileExists(args));
}

TEST_F(ExportDialogTest, MakeDefaultStoresTheOptionsTheNextDialogShows) {
  QdeckMain& frame = start();
  // OK is never pressed; runExport leaves by Cancel. The options must therefore be stored by the
  // Make Default button itself.
  runExport(frame, [](TDialog& d) {
    d.PressButton(D::IDC_DELIMITED);
    if (auto* combo = d.ControlWithId<TComboBox>(D::IDC_DELIMITER)) combo->SetSelIndex(5);
    // The column combos have consecutive ids, so +2 is the third column, stored under the
    // one-based key "Column3". The combo index is the same number as the export kind.
    if (auto* combo = d.ControlWithId<TComboBox>(D::IDC_COLUMN1 + 2)) combo->SetSelIndex(EXPORT_NONE);
    d.PressButton(D::IDC_SAVETOFILE);
    d.PressButton(D::IDC_MAKEDEFAULT);
  });
  // The fallback of -1 differs from each expected value, so a key that was not written cannot pass
  // as stored. "LineFeed" was not touched above, which shows that unchanged options are written
  // too.
  EXPECT_EQ(plat::readProfileInt("Save As Text", "Column3", -1, "reelbook.ini"), EXPORT_NONE);
  EXPECT_EQ(plat::readProfileInt("Save As Text", "DelimiterID", -1, "reelbook.ini"), 5);
  EXPECT_EQ(plat::readProfileInt("Save As Text", "LineFeed", -1, "reelbook.ini"), 0);
  runExport(frame, [&](TDialog& d) {
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_DELIMITED), BST_CHECKED);
    EXPECT_EQ(d.ControlWithId<TComboBox>(D::IDC_COLUMN1 + 2)->GetSelIndex(), EXPORT_NONE);
    EXPECT_EQ(d.ControlWithId<TComboBox>(D::IDC_DELIMITER)->GetSelIndex(), 5);
    // The default name: the catalog's, with ".txt" for ".rbf".
    char name[512] = "";
    d.GetDlgItemText(D::IDC_FILENAME, name, sizeof name);
    EXPECT_EQ(std::string(name), file("tapes.txt"));
  });
}

}  // namespace
