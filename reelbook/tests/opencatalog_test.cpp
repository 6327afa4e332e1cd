// Opening a catalog in the whole frame, offscreen: the listing and its maps,
// the pack advice, the filter of named and chosen files, Cancel, the
// conversion of older files, and every refusal, which must leave both the
// file and the catalog that was open as they were.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/text1252.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/personaldata.h"
#include "reelbook/tests/mainframe.h"

namespace {

using plat::testing::withFileSizeLimit;

using mainframe::makeTape;
using plat::testing::MessageBoxScript;
using plat::testing::readBytes;
using Bytes = std::vector<unsigned char>;

TAPE deletedTape(const char* artist) {
  TAPE t = makeTape(artist, "19800101", "Gone Hall");
  t.deleted = 1;
  return t;
}

// A record as the versions before 1.00 wrote it: every byte of the fields
// they did not have is undefined.
TAPE oldTape(const char* artist, char sourceLetter) {
  TAPE t = makeTape(artist, "770508", "Barton Hall");
  t.oldSourceLetter = sourceLetter;
  t.deleted = 0x5A5A;
  t.tape1Time = 0x5A5A;
  std::memset(t.artistSortKey, 'Z', sizeof t.artistSortKey);
  return t;
}

void writeRecords(const std::string& path, const std::vector<TAPE>& records) {
  Bytes bytes;
  for (const TAPE& t : records) {
    const auto* p = reinterpret_cast<const unsigned char*>(&t);
    bytes.insert(bytes.end(), p, p + sizeof t);
  }
  plat::testing::writeBytes(path, bytes.data(), bytes.size());
}

TAPE recordOf(const Bytes& file, std::size_t n) {
  TAPE t;
  std::memcpy(static_cast<void*>(&t), file.data() + n * TAPE_RECORD_SIZE, sizeof t);
  return t;
}

// A file's size and a hash of its bytes; a missing file has size -1.
struct Fingerprint {
  std::int64_t size = -1;
  std::uint64_t hash = 0;
  bool operator==(const Fingerprint&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Fingerprint& f) {
  return out << f.size << " bytes, hash " << f.hash;
}
Fingerprint fingerprint(const std::string& path) {
  Fingerprint f;
  std::ifstream in(path, std::ios::binary);
  if (!in) return f;
  f.size = 0;
  f.hash = 1469598103934665603ull;
  std::vector<char> chunk(1 << 16);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i)
      f.hash = (f.hash ^ static_cast<unsigned char>(chunk[static_cast<std::size_t>(i)])) * 1099511628211ull;
    f.size += in.gcount();
  }
  return f;
}

std::string text(const char* field, std::size_t width) { return plat::fieldText(field, width); }
#define TEXT(field) text(field, sizeof(field))

std::vector<std::string> lines(const TListBox& list) {
  std::vector<std::string> out;
  char line[512];
  for (int i = 0; i < list.GetCount(); ++i) {
    list.GetString(line, i, sizeof line);
    out.emplace_back(line);
  }
  return out;
}

