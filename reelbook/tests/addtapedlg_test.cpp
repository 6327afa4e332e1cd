// The add/edit tape dialog in the real frame on a catalog file: a tape typed
// and saved (and read back from the file), an edit that replaces only its
// record and line, the save questions, dates the field cannot type, the date
// box on Save, saves that must not happen (a record changed meanwhile, a
// failed write, a full catalog), full titles and their jam codes, the song
// list, and the details.
#include "reelbook/app/addtapedlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/datedialog.h"
#include "reelbook/app/flipsdialog.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;
using Dlg = DarIde_AddTapeDlg;
using plat::testing::MessageBoxScript;

// Taking the array by reference lets N be the field's declared width. That bounds the read when a
// title fills its field to the last byte and leaves no terminator.
template <std::size_t N>
std::string textOf(const char (&field)[N]) {
  return plat::fieldText(field, N);
}

// Returns a copy of the texts from top to bottom, so a test can keep the list as it was and
// compare it after a save.
std::vector<std::string> lines(TListBox& list) {
  std::vector<std::string> out;
  char line[256];
  for (int i = 0; i < list.GetCount(); ++i) {
    list.GetString(line, i, sizeof line);
    out.emplace_back(line);
  }
  return out;
}

// Works on its own copy of the tape and returns it, so calls can be nested inside a catalog's
// initializer. Slots count from 0, and jam code 0 means the song has none.
TAPE withSong(TAPE tape, int slot, const char* title, int jamCode = 0) {
  plat::setFieldText(tape.songs[slot].title, sizeof tape.songs[slot].title, title);
  tape.songs[slot].jamCode = static_cast<std::int16_t>(jamCode);
  return tape;
}

// The usual course of a test: open() writes a catalog and starts the frame on it, edit() or the
// frame's AddTape() brings up the dialog, type() and choose() fill its controls, and record()
// reads the outcome back from the file. Save and Close are pressed on dialog(), so the tests go
// through the same controls as a user.
class AddTapeTest : public mainframe::MainFrameTest {
 protected:
  // The fixed clock makes the date of a new tape predictable: 06-01-2024 in the date field and
  // 06/01/24 in the save question.
  void SetUp() override {
    MainFrameTest::SetUp();
    plat::setClockForTesting("2024-06-01");
  }
  void TearDown() override {
    // Set only when the test called onModal(); otherwise there is no handler to put back.
    if (previousHandler_) plat::setModalDialogHandler(std::move(*previousHandler_));
    // Some tests take away the write permission, and a failed assertion can end them before they
    // restore it. The path is empty when open() was never called.
    if (path_.size()) ::chmod(path_.c_str(), 0644);
    MainFrameTest::TearDown();
    plat::setClockForTesting(nullptr);
  }

  // The frame with the catalog open and, before the open, a jam-code table
  // of three codes whose third is left out of searches.
  QdeckMain& open(const std::vector<TAPE>& tapes) {
    path_ = file("tapes.rbf");
    mainframe::writeCatalog(path_, tapes);
    QdeckMain& frame = startFrame();
    // The old table is released before its handle is overwritten with the new block.
    JamCodeTable = plat::freeBlock(JamCodeTable);
    // Room for entries 0 to 4, of which the loop fills 1 to 3. A song's jam code is the index into
    // this table, so the first code sits one entry in, and 0 is left to mean none.
    JamCodeTable = plat::allocBlock(5 * sizeof(JAMCODE));
    const char* names[] = {"Segue", "Encore", "Tuning / Jam"};
    for (int n = 1; n <= 3; ++n) {
      JAMCODE code{};
      std::strcpy(code.codeName, names[n - 1]);
      code.excludeFromSearch = n == 3;
      // The pointer from lockBlock is used for this one copy, and the block is unlocked again
      // before the next round.
      std::memcpy(plat::lockBlock(JamCodeTable) + n * sizeof(JAMCODE), &code, sizeof code);
      plat::unlockBlock(JamCodeTable);
    }
    // Codes run from 1 to this count. A higher one, such as the 7 in the full-title test, is
    // treated as no code.
    LabelPrefs.jamCodeCount = 3;
    // OpenCatalogFile takes no argument; the path reaches it through this global.
    PendingFileName = path_;
    frame.OpenCatalogFile();
    return frame;
  }

