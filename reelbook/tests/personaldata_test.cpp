// The personal data dialog and New File, in the whole frame offscreen: which
// headers show their data, what OK writes (the header alone, cut to its
// fields, nothing of the old record kept) and what a failed write leaves;
// the new file's name, its questions, its empty header and its open.
#include "reelbook/app/personaldata.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/menu.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/newcatalog.h"
#include "reelbook/resources/dialogs.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;
using plat::testing::MessageBoxScript;
using plat::testing::readBytes;
using Bytes = std::vector<unsigned char>;

// The result is the record's raw memory image, so comparing two of these also compares the bytes
// behind the terminators, which a comparison of field texts would miss.
Bytes bytesOf(const TAPE& t) {
  const auto* p = reinterpret_cast<const unsigned char*>(&t);
  return Bytes(p, p + sizeof t);
}

// Writes just the given records and adds no header, so the caller passes record 0 itself, or
// leaves it out to make a headerless file. mainframe::writeCatalog, by contrast, puts a header
// before its tapes: four tapes make five records.
void writeRecords(const std::string& path, const std::vector<TAPE>& records) {
  Bytes bytes;
  for (const TAPE& t : records) {
    const Bytes b = bytesOf(t);
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  plat::testing::writeBytes(path, bytes.data(), bytes.size());
}

// n counts from 0, the header. The file must hold at least (n + 1) * TAPE_RECORD_SIZE bytes, as
// nothing is checked here. Copying avoids a misaligned TAPE pointer: with records of 1819 bytes,
// record 1 starts at an odd offset.
TAPE recordOf(const Bytes& file, std::size_t n) {
  TAPE t;
  std::memcpy(static_cast<void*>(&t), file.data() + n * TAPE_RECORD_SIZE, sizeof t);
  return t;
}

// The buffer starts as an empty string and holds 255 characters and a terminator, so this suits
// the short texts of these dialogs and not texts of any length.
std::string itemText(const TDialog& dialog, int id) {
  char buffer[256] = "";
  dialog.GetDlgItemText(id, buffer, sizeof buffer);
  return buffer;
}

// A macro because sizeof must see the array itself; inside a function the field would have become
// a pointer. Pass it array fields only.
#define TEXT(field) plat::fieldText(field, sizeof(field))

using D = PersonalDataDialog;

// What the owner types, control by control.
struct Typed {
  int id;
  std::string text;
};

// A header of the given tag with every personal field filled, and bytes
// behind the terminators and in other fields that no header should carry.
TAPE fullHeader(const char* tag) {
  TAPE h;
  // The fill comes before the texts, so 'J' stays wherever no text is written. A save that carried
  // over any old byte would then differ from a header built on EmptyHeaderRecord.
  std::memset(static_cast<void*>(&h), 'J', sizeof h);
  // The header is a TAPE record used differently: the version tag sits in the date field, the
  // address in location, the notes in comment1, and the other personal fields in the titles of
  // songs picked by the PERSONAL_ indexes.
  plat::setFieldText(h.date, sizeof h.date, tag);
  plat::setFieldText(h.songs[PERSONAL_NAME].title, 32, "Ada Quill");
  plat::setFieldText(h.location, sizeof h.location, "14 Lanternfish Row");
  plat::setFieldText(h.songs[PERSONAL_CITY].title, 32, "Brackwater");
  plat::setFieldText(h.songs[PERSONAL_STATE].title, 32, "OR");
  plat::setFieldText(h.songs[PERSONAL_ZIP].title, 32, "97001");
  plat::setFieldText(h.songs[PERSONAL_PHONE1].title, 32, "555-0101");
  plat::setFieldText(h.songs[PERSONAL_PHONE2].title, 32, "555-0102");
  plat::setFieldText(h.comment1, sizeof h.comment1, "Trades welcome");
  return h;
}

// Runs the dialogs without a user. Handlers installed by the helpers play the user's part and must
// be set before the command or Execute that opens the dialog, since that call returns only when
// the dialog is done.
class PersonalDataTest : public mainframe::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // The dialog runs without the frame too.
    RegisterDialogResources();
    // Until a test says otherwise, a modal dialog or file dialog is a failure. It is answered as
    // cancelled, so the test goes on and reports instead of waiting for input.
    previousModal_ = plat::setModalDialogHandler([](TDialog& dialog) {
      ADD_FAILURE() << "Unexpected dialog " << dialog.GetResourceId();
      return IDCANCEL;
    });
    previousFile_ = plat::setFileDialogResponder([](const plat::FileDialogRequest& request) {
      ADD_FAILURE() << "Unexpected file dialog \"" << request.caption << "\"";
      return std::optional<plat::FileDialogResult>();
    });
  }
  void TearDown() override {
    // The handlers set by the tests hold the fixture's this pointer, so they are taken out before
    // the fixture goes away, and before the base class tears down.
    plat::setModalDialogHandler(std::move(previousModal_));
    plat::setFileDialogResponder(std::move(previousFile_));
    MainFrameTest::TearDown();
  }

  // The personal data dialog, played by the handler, which may press its
  // buttons; one it leaves open is cancelled.
  void onPersonalData(std::function<void(TDialog&)> user) {
    // The function is copied into the handler, which runs after this helper has returned. Whatever
    // the function itself captures by reference must still exist when the dialog runs. The
    // handler's IDCANCEL counts only for a dialog still open: after a pressed OK, Execute returns
    // IDOK.
    plat::setModalDialogHandler([this, user](TDialog& dialog) {
      EXPECT_EQ(dialog.GetResourceId(), IDD_PERSONALDATA);
      ++dialogsRun;
      user(dialog);
      return IDCANCEL;
    });
  }
  // Types the texts and presses OK.
  void typeAndOk(std::vector<Typed> typed) {
    // Controls not named in the list keep the text the dialog loaded into them, which is how a
    // test checks that untouched fields survive a save.
    onPersonalData([typed](TDialog& d) {
      for (const Typed& t : typed) d.SetDlgItemText(t.id, t.text.c_str());
      EXPECT_TRUE(d.PressButton(IDOK));
    });
  }
  void cancelPersonalData() {
    onPersonalData([](TDialog& d) { EXPECT_TRUE(d.PressButton(IDCANCEL)); });
  }

  // The fields the dialog shows for the file at the path, control 200 first.
  std::vector<std::string> shownFor(const std::string& path) {
    // The handler refers to this call's vector, so it serves only the Execute below; the next
    // dialog needs a handler of its own. The result has nine entries, the file label and then
    // eight personal fields.
    std::vector<std::string> shown;
    onPersonalData([&](TDialog& d) {
      for (int id : {D::IDC_FILENAME, D::IDC_NAME, D::IDC_ADDRESS, D::IDC_CITY, D::IDC_STATE, D::IDC_ZIP,
                     D::IDC_PHONE1, D::IDC_PHONE2, D::IDC_NOTES})
        shown.push_back(itemText(d, id));
    });
    PersonalDataDialog dialog(nullptr, IDD_PERSONALDATA, nullptr, path);
    dialog.Execute();
    return shown;
  }

  // The save dialog answers with the path.
  void chooseInSaveDialog(const std::string& path) {
    // Keeps the request so that a test can check its caption, filter and extension afterwards. The
    // path is returned just as given; forcing the catalog extension is left to the code under
    // test.
    plat::setFileDialogResponder([this, path](const plat::FileDialogRequest& request) {
      saveRequest = request;
      return std::optional<plat::FileDialogResult>(plat::FileDialogResult{path, 1});
    });
  }

  // A catalog of two tapes, open, which a refused New must leave as it was.
  void openPrevious() {
    previous = file("previous.rbf");
    mainframe::writeCatalog(previous, {makeTape("Alder Creek", "19700101", "Grange Hall"),
                                       makeTape("Birch Row", "19710202", "Mill Barn")});
    // The pending name must be set before the frame starts, because starting the frame is what
    // opens the file.
    PendingFileName = previous;
    startFrame();
    ASSERT_EQ(CatalogPath, previous);
    // Read after the open, so later comparisons show only what the New command did to the file.
    previousBytes = readBytes(previous);
  }
  void expectPreviousStillOpen() {
    EXPECT_EQ(CatalogPath, previous);
    EXPECT_EQ(CatalogOpen, 1);
    // The record count includes the header, the list does not: two tapes give 3 and 2.
    EXPECT_EQ(RecordCount, 3);
    EXPECT_EQ(TapeListBox->GetCount(), 2);
    EXPECT_EQ(readBytes(previous), previousBytes);
    EXPECT_EQ(MainFrame->GetMenu()->GetResourceId(), IDM_CATALOG);
  }

  std::string caption() const {
    char text[512] = "";
    MainFrame->GetText(text, sizeof text);
    return text;
  }

  // Counts only the dialogs played through onPersonalData and is not reset within a test, so 0
  // means that the personal data was never asked for.
  int dialogsRun = 0;
  // Empty until the save dialog has been asked for through chooseInSaveDialog; afterwards it holds
  // the latest request.
  std::optional<plat::FileDialogRequest> saveRequest;
  std::string previous;
  Bytes previousBytes;

 private:
  plat::ModalDialogHandler previousModal_;
  plat::FileDialogResponder previousFile_;
};

