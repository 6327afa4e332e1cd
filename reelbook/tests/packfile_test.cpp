// Deleting, packing and un-deleting: the pack against a plain filter of the
// records, the catalog kept whole when the pack cannot finish or another
// program holds it, and the commands as the user runs them.
#include "reelbook/app/packfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/dialog.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::MainFrameTest;
using mainframe::makeTape;

constexpr char kAdvice[] = "More than 25% of the tapes in this file are marked for deletion.";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string recordBytes(const TAPE& tape) {
  return {reinterpret_cast<const char*>(&tape), sizeof tape};
}

// A catalog whose tapes are marked as the pattern says ('x' marked); the
// header carries bytes behind its texts that a pack must not touch, and a
// partial record follows the last whole one.
std::string catalogBytes(const std::string& marks) {
  TAPE header = mainframe::makeHeader();
  std::memset(header.location + 20, 0x5a, 10);
  std::string bytes = recordBytes(header);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    TAPE tape = makeTape(("Band " + std::to_string(i)).c_str(), "19770508", "Hall");
    tape.deleted = marks[i] == 'x' ? 1 : 0;
    bytes += recordBytes(tape);
  }
  return bytes + std::string(100, '\x7f');
}

// The reference: record 0, then every unmarked record, nothing else.
std::string keptBytes(const std::string& catalog) {
  std::string kept = catalog.substr(0, TAPE_RECORD_SIZE);
  for (std::size_t at = TAPE_RECORD_SIZE; at + TAPE_RECORD_SIZE <= catalog.size();
       at += TAPE_RECORD_SIZE) {
    TAPE tape;
    std::memcpy(static_cast<void*>(&tape), catalog.data() + at, sizeof tape);
    if (tape.deleted == 0) kept += catalog.substr(at, TAPE_RECORD_SIZE);
  }
  return kept;
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename());
  return names;
}

TEST(PackCatalog, KeepsExactlyTheUnmarkedRecordsBehindAnUntouchedHeader) {
  // Marks at the start, between kept tapes, at the end, everywhere, nowhere.
  for (const std::string marks : {"x..", ".x.x.", "..xx", "xxx", "...", "x.x.xx.x"}) {
    SCOPED_TRACE(marks);
    plat::testing::TempDir dir;
    const std::string path = dir.file("tapes.rbf");
    const std::string before = catalogBytes(marks);
    writeAll(path, before);
    std::int16_t kept = 0;
    ASSERT_EQ(PackCatalog(path, {}, &kept), PackResult::Packed);
    const std::string after = readAll(path);
    EXPECT_EQ(after, keptBytes(before));
    EXPECT_EQ(after.size(), static_cast<std::size_t>(kept) * TAPE_RECORD_SIZE);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"tapes.rbf"})
        << "nothing left beside it";
  }
}

TEST(PackCatalog, AFailedOrInterruptedPackLeavesTheCatalogAsItWas) {
  plat::testing::TempDir dir;
  const std::string path = dir.file("tapes.rbf");
  const std::string before = catalogBytes(".x.......");
  writeAll(path, before);
  // The new file cannot grow beyond three records.
  EXPECT_EQ(
      plat::testing::withFileSizeLimit(3 * TAPE_RECORD_SIZE, [&] { return PackCatalog(path, {}); }),
      PackResult::Unwritten);
  EXPECT_EQ(readAll(path), before);
  // The program ends after the last record, before the rename.
  EXPECT_EQ(PackCatalog(path, [](int done, int total) { return done < total; }),
            PackResult::Stopped);
  EXPECT_EQ(readAll(path), before);
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"tapes.rbf"});
  EXPECT_EQ(PackCatalog(dir.file("missing.rbf"), {}), PackResult::Unreadable);
}

TEST(PackCatalog, IsRefusedWhileAnotherProgramHoldsTheCatalog) {
  plat::testing::TempDir dir;
  const std::string path = dir.file("tapes.rbf");
  const std::string before = catalogBytes("x.");
  writeAll(path, before);
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::File file;
    if (!file.open(path, plat::FileMode::ReadWrite) || !file.lockExclusive()) ::_exit(1);
    char c = 0;
    if (::write(ready[1], "1", 1) != 1 || ::read(done[0], &c, 1) != 1) ::_exit(1);
    ::_exit(0);
  }
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  EXPECT_EQ(PackCatalog(path, {}), PackResult::Locked);
  EXPECT_EQ(readAll(path), before);
  ASSERT_EQ(::write(done[1], "1", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(PackCatalog(path, {}), PackResult::Packed);
}

TEST(PackCatalog, TheAdviceStartsAtAQuarterOfTheRecords) {
  EXPECT_TRUE(PackAdvised(1, 4));
  EXPECT_FALSE(PackAdvised(1, 5));
  EXPECT_FALSE(PackAdvised(0, 0));
}

// The last line goes: nothing shifts, no line stays selected, no tape is
// current, and 1 marked of 4 records brings the advice.
TEST_F(MainFrameTest, DeletingTheLastLineMarksItsRecordAndOffersThePack) {
  QdeckMain& frame = startWithTapes({makeTape("Band A", "19770508", "Ithaca"),
                                     makeTape("Band B", "19780101", "Austin"),
                                     makeTape("Band C", "19790202", "Boston")});
  DeleteWarning = 0;
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 2));
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect(kAdvice, IDNO);
    frame.EvCommand(CM_DELETETAPE);
  }
  EXPECT_EQ(TapeListBox->GetCount(), 2);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 2}));
  EXPECT_EQ(TapeListBox->GetSelIndex(), -1);
  EXPECT_EQ(CurrentRecord, 0);
  EXPECT_EQ(DeletedList, (std::vector<std::int16_t>{3}));
  EXPECT_EQ(BusyFlag, 0);
  char hint[128] = "?";
  StatusBar->GetText(hint, sizeof hint);
  EXPECT_STREQ(hint, "");  // no "double-click to edit" for the deleted tape
  TAPE stored;
  std::int16_t n = 3;
  ASSERT_EQ(READTAPE(CatalogPath.c_str(), stored, n, LabelPrefs), 1);
  EXPECT_EQ(int{stored.deleted}, 1);  // a copy: the field is unaligned
  // With no line selected there is nothing to delete.
  CurrentRecord = 1;
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Cannot perform action: No object selected.", IDOK);
    frame.EvCommand(CM_DELETETAPE);
  }
  EXPECT_EQ(DeletedList, (std::vector<std::int16_t>{3}));
}

