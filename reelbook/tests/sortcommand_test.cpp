// The sort command as the user runs it: the options dialog, the refusals,
// the rebuilt list, and the catalog kept whole when the sort is cancelled or
// cannot write its file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/sortcatalog.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::MainFrameTest;
using mainframe::makeTape;

// Reads the file in binary, so that no byte is translated and two results can be compared as the
// exact file contents. A file that cannot be opened gives an empty string, not an error.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Bare names without the directory, in whatever order the directory yields them. A comparison with
// a fixed list is therefore sound only for one expected file, as in the cancel test.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  return names;
}

// --- the command ----------------------------------------------------------------

class SortCommandTest : public MainFrameTest {
 protected:
  std::vector<std::string> listLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < TapeListBox->GetCount(); ++i) {
      // Cleared for each row, so a row that delivers no text shows up as an empty line and not as
      // a repeat of the row before it.
      char line[256] = "";
      TapeListBox->GetString(line, i);
      lines.push_back(line);
    }
    return lines;
  }

  // The file's tapes as "artist date location".
  static std::vector<std::string> fileTapes(const std::string& path) {
    const std::string bytes = readAll(path);
    std::vector<std::string> tapes;
    // Starts one record in, because record 0 is the header. The condition needs a whole record, so
    // a torn tail is left out: a file of six records gives five tapes.
    for (std::size_t at = TAPE_RECORD_SIZE; at + TAPE_RECORD_SIZE <= bytes.size(); at += TAPE_RECORD_SIZE) {
      TAPE t;
      // Copied out, not cast in place, because a position inside the string carries no alignment
      // promise for a TAPE.
      std::memcpy(static_cast<void*>(&t), bytes.data() + at, sizeof t);
      // The field widths go along because a text that fills its field has no terminator behind it.
      tapes.push_back(plat::fieldText(t.artist, sizeof t.artist) + " " +
                      plat::fieldText(t.date, sizeof t.date) + " " +
                      plat::fieldText(t.location, sizeof t.location));
    }
    return tapes;
  }
};

// Options the user picks: artist, date descending, location.
int pickArtistNewestLocation(TDialog& dialog) {
  // The three combo boxes have consecutive ids, and the selection indexes 0, 1 and 2 stand for
  // artist, date and location.
  dialog.ControlWithId<TComboBox>(SortOptsDlg::IDC_FIELD1)->SetSelIndex(0);
  dialog.ControlWithId<TComboBox>(SortOptsDlg::IDC_FIELD1 + 1)->SetSelIndex(1);
  dialog.ControlWithId<TComboBox>(SortOptsDlg::IDC_FIELD1 + 2)->SetSelIndex(2);
  // Each sort field owns two radio buttons, ascending at IDC_ASCENDING1 + 2 * f and descending
  // right after it. The second field has f = 1, so its buttons are + 2 and + 3. Both are set, so
  // the pair is consistent whatever Check does to its neighbour.
  dialog.ControlWithId<TRadioButton>(SortOptsDlg::IDC_ASCENDING1 + 3)->Check();
  dialog.ControlWithId<TRadioButton>(SortOptsDlg::IDC_ASCENDING1 + 2)->Uncheck();
  dialog.PressButton(IDOK);
  return IDOK;
}