// --- the dialog --------------------------------------------------------------------

TEST_F(PersonalDataTest, EveryKnownHeaderShowsItsDataAndAnythingElseShowsEmptyFields) {
  // The values of fullHeader in the order in which shownFor reads the controls, without the file
  // label.
  const std::vector<std::string> full = {"Ada Quill", "14 Lanternfish Row", "Brackwater", "OR", "97001",
                                         "555-0101", "555-0102", "Trades welcome"};
  const std::vector<std::string> empty(8, "");
  struct Case {
    const char* tag;  // nullptr: no file at all
    bool shows;
  } cases[] = {
      {CURRENT_VERSION_TAG, true},
      {VERSION_TAG_GEN2, true},
      {VERSION_TAG_GEN1, true},
      // Above the current tag, but no version this program knows.
      {"vizar101", false},
      {"zzzzzzzz", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag ? c.tag : "(missing file)");
    const std::string path = file("header.rbf");
    // The cases share one path, so the file of the case before must go, or the case without a file
    // would find it.
    std::filesystem::remove(path);
    if (c.tag) writeRecords(path, {fullHeader(c.tag)});
    const Bytes before = readBytes(path);
    std::vector<std::string> shown = shownFor(path);
    ASSERT_EQ(shown.size(), 9u);
    // A longer path is shortened in the label, and the length of the temporary folder's name is
    // not under the test's control.
    if (path.size() <= 40) {
      EXPECT_EQ(shown.front(), "File: " + path);
    }
    // With the label gone, the eight personal fields line up with the two lists above.
    shown.erase(shown.begin());
    EXPECT_EQ(shown, c.shows ? full : empty);
    EXPECT_EQ(readBytes(path), before) << "showing writes nothing";
  }
}