  // Reads from the file rather than from the program's globals, so it shows what was really
  // written. The local prefs keep LabelPrefs out of the read. A failed read is reported with its
  // record number and the test goes on, because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  TAPE record(int n) const {
    TAPE tape;
    tape.ClearData();
    std::int16_t number = static_cast<std::int16_t>(n);
    LABELPREFS prefs{};
    EXPECT_EQ(READTAPE(path_.c_str(), tape, number, prefs), 1) << "record " << n;
    return tape;
  }

  // Opens the tape of a list line as a double-click does.
  void edit(int line) {
    ASSERT_TRUE(plat::testing::doubleClickLineAsUser(*TapeListBox, line));
    ASSERT_NE(AddTapeWindow, nullptr);
    ASSERT_EQ(AddTapeOpen, 1);
  }

  // Dereferences the global pointer, so a dialog must be open: call edit() or AddTape() first, and
  // do not use it once the dialog has closed.
  Dlg& dialog() { return *AddTapeWindow; }
  void type(int id, const char* text) { dialog().SetDlgItemText(id, text); }
  std::string shown(int id) {
    char text[128] = "";
    dialog().GetDlgItemText(id, text, sizeof text);
    return text;
  }
  // For the jam lists the index is the code itself: choosing index 2 saves jam code 2, and index 0
  // is no code.
  void choose(int id, int index) {
    dialog().ControlWithId<plat::ListControl>(id)->SetSelIndex(index);
  }
  int chosen(int id) { return dialog().ControlWithId<plat::ListControl>(id)->GetSelIndex(); }

  // Modal dialogs (the date box, the details) are handed to `user`.
  void onModal(std::function<int(TDialog&)> user) {
    auto previous = plat::setModalDialogHandler(std::move(user));
    // Only the first call's result is the handler from before the test. A second call gets back
    // the test's own earlier handler, which TearDown must not reinstall.
    if (!previousHandler_) previousHandler_ = std::move(previous);
  }

  std::vector<unsigned char> fileBytes() const { return plat::testing::readBytes(path_); }

  std::string path_;
  // The optional tells "nothing to restore" apart from a previous handler that was itself empty.
  std::optional<plat::ModalDialogHandler> previousHandler_;
};

// Follows one dialog through both kinds of save: the first appends a record, the second must find
// that same record again and replace it.
TEST_F(AddTapeTest, ANewTapeIsSavedAsTheNextRecordAndASecondSaveReplacesIt) {
  QdeckMain& frame = open(
      {makeTape("Cream", "19680310", "Fillmore"), makeTape("Traffic", "19700101", "Ally Pally")});
  // Keeps the dialog open after Save, which the second half of the test depends on.
  SavesCloseDlgs = 0;
  frame.AddTape();
  ASSERT_NE(AddTapeWindow, nullptr);
  char caption[64] = "";
  dialog().GetText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Reelbook - Add New Tape");
  EXPECT_EQ(shown(TapeFuncs::IDC_DATE), "06-01-2024");
  // Two tapes take records 1 and 2, so the new one is to be record 3. RecordCount is one more than
  // the number of tapes, because record 0 holds none.
  EXPECT_EQ(CurrentRecord, 3);
  EXPECT_EQ(AddingNewTape, 1);

  const std::string full(32, 'W');  // fills the slot: no terminator before its jam code
  type(TapeFuncs::IDC_ARTIST, "Grateful Dead");
  type(Dlg::IDC_SORTKEY, "Dead");
  type(TapeFuncs::IDC_DATE, "5/8/77");
  type(TapeFuncs::IDC_LOCATION, "Barton Hall, Cornell");
  // Song controls and song slots run in step: the control at IDC_FIRSTSONG + 17 ends up in
  // songs[17].
  type(Dlg::IDC_FIRSTSONG, "Minglewood Blues");
  type(Dlg::IDC_FIRSTSONG + 1, (full + "+").c_str());  // the 33rd character is not taken
  choose(Dlg::IDC_FIRSTJAM + 1, 2);
  type(Dlg::IDC_FIRSTSONG + 17, "Scarlet Begonias");
  type(TapeFuncs::IDC_COMMENT1, "Soundboard, first gen");
  choose(Dlg::IDC_TAPE1TYPE, 1);
  type(Dlg::IDC_TAPE1TIME, "90");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));

  EXPECT_EQ(RecordCount, 4);
  EXPECT_EQ(GETTOTALTAPES(path_.c_str()), 4);
  const TAPE saved = record(3);
  EXPECT_EQ(textOf(saved.artist), "Grateful Dead");
  EXPECT_EQ(textOf(saved.artistSortKey), "Dead");
  // The typed 5/8/77 is stored as year, month and day in eight digits: 1977, 05, 08.
  EXPECT_EQ(textOf(saved.date), "19770508");
  EXPECT_EQ(textOf(saved.location), "Barton Hall, Cornell");
  EXPECT_EQ(textOf(saved.songs[0].title), "Minglewood Blues");
  EXPECT_EQ(textOf(saved.songs[1].title), full);
  EXPECT_EQ(int(saved.songs[1].jamCode), 2);
  EXPECT_EQ(textOf(saved.songs[17].title), "Scarlet Begonias");
  EXPECT_EQ(textOf(saved.comment1), "Soundboard, first gen");
  // No format was chosen in this test; a new tape gets this code without it.
  EXPECT_EQ(textOf(saved.formatCode), "C");
  EXPECT_EQ(int(saved.tape1TypeIndex), 1);
  EXPECT_EQ(int(saved.tape1Time), 90);

  ASSERT_EQ(TapeListBox->GetCount(), 3);
  EXPECT_NE(lines(*TapeListBox)[2].find("Grateful Dead"), std::string::npos);
  EXPECT_EQ(TapeListBox->GetSelIndex(), 2);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(EditListIndex, 2);
  EXPECT_EQ(CurrentRecord, 3);
  // With this flag cleared the next Save replaces record 3. Were it still set, the same tape would
  // be added again as record 4.
  EXPECT_EQ(AddingNewTape, 0);
  dialog().GetText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Edit Tape - 05/08/77");

  // The dialog goes on as an edit of the new record.
  type(TapeFuncs::IDC_COMMENT1, "Soundboard, second gen");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  EXPECT_EQ(RecordCount, 4);
  EXPECT_EQ(GETTOTALTAPES(path_.c_str()), 4);
  EXPECT_EQ(textOf(record(3).comment1), "Soundboard, second gen");
  EXPECT_EQ(TapeListBox->GetCount(), 3);
  EXPECT_EQ(ListIndexMap.size(), 3u);
}

