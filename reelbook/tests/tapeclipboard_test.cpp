// Copy and Paste of whole tapes: the record goes onto the clipboard as the
// file holds it and comes back byte for byte as the last record of the same
// or another catalog; a clipboard without a whole tape, a full catalog and a
// file that cannot be written are refused, and leave everything as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gui/clipboard.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;
using plat::testing::MessageBoxScript;

constexpr char kClipboardError[] = "Clipboard does not contain valid Reelbook data.";

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string recordBytes(const std::string& path, int record) {
  return fileBytes(path).substr(static_cast<std::size_t>(record) * sizeof(TAPE), sizeof(TAPE));
}

std::string bytesOf(const TAPE& tape) {
  return std::string(reinterpret_cast<const char*>(&tape), sizeof tape);
}

// A tape whose every byte counts: texts with bytes above 0x7F, a font face,
// spare bytes, and no terminators behind full fields.
TAPE richTape() {
  TAPE tape = makeTape("Caf\xE9 Society", "19770508", "Barton Hall");
  std::memset(tape.comment1, 'x', sizeof tape.comment1);
  plat::setFieldText(tape.fonts[0].lfFaceName, sizeof tape.fonts[0].lfFaceName, "Times New Roman");
  tape.fonts[0].lfHeight = -17;
  tape.spare4[3] = 0xA5;
  return tape;
}

class TapeClipboardTest : public mainframe::MainFrameTest {
 protected:
  void TearDown() override {
    if (!readOnly_.empty()) ::chmod(readOnly_.c_str(), 0644);
    plat::setClipboardText("");
    MainFrameTest::TearDown();
  }

  // The catalog opened in the frame, nothing selected.
  QdeckMain& open(const std::string& name, const std::vector<TAPE>& tapes) {
    PendingFileName = file(name);
    mainframe::writeCatalog(PendingFileName, tapes);
    return startFrame();
  }

  // What Paste may change: the file, the list, its maps and the current tape.
  struct State {
    std::string file, current;
    std::vector<std::int16_t> map, deleted;
    int lines, records, record;
    bool operator==(const State&) const = default;
  };
  State state() const {
    return {fileBytes(CatalogPath), bytesOf(CurrentTape), ListIndexMap, DeletedList,
            TapeListBox->GetCount(), RecordCount, CurrentRecord};
  }

  void makeReadOnly(const std::string& path) {
    readOnly_ = path;
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }

 private:
  std::string readOnly_;
};

// Copy in one catalog, Paste in another: the clipboard holds the record as
// the file has it (not what the frame held in memory) and one spare byte; the
// second file gets it as its last record, byte for byte, on a new last line
// that is selected and shows it.
TEST_F(TapeClipboardTest, ACopiedTapeArrivesByteIdenticalInAnotherCatalog) {
  QdeckMain& frame = open("first.rbf", {makeTape("Cream", "19680310", "Fillmore"), richTape()});
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  ASSERT_EQ(CurrentRecord, 2);
  const std::string copied = recordBytes(CatalogPath, 2);
  CurrentTape = makeTape("Edited, not saved", "19990101", "Nowhere");
  frame.EvCommand(CM_COPY);
  const std::optional<std::string> block = plat::clipboardData(kTapeClipboardType);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), kTapeClipboardBlockSize);
  EXPECT_EQ(block->substr(0, sizeof(TAPE)), copied);
  closeFrame();

  QdeckMain& second = open("second.rbf", {makeTape("Yes", "19720101", "Rainbow")});
  const std::string before = fileBytes(CatalogPath);
  {
    MessageBoxScript boxes;
    second.EvCommand(CM_PASTE);
  }
  const std::string after = fileBytes(CatalogPath);
  ASSERT_EQ(after.size(), 3 * sizeof(TAPE));
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_EQ(after.substr(2 * sizeof(TAPE)), copied);
  EXPECT_EQ(RecordCount, 3);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 2}));
  EXPECT_EQ(TapeListBox->GetSelIndex(), 1);
  EXPECT_EQ(CurrentRecord, 2);
  EXPECT_EQ(bytesOf(CurrentTape), copied);

  // Pasted twice, into its own catalog too: a new record each time.
  second.EvCommand(CM_PASTE);
  EXPECT_EQ(recordBytes(CatalogPath, 3), copied);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 2, 3}));
}