TEST_F(PersonalDataTest, ALongPathLosesItsBeginningAndKeepsTheFileName) {
  std::filesystem::create_directories(file("a rather long folder name/and another folder"));
  const std::string path = file("a rather long folder name/and another folder/tapes.rbf");
  mainframe::writeCatalog(path, {});
  // Whole folders go, the file's name stays.
  const std::vector<std::string> shown = shownFor(path);
  ASSERT_FALSE(shown.empty());
  // The shortened path has 32 characters. Keeping the folder before it as well would add 26 and
  // make 58, more than the 40 that the test above takes as shown whole.
  EXPECT_EQ(shown.front(), "File: .../and another folder/tapes.rbf");
}

TEST_F(PersonalDataTest, OkWritesTheHeaderAloneCutToItsFieldsAndLeavesEveryTape) {
  const std::string path = file("tapes.rbf");
  TAPE tape1 = makeTape("Gravel Moth", "19770508", "Barton Hall");
  TAPE tape2 = makeTape("Tin Heron", "19780101", "Mill Barn");
  // One tape is marked as deleted, so the test also shows that saving the header neither drops nor
  // unmarks such a record.
  tape2.deleted = 1;
  writeRecords(path, {fullHeader(CURRENT_VERSION_TAG), tape1, tape2});
  Bytes tail = readBytes(path);
  tail.push_back(0x55);  // a piece of a record at the end stays too
  plat::testing::writeBytes(path, tail.data(), tail.size());
  // Cut only after the complete file has been written. What is left is the two tapes and the odd
  // byte, 2 * 1819 + 1 = 3639 bytes, to compare with the file after the save.
  tail.erase(tail.begin(), tail.begin() + TAPE_RECORD_SIZE);

  const std::string forty(40, 'N');
  // Three texts are longer than their fields, the state is emptied, and the zip code and phones
  // are not touched and must come back from the old header.
  typeAndOk({{D::IDC_NAME, forty},
             {D::IDC_ADDRESS, std::string(50, 'A')},
             {D::IDC_CITY, "Port Ellery"},
             {D::IDC_STATE, ""},
             {D::IDC_NOTES, std::string(100, 'x')}});
  PersonalDataDialog dialog(nullptr, IDD_PERSONALDATA, nullptr, path);
  EXPECT_EQ(dialog.Execute(), IDOK);

  const Bytes after = readBytes(path);
  ASSERT_EQ(after.size(), 3u * TAPE_RECORD_SIZE + 1);
  EXPECT_EQ(Bytes(after.begin() + TAPE_RECORD_SIZE, after.end()), tail) << "the tapes are untouched";
  // The header as a new one is, with the fields typed and kept: no byte of the old one.
  TAPE expected = EmptyHeaderRecord();
  // Fields keep one byte for the terminator: of 40 typed characters, 31 fit into the 32 bytes of
  // the title. The state is not set here, because an emptied field equals the zeros of the new
  // header.
  plat::setFieldText(expected.songs[PERSONAL_NAME].title, 32, std::string(31, 'N').c_str());
  plat::setFieldText(expected.location, sizeof expected.location, std::string(41, 'A').c_str());
  plat::setFieldText(expected.songs[PERSONAL_CITY].title, 32, "Port Ellery");
  plat::setFieldText(expected.songs[PERSONAL_ZIP].title, 32, "97001");
  plat::setFieldText(expected.songs[PERSONAL_PHONE1].title, 32, "555-0101");
  plat::setFieldText(expected.songs[PERSONAL_PHONE2].title, 32, "555-0102");
  plat::setFieldText(expected.comment1, sizeof expected.comment1, std::string(78, 'x').c_str());
  EXPECT_EQ(Bytes(after.begin(), after.begin() + TAPE_RECORD_SIZE), bytesOf(expected));
  // A size of 31 and not 32 shows that the last byte of the field is still a terminator.
  EXPECT_EQ(TEXT(recordOf(after, 0).songs[PERSONAL_NAME].title).size(), 31u);
}