TEST_F(AddTapeTest, SavingAnEditReplacesOnlyItsRecordAndLineAndClosesTheDialog) {
  open({makeTape("Cream", "19680310", "Fillmore"), makeTape("Traffic", "19700101", "Ally Pally"),
        makeTape("Yes", "19720101", "Rainbow")});
  const std::vector<std::string> before = lines(*TapeListBox);
  // The whole file is kept, so the check after the save covers every byte outside the edited
  // record.
  const std::vector<unsigned char> bytesBefore = fileBytes();
  edit(1);
  EXPECT_EQ(shown(TapeFuncs::IDC_ARTIST), "Traffic");
  EXPECT_EQ(dialog().recordNumber, 2);
  type(TapeFuncs::IDC_ARTIST, "Traffic (UK)");
  // SavesCloseDlgs is on: Save closes, and with nothing left unsaved no question comes.
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  plat::drainMessages();
  EXPECT_EQ(AddTapeOpen, 0);

  EXPECT_EQ(textOf(record(2).artist), "Traffic (UK)");
  const std::vector<unsigned char> bytesAfter = fileBytes();
  // Sizes must match before the loop, which uses one index for both copies.
  ASSERT_EQ(bytesAfter.size(), bytesBefore.size());
  for (std::size_t i = 0; i < bytesAfter.size(); ++i) {
    // Record 2 takes the bytes from 2 to 3 record sizes. Everything before and after it, record 0
    // included, must be untouched.
    if (i < 2 * TAPE_RECORD_SIZE || i >= 3 * TAPE_RECORD_SIZE) {
      ASSERT_EQ(bytesAfter[i], bytesBefore[i]) << i;
    }
  }
  const std::vector<std::string> after = lines(*TapeListBox);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_NE(after[1].find("Traffic (UK)"), std::string::npos);
  EXPECT_EQ(TapeListBox->GetSelIndex(), 1);
  EXPECT_EQ(RecordCount, 4);
}

// A question needs both the warning switched on and a real change. With the warning off, the last
// case, the change is dropped without a word and the file keeps its old comment.
TEST_F(AddTapeTest, SwitchingTapesAsksOnlyWithSaveWarningAndChanges) {
  open({makeTape("Cream", "19680310", "Fillmore"), makeTape("Traffic", "19700101", "Ally Pally")});
  struct Case {
    int saveWarning;
    bool change;
    int answer;  // 0: no question expected
    bool saved;
  } cases[] = {
      {1, true, IDYES, true},
      {1, true, IDNO, false},
      {1, false, 0, false},
      {0, true, 0, false},
  };
  edit(0);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    SaveWarning = static_cast<std::int16_t>(c.saveWarning);
    // Goes back to Cream at the start of each round. The dialog then shows Traffic without edits,
    // so this switch raises no question of its own.
    ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
    // Read anew each round, because the first case saves and so changes what the later ones must
    // find.
    const std::string before = textOf(record(1).comment1);
    // Numbered so that it differs from what an earlier round saved: after "change 0" is in the
    // file, typing it again would be no change.
    const std::string typed = "change " + std::to_string(n++);
    if (c.change) type(TapeFuncs::IDC_COMMENT1, typed.c_str());
    {
      MessageBoxScript boxes;
      if (c.answer) boxes.expect("Save changes to Cream 03/10/68?", c.answer);
      ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
    }
    EXPECT_EQ(textOf(record(1).comment1), c.saved ? typed : before);
    // Whatever the answer, the dialog shows the tape just selected, and it is current.
    EXPECT_EQ(shown(TapeFuncs::IDC_ARTIST), "Traffic");
    EXPECT_EQ(TapeListBox->GetSelIndex(), 1);
    EXPECT_EQ(CurrentRecord, 2);
    EXPECT_EQ(textOf(CurrentTape.artist), "Traffic");
    EXPECT_EQ(dialog().recordNumber, 2);
  }
}