// The start of each tape-list line: the artist column, trimmed.
std::vector<std::string> artists() {
  std::vector<std::string> out;
  for (std::string line : lines(*TapeListBox)) {
    line.resize(std::min<std::size_t>(line.size(), 20));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> entries(const DistinctTexts& texts) { return {texts.begin(), texts.end()}; }
std::vector<int> numbers(const std::vector<std::int16_t>& v) { return {v.begin(), v.end()}; }

// Sets the frame's cancel flag, as the progress dialog's Cancel does, at the
// next turn of the event loop that a pump lets through. The wait lets the
// pump's time budget run out, so that turn is the very next pump.
void cancelAtNextPump(QdeckMain& frame) {
  constexpr int kTimer = 4711;
  frame.SetTimer(kTimer, 1, [&frame] {
    frame.KillTimer(kTimer);
    frame.cancelFlag = 1;
  });
  std::this_thread::sleep_for(3 * plat::kPumpInterval);
}

class OpenCatalogTest : public mainframe::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    // A dialog nobody expected would wait for a person.
    plat::setFileDialogResponder([](const plat::FileDialogRequest& request) {
      ADD_FAILURE() << "Unexpected file dialog \"" << request.caption << "\"";
      return std::optional<plat::FileDialogResult>();
    });
  }
  void TearDown() override {
    plat::setFileDialogResponder({});
    MainFrameTest::TearDown();
  }

  QdeckMain& frame() {
    if (!MainFrame) startFrame();
    return *MainFrame;
  }

  // Opened by name, as a drop, the command line or a re-open hand it over.
  void openNamed(const std::string& path) {
    QdeckMain& f = frame();
    PendingFileName = path;
    f.OpenCatalogFile();
  }

  // Chosen in the open dialog.
  void openChosen(const std::string& path) {
    QdeckMain& f = frame();
    plat::setFileDialogResponder([this, path](const plat::FileDialogRequest& request) {
      dialogRequest = request;
      return std::optional<plat::FileDialogResult>(plat::FileDialogResult{path, 1});
    });
    f.OpenCatalogFile();
  }

  // A catalog of three tapes, open, against which a failed open is checked.
  void openPrevious() {
    previous = file("Previous.rbf");
    mainframe::writeCatalog(previous, {makeTape("Alder Creek", "19700101", "Grange Hall"),
                                       makeTape("Birch Row", "19710202", "Mill Barn"),
                                       makeTape("Cinder Lane", "19720303", "Ferry Dock")});
    openNamed(previous);
    ASSERT_EQ(CatalogPath, previous);
  }
  void expectPreviousStillOpen() {
    EXPECT_EQ(CatalogPath, previous);
    EXPECT_EQ(CatalogOpen, 1);
    EXPECT_EQ(RecordCount, 4);
    EXPECT_EQ(artists(), (std::vector<std::string>{"Alder Creek", "Birch Row", "Cinder Lane"}));
    EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(entries(ArtistList), (std::vector<std::string>{"Alder Creek", "Birch Row", "Cinder Lane"}));
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(MainFrame->progressDialog, nullptr);
  }

  std::string previous;
  std::optional<plat::FileDialogRequest> dialogRequest;
};

TEST_F(OpenCatalogTest, AHeaderOnlyFileOpensEmptyUnderItsPathAsGiven) {
  MessageBoxScript boxes;  // none
  std::filesystem::create_directory(file("Tapes"));
  const std::string path = file("Tapes/My Tapes.RBF");
  mainframe::writeCatalog(path, {});
  CurrentRecord = 5;
  SelectionKind = 1;
  openNamed(path);

  EXPECT_EQ(CatalogPath, path);  // never case-folded
  EXPECT_EQ(CatalogOpen, 1);
  EXPECT_EQ(RecordCount, 1);
  EXPECT_EQ(TapeListBox->GetCount(), 0);
  EXPECT_TRUE(ListIndexMap.empty());
  EXPECT_TRUE(DeletedList.empty());
  EXPECT_EQ(CurrentRecord, 0);
  EXPECT_EQ(SelectionKind, 0);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(MainFrame->progressDialog, nullptr);
  ASSERT_NE(MainFrame->GetMenu(), nullptr);
  EXPECT_EQ(MainFrame->GetMenu()->GetResourceId(), IDM_CATALOG);
  EXPECT_EQ(MainMenu, MainFrame->GetMenu());
  char caption[256] = "";
  MainFrame->GetText(caption, sizeof caption);
  EXPECT_EQ(std::string(caption), "Reelbook - " + path);
}