// Un-deleting every tape closes the dialog without a pack; the tapes stand
// at the end of the list.
TEST_F(MainFrameTest, UnDeletingEveryTapeClosesThePackDialog) {
  std::vector<TAPE> tapes = {
      makeTape("Band A", "19770508", "Ithaca"), makeTape("Band B", "19780101", "Austin"),
      makeTape("Band C", "19790202", "Boston"), makeTape("Band D", "19800303", "Dayton"),
      makeTape("Band E", "19810404", "Eugene")};
  tapes[0].deleted = tapes[3].deleted = 1;
  plat::testing::MessageBoxScript openAdvice;
  openAdvice.expect(kAdvice, IDNO);
  QdeckMain& frame = startWithTapes(tapes);
  ASSERT_EQ(DeletedCount, 2);
  const std::int64_t length = plat::fileLength(CatalogPath);
  std::vector<std::string> shown;
  int result = 0;
  plat::ModalDialogHandler before = plat::setModalDialogHandler([&](TDialog& dialog) {
    auto* list = dialog.ControlWithId<TListBox>(PackDlg::IDC_LIST);
    for (int i = 0; i < list->GetCount(); ++i) {
      char line[128] = "";
      list->GetString(line, i);
      shown.push_back(line);
    }
    for (int left = 2; left > 0; --left) {
      list->SetSelIndex(0);
      dialog.PressButton(PackDlg::IDC_UNDELETE);
    }
    result = dialog.IsWindowVisible() ? 1 : 2;
    return IDOK;
  });
  frame.EvCommand(CM_PACK);
  plat::setModalDialogHandler(before);
  EXPECT_EQ(result, 2) << "the dialog closed itself";
  EXPECT_EQ(shown, (std::vector<std::string>{"Band A 05-08-77 Ithaca", "Band D 03-03-80 Dayton"}));
  EXPECT_EQ(plat::fileLength(CatalogPath), length) << "no pack";
  EXPECT_EQ(DeletedCount, 0);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{2, 3, 5, 1, 4}));
  EXPECT_EQ(TapeListBox->GetSelIndex(), 4);
}

// Pack from the dialog: the reopened catalog lists exactly the kept tapes.
TEST_F(MainFrameTest, PackingReopensTheCatalogWithTheKeptTapes) {
  std::vector<TAPE> tapes = {
      makeTape("Band A", "19770508", "Ithaca"), makeTape("Band B", "19780101", "Austin"),
      makeTape("Band C", "19790202", "Boston"), makeTape("Band D", "19800303", "Dayton"),
      makeTape("Band E", "19810404", "Eugene")};
  tapes[1].deleted = 1;
  QdeckMain& frame = startWithTapes(tapes);
  const std::string original = readAll(CatalogPath);
  const std::string expected = keptBytes(original);
  plat::ModalDialogHandler before = plat::setModalDialogHandler([](TDialog&) { return IDOK; });
  // Refused while another holder has the lock, and a new file that cannot
  // be written: each says so and leaves file and state as they were.
  {
    plat::File holder;
    ASSERT_TRUE(holder.open(CatalogPath, plat::FileMode::ReadWrite) && holder.lockExclusive());
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Another copy of Reelbook is using the file", IDOK);
    frame.EvCommand(CM_PACK);
  }
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Unable to pack the file", IDOK);
    plat::testing::withFileSizeLimit(2 * TAPE_RECORD_SIZE, [&] { frame.EvCommand(CM_PACK); });
  }
  EXPECT_EQ(readAll(CatalogPath), original);
  EXPECT_EQ(DeletedCount, 1);
  EXPECT_EQ(BusyFlag, 0);
  frame.EvCommand(CM_PACK);
  plat::setModalDialogHandler(before);
  EXPECT_EQ(readAll(CatalogPath), expected);
  EXPECT_EQ(RecordCount, 5);
  EXPECT_EQ(TapeListBox->GetCount(), 4);
  EXPECT_EQ(DeletedCount, 0);
  EXPECT_EQ(BusyFlag, 0);
  // Nothing left to pack.
  plat::testing::MessageBoxScript boxes;
  boxes.expect("File contains no tapes marked for deletion.", IDOK);
  frame.EvCommand(CM_PACK);
}

}  // namespace