// A new tape counts as unsaved even when nothing has been typed into it.
TEST_F(AddTapeTest, ClosingAnUnsavedNewTapeAsksWithTodaysDateAndNoDiscardsIt) {
  QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
  const std::vector<unsigned char> bytesBefore = fileBytes();
  frame.AddTape();
  {
    MessageBoxScript boxes;
    // The two blanks in a row are where the empty artist name stands between its separators.
    boxes.expect("Save changes to  06/01/24?", IDNO);
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_CLOSE));
  }
  EXPECT_EQ(AddTapeOpen, 0);
  // With the new tape discarded there is no current record and no selected line.
  EXPECT_EQ(CurrentRecord, -1);
  EXPECT_EQ(TapeListBox->GetSelIndex(), -1);
  EXPECT_EQ(RecordCount, 2);
  EXPECT_EQ(fileBytes(), bytesBefore);
}

TEST_F(AddTapeTest, AnUnreadableDateGoesThroughTheDateBoxAndItsCancelSavesNothing) {
  open({makeTape("Cream", "19680310", "Fillmore")});
  SavesCloseDlgs = 0;
  const std::vector<unsigned char> bytesBefore = fileBytes();
  const std::vector<std::string> linesBefore = lines(*TapeListBox);
  edit(0);
  type(TapeFuncs::IDC_DATE, "13/01/77");
  std::string proposed;
  // Collects the three parts in the order month, day, year, then cancels the box.
  onModal([&](TDialog& box) {
    EXPECT_EQ(box.GetResourceId(), IDD_DATEERROR);
    char part[8];
    for (int id : {DateErrorDlg::IDC_MONTH, DateErrorDlg::IDC_DAY, DateErrorDlg::IDC_YEAR}) {
      box.GetDlgItemText(id, part, sizeof part);
      proposed += std::string(part) + "|";
    }
    return IDCANCEL;
  });
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  EXPECT_EQ(proposed, "??|01|1977|");
  EXPECT_EQ(fileBytes(), bytesBefore);
  EXPECT_EQ(lines(*TapeListBox), linesBefore);
  EXPECT_EQ(AddTapeOpen, 1);  // the edits wait in the dialog
  EXPECT_EQ(shown(TapeFuncs::IDC_DATE), "13/01/77");

  // Takes the place of the cancelling handler. It types just the month, so the day and year in the
  // saved 19770701 are the ones the box proposed.
  onModal([](TDialog& box) {
    box.SetDlgItemText(DateErrorDlg::IDC_MONTH, "7");
    box.PressButton(IDOK);
    return IDOK;
  });
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  EXPECT_EQ(textOf(record(1).date), "19770701");
  EXPECT_EQ(shown(TapeFuncs::IDC_DATE), "07-01-1977");
  // The field now holds the date in its own long form, and that rewriting must not count as an
  // edit.
  EXPECT_EQ(dialog().HasTapeChanged(), 0);
}