// A list that skips records (here a marked tape) maps the new line to the
// new record, and clicking it shows the pasted tape; a pasted tape that was
// marked stays marked and is counted so.
TEST_F(TapeClipboardTest, PasteIntoAListThatSkipsRecordsMapsTheNewLineToTheNewRecord) {
  TAPE marked = makeTape("Marked Band", "19700101", "Gone");
  marked.deleted = 1;
  // One in five marked: too few for the pack advice.
  QdeckMain& frame = open("tapes.rbf", {makeTape("Cream", "19680310", "Fillmore"), marked,
                                        makeTape("Yes", "19720101", "Rainbow"),
                                        makeTape("Can", "19730101", "Cologne"),
                                        makeTape("Free", "19700101", "Isle of Wight")});
  ASSERT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 3, 4, 5}));
  TAPE pasted = richTape();
  std::string block = bytesOf(pasted) + '\0';
  ASSERT_TRUE(plat::setClipboardData(kTapeClipboardType, block));
  frame.EvCommand(CM_PASTE);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 3, 4, 5, 6}));
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 4));
  EXPECT_EQ(CurrentRecord, 6);
  EXPECT_EQ(bytesOf(CurrentTape), bytesOf(pasted));

  // A block without its spare byte is still a whole record.
  block = bytesOf(marked);
  ASSERT_TRUE(plat::setClipboardData(kTapeClipboardType, block));
  frame.EvCommand(CM_PASTE);
  EXPECT_EQ(recordBytes(CatalogPath, 7), bytesOf(marked));
  EXPECT_EQ(ListIndexMap.back(), 7);
  EXPECT_EQ(DeletedList, (std::vector<std::int16_t>{2, 7}));
  EXPECT_EQ(DeletedCount, 2);
}

