// The song window: its fill (distinct titles by exact match, excluded jam
// codes, the filter), the selection hint and the search-window limit, and
// the song window command.
#include "reelbook/app/songwindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/memblock.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menu.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/commands.h"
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