// Dates a user cannot type back as they are stored: an unchanged field keeps
// the stored date, without the date box and without a save question.
TEST_F(AddTapeTest, DatesTheFieldCannotTypeSurviveLoadingAndSaving) {
  struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"19350508", "05-08-1935"},    // outside the two-digit years of the 1900s
      {"1977?\?01", "?\?-01-1977"},  // escaped: not trigraphs
      {"7904A   ", "Assorted"},
      {"79  G 12", "GDH # 12"},
  };
  std::vector<TAPE> tapes;
  for (const Case& c : cases) tapes.push_back(makeTape("Cream", c.stored, "Fillmore"));
  open(tapes);
  SavesCloseDlgs = 0;
  for (int line = 0; line < 4; ++line) {
    SCOPED_TRACE(cases[line].stored);
    // No question comes: nothing changed.
    ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, line));
    // A single click does not open the dialog, so the first round does it with edit(). In later
    // rounds the click has already switched the open dialog to the next tape.
    if (!AddTapeOpen) edit(line);
    EXPECT_EQ(shown(TapeFuncs::IDC_DATE), cases[line].shown);
    EXPECT_EQ(dialog().HasTapeChanged(), 0);
    // The second save starts from what the first left in the dialog, so a date that only goes
    // wrong after being shown again is noticed too.
    for (int save = 0; save < 2; ++save) {
      type(TapeFuncs::IDC_COMMENT1, ("saved " + std::to_string(save)).c_str());
      ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
      // Compares all eight bytes, so the trailing blanks of "7904A   " have to survive as well.
      EXPECT_EQ(std::string(record(line + 1).date, 8), cases[line].stored);
      EXPECT_EQ(shown(TapeFuncs::IDC_DATE), cases[line].shown);
    }
  }
}

// The dialog still holds the tape as it was loaded, while the file has moved on behind it.
TEST_F(AddTapeTest, ARecordChangedInTheFileMeanwhileIsNotOverwritten) {
  open({makeTape("Cream", "19680310", "Fillmore"), makeTape("Traffic", "19700101", "Ally Pally")});
  SavesCloseDlgs = 0;
  edit(0);
  // Meanwhile the tape is marked deleted in the file (as a delete does).
  TAPE gone = record(1);
  gone.deleted = 1;
  std::int16_t number = 1;
  LABELPREFS prefs{};
  ASSERT_EQ(WRITETAPE(path_.c_str(), gone, number, prefs), 1);
  // Taken after the outside change, so equal bytes later mean that the refused save wrote nothing
  // at all.
  const std::vector<unsigned char> bytesBefore = fileBytes();
  const std::vector<std::string> linesBefore = lines(*TapeListBox);

  type(TapeFuncs::IDC_ARTIST, "Cream (stale)");
  {
    MessageBoxScript boxes;
    boxes.expect("changed or deleted in the catalog", IDOK);
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  }
  EXPECT_EQ(fileBytes(), bytesBefore);
  EXPECT_EQ(lines(*TapeListBox), linesBefore);
  EXPECT_EQ(AddTapeOpen, 1);
  EXPECT_EQ(shown(TapeFuncs::IDC_ARTIST), "Cream (stale)");
}

// Opening another catalog closes the dialog with its question while the old
// file is still the open one: a Yes saves the tape there, never into the
// catalog being opened.
TEST_F(AddTapeTest, OpeningAnotherCatalogNeverSavesIntoIt) {
  QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
  const std::vector<unsigned char> firstBefore = fileBytes();
  edit(0);
  type(TapeFuncs::IDC_ARTIST, "Cream (edited)");
  const std::string other = file("other.rbf");
  mainframe::writeCatalog(
      other, {makeTape("Yes", "19720101", "Rainbow"), makeTape("Genesis", "19730101", "Lyceum")});
  const std::vector<unsigned char> otherBefore = plat::testing::readBytes(other);

  int questions = 0;
  // Opening a catalog may bring up other boxes, so a responder answers instead of a fixed script:
  // Yes to a save question, OK to the rest. It counts the questions about Cream, which must come
  // exactly once.
  auto previous = plat::setMessageBoxResponder([&](const plat::MessageBoxRequest& box) {
    if (box.text.find("Save changes to Cream") != std::string::npos) ++questions;
    return box.text.find("Save changes") != std::string::npos ? IDYES : IDOK;
  });
  PendingFileName = other;
  frame.OpenCatalogFile();
  plat::setMessageBoxResponder(std::move(previous));

  EXPECT_EQ(questions, 1);
  EXPECT_EQ(CatalogPath, other);
  EXPECT_EQ(AddTapeWindow, nullptr);
  EXPECT_EQ(plat::testing::readBytes(other), otherBefore);
  const std::vector<unsigned char> firstAfter = plat::testing::readBytes(path_);
  ASSERT_EQ(firstAfter.size(), firstBefore.size());
  TAPE first;
  // Record 1 starts one record size into the file. The cast to void* marks the bytewise copy into
  // a class type as intended.
  std::memcpy(static_cast<void*>(&first), firstAfter.data() + TAPE_RECORD_SIZE, sizeof first);
  EXPECT_EQ(textOf(first.artist), "Cream (edited)");
}

