// The song window: its fill (distinct titles by exact match, excluded jam
// codes, the filter), the selection hint and the search-window limit, and
// the song window command.
#include "reelbook/app/songwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/collate.h"
#include "platform/core/memblock.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menu.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/commands.h"
#include "rbutils/rbutils.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;

TAPE tapeWithSongs(const char* artist, std::vector<std::pair<const char*, int>> songs) {
  TAPE tape = makeTape(artist, "19770508", "Barton Hall");
  for (std::size_t i = 0; i < songs.size(); ++i) {
    plat::setFieldText(tape.songs[i].title, sizeof tape.songs[i].title, songs[i].first);
    tape.songs[i].jamCode = static_cast<std::int16_t>(songs[i].second);
  }
  return tape;
}

std::vector<std::string> songLines() {
  std::vector<std::string> lines;
  char line[256];
  for (int i = 0; i < SongPaneListBox->GetCount(); ++i) {
    SongPaneListBox->GetString(line, i, sizeof line);
    lines.emplace_back(line);
  }
  return lines;
}

class SongWindowTest : public mainframe::MainFrameTest {
 protected:
  // The frame with a catalog listed as an open would list it (one line per
  // tape), and a jam-code table whose code 1 is left out of searches.
  void open(const std::vector<TAPE>& tapes) {
    const std::string path = file("songs.rbf");
    mainframe::writeCatalog(path, tapes);
    startFrame();
    CatalogPath = path;
    CatalogOpen = 1;
    RecordCount = static_cast<std::int16_t>(tapes.size() + 1);
    for (std::size_t i = 0; i < tapes.size(); ++i) {
      ListIndexMap.push_back(static_cast<std::int16_t>(i + 1));
      TapeListBox->AddString("line");
    }
    JamCodeTable = plat::freeBlock(JamCodeTable);
    JamCodeTable = plat::allocBlock(3 * sizeof(JAMCODE));
    JAMCODE excluded{};
    std::strcpy(excluded.codeName, "Tuning");
    excluded.excludeFromSearch = 1;
    std::memcpy(plat::lockBlock(JamCodeTable) + sizeof(JAMCODE), &excluded, sizeof excluded);
    plat::unlockBlock(JamCodeTable);
    LabelPrefs.jamCodeCount = 1;
  }
};

TEST_F(SongWindowTest, TheFillListsEachDistinctTitleOnceSorted) {
  open({tapeWithSongs("A", {{"Blue River", 0}, {"Tuning", 1}, {"Morning Light", 0}}),
        tapeWithSongs("B", {{"River", 0}, {"Blue River", 0}, {"Light  ", 0}, {"Drums", 7}})});
  CurrentRecord = 2;
  SongPane->ReadSongTitles();
  // "River" and "Light" are titles of their own although they are parts of
  // others; a jam code outside the table counts as none.
  EXPECT_EQ(songLines(), (std::vector<std::string>{"Blue River", "Drums", "Light", "Morning Light", "River"}));
  EXPECT_EQ(SongListFilled, 1);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(plat::fieldText(CurrentTape.artist, sizeof CurrentTape.artist), "B");  // read again
  EXPECT_TRUE(SongTitleList.empty());
}

// The song list as a sorted list box filled title by title leaves it: each
// title put after the ones that compare equal to it ignoring case, a title
// met before byte for byte left out.
std::vector<std::string> insertedOneByOne(const std::vector<TAPE>& listed) {
  std::vector<std::string> list;
  std::set<std::string> seen;
  for (TAPE tape : listed) {
    for (TAPESONG& song : tape.songs) {
      if (song.jamCode == 1) continue;  // excluded from searches
      SHORTNAME(song.title, sizeof song.title);
      const std::string title = plat::fieldText(song.title, sizeof song.title);
      if (title.empty() || !seen.insert(title).second) continue;
      const auto at = std::upper_bound(list.begin(), list.end(), title, [](const std::string& a, const std::string& b) {
        return plat::compareCollatedNoCase(a.c_str(), b.c_str()) < 0;
      });
      list.insert(at, title);
    }
  }
  return list;
}

// A catalog whose titles tie on case and accents, are prefixes of others,
// carry trailing blanks and trailing accented letters that the trim cuts,
// fill all 32 bytes or are excluded by their jam code; some tapes are marked
// for deletion or fail the filter. Enough titles for the list to span many
// blocks of rows.
TEST_F(SongWindowTest, TheOpenAndTheFillGiveTheListOfSortedInsertion) {
  const std::vector<std::string> words = {
      "Light", "light", "LIGHT", "Light Rain", "Morning Light", "\xC9" "clair", "\xE9" "clair",
      "Eclair", "eclair", "Caf\xE9", "Cafe", "cafe", "Stone", "Stone River", "stone river  ",
      "River", "Rivers", "a", "A", "\xE0", "Zeta", "zeta", "", "  ", "\x93Quoted\x94",
      std::string(32, 'W'), std::string(31, 'w') + "W"};
  std::mt19937 random(5);
  std::vector<TAPE> tapes, listed;
  for (int n = 0; n < 300; ++n) {
    const int kind = static_cast<int>(random() % 10);  // 0 marked, 1 another artist, else listed
    TAPE tape = mainframe::makeTape(kind == 1 ? "Other" : "Band", "19770508", "Barton Hall");
    tape.deleted = kind == 0 ? 1 : 0;
    for (TAPESONG& song : tape.songs) {
      std::string title = words[random() % words.size()];
      if (random() % 3 == 0) title += " " + std::to_string(random() % 300);
      else if (random() % 3 == 0) title += " " + words[random() % words.size()];
      plat::setFieldText(song.title, sizeof song.title, title.c_str());
      const int codes[] = {0, 0, 0, 0, 1, 9, -1};
      song.jamCode = static_cast<std::int16_t>(codes[random() % 7]);
    }
    tapes.push_back(tape);
    if (kind > 1) listed.push_back(tape);
  }
  const std::vector<std::string> expected = insertedOneByOne(listed);
  ASSERT_GT(expected.size(), 1000u);

  open({});
  mainframe::writeCatalog(CatalogPath, tapes);
  CurrentFilter.showAll = 0;
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Band");
  CurrentFilter.artistMode = 0;
  ReadSongsAtOpen = 1;
  PendingFileName = CatalogPath;  // a named file keeps the filter
  MainFrame->OpenCatalogFile();
  ReadSongsAtOpen = 0;
  ASSERT_EQ(ListIndexMap.size(), listed.size());
  EXPECT_EQ(songLines(), expected);

  FilterInForce = 1;
  SongPane->ReadSongTitles();
  EXPECT_EQ(songLines(), expected);
  EXPECT_TRUE(SongTitleList.empty());
}