TEST_F(PersonalDataTest, ACurrentFileSavedThroughTheFrameOpensAgainWithoutAConversion) {
  const std::string path = file("tapes.rbf");
  PendingFileName = path;
  mainframe::writeCatalog(path, {makeTape("Gravel Moth", "19770508", "Barton Hall")});
  QdeckMain& frame = startFrame();
  typeAndOk({{D::IDC_NAME, "Ada Quill"}, {D::IDC_ADDRESS, "14 Lanternfish Row"}});
  // Goes through the frame's command, unlike the tests that build the dialog themselves, so the
  // path comes from the open catalog.
  frame.EvCommand(CM_PERSONALDATA);
  EXPECT_EQ(dialogsRun, 1);
  const Bytes saved = readBytes(path);
  EXPECT_EQ(TEXT(recordOf(saved, 0).songs[PERSONAL_NAME].title), "Ada Quill");
  EXPECT_EQ(TEXT(recordOf(saved, 0).date), CURRENT_VERSION_TAG);

  // The next open finds the current tag and changes nothing.
  {
    // A script without expectations: this open has nothing to ask or report, whereas an older file
    // would bring up the notice of a file revision.
    MessageBoxScript none;
    PendingFileName = path;
    frame.OpenCatalogFile();
  }
  EXPECT_EQ(readBytes(path), saved);
  EXPECT_EQ(TapeListBox->GetCount(), 1);

  // Shown again as saved; Cancel writes nothing.
  std::string name;
  onPersonalData([&](TDialog& d) {
    name = itemText(d, D::IDC_NAME);
    // The text is changed before Cancel, so a Cancel that saved would show up in the bytes of the
    // file.
    d.SetDlgItemText(D::IDC_NAME, "Someone Else");
    EXPECT_TRUE(d.PressButton(IDCANCEL));
  });
  frame.EvCommand(CM_PERSONALDATA);
  EXPECT_EQ(name, "Ada Quill");
  EXPECT_EQ(readBytes(path), saved);

  // Nothing while a long operation runs.
  BusyFlag = 1;
  frame.EvCommand(CM_PERSONALDATA);
  BusyFlag = 0;
  // The handler is still installed, so a dialog opened while busy would have made this 3. The two
  // counted are the OK and the Cancel above.
  EXPECT_EQ(dialogsRun, 2);
}