TEST_F(AddTapeTest, APasteMeanwhileLeavesThePastedRecordAloneAndTheSaveGoesToItsOwn) {
  open({makeTape("Cream", "19680310", "Fillmore")});
  SavesCloseDlgs = 0;
  edit(0);
  // A paste in the main window: a record appended, its line selected and current.
  TAPE pasted = makeTape("Pasted", "19900101", "Somewhere");
  // With one tape the count is 2, which is also the number of the next free record.
  std::int16_t number = RecordCount;
  ASSERT_EQ(WRITETAPE(path_.c_str(), pasted, number, LabelPrefs), 1);
  ListIndexMap.push_back(RecordCount);
  TapeListBox->AddString("Pasted");
  TapeListBox->SetSelIndex(1);
  CurrentRecord = RecordCount;
  // Raised last, because the map entry and the current record above both need the count from
  // before the paste.
  RecordCount = static_cast<std::int16_t>(RecordCount + 1);

  type(TapeFuncs::IDC_ARTIST, "Cream!");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  // CurrentRecord is 2 by now, so a save that went by it would have overwritten the pasted tape
  // instead of Cream.
  EXPECT_EQ(textOf(record(1).artist), "Cream!");
  EXPECT_EQ(textOf(record(2).artist), "Pasted");
  EXPECT_NE(lines(*TapeListBox)[0].find("Cream!"), std::string::npos);
  // Still the bare text added above, so the save did not rebuild this line.
  EXPECT_EQ(lines(*TapeListBox)[1], "Pasted");
  EXPECT_EQ(RecordCount, 3);
}

TEST_F(AddTapeTest, AFailedWriteSaysSoAndLeavesTheListAndTheMapsAlone) {
  QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
  SavesCloseDlgs = 0;
  frame.AddTape();
  type(TapeFuncs::IDC_ARTIST, "Grateful Dead");
  // Relies on the tests running as a user bound by file permissions; root could write the file
  // regardless.
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  {
    MessageBoxScript boxes;
    boxes.expect("Unable to save the tape to the file", IDOK);
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  }
  EXPECT_EQ(RecordCount, 2);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1}));
  EXPECT_EQ(TapeListBox->GetCount(), 1);
  // The tape still counts as new after the failure, which lets the second Save append it as record
  // 2.
  EXPECT_EQ(AddingNewTape, 1);
  // Record 0 and Cream: the failed save left no partial record at the end.
  EXPECT_EQ(fileBytes().size(), 2u * TAPE_RECORD_SIZE);

  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  EXPECT_EQ(RecordCount, 3);
  EXPECT_EQ(textOf(record(2).artist), "Grateful Dead");
}

// Another copy of the program appends to the same catalog while this one
// holds a new tape: this copy's tape goes behind it, and its count follows.
TEST_F(AddTapeTest, TwoCopiesAddingToOneCatalogKeepBothTapes) {
  QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
  SavesCloseDlgs = 0;
  frame.AddTape();
  type(TapeFuncs::IDC_ARTIST, "Grateful Dead");

  // The other copy counted two records too.
  LABELPREFS prefs{};
  TAPE other = makeTape("Other Copy", "19700101", "Elsewhere");
  // APPENDTAPE takes the number the caller expects and hands back the one it used. Here record 2
  // is still free, so the number stays as it was.
  std::int16_t otherNumber = 2;
  ASSERT_EQ(APPENDTAPE(path_.c_str(), other, otherNumber, prefs), 1);
  ASSERT_EQ(otherNumber, 2);

  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  EXPECT_EQ(textOf(record(2).artist), "Other Copy");
  EXPECT_EQ(textOf(record(3).artist), "Grateful Dead");
  // The count follows the file: records 0 to 3 exist, although this copy knew of just two when the
  // dialog opened.
  EXPECT_EQ(RecordCount, 4);
  EXPECT_EQ(CurrentRecord, 3);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 3}));

  // A second save of the dialog goes to its own record, not the other's.
  type(TapeFuncs::IDC_COMMENT1, "second save");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  EXPECT_EQ(textOf(record(2).artist), "Other Copy");
  EXPECT_EQ(textOf(record(3).comment1), "second save");

  // The other copy, still counting three, appends behind both.
  std::int16_t next = 3;
  ASSERT_EQ(APPENDTAPE(path_.c_str(), other, next, prefs), 1);
  // It expected record 3, but that one is taken by this copy's tape, so the append moves on to 4
  // and the file holds five records.
  EXPECT_EQ(next, 4);
  EXPECT_EQ(GETTOTALTAPES(path_.c_str()), 5);
}