TEST_F(SortCommandTest, SortsByArtistNewestFirstAndLocationAndTheFileKeepsItAfterARestart) {
  // The tapes need all three keys. Amber leads by artist; the two Copper Owls tapes share artist
  // and date, so location puts Albany before Boston; the Tin Heron tapes differ by date, and
  // descending order puts 1979 before 1977.
  QdeckMain& frame = startWithTapes({makeTape("Tin Heron", "19770101", "Austin"),
                                     makeTape("Copper Owls", "19780202", "Boston"),
                                     makeTape("Tin Heron", "19790303", "Eugene"),
                                     makeTape("Copper Owls", "19780202", "Albany"),
                                     makeTape("Amber", "19800404", "Dayton")});
  // The handler takes the place of a user at the modal dialog. The earlier handler is put back
  // right after the command, so that later dialogs do not run this one.
  plat::ModalDialogHandler before = plat::setModalDialogHandler(pickArtistNewestLocation);
  frame.SortCatalog();
  plat::setModalDialogHandler(before);

  const std::vector<std::string> expected = {
      "Amber 19800404 Dayton", "Copper Owls 19780202 Albany", "Copper Owls 19780202 Boston",
      "Tin Heron 19790303 Eugene", "Tin Heron 19770101 Austin"};
  EXPECT_EQ(fileTapes(CatalogPath), expected);
  // The file itself was reordered, so the list maps its lines straight to records 1 to 5. Record 0
  // is the header and has no line.
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 2, 3, 4, 5}));
  const std::vector<std::string> shown = listLines();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_NE(shown[0].find("Amber"), std::string::npos);
  EXPECT_NE(shown[3].find("Eugene"), std::string::npos);
  // Record 0 is the header, so this value means that no tape is current after the sort.
  EXPECT_EQ(CurrentRecord, 0);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(frame.progressDialog, nullptr);
  char value[32] = "";
  plat::readProfileString("SortOptions", "Field2", "", value, sizeof value, "reelbook.ini");
  EXPECT_STREQ(value, "Date");
  // 1 stands for descending and 0 for ascending. The default of -1 tells a key that was not
  // written from a stored 0.
  EXPECT_EQ(plat::readProfileInt("SortOptions", "Field2Comp", -1, "reelbook.ini"), 1);
  EXPECT_EQ(plat::readProfileInt("SortOptions", "Field1Comp", -1, "reelbook.ini"), 0);

  // A restart lists the file as the sort left it.
  const std::string path = CatalogPath;
  closeFrame();
  PendingFileName = path;
  startFrame();
  EXPECT_EQ(listLines(), shown);
  EXPECT_EQ(fileTapes(path), expected);
}

TEST_F(SortCommandTest, TheDialogShowsTheStoredOptionsAndResetGivesTheDefaults) {
  std::vector<TAPE> tapes = {makeTape("A", "19770101", "X"), makeTape("B", "19770101", "X"),
                             makeTape("C", "19770101", "X"), makeTape("D", "19770101", "X")};
  tapes[3].deleted = 1;
  QdeckMain& frame = startWithTapes(tapes);
  // Written before the dialog opens. Field3, Field1Comp and Field2Comp are left out on purpose of
  // the check that missing keys fall back to defaults: the third combo must show index 2 and the
  // first field ascending.
  for (auto [key, value] : {std::pair{"Field1", "gen."}, {"Field2", "Nonsense"}, {"Field3Comp", "1"},
                            {"PackWhileSorting", "1"}, {"ClearFilter", "0"}})
    ASSERT_TRUE(plat::writeProfileString("SortOptions", key, value, "reelbook.ini"));
  CurrentFilter.showAll = 1;
  // Set at the end of the handler. Without it the test would also pass if the dialog had not
  // opened and its checks had not run.
  int result = 0;
  plat::ModalDialogHandler before = plat::setModalDialogHandler([&](TDialog& dialog) {
    auto combo = [&](int f) { return dialog.ControlWithId<TComboBox>(SortOptsDlg::IDC_FIELD1 + f); };
    EXPECT_STREQ(dialog.GetClassName(), "SortOptsDlg");
    // Within the frame's edges, which are known only once it shows.
    const TRect r = dialog.GetWindowRect();
    // The tolerance of 4 pixels absorbs the frame's edges. Vertically the dialog sits 15 pixels
    // above centre: on a screen 768 high, a dialog 300 high belongs at 384 - 150 - 15 = 219.
    EXPECT_NEAR(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - r.Width() / 2, 4);
    EXPECT_NEAR(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - r.Height() / 2 - 15, 4) << "above the middle";
    EXPECT_EQ(combo(0)->GetCount(), SORT_FIELD_KINDS);
    EXPECT_EQ(combo(0)->GetSelIndex(), 5) << "found without regard to case";
    EXPECT_EQ(combo(1)->GetSelIndex(), -1) << "an unknown name selects nothing";
    EXPECT_EQ(combo(2)->GetSelIndex(), 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(SortOptsDlg::IDC_ASCENDING1), BST_CHECKED);
    // The third field's descending button, 2 * 2 + 1 = 5, turned on by the stored Field3Comp of 1.
    // Reset below must move the choice to button 4, its ascending partner.
    EXPECT_EQ(dialog.IsDlgButtonChecked(SortOptsDlg::IDC_ASCENDING1 + 5), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(SortOptsDlg::IDC_PACK), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(SortOptsDlg::IDC_CLEARFILTER), BST_UNCHECKED);
    EXPECT_TRUE(dialog.ChildWithId(SortOptsDlg::IDC_PACK)->IsWindowEnabled()) << "a tape is marked";
    EXPECT_FALSE(dialog.ChildWithId(SortOptsDlg::IDC_CLEARFILTER)->IsWindowEnabled())
        << "no filter restricts the list";
    dialog.PressButton(SortOptsDlg::IDC_RESET);
    EXPECT_EQ(combo(0)->GetSelIndex(), 0);
    EXPECT_EQ(combo(1)->GetSelIndex(), 1);
    EXPECT_EQ(combo(2)->GetSelIndex(), 2);
    EXPECT_EQ(dialog.IsDlgButtonChecked(SortOptsDlg::IDC_ASCENDING1 + 4), BST_CHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(SortOptsDlg::IDC_PACK), BST_CHECKED) << "the boxes stay";
    result = 1;
    dialog.PressButton(IDCANCEL);
    return IDCANCEL;
  });
  // Taken after the frame has opened the catalog, so the comparison covers the sort command alone.
  const std::string file = readAll(CatalogPath);
  frame.SortCatalog();
  plat::setModalDialogHandler(before);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(readAll(CatalogPath) == file) << "Cancel sorts nothing";
  EXPECT_EQ(int{CurrentFilter.showAll}, 1) << "Cancel takes no option";
  char value[32] = "";
  plat::readProfileString("SortOptions", "Field1", "", value, sizeof value, "reelbook.ini");
  EXPECT_STREQ(value, "gen.") << "nor writes one";
}