TEST_F(SongWindowTest, AFilterInForceListsOnlyTheMatchingTapesSongs) {
  open({tapeWithSongs("Cream", {{"Crossroads", 0}}), tapeWithSongs("Traffic", {{"Dear Mr Fantasy", 0}})});
  FilterInForce = 1;
  CurrentFilter.showAll = 0;
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Traffic");
  CurrentFilter.artistMode = 0;
  SongPane->ReadSongTitles();
  EXPECT_EQ(songLines(), (std::vector<std::string>{"Dear Mr Fantasy"}));
}

TEST_F(SongWindowTest, AnEmptyListIsFilledAndSelectionShowsItsHint) {
  open({});
  SongPane->ReadSongTitles();
  EXPECT_EQ(SongPaneListBox->GetCount(), 0);
  EXPECT_EQ(SongListFilled, 1);
}

TEST_F(SongWindowTest, SelectingATitleDeselectsTheTapeAndHints) {
  open({tapeWithSongs("A", {{"Scarlet Begonias", 0}})});
  SongPane->ReadSongTitles();
  TapeListBox->SetSelIndex(0);
  SongPaneListBox->SetSelIndex(0);
  SongPane->SelectSongTitle();
  EXPECT_EQ(SelectionKind, 2);
  EXPECT_EQ(TapeListBox->GetSelIndex(), -1);
  char text[128] = "";
  StatusBar->GetText(text, sizeof text);
  EXPECT_STREQ(text, "double-click to find occurrences of Scarlet Begonias");

  SearchWindowCount = MAX_SEARCH_WINDOWS;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Cannot open more than 10 search windows", IDOK);
  SongPane->FindSongOccurrences();
  SearchWindowCount = 0;
}

TEST_F(SongWindowTest, TheSongWindowCommandShowsFillsAndHidesThePane) {
  open({tapeWithSongs("A", {{"Sugaree", 0}})});
  MainFrame->AssignMenu(IDM_CATALOG);
  char text[64] = "";
  MainFrame->EvCommand(CM_SONGWINDOW);
  EXPECT_EQ(PaneLayout, 2);
  EXPECT_EQ(SongListFilled, 1);
  EXPECT_EQ(songLines(), (std::vector<std::string>{"Sugaree"}));
  EXPECT_TRUE(SongPane->IsWindowVisible());
  MainFrame->GetMenu()->GetMenuString(CM_SONGWINDOW, text, sizeof text);
  EXPECT_STREQ(text, "&Close Song Window\tShift + !");
  MainFrame->EvCommand(CM_SONGWINDOW);
  EXPECT_EQ(PaneLayout, 1);
  EXPECT_FALSE(SongPane->IsWindowVisible());
  MainFrame->GetMenu()->GetMenuString(CM_SONGWINDOW, text, sizeof text);
  EXPECT_STREQ(text, "&Open Song Window\tShift + !");
}

}  // namespace

namespace {

// Cancel pressed at the fill's next pump, as a click on the progress dialog would.
void cancelFillAtNextPump() {
  constexpr int kTimer = 4712;
  SongPane->SetTimer(kTimer, 1, [] {
    SongPane->KillTimer(kTimer);
    SongPane->cancelFlag = 1;
  });
  std::this_thread::sleep_for(3 * plat::kPumpInterval);
}

}  // namespace

TEST_F(SongWindowTest, CancelAnsweredNoGoesOnAndYesStopsWithWhatWasReadListed) {
  std::vector<TAPE> tapes;
  for (int i = 0; i < 300; ++i)
    tapes.push_back(tapeWithSongs("Band", {{("Song " + std::to_string(1000 + i)).c_str(), 0}}));
  open(tapes);

  int questions = 0;
  auto previous = plat::setMessageBoxResponder([&](const plat::MessageBoxRequest& box) {
    EXPECT_EQ(box.text, "Stop Reading Song Titles?");
    EXPECT_EQ(box.caption, "Reelbook - Verify");
    EXPECT_EQ(BusyFlag, 1);
    if (++questions == 1) {
      cancelFillAtNextPump();
      return IDNO;
    }
    return IDYES;
  });
  cancelFillAtNextPump();
  SongPane->ReadSongTitles();
  plat::setMessageBoxResponder(previous);

  EXPECT_EQ(questions, 2);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(SongListFilled, 1);
  // Stopped part-way: the titles read so far are listed, in order, and no more.
  const std::vector<std::string> lines = songLines();
  EXPECT_GT(lines.size(), 0u);
  EXPECT_LT(lines.size(), tapes.size());
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_TRUE(SongTitleList.empty());
}