TEST_F(AddTapeTest, ANewTapeGetsTheDefaultLabelFonts) {
  QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
  // Sets the default for the artist font alone, as face name and height. It turns up in font slot
  // 5, while the other slots fall back on built-in defaults.
  ASSERT_TRUE(plat::writeProfileString("Default Label Fonts", "Artist", "Courier New,40", IniFileName));
  SavesCloseDlgs = 0;
  frame.AddTape();
  // The preview and the label fonts dialog draw CurrentTape meanwhile.
  EXPECT_EQ(textOf(CurrentTape.fonts[5].lfFaceName), "Courier New");
  type(TapeFuncs::IDC_ARTIST, "Grateful Dead");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  const TAPE saved = record(2);
  EXPECT_EQ(textOf(saved.fonts[0].lfFaceName), "Arial");
  EXPECT_EQ(int(saved.fonts[0].lfHeight), 26);
  EXPECT_EQ(int(saved.dateSetFrontSize), 24);
  EXPECT_EQ(textOf(saved.fonts[1].lfFaceName), "Times New Roman");
  EXPECT_EQ(int(saved.fonts[1].lfHeight), 24);
  EXPECT_EQ(int(saved.locationSpineSize), 16);
  EXPECT_EQ(textOf(saved.fonts[5].lfFaceName), "Courier New");
  EXPECT_EQ(int(saved.fonts[5].lfHeight), 40);
  for (int slot : {2, 3, 4}) EXPECT_GT(int(saved.fonts[slot].lfHeight), 0) << slot;

  // An existing tape keeps the fonts it has, zero heights included.
  TapeListBox->SetSelIndex(-1);
  edit(0);
  type(TapeFuncs::IDC_COMMENT1, "edited");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  // The tape was written with empty fonts, so a save that filled in defaults for existing tapes
  // would show here.
  EXPECT_EQ(int(record(1).fonts[5].lfHeight), 0);
  EXPECT_EQ(textOf(record(1).fonts[5].lfFaceName), "");
}

// A catalog made read-only or removed while the dialog is open: the box says
// that the file cannot be written and why, for an edit and for a new tape.
TEST_F(AddTapeTest, ASaveIntoAFileThatCannotBeWrittenSaysWhy) {
  // The spoil functions capture nothing, so the lambdas convert to plain function pointers.
  struct Case {
    const char* name;
    bool newTape;
    void (*spoil)(const std::string&);
    const char* why;
  } cases[] = {
      {"read-only edit", false, [](const std::string& p) { ::chmod(p.c_str(), 0444); },
       "cannot be written: Permission denied"},
      {"read-only new tape", true, [](const std::string& p) { ::chmod(p.c_str(), 0444); },
       "cannot be written: Permission denied"},
      {"removed edit", false, [](const std::string& p) { std::remove(p.c_str()); },
       "cannot be written: No such file or directory"},
      {"removed new tape", true, [](const std::string& p) { std::remove(p.c_str()); },
       "cannot be written: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
    SavesCloseDlgs = 0;
    if (c.newTape)
      frame.AddTape();
    else
      edit(0);
    type(TapeFuncs::IDC_ARTIST, "Changed");
    const std::vector<std::string> linesBefore = lines(*TapeListBox);
    // Done only after the dialog is open and holds an edit, so that the failure happens in Save
    // and not in opening the catalog.
    c.spoil(path_);
    {
      MessageBoxScript boxes;
      boxes.expect(c.why, IDOK);
      ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
    }
    EXPECT_EQ(lines(*TapeListBox), linesBefore);
    EXPECT_EQ(RecordCount, 2);
    EXPECT_EQ(shown(TapeFuncs::IDC_ARTIST), "Changed");
    ::chmod(path_.c_str(), 0644);
    // The dialog still holds the unsaved "Changed"; with the warning off, closing it asks nothing.
    // The dialog goes first, then the frame, then the program's state, so the next round can start
    // a frame of its own.
    SaveWarning = 0;
    CloseAddTapeWindow();
    closeFrame();
    mainframe::resetProgramState();
  }
}

TEST_F(AddTapeTest, AddingToAFullCatalogIsRefused) {
  QdeckMain& frame = open({makeTape("Cream", "19680310", "Fillmore")});
  // Raising the count is enough to make the catalog look full; the file itself keeps its two
  // records.
  RecordCount = MAX_CATALOG_RECORDS;
  {
    MessageBoxScript boxes;
    boxes.expect("as many as a Reelbook file can hold", IDOK);
    frame.AddTape();
  }
  EXPECT_EQ(AddTapeWindow, nullptr);

  // A dialog that holds a new tape when the catalog fills up saves nothing.
  RecordCount = 2;
  frame.AddTape();
  type(TapeFuncs::IDC_ARTIST, "Grateful Dead");
  // The dialog was opened while there was room, so this time the check made by Save has to refuse
  // the tape.
  RecordCount = MAX_CATALOG_RECORDS;
  {
    MessageBoxScript boxes;
    boxes.expect("as many as a Reelbook file can hold", IDOK);
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  }
  EXPECT_EQ(GETTOTALTAPES(path_.c_str()), 2);
  EXPECT_EQ(ListIndexMap.size(), 1u);
  // Puts the count back in line with the file before the frame is taken down.
  RecordCount = 2;
}

TEST_F(AddTapeTest, AFullTitleKeepsItsJamCodeThroughEveryRead) {
  TAPE tape = makeTape("Cream", "19680310", "Fillmore");
  // Fills the title to its last byte. The jam code is a separate number, and neither may be lost
  // or altered by reading the other.
  std::memset(tape.songs[3].title, 'X', sizeof tape.songs[3].title);
  tape.songs[3].jamCode = 2;
  tape.songs[4] = tape.songs[3];
  tape.songs[4].jamCode = 7;  // no such code: shown and saved as none
  open({tape});
  SavesCloseDlgs = 0;
  edit(0);
  EXPECT_EQ(shown(Dlg::IDC_FIRSTSONG + 3), std::string(32, 'X'));
  EXPECT_EQ(chosen(Dlg::IDC_FIRSTJAM + 3), 2);
  EXPECT_EQ(chosen(Dlg::IDC_FIRSTJAM + 4), 0);
  EXPECT_EQ(dialog().HasTapeChanged(), 0);  // a code the table lacks is not an edit

  onModal([](TDialog&) { return IDOK; });  // the details, unchanged
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_DATA));
  // Opening and leaving the details must not disturb the code beside a full title.
  EXPECT_EQ(int(dialog().editedTape.songs[3].jamCode), 2);
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  const TAPE saved = record(1);
  EXPECT_EQ(std::string(saved.songs[3].title, 32), std::string(32, 'X'));
  EXPECT_EQ(int(saved.songs[3].jamCode), 2);
  EXPECT_EQ(int(saved.songs[4].jamCode), 0);
}