TEST_F(OpenCatalogTest, ListsUnmarkedTapesInRecordOrderWithTheirMapsAndDistinctTexts) {
  MessageBoxScript boxes;  // 1 of 6 records marked: no advice
  const std::string path = file("tapes.rbf");
  mainframe::writeCatalog(path, {makeTape("Blue Valley Band  ", "19770508", "Barton Hall"),
                                 makeTape("Valley", "19780101", "Barton Hall, Ithaca"),
                                 deletedTape("Marked Band"),
                                 makeTape("Blue Valley Band", "19790101", "barton hall"),
                                 makeTape("", "19800101", "")});
  CurrentRecord = 2;  // a tape of whatever was open before
  openNamed(path);

  EXPECT_EQ(RecordCount, 6);
  EXPECT_EQ(artists(), (std::vector<std::string>{"Blue Valley Band", "Valley", "Blue Valley Band", ""}));
  EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(numbers(DeletedList), (std::vector<int>{3}));
  EXPECT_EQ(DeletedCount, 1);
  // Exact matches only: a text inside another is an entry of its own; blanks
  // are none.
  EXPECT_EQ(entries(ArtistList), (std::vector<std::string>{"Blue Valley Band", "Valley"}));
  EXPECT_EQ(ArtistCount, 2);
  EXPECT_EQ(entries(LocationList),
            (std::vector<std::string>{"Barton Hall", "Barton Hall, Ithaca", "barton hall"}));
  EXPECT_EQ(LocationCount, 3);
  EXPECT_EQ(CurrentRecord, 0);
  EXPECT_GT(TapeListBox->GetHorizontalExtent(), 0);
}