TEST_F(SortCommandTest, PackingAFileOfMarkedTapesLeavesTheHeaderAndAnEmptyList) {
  std::vector<TAPE> tapes = {makeTape("B", "19770101", "X"), makeTape("A", "19770101", "X")};
  tapes[0].deleted = tapes[1].deleted = 1;
  plat::testing::MessageBoxScript advice;
  // The script must exist before the frame starts, because opening a file with this share of
  // marked tapes brings up the advice. The answer No keeps both tapes in the file, so that the
  // sort is what removes them.
  advice.expect("Pack the file now?", IDNO);
  PendingFileName = file("tapes.rbf");
  mainframe::writeCatalog(PendingFileName, tapes);
  QdeckMain& frame = startFrame();
  // Record 0 of the opened file. Packing away both tapes must leave exactly these bytes.
  const std::string header = readAll(CatalogPath).substr(0, TAPE_RECORD_SIZE);
  plat::ModalDialogHandler before = plat::setModalDialogHandler([](TDialog& dialog) {
    dialog.CheckDlgButton(SortOptsDlg::IDC_PACK, BST_CHECKED);
    dialog.PressButton(IDOK);
    return IDOK;
  });
  frame.SortCatalog();
  plat::setModalDialogHandler(before);
  EXPECT_TRUE(readAll(CatalogPath) == header);
  // The count includes the header, so 1 means a catalog without tapes.
  EXPECT_EQ(RecordCount, 1);
  EXPECT_EQ(DeletedCount, 0);
  EXPECT_EQ(TapeListBox->GetCount(), 0);
  EXPECT_EQ(plat::readProfileInt("SortOptions", "PackWhileSorting", -1, "reelbook.ini"), 1);
}