TEST_F(AddTapeTest, SavedTitlesJoinTheSongListOnceUnlessTheirCodeIsLeftOutOfSearches) {
  QdeckMain& frame = open({withSong(makeTape("Cream", "19680310", "Fillmore"), 0, "Sugaree")});
  // Opening the catalog has already put its one title in the list, so the first title typed below
  // is a duplicate.
  ASSERT_EQ(lines(*SongPaneListBox), (std::vector<std::string>{"Sugaree"}));
  SavesCloseDlgs = 0;
  frame.AddTape();
  type(Dlg::IDC_FIRSTSONG, "Sugaree");
  type(Dlg::IDC_FIRSTSONG + 1, "sugaree");  // another title: the list tells case apart
  type(Dlg::IDC_FIRSTSONG + 2, "Space");
  choose(Dlg::IDC_FIRSTJAM + 2, 3);  // left out of searches
  type(Dlg::IDC_FIRSTSONG + 20, "Deal   ");
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  // Saving the same titles again must not add them a second time.
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  // "Space" is missing because its code 3 is excluded, and "Deal" has lost the blanks typed after
  // it.
  EXPECT_EQ(lines(*SongPaneListBox), (std::vector<std::string>{"Deal", "Sugaree", "sugaree"}));
}

TEST_F(AddTapeTest, TheDetailsComeBackIntoTheTapeOnlyOnOk) {
  open({makeTape("Cream", "19680310", "Fillmore")});
  SavesCloseDlgs = 0;
  edit(0);
  // Cancel has to come first: after an OK the tape would already hold "D", and a Cancel that
  // wrongly copied the details back could not be told apart.
  for (int answer : {IDCANCEL, IDOK}) {
    // The answer is captured by value because the platform keeps the handler after this loop round
    // has ended.
    onModal([answer](TDialog& details) {
      EXPECT_EQ(details.GetResourceId(), IDD_FLIPS);
      details.ControlWithId<plat::ListControl>(TapeFuncs::IDC_FORMAT)->SetSelIndex(1);  // DAT
      details.PressButton(answer);
      return answer;
    });
    ASSERT_TRUE(dialog().PressButton(Dlg::IDC_DATA));
    // The tape was made without a format, so a cancelled box leaves the code empty.
    EXPECT_EQ(textOf(dialog().editedTape.formatCode), answer == IDOK ? "D" : "");
  }
  ASSERT_TRUE(dialog().PressButton(Dlg::IDC_SAVE));
  // OK changes just the tape held by the dialog; the new format reaches the file with Save.
  EXPECT_EQ(textOf(record(1).formatCode), "D");
}

}  // namespace