TEST_F(OpenCatalogTest, AQuarterOfTheRecordsMarkedAdvisesPacking) {
  struct Case {
    std::vector<TAPE> tapes;
    bool advised;
  };
  const std::vector<Case> cases = {
      {{makeTape("A", "19770101", "X"), deletedTape("B"), makeTape("C", "19770101", "X")}, true},  // 1 of 4
      {{makeTape("A", "19770101", "X"), deletedTape("B"), makeTape("C", "19770101", "X"),
        makeTape("D", "19770101", "X")},
       false},  // 1 of 5
      {{deletedTape("A"), deletedTape("B")}, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    const std::string path = file("pack" + std::to_string(i++) + ".rbf");
    mainframe::writeCatalog(path, c.tapes);
    MessageBoxScript boxes;
    if (c.advised) boxes.expect("More than 25% of the tapes in this file are marked for deletion", IDNO);
    openNamed(path);
    if (c.advised) {
      EXPECT_EQ(plat::lastMessageBox()->caption, "Reelbook - Warning");
      EXPECT_EQ(plat::lastMessageBox()->flags, MB_YESNO | MB_ICONSTOP);
    }
    EXPECT_EQ(CatalogPath, path);
  }
}

TEST_F(OpenCatalogTest, ANamedFileKeepsTheFilterAndAChosenOneListsEveryTapeAndResetsIt) {
  MessageBoxScript boxes;
  const std::string path = file("filtered.rbf");
  mainframe::writeCatalog(path, {makeTape("Copper Owls", "19770101", "X"), makeTape("Tin Heron", "19770101", "X"),
                                 makeTape("Copper Wagon", "19770101", "X"), deletedTape("Copper Bells")});
  frame();  // its set-up clears the filter
  CurrentFilter.showAll = 0;
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Copper");
  CurrentFilter.artistMode = 0;
  FilterInForce = 1;
  CurrentFilterSet = 2;

  openNamed(path);  // the filter dialog's OK re-opens by name
  EXPECT_EQ(artists(), (std::vector<std::string>{"Copper Owls", "Copper Wagon"}));
  EXPECT_EQ(numbers(ListIndexMap), (std::vector<int>{1, 3}));
  EXPECT_EQ(entries(ArtistList), (std::vector<std::string>{"Copper Owls", "Copper Wagon"}));
  EXPECT_EQ(numbers(DeletedList), (std::vector<int>{4}));
  EXPECT_EQ(FilterInForce, 1);
  EXPECT_EQ(CurrentFilterSet, 2);
  EXPECT_EQ(TEXT(CurrentFilter.artistText), "Copper");

  openChosen(path);
  ASSERT_TRUE(dialogRequest);
  EXPECT_EQ(dialogRequest->caption, "Reelbook - Open File");
  EXPECT_EQ(dialogRequest->filter, "Reelbook Files (*.rbf)|*.rbf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*|");
  EXPECT_EQ(dialogRequest->defaultExtension, ".rbf");
  EXPECT_FALSE(dialogRequest->save);
  EXPECT_EQ(artists(), (std::vector<std::string>{"Copper Owls", "Tin Heron", "Copper Wagon"}));
  EXPECT_EQ(FilterInForce, 0);
  EXPECT_EQ(int(CurrentFilter.showAll), 1);
  EXPECT_EQ(CurrentFilterSet, 0);
  EXPECT_EQ(TEXT(CurrentFilter.artistText), "");
}

TEST_F(OpenCatalogTest, CancellingTheDialogChangesNothing) {
  openPrevious();
  MessageBoxScript boxes;
  plat::setFileDialogResponder([](const plat::FileDialogRequest&) { return std::optional<plat::FileDialogResult>(); });
  MainFrame->OpenCatalogFile();
  expectPreviousStillOpen();
}

TEST_F(OpenCatalogTest, CancelAnsweredNoGoesOnAndYesStopsWithTheMapsCoveringTheLines) {
  std::vector<TAPE> tapes;
  for (int i = 0; i < 200; ++i) tapes.push_back(makeTape(("Band " + std::to_string(i)).c_str(), "19770101", "X"));
  const std::string path = file("long.rbf");
  mainframe::writeCatalog(path, tapes);
  QdeckMain& f = frame();

  std::vector<int> linesAtQuestion;
  auto previousResponder = plat::setMessageBoxResponder([&](const plat::MessageBoxRequest& box) {
    EXPECT_EQ(box.text, "Cancel File Open?");
    EXPECT_EQ(box.caption, "Reelbook - Verify");
    EXPECT_EQ(box.flags, MB_YESNO | MB_ICONQUESTION);
    linesAtQuestion.push_back(TapeListBox->GetCount());
    if (linesAtQuestion.size() == 1) {
      cancelAtNextPump(f);
      return IDNO;
    }
    return IDYES;
  });
  cancelAtNextPump(f);
  PendingFileName = path;
  f.OpenCatalogFile();
  plat::setMessageBoxResponder(previousResponder);

  ASSERT_EQ(linesAtQuestion.size(), 2u);
  EXPECT_GT(linesAtQuestion[1], linesAtQuestion[0]);  // No went on
  const int listed = TapeListBox->GetCount();
  EXPECT_EQ(listed, linesAtQuestion[1]);  // Yes stopped after the record just listed
  EXPECT_LT(listed, 200);
  EXPECT_EQ(static_cast<int>(ListIndexMap.size()), listed);
  EXPECT_EQ(ListIndexMap.back(), listed);
  EXPECT_EQ(static_cast<int>(ArtistList.size()), listed);
  EXPECT_EQ(CatalogOpen, 1);  // what was read stays open
  EXPECT_EQ(CatalogPath, path);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(f.progressDialog, nullptr);
}

TEST_F(OpenCatalogTest, WithReadSongsAtOpenTheSongWindowListsTheTitlesOfTheListedTapes) {
  MessageBoxScript boxes;
  TAPE a = makeTape("Copper Owls", "19770101", "X");
  plat::setFieldText(a.songs[0].title, sizeof a.songs[0].title, "Morning Light");
  plat::setFieldText(a.songs[1].title, sizeof a.songs[1].title, "Light   ");
  TAPE b = makeTape("Tin Heron", "19770101", "X");
  plat::setFieldText(b.songs[0].title, sizeof b.songs[0].title, "Stone River");
  TAPE gone = deletedTape("Copper Bells");
  plat::setFieldText(gone.songs[0].title, sizeof gone.songs[0].title, "Never Listed");
  const std::string path = file("songs.rbf");
  mainframe::writeCatalog(path, {a, b, gone, makeTape("E", "19770101", "X")});  // 1 of 5 marked
  QdeckMain& f = frame();
  ReadSongsAtOpen = 1;
  CurrentFilter.showAll = 0;
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Copper");
  openNamed(path);
  ReadSongsAtOpen = 0;

  EXPECT_EQ(lines(*SongPaneListBox), (std::vector<std::string>{"Light", "Morning Light"}));
  EXPECT_EQ(SongListFilled, 1);
  EXPECT_TRUE(SongTitleList.empty());
  EXPECT_EQ(f.progressDialog, nullptr);
}

// Each file that is refused: a clear message, the file as it was, and the
// catalog that was open still open.
TEST_F(OpenCatalogTest, EveryRefusedFileIsLeftAsItWasAndThePreviousCatalogStaysOpen) {
  openPrevious();
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"missing.rbf", [](const std::string&) {}, "Unable to open the file: "},
      {"readonly.rbf",
       [](const std::string& p) {
         mainframe::writeCatalog(p, {makeTape("A", "19770101", "X")});
         ::chmod(p.c_str(), 0444);
       },
       "Unable to open the file: "},
      {"empty.rbf", [](const std::string& p) { plat::testing::writeText(p, ""); }, "too short"},
      {"short.rbf", [](const std::string& p) { plat::testing::writeText(p, std::string(1818, 'x')); }, "too short"},
      // A text file chosen under "All Files": record 0 is no header and no tape.
      {"notes \xC3\xA9t\xC3\xA9.txt",
       [](const std::string& p) {
         std::string notes;
         while (notes.size() < 3 * TAPE_RECORD_SIZE) notes += "Shopping list: tapes, labels, cases.\n";
         plat::testing::writeText(p, notes);
       },
       "not a Reelbook file"},
      // A delimited export: artist padded to 20 characters, a tab, an 8-digit
      // date. Its 22nd byte is a digit, as a headerless catalog's is.
      {"export.txt",
       [](const std::string& p) {
         std::string text;
         for (int line = 0; line < 80; ++line) {
           std::string artist = "Artist " + std::to_string(line);
           artist.resize(20, ' ');
           text += artist + "\t" + std::to_string(19770101 + line) + "\n";
         }
         plat::testing::writeText(p, text);
       },
       "not a Reelbook file"},
      {"future.rbf",
       [](const std::string& p) {
         TAPE header = mainframe::makeHeader();
         plat::setFieldText(header.date, sizeof header.date, "vizar200");
         writeRecords(p, {header, makeTape("A", "19770101", "X")});
       },
       "not a Reelbook file"},
      // More than 32,767 records, made sparse so it costs nothing.
      {"huge.rbf",
       [](const std::string& p) {
         writeRecords(p, {mainframe::makeHeader()});
         std::filesystem::resize_file(p, std::uintmax_t{32768} * TAPE_RECORD_SIZE);
       },
       "more tapes than a Reelbook file can hold"},
      // A headerless file of 32,767 tapes would need one record more.
      {"hugeold.rbf",
       [](const std::string& p) {
         writeRecords(p, {oldTape("A", 'S')});
         std::filesystem::resize_file(p, std::uintmax_t{32767} * TAPE_RECORD_SIZE);
       },
       "more tapes than a Reelbook file can hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(c.name);
    c.make(path);
    const Fingerprint before = fingerprint(path);
    {
      MessageBoxScript boxes;
      boxes.expect(c.message, IDOK);
      openNamed(path);
      ASSERT_TRUE(plat::lastMessageBox());
      EXPECT_EQ(plat::lastMessageBox()->caption, "Reelbook File Error");
      EXPECT_EQ(plat::lastMessageBox()->flags, MB_OK | MB_ICONSTOP);
      // Shown in the code page: the path's bytes are UTF-8.
      EXPECT_NE(plat::lastMessageBox()->text.find(plat::utf8ToCp1252(path)), std::string::npos);
    }
    EXPECT_EQ(fingerprint(path), before);
    expectPreviousStillOpen();
  }
}