// Only a whole tape of this program is pasted: a song line copied in the
// add/edit dialog, another program's text, a short or overlong block and an
// empty clipboard each give the clipboard error and change nothing.
TEST_F(TapeClipboardTest, AClipboardWithoutAWholeTapeGivesTheClipboardError) {
  QdeckMain& frame = open("tapes.rbf", {makeTape("Cream", "19680310", "Fillmore")});
  const std::string tape = bytesOf(richTape());
  struct Case {
    const char* what;
    std::function<void()> fill;
  };
  const Case cases[] = {
      {"a song line", [] { plat::setClipboardText("Dark Star"); }},
      {"a tape's bytes as text", [&] { plat::setClipboardText(tape.substr(0, 40)); }},
      {"a short block", [&] { plat::setClipboardData(kTapeClipboardType, tape.substr(0, sizeof(TAPE) - 1)); }},
      {"an overlong block", [&] { plat::setClipboardData(kTapeClipboardType, tape + std::string(64, 'z')); }},
      {"an empty block", [] { plat::setClipboardData(kTapeClipboardType, ""); }},
      {"another type", [&] { plat::setClipboardData("application/x-other-tape", tape + '\0'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fill();
    const State before = state();
    {
      MessageBoxScript boxes;
      boxes.expect(kClipboardError, IDOK);
      frame.EvCommand(CM_PASTE);
    }
    EXPECT_TRUE(state() == before);
  }
}

// A catalog of 32,767 records takes no more: refused with a message when the
// frame counts them, and when another copy of the program filled the file
// since; a file that cannot be written says so. Neither changes the file,
// the list or its maps.
TEST_F(TapeClipboardTest, APasteThatCannotBeWrittenIsRefusedAndChangesNothing) {
  QdeckMain& frame = open("tapes.rbf", {makeTape("Cream", "19680310", "Fillmore")});
  ASSERT_TRUE(plat::setClipboardData(kTapeClipboardType, bytesOf(richTape()) + '\0'));
  auto refused = [&](const char* message) {
    const State before = state();
    {
      MessageBoxScript boxes;
      boxes.expect(message, IDOK);
      frame.EvCommand(CM_PASTE);
    }
    EXPECT_TRUE(state() == before);
  };
  {
    SCOPED_TRACE("counted full");
    const std::int16_t count = RecordCount;
    RecordCount = MAX_CATALOG_RECORDS;
    refused("already holds 32,767 records");
    RecordCount = count;
  }
  {
    SCOPED_TRACE("filled by another copy");
    const std::string original = fileBytes(CatalogPath);
    ASSERT_EQ(::truncate(CatalogPath.c_str(), static_cast<off_t>(MAX_CATALOG_RECORDS) * sizeof(TAPE)), 0);
    refused("already holds 32,767 records");
    ASSERT_EQ(::truncate(CatalogPath.c_str(), static_cast<off_t>(original.size())), 0);
  }
  {
    SCOPED_TRACE("read-only");
    makeReadOnly(CatalogPath);
    refused("cannot be written: Permission denied");
  }
}

// Copy needs a saved tape of the list or a search window: with none the
// no-object box, and the clipboard keeps what it held.
TEST_F(TapeClipboardTest, CopyWithoutATapeLeavesTheClipboardAlone) {
  QdeckMain& frame = open("tapes.rbf", {makeTape("Cream", "19680310", "Fillmore")});
  ASSERT_TRUE(plat::setClipboardText("Dark Star"));
  for (int current : {-1, 0, 2}) {
    SCOPED_TRACE(current);
    CurrentRecord = static_cast<std::int16_t>(current);
    MessageBoxScript boxes;
    boxes.expect("Cannot perform action: No object selected.", IDOK);
    frame.CopyTape();
  }
  // A song of the song window is selected: nothing at all.
  CurrentRecord = 1;
  SelectionKind = 2;
  {
    MessageBoxScript boxes;
    frame.CopyTape();
  }
  EXPECT_EQ(plat::clipboardData(kTapeClipboardType), std::nullopt);
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("Dark Star"));
}

}  // namespace

// Cut takes the one tape whose line is selected, even when another window
// made a different tape current: it lands on the clipboard as the file holds
// it, is marked deleted in the file and leaves the list without a question,
// and the delete question is on again afterwards. With no line selected,
// Cut says so and changes nothing.
TEST_F(TapeClipboardTest, CutCopiesAndDeletesTheSelectedTapeWithoutAsking) {
  QdeckMain& frame = open("cut.rbf", {makeTape("Cream", "19680310", "Fillmore"), richTape(),
                                      makeTape("Yes", "19720101", "Rainbow"),
                                      makeTape("Free", "19700606", "Isle of Wight"),
                                      makeTape("Traffic", "19710101", "Fillmore East")});
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  const std::string selected = recordBytes(CatalogPath, 2);
  CurrentRecord = 3;  // as a result window's selection would leave it
  DeleteWarning = 1;
  {
    MessageBoxScript boxes;  // no question
    frame.EvCommand(CM_CUT);
  }
  EXPECT_EQ(DeleteWarning, 1);
  const std::optional<std::string> block = plat::clipboardData(kTapeClipboardType);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->substr(0, sizeof(TAPE)), selected);
  TAPE stored;
  std::memcpy(static_cast<void*>(&stored), recordBytes(CatalogPath, 2).data(), sizeof stored);
  EXPECT_NE(std::int16_t{stored.deleted}, 0);  // a copy: the field is unaligned
  std::memcpy(static_cast<void*>(&stored), recordBytes(CatalogPath, 3).data(), sizeof stored);
  EXPECT_EQ(std::int16_t{stored.deleted}, 0);
  EXPECT_EQ(ListIndexMap, (std::vector<std::int16_t>{1, 3, 4, 5}));
  EXPECT_EQ(DeletedList, (std::vector<std::int16_t>{2}));

  const State afterCut = state();
  TapeListBox->SetSelIndex(-1);
  {
    MessageBoxScript boxes;
    boxes.expect("Cannot perform action: No object selected.", IDOK);
    frame.EvCommand(CM_CUT);
  }
  EXPECT_EQ(fileBytes(CatalogPath), afterCut.file);
  EXPECT_EQ(ListIndexMap, afterCut.map);
}