TEST_F(PersonalDataTest, AHeaderThatCannotBeWrittenIsReportedAndTheBoxStaysWithWhatWasTyped) {
  const std::string path = file("tapes.rbf");
  writeRecords(path, {fullHeader(CURRENT_VERSION_TAG), makeTape("Gravel Moth", "19770508", "Barton Hall")});
  // Mode bits do not hold back root, so this case needs an ordinary user account.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const Bytes before = readBytes(path);
  struct Case {
    std::string path;
    const char* report;
  } cases[] = {
      {path, "The file has not been changed."},
      {"", "No catalog file is open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    bool stayed = false;
    std::string typed;
    onPersonalData([&](TDialog& d) {
      d.SetDlgItemText(D::IDC_NAME, "Ada Quill");
      {
        // The script lives only around the press of OK, which ties the report to that press and
        // not to the Cancel further down.
        MessageBoxScript boxes;
        boxes.expect(c.report, IDOK);
        // True means that the button could be pressed, not that the save worked; the failure shows
        // in the message box and in the dialog staying open.
        EXPECT_TRUE(d.PressButton(IDOK));
      }
      // Both values are taken before Cancel closes the dialog; afterwards they would say nothing
      // about the failed save.
      stayed = d.IsWindowVisible();
      typed = itemText(d, D::IDC_NAME);
      EXPECT_TRUE(d.PressButton(IDCANCEL));
    });
    PersonalDataDialog dialog(nullptr, IDD_PERSONALDATA, nullptr, c.path);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(typed, "Ada Quill");
  }
  EXPECT_EQ(readBytes(path), before);
  ::chmod(path.c_str(), 0644);
}

// --- New File ----------------------------------------------------------------------

TEST(NewCatalogFileName, TheFileGetsTheCatalogExtensionAndKeepsItsFoldersAndCase) {
  struct Case {
    const char* chosen;
    const char* name;
  } cases[] = {
      {"/home/ada/tapes/new.txt", "/home/ada/tapes/new.rbf"},
      {"/home/ada/my.dir/tapes", "/home/ada/my.dir/tapes.rbf"},
      {"/home/ada/a.b.c", "/home/ada/a.b.rbf"},
      {"/home/Ada/TAPES/MINE.RBF", "/home/Ada/TAPES/MINE.rbf"},
      {"/home/ada/mine.rbf", "/home/ada/mine.rbf"},
      {"/home/ada/tapes.", "/home/ada/tapes.rbf"},
      {"tapes", "tapes.rbf"},
  };
  // Only a dot in the last part of the path starts an extension: "my.dir/tapes" keeps its folder
  // and gains ".rbf", "a.b.c" loses only ".c", and "tapes." does not end up with two dots. An
  // extension in capitals is replaced too, while the name before it keeps its case.
  for (const Case& c : cases) EXPECT_EQ(NewCatalogFileName(c.chosen), c.name) << c.chosen;
}

TEST_F(PersonalDataTest, NewFileMakesACatalogWithTheOwnersHeaderAndOpensIt) {
  openPrevious();
  // The song window of the old file shows its titles.
  MainFrame->ToggleSongWindow();
  // Checked first so that the closed pane and empty song list at the end prove a change and not a
  // state that was there from the start.
  ASSERT_EQ(SongListFilled, 1);
  ASSERT_EQ(PaneLayout, 2);

  const std::string path = file("Collection.rbf");
  chooseInSaveDialog(path);
  std::string shownFile;
  // The checks inside the handler run while New File is still waiting for the dialog, and so see
  // the state between creating the file and writing the owner's data.
  onPersonalData([&](TDialog& d) {
    // The frame already names the new file behind the box.
    EXPECT_EQ(caption(), "Reelbook - " + path);
    EXPECT_EQ(CatalogPath, path);
    shownFile = itemText(d, D::IDC_FILENAME);
    EXPECT_EQ(itemText(d, D::IDC_NAME), "");
    d.SetDlgItemText(D::IDC_NAME, "Ada Quill");
    d.SetDlgItemText(D::IDC_ADDRESS, "14 Lanternfish Row");
    EXPECT_TRUE(d.PressButton(IDOK));
  });
  {
    MessageBoxScript none;
    MainFrame->EvCommand(CM_FILENEW);
  }
  // Stops the test here if the save dialog was never asked for, since the lines below read through
  // the optional.
  ASSERT_TRUE(saveRequest);
  EXPECT_TRUE(saveRequest->save);
  EXPECT_EQ(saveRequest->caption, "Reelbook - Create A New File");
  EXPECT_EQ(saveRequest->defaultExtension, ".rbf");
  EXPECT_EQ(saveRequest->filter, "Reelbook Files (*.rbf)|*.rbf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|");
  EXPECT_EQ(dialogsRun, 1);
  // Only the last part is compared, because the label drops leading folders of a long path.
  EXPECT_EQ(shownFile.substr(shownFile.rfind('/')), "/Collection.rbf");

  const Bytes made = readBytes(path);
  ASSERT_EQ(made.size(), static_cast<std::size_t>(TAPE_RECORD_SIZE));
  TAPE expected = EmptyHeaderRecord();
  plat::setFieldText(expected.songs[PERSONAL_NAME].title, 32, "Ada Quill");
  plat::setFieldText(expected.location, sizeof expected.location, "14 Lanternfish Row");
  EXPECT_EQ(made, bytesOf(expected));

  EXPECT_EQ(CatalogPath, path);
  EXPECT_EQ(CatalogOpen, 1);
  // An empty catalog still has its header record, so the count is 1 and not 0.
  EXPECT_EQ(RecordCount, 1);
  EXPECT_EQ(SelectionKind, 0);
  EXPECT_EQ(CurrentRecord, 0);
  EXPECT_EQ(TapeListBox->GetCount(), 0);
  EXPECT_TRUE(ListIndexMap.empty());
  EXPECT_EQ(MainFrame->GetMenu()->GetResourceId(), IDM_CATALOG);
  EXPECT_EQ(caption(), "Reelbook - " + path);
  // The song window of the old file closed; it holds no old titles.
  EXPECT_EQ(PaneLayout, 1);
  EXPECT_EQ(SongPaneListBox->GetCount(), 0);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(readBytes(previous), previousBytes) << "the old file is only no longer open";
}

TEST_F(PersonalDataTest, CancelInThePersonalDataGivesOneEmptyHeaderRecord) {
  openPrevious();
  // A current tape with bytes behind its terminators, which no header may take.
  std::memset(static_cast<void*>(&CurrentTape), 'S', sizeof CurrentTape);
  const std::string path = file("empty.rbf");
  chooseInSaveDialog(path);
  cancelPersonalData();
  {
    MessageBoxScript none;
    MainFrame->EvCommand(CM_FILENEW);
  }
  const Bytes made = readBytes(path);
  // The size, the offset and the tag are written out as numbers and text, not taken from the
  // program's constants, so a change of the record layout that would make existing files
  // unreadable fails here.
  ASSERT_EQ(made.size(), 1819u);
  // Zeros but for the tag in the date field at offset 21.
  Bytes expected(1819, 0);
  std::memcpy(expected.data() + 21, "vizar100", 8);
  EXPECT_EQ(made, expected);
  EXPECT_EQ(CatalogPath, path);
  EXPECT_EQ(CatalogOpen, 1);
  EXPECT_EQ(RecordCount, 1);
}

TEST_F(PersonalDataTest, CancelInTheSaveDialogChangesNothing) {
  openPrevious();
  // An empty optional is how the save dialog reports Cancel.
  plat::setFileDialogResponder([](const plat::FileDialogRequest&) { return std::optional<plat::FileDialogResult>(); });
  MessageBoxScript none;
  MainFrame->EvCommand(CM_FILENEW);
  expectPreviousStillOpen();
  EXPECT_EQ(dialogsRun, 0);
}

TEST_F(PersonalDataTest, AnotherFileThatTheExtensionNamesIsReplacedOnlyAfterItsOwnQuestion) {
  openPrevious();
  const std::string chosen = file("old.txt");
  const std::string forced = file("old.rbf");
  // The save dialog is answered with old.txt, which does not exist, while the file at stake is
  // old.rbf. Only the program can ask about that one, because it changes the name after the dialog
  // has closed.
  mainframe::writeCatalog(forced, {makeTape("Keep Me", "19700101", "Somewhere")});
  const Bytes kept = readBytes(forced);
  chooseInSaveDialog(chosen);
  {
    MessageBoxScript boxes;
    boxes.expect("old.rbf already exists.\nDo you want to replace it?", IDNO);
    MainFrame->EvCommand(CM_FILENEW);
  }
  EXPECT_EQ(readBytes(forced), kept);
  EXPECT_FALSE(std::filesystem::exists(chosen));
  expectPreviousStillOpen();
  EXPECT_EQ(dialogsRun, 0);

  // The answer of the save dialog is still installed from the first round; only the personal data
  // needs a handler now, since Yes leads on to it.
  cancelPersonalData();
  {
    MessageBoxScript boxes;
    boxes.expect("old.rbf already exists.", IDYES);
    MainFrame->EvCommand(CM_FILENEW);
  }
  // The file is now a single header record, so the tape it held is gone and not merely hidden.
  EXPECT_EQ(readBytes(forced), bytesOf(EmptyHeaderRecord()));
  EXPECT_EQ(CatalogPath, forced);
  EXPECT_FALSE(std::filesystem::exists(chosen));

  // A name the dialog returned as it stands was asked about there.
  chooseInSaveDialog(forced);
  cancelPersonalData();
  {
    MessageBoxScript none;
    MainFrame->EvCommand(CM_FILENEW);
  }
  // One dialog after Yes and one after the unchanged name; the round answered with No never got
  // that far.
  EXPECT_EQ(dialogsRun, 2);
}

TEST_F(PersonalDataTest, AFileThatCannotBeCreatedLeavesTheOpenCatalog) {
  openPrevious();
  const std::string readOnly = file("locked.rbf");
  mainframe::writeCatalog(readOnly, {makeTape("Keep Me", "19700101", "Somewhere")});
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const Bytes kept = readBytes(readOnly);
  // Two reasons for the same failure: a folder that does not exist, and an existing file that may
  // not be written. Neither brings up the question about replacing, as both names already end in
  // the catalog extension.
  for (const std::string& path : {file("no such folder/new.rbf"), readOnly}) {
    SCOPED_TRACE(path);
    chooseInSaveDialog(path);
    {
      MessageBoxScript boxes;
      boxes.expect("Unable to create the file: " + path, IDOK);
      MainFrame->EvCommand(CM_FILENEW);
    }
    expectPreviousStillOpen();
  }
  EXPECT_EQ(readBytes(readOnly), kept);
  // Creating the file comes before the personal data, so a failure there must not let the user
  // type into a dialog first.
  EXPECT_EQ(dialogsRun, 0);
  ::chmod(readOnly.c_str(), 0644);
}

TEST_F(PersonalDataTest, ANewFileWhoseHeaderCannotBeWrittenIsRemovedAndNoCatalogIsOpen) {
  openPrevious();
  const std::string path = file("new.rbf");
  chooseInSaveDialog(path);
  // The limit still lets an empty file be created, so the failure comes only at the header. OK
  // reports it and leaves the dialog open; Cancel then has to write the empty header, which fails
  // too and leads to the removal.
  onPersonalData([](TDialog& d) {
    d.SetDlgItemText(D::IDC_NAME, "Ada Quill");
    {
      MessageBoxScript boxes;
      boxes.expect("Unable to save the personal data", IDOK);
      EXPECT_TRUE(d.PressButton(IDOK));
    }
    EXPECT_TRUE(d.PressButton(IDCANCEL));
  });
  {
    MessageBoxScript boxes;
    boxes.expect("The file has been removed and no catalog is open.", IDOK);
    // Room for no whole record: every write of the header fails.
    plat::testing::withFileSizeLimit(100, [&] { MainFrame->EvCommand(CM_FILENEW); });
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(CatalogOpen, 0);
  EXPECT_EQ(CatalogPath, "");
  // 0 stands for no catalog at all, as against 1 for an open catalog without tapes. The previous
  // catalog is not opened again, though its file is unchanged.
  EXPECT_EQ(RecordCount, 0);
  EXPECT_EQ(MainFrame->GetMenu()->GetResourceId(), IDM_NOCATALOG);
  EXPECT_EQ(caption(), "Reelbook");
  EXPECT_EQ(TapeListBox->GetCount(), 0);
  EXPECT_EQ(readBytes(previous), previousBytes);
}

// --- after the rebuild of a headerless file ------------------------------------------

TEST_F(PersonalDataTest, AHeaderlessFileGetsTheOwnersDataInItsNewHeader) {
  TAPE oldTape = makeTape("Gravel Moth", "770508", "Barton Hall");
  // The old letter must arrive as a source index after the rebuild: 'F' becomes 4, checked below
  // in record 1.
  oldTape.oldSourceLetter = 'F';
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const std::string path = file(ok ? "old-ok.rbf" : "old-cancel.rbf");
    // No header is written, so the file starts with a tape, which is what makes the open rebuild
    // it.
    writeRecords(path, {oldTape, makeTape("Tin Heron", "780101", "Mill Barn")});
    // The frame starts in the first round only; the second opens its file in the same frame, on
    // top of the first catalog.
    if (!MainFrame) startFrame();
    onPersonalData([&](TDialog& d) {
      const std::string shown = itemText(d, D::IDC_FILENAME);
      EXPECT_EQ(shown.substr(shown.rfind('/')), path.substr(path.rfind('/')));
      EXPECT_EQ(itemText(d, D::IDC_NAME), "");
      EXPECT_EQ(itemText(d, D::IDC_ADDRESS), "");
      d.SetDlgItemText(D::IDC_NAME, "Ada Quill");
      // The name is typed in both rounds, so the Cancel round shows that typed text is dropped
      // while the rebuild itself stands.
      EXPECT_TRUE(d.PressButton(ok ? IDOK : IDCANCEL));
    });
    {
      MessageBoxScript boxes;
      boxes.expect("There has been a minor file revision", IDOK);
      PendingFileName = path;
      MainFrame->OpenCatalogFile();
    }
    const Bytes after = readBytes(path);
    // Two tapes went in and three records come out: the new header takes place 0 and the tapes
    // move up by one.
    ASSERT_EQ(after.size(), 3u * TAPE_RECORD_SIZE);
    TAPE expected = EmptyHeaderRecord();
    if (ok) plat::setFieldText(expected.songs[PERSONAL_NAME].title, 32, "Ada Quill");
    EXPECT_EQ(Bytes(after.begin(), after.begin() + TAPE_RECORD_SIZE), bytesOf(expected));
    EXPECT_EQ(int(recordOf(after, 1).sourceIndex), 4);
    EXPECT_EQ(CatalogPath, path);
    EXPECT_EQ(RecordCount, 3);
    EXPECT_EQ(TapeListBox->GetCount(), 2);
    EXPECT_EQ(BusyFlag, 0);
  }
  EXPECT_EQ(dialogsRun, 2);
}

}  // namespace