// The open removes what a rewrite of the file killed part-way left beside it,
// and nothing of the user's.
TEST_F(OpenCatalogTest, TheOpenRemovesTheTemporariesOfAKilledRewrite) {
  MessageBoxScript boxes;  // none
  const std::string path = file("tapes.rbf");
  mainframe::writeCatalog(path, {makeTape("A", "19770101", "X")});
  plat::testing::writeText(file("tapes.rbf.new-k7Qz2B"), std::string(3 * TAPE_RECORD_SIZE, 'x'));
  plat::testing::writeText(file("tapes.rbf.new-notes"), "the user's");
  openNamed(path);
  EXPECT_EQ(CatalogPath, path);
  EXPECT_FALSE(std::filesystem::exists(file("tapes.rbf.new-k7Qz2B")));
  EXPECT_TRUE(std::filesystem::exists(file("tapes.rbf.new-notes")));
}

// Older files are converted once, as a whole, and then open like any other.
TEST_F(OpenCatalogTest, OlderFilesAreConvertedOnceAndThenOpen) {
  struct Case {
    const char* name;
    std::vector<TAPE> records;
    const char* box;  // what the user is told first, if anything
    std::size_t recordsAfter;
  };
  TAPE header = mainframe::makeHeader();
  plat::setFieldText(header.date, sizeof header.date, "direr010");
  plat::setFieldText(header.location, sizeof header.location, "14 Lanternfish Row");
  TAPE marked = oldTape("Tin Heron", 'A');
  marked.deleted = 1;
  const std::vector<Case> cases = {
      {"headerless.rbf",
       {oldTape("Gravel Moth", 'S'), oldTape("Tin Heron", 'A'), oldTape("Brine Owls", 'F')},
       "There has been a minor file revision in the Reelbook file format",
       4},
      {"direr010.rbf", {header, oldTape("Gravel Moth", 'S'), marked, oldTape("Brine Owls", 'F')}, nullptr, 4},
  };
  // The rebuilt file's new header is offered to the owner, who cancels: it
  // stays empty.
  int personalData = 0;
  plat::ModalDialogHandler handler = plat::setModalDialogHandler([&](TDialog& dialog) {
    EXPECT_EQ(dialog.GetResourceId(), IDD_PERSONALDATA);
    ++personalData;
    return IDCANCEL;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(c.name);
    writeRecords(path, c.records);
    personalData = 0;
    {
      MessageBoxScript boxes;
      if (c.box) boxes.expect(c.box, IDOK);
      openChosen(path);
    }
    EXPECT_EQ(personalData, c.box ? 1 : 0);
    const Bytes converted = readBytes(path);
    ASSERT_EQ(converted.size(), c.recordsAfter * TAPE_RECORD_SIZE);
    EXPECT_EQ(TEXT(recordOf(converted, 0).date), CURRENT_VERSION_TAG);
    EXPECT_EQ(RecordCount, static_cast<int>(c.recordsAfter));
    EXPECT_EQ(CatalogPath, path);
    // Every tape listed, in order: the old marks were undefined bytes.
    EXPECT_EQ(artists(), (std::vector<std::string>{"Gravel Moth", "Tin Heron", "Brine Owls"}));
    EXPECT_TRUE(DeletedList.empty());
    for (std::size_t n = 1; n < c.recordsAfter; ++n) EXPECT_EQ(int(recordOf(converted, n).deleted), 0);
    if (c.box) EXPECT_EQ(int(recordOf(converted, 3).sourceIndex), 4);  // 'F'
    else EXPECT_EQ(TEXT(recordOf(converted, 0).location), "14 Lanternfish Row");
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(MainFrame->progressDialog, nullptr);

    // A second open finds a current file and changes nothing.
    {
      MessageBoxScript boxes;
      openNamed(path);
    }
    EXPECT_EQ(readBytes(path), converted);
    EXPECT_EQ(TapeListBox->GetCount(), 3);
  }
  plat::setModalDialogHandler(std::move(handler));
}

class OpenConversionFailureTest : public OpenCatalogTest {
 protected:
  // An old file that cannot be converted: the failure is reported, the file
  // is byte-identical and not opened.
  // The boxes come in order; the last one reports the failure.
  void expectRefused(const std::string& path, const std::vector<std::pair<const char*, int>>& boxes,
                     const std::function<void()>& open) {
    const Fingerprint before = fingerprint(path);
    {
      MessageBoxScript script;
      for (const auto& [match, answer] : boxes) script.expect(match, answer);
      open();
      ASSERT_TRUE(plat::lastMessageBox());
      EXPECT_NE(plat::lastMessageBox()->text.find("The file has not been changed."), std::string::npos);
    }
    EXPECT_EQ(fingerprint(path), before);
    expectPreviousStillOpen();
    // Nothing half-written is left beside it.
    std::size_t entriesInDir = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
      ++entriesInDir;
    EXPECT_EQ(entriesInDir, expectedEntries);
  }

  std::vector<TAPE> direr010(int tapes) {
    TAPE header = mainframe::makeHeader();
    plat::setFieldText(header.date, sizeof header.date, "direr010");
    std::vector<TAPE> records = {header};
    for (int i = 0; i < tapes; ++i) records.push_back(oldTape(("Band " + std::to_string(i)).c_str(), 'S'));
    return records;
  }

  std::size_t expectedEntries = 0;
};

TEST_F(OpenConversionFailureTest, ANewFileThatCannotBeWrittenLeavesTheOriginal) {
  openPrevious();
  // Room for a little over two records: the new file fails part way, for
  // root too.
  const rlim_t room = 2 * TAPE_RECORD_SIZE + 100;
  const std::string path = file("old.rbf");
  writeRecords(path, direr010(6));
  expectedEntries = 2;  // Previous.rbf and old.rbf
  expectRefused(path, {{"could not be written", IDOK}},
                [&] { withFileSizeLimit(room, [&] { openNamed(path); }); });

  const std::string headerless = file("headerless.rbf");
  writeRecords(headerless, {oldTape("A", 'S'), oldTape("B", 'A'), oldTape("C", 'F')});
  expectedEntries = 3;
  expectRefused(headerless, {{"minor file revision", IDOK}, {"could not be written", IDOK}},
                [&] { withFileSizeLimit(room, [&] { openNamed(headerless); }); });
}

TEST_F(OpenConversionFailureTest, AFolderThatTakesNoNewFileLeavesTheOriginal) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  openPrevious();
  const std::string dir = file("locked");
  std::filesystem::create_directory(dir);
  const std::string path = dir + "/old.rbf";
  writeRecords(path, direr010(3));
  ::chmod(dir.c_str(), 0555);
  expectedEntries = 1;
  expectRefused(path, {{"No new file could be created", IDOK}}, [&] { openNamed(path); });
  ::chmod(dir.c_str(), 0755);
}

TEST_F(OpenConversionFailureTest, ACancelledConversionLeavesTheFileUnconvertedAndUnopened) {
  openPrevious();
  const std::string path = file("old.rbf");
  writeRecords(path, direr010(50));
  expectedEntries = 2;
  expectRefused(path, {{"Cancel File Open?", IDYES}, {"was cancelled", IDOK}}, [&] {
    cancelAtNextPump(*MainFrame);
    openNamed(path);
  });
}

}  // namespace