TEST_F(SortCommandTest, ListsOfNoneOrOneTapeAreRefusedWithTheirOwnText) {
  for (const auto& [tapes, text] :
       {std::pair{std::vector<TAPE>{}, "Cannot sort an empty list."},
        {std::vector<TAPE>{makeTape("A", "19770101", "X")}, "Cannot sort a list of only one item."}}) {
    SCOPED_TRACE(text);
    PendingFileName = file("tapes.rbf");
    mainframe::writeCatalog(PendingFileName, tapes);
    QdeckMain& frame = startFrame();
    const std::string file = readAll(CatalogPath);
    // Accepts the options if the dialog comes up, so the test holds whether the refusal comes
    // before or after it.
    plat::ModalDialogHandler before =
        plat::setModalDialogHandler([](TDialog& dialog) { dialog.PressButton(IDOK); return IDOK; });
    {
      // The script lives just for the command, apart from the starting and closing of the frame in
      // each round.
      plat::testing::MessageBoxScript boxes;
      boxes.expect(text, IDOK);
      frame.SortCatalog();
    }
    plat::setModalDialogHandler(before);
    EXPECT_TRUE(readAll(CatalogPath) == file);
    // Both rounds use the same file name, so the frame has to let go of the catalog before the
    // next round writes it.
    closeFrame();
  }
}

TEST_F(SortCommandTest, ACancelledOrUnwritableSortLeavesFileListAndStateAsTheyWere) {
  // Enough tapes for the sort to outlast the pump's time budget; written in
  // one go.
  constexpr int kTapes = 20000;
  // The records are joined in memory behind one header, in the layout the catalog file has: header
  // first, then one TAPE after another.
  TAPE header = mainframe::makeHeader();
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  for (int i = 0; i < kTapes; ++i) {
    // The numbers count down from Band 20000 to Band 1, so the records do not already stand in
    // sorted order and a finished sort would change the file.
    TAPE tape = makeTape(("Band " + std::to_string(kTapes - i)).c_str(), "19770101", "X");
    // One marked tape, at record 8, gives packing something to drop. A pack that went through
    // despite the cancel would show as a changed record count and a DeletedCount of 0.
    tape.deleted = i == 7 ? 1 : 0;
    bytes.append(reinterpret_cast<const char*>(&tape), sizeof tape);
  }
  PendingFileName = file("tapes.rbf");
  std::ofstream(PendingFileName, std::ios::binary) << bytes;
  QdeckMain& frame = startFrame();
  const std::string file = readAll(CatalogPath);
  const std::vector<std::int16_t> map = ListIndexMap;
  plat::ModalDialogHandler before = plat::setModalDialogHandler([&](TDialog& dialog) {
    dialog.CheckDlgButton(SortOptsDlg::IDC_PACK, BST_CHECKED);
    dialog.PressButton(IDOK);
    return IDOK;
  });
  // Shared by both failures. The directory must hold the catalog and nothing else, so a temporary
  // file left behind by the sort fails the test too.
  auto expectUnchanged = [&] {
    EXPECT_TRUE(readAll(CatalogPath) == file);
    EXPECT_EQ(ListIndexMap, map);
    EXPECT_EQ(RecordCount, kTapes + 1);
    EXPECT_EQ(DeletedCount, 1);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(frame.progressDialog, nullptr);
    EXPECT_EQ(filesIn(std::filesystem::path(CatalogPath).parent_path()),
              std::vector<std::string>{"tapes.rbf"});
  };

  // Cancel while the sort runs, confirmed.
  VerifyAbortedProcedures = 1;
  constexpr int kTimer = 4711;
  // The timer can fire only while messages are handled, which the running sort must do for a
  // cancel to work. It waits until the progress dialog exists, then stops itself before raising
  // the flag, so one cancel leads to one question.
  frame.SetTimer(kTimer, 1, [&frame] {
    if (!frame.progressDialog) return;
    frame.KillTimer(kTimer);
    frame.cancelFlag = 1;
  });
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Cancel File Sort?", IDYES);
    frame.SortCatalog();
  }
  // Needed if the sort ended before the timer saw the progress dialog: a timer still running would
  // cancel the second sort below.
  frame.KillTimer(kTimer);
  expectUnchanged();

  // The sorted file cannot be written.
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Unable to sort the file", IDOK);
    // Room for the header and one tape, while the packed result needs 20,000 records, so the
    // writing fails part way. The limit covers the command alone, not the reading back afterwards.
    plat::testing::withFileSizeLimit(2 * TAPE_RECORD_SIZE, [&] { frame.SortCatalog(); });
  }
  expectUnchanged();
  plat::setModalDialogHandler(before);
}

}  // namespace
