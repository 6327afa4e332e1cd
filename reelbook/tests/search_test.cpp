// The searches: the multi-song order rules, the song, multi-song and data
// runs in their result windows (rows, captions, the no-hit and cancel ends,
// the current tape afterwards), the registry of result windows, the windows
// kept in step with the tape list, and the multi-song search dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/memblock.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/songwindow.h"
#include "reelbook/app/tapelist.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/multisearch.h"
#include "reelbook/tools/printlabel.h"
#include "reelbook/tools/searchruns.h"
#include "reelbook/tools/searchwindow.h"

namespace {

using mainframe::makeTape;
using W = DarIde_SongSearchDialog;

// A tape whose song slots hold the titles, from slot `first` on (an empty
// title leaves its slot empty).
TAPE songTape(const char* artist, std::vector<const char*> titles, int first = 0, int jamCode = 0) {
  // Date and location are the same for every tape made here, so the tests tell them apart by
  // artist, titles and record number.
  TAPE tape = makeTape(artist, "19770508", "Barton Hall");
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // There is no bounds check: first plus the number of titles must stay within the 34 slots of a
    // tape.
    TAPESONG& song = tape.songs[static_cast<std::size_t>(first) + i];
    plat::setFieldText(song.title, sizeof song.title, titles[i]);
    // The jam code goes to every slot in the list, even to one whose title is empty.
    song.jamCode = static_cast<std::int16_t>(jamCode);
  }
  return tape;
}

std::string caption(TWindow& w) {
  char text[128] = "";
  w.GetText(text, sizeof text);
  return text;
}

// The buffer starts out empty, so a call that writes nothing yields an empty string and the
// comparison fails cleanly.
std::string line(TListBox& list, int i) {
  char text[256] = "";
  list.GetString(text, i, sizeof text);
  return text;
}

TListBox& resultList(W& w) { return *w.ControlWithId<TListBox>(W::IDC_RESULTLIST); }

// --- the multi-song order rules ----------------------------------------------------

struct OrderCase {
  const char* name;
  std::vector<std::pair<int, const char*>> slots;  // slot, title
  std::vector<const char*> titles;
  // 0 wants the titles in consecutive slots, 1 in rising slots with gaps allowed, 2 anywhere on
  // the tape.
  std::int16_t order;
  bool hit;
};

TEST(MultiSongOrder, TheFirstSlotHoldingATitleFixesItsPlace) {
  // In the first case A is found in slot 0, so exact order wants B in slot 1, where X stands. The
  // pair in slots 2 and 3 is not tried, and the result is a miss. With order 1 the same tape is a
  // hit, since B follows later. Two titles inside one slot satisfy any order but not this order,
  // which needs a later slot for the second title.
  const std::vector<OrderCase> cases = {
      {"exact A,X,A,B: the first A anchors B", {{0, "A"}, {1, "X"}, {2, "A"}, {3, "B"}}, {"a", "b"}, 0, false},
      {"this order A,X,A,B", {{0, "A"}, {1, "X"}, {2, "A"}, {3, "B"}}, {"a", "b"}, 1, true},
      {"any order B,A", {{0, "B"}, {1, "A"}}, {"a", "b"}, 2, true},
      {"this order B,A", {{0, "B"}, {1, "A"}}, {"a", "b"}, 1, false},
      {"any order, both in one slot", {{4, "Blue Moon River"}}, {"moon", "river"}, 2, true},
      {"this order, both in one slot", {{4, "Blue Moon River"}}, {"moon", "river"}, 1, false},
      {"exact 5,6,7", {{5, "A"}, {6, "B"}, {7, "C"}}, {"a", "b", "c"}, 0, true},
      {"exact 5,6,8", {{5, "A"}, {6, "B"}, {8, "C"}}, {"a", "b", "c"}, 0, false},
      {"exact across the tapes, 16 and 17", {{16, "A"}, {17, "B"}}, {"a", "b"}, 0, true},
      {"exact, A only in the last slot", {{0, "B"}, {33, "A"}}, {"a", "b"}, 0, false},
      {"case folded A to Z only", {{0, "SUGAR MAGNOLIA"}}, {"sugar magnolia"}, 2, true},
      {"accented letters must match", {{0, "\xC9T\xC9"}}, {"\xE9t\xE9"}, 2, false},
  };
  for (const OrderCase& c : cases) {
    TAPE tape = makeTape("A", "19770508", "X");
    // The slots not named by a case keep what makeTape put there.
    for (const auto& [slot, title] : c.slots)
      plat::setFieldText(tape.songs[slot].title, sizeof tape.songs[slot].title, title);
    std::vector<std::string> titles(c.titles.begin(), c.titles.end());
    // The callback is asked at each slot whether to go on. Returning true throughout lets the test
    // run to its own end.
    EXPECT_EQ(TapeHoldsTitles(tape, titles, c.order, [] { return true; }), c.hit) << c.name;
  }
}

TEST(MultiSongOrder, EverySlotLookedAtIsAStepAndAStopEndsTheTest) {
  TAPE tape = makeTape("A", "19770508", "X");
  plat::setFieldText(tape.songs[3].title, sizeof tape.songs[3].title, "Morning Dew");
  int steps = 0;
  // The comma expression counts the step and then returns true, so the search goes on.
  EXPECT_TRUE(TapeHoldsTitles(tape, {"dew"}, 2, [&] { return ++steps, true; }));
  EXPECT_EQ(steps, 4);  // slots 0 to 3
  bool stopped = false;
  // The title is on the tape, in slot 3, but the callback stops the test before it gets there. The
  // result false alone would look like a miss, and the stopped flag tells the two apart.
  EXPECT_FALSE(TapeHoldsTitles(tape, {"dew"}, 2, [] { return false; }, &stopped));
  EXPECT_TRUE(stopped);
}

TEST(MultiSongOrder, TitleListsSplitAtEveryTilde) {
  // The empty part between the two tildes is dropped, and the tilde at the end adds no title, so
  // five pieces give three titles.
  EXPECT_EQ(SplitTitleList("A~B~~C~"), (std::vector<std::string>{"A", "B", "C"}));
  // In the list's text a tilde also follows the last title. The block belongs to the caller here
  // and is freed below, whereas a multi-song run frees the one it is given.
  plat::BlockHandle list = MakeTitleList({"Dark Star", "St. Stephen"});
  EXPECT_EQ(TitleListText(list), "Dark Star~St. Stephen~");
  plat::freeBlock(list);
}

TEST(SongSlot, OnlyTheStoredTitleUpToItsTerminatorIsSearched) {
  struct Case {
    const char* name;
    std::string bytes;  // the slot's 32 bytes, padded with zeros
    const char* title;
    bool holds;
  };
  // It has no terminator in the slot, so a search that relied on one would read on into the bytes
  // behind it.
  const std::string full = "Sugar Magnolia > Sunshine Daydre";  // 32, no terminator
  // The case behind the terminator gives its length, 15, because a string built from the literal
  // alone would stop at the zero. In the last case the tries at 0 and 6 fail on their sixth
  // character and the match starts at 12, so the scan must resume right after the place where a
  // failed try began.
  const std::vector<Case> cases = {
      {"inside", "Dark Star Jam", "Star", true},
      {"case counts", "Dark Star", "dark", false},
      {"at the end of a full field", full, "Daydre", true},
      {"behind the terminator", std::string("Drums\0Dark Star", 15), "Dark", false},
      {"longer than the title", "Deal", "Dealer", false},
      {"a first character that repeats", "Space Space Spaces", "Spaces", true},
  };
  for (const Case& c : cases) {
    char slot[32] = {};
    // Copies at most 32 bytes. Shorter texts keep the zeros of the initializer as padding.
    std::memcpy(slot, c.bytes.data(), std::min<std::size_t>(c.bytes.size(), sizeof slot));
    EXPECT_EQ(SlotHoldsTitle(slot, c.title), c.holds) << c.name;
  }
}

// --- the runs in their windows ------------------------------------------------------

class SearchTest : public mainframe::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    UseBeeps = 0;
  }
  void TearDown() override {
    // The windows must go while the frame and its lists still exist, so this comes before the base
    // class tears them down. The check covers a test that ends without a frame.
    if (MainFrame) MainFrame->CloseChildWindows();
    delete PrintLabelWindow;
    // The pointer is global and outlives the test. Left set, it would dangle and the next TearDown
    // would delete it again.
    PrintLabelWindow = nullptr;
    MainFrameTest::TearDown();
  }

  // The frame on the tapes, the first one current, with jam code 1 left out
  // of song searches.
  void open(const std::vector<TAPE>& tapes) {
    startWithTapes(tapes);
    // The table from the start is released before its handle is overwritten, otherwise that block
    // would be lost.
    JamCodeTable = plat::freeBlock(JamCodeTable);
    JamCodeTable = plat::allocBlock(3 * sizeof(JAMCODE));
    JAMCODE excluded{};
    std::strcpy(excluded.codeName, "Tuning");
    excluded.excludeFromSearch = 1;
    // The offset of one JAMCODE puts the entry at index 1, the place of jam code 1. The block is
    // raw bytes, hence the memcpy between lock and unlock.
    std::memcpy(plat::lockBlock(JamCodeTable) + sizeof(JAMCODE), &excluded, sizeof excluded);
    plat::unlockBlock(JamCodeTable);
    LabelPrefs.jamCodeCount = 1;
  }

  // The search takes its title from the global SearchTitle, which therefore has to be set before
  // the window opens. The result is null when the run leaves no window behind.
  W* songSearch(const char* title) {
    plat::setFieldText(SearchTitle, sizeof SearchTitle, title);
    return OpenSongSearch();
  }
  // The title list is handed over with the call. The run frees it, so nothing is released here.
  W* multiSearch(std::vector<std::string> titles, std::int16_t order) {
    return OpenMultiSongSearch(MakeTitleList(titles), order);
  }
};

TEST_F(SearchTest, ASongSearchListsEveryMatchingSlotCaseSensitiveAndNotExcluded) {
  // Of the first tape, slots 0, 2 and 3 match. The second tape differs in case, and the third has
  // the right title but carries the excluded jam code 1.
  open({songTape("Dead", {"Dark Star", "Drums", "Dark Star Jam", "Dark Star"}),
        songTape("Cream", {"dark star"}),
        songTape("Tuners", {"Dark Star"}, 0, 1)});
  // The song window's double-click starts it.
  SongPaneListBox->SetSelIndex(SongPaneListBox->FindExactString(-1, "Dark Star"));
  // Takes its title from the selection in the song list, so the line above has to come first.
  SongPane->FindSongOccurrences();
  ASSERT_EQ(SearchWindowCount, 1);
  W* w = SearchWindows[0];
  // There is one entry per row and not per tape, so record 1 appears once for each of its three
  // matching slots.
  EXPECT_EQ(w->ResultRecords(), (std::vector<std::int16_t>{1, 1, 1}));
  EXPECT_EQ(resultList(*w).GetCount(), 3);
  // rfind with position 0 tests whether the line starts with the text.
  EXPECT_EQ(line(resultList(*w), 0).rfind("Dead", 0), 0u);
  EXPECT_EQ(caption(*w), "Dark Star - 3 versions");
  EXPECT_EQ(resultList(*w).GetSelIndex(), 0);
  // The first row is selected when the run ends, and its tape becomes the current one.
  EXPECT_EQ(CurrentRecord, 1);
  EXPECT_EQ(SelectionKind, 3);
  // The run holds BusyFlag and disables the frame. Both must be undone, or the program would stay
  // blocked after the search.
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_TRUE(MainFrame->IsWindowEnabled());
  // After the run the window swaps its buttons: Edit shows and Cancel is hidden.
  EXPECT_TRUE(w->ChildWithId(W::IDC_EDIT)->IsWindowVisible());
  EXPECT_FALSE(w->ChildWithId(IDCANCEL)->IsWindowVisible());
  EXPECT_TRUE(w->ChildWithId(W::IDC_GREENLIGHT)->IsWindowVisible());

  // The multi-song search folds case and ignores the exclusion: one row a tape.
  W* m = multiSearch({"DARK STAR"}, W::ANY_ORDER);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ResultRecords(), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(caption(*m), "Multi Search - 3 versions");
  // A multi-song run replaces the global title with its own caption text, so a later song search
  // must set SearchTitle again.
  EXPECT_STREQ(SearchTitle, "Multi Search");
  EXPECT_EQ(m->titleListHandle, nullptr);  // the run freed it
}

TEST_F(SearchTest, OneHitSaysVersionAndTheCurrentFilterApplies) {
  open({songTape("Dead", {"Scarlet Begonias"}), songTape("Cream", {"Scarlet Begonias"})});
  // With showAll off, the artist text narrows the catalog to Cream. The same song on the Dead tape
  // is not counted, which leaves one hit in record 2.
  CurrentFilter.showAll = 0;
  CurrentFilter.artistMode = 0;
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Cream");
  W* w = songSearch("Scarlet");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(caption(*w), "Scarlet - 1 version");
  EXPECT_EQ(w->ResultRecords(), (std::vector<std::int16_t>{2}));
  // The single hit also becomes the current tape, although the first tape was current before.
  EXPECT_EQ(plat::fieldText(CurrentTape.artist, sizeof CurrentTape.artist).rfind("Cream", 0), 0u);
}

TEST_F(SearchTest, WithoutHitsTheWindowSaysSoClosesAndTheCurrentTapeStays) {
  open({songTape("Dead", {"Dark Star"}), songTape("Cream", {"Crossroads"})});
  // The second tape is made current on purpose. Had the first one been current, a run that merely
  // ended on its first record could pass for a proper restore.
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  // The whole record is copied so that memcmp below catches a change in any byte, not just in the
  // fields shown.
  const TAPE before = CurrentTape;
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect(" No versions of Sugaree found.  ", IDOK);
    EXPECT_EQ(songSearch("Sugaree"), nullptr);
  }
  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect(" No versions of Multi Search found.  ", IDOK);
    // Both titles are in the catalog but on different tapes, and a hit needs them all on one tape.
    EXPECT_EQ(multiSearch({"Crossroads", "Dark Star"}, W::ANY_ORDER), nullptr);
  }
  EXPECT_EQ(SearchWindowCount, 0);
  // The closed window must leave its entry null, since the registry would otherwise point to a
  // deleted window.
  EXPECT_EQ(SearchWindows[0], nullptr);
  EXPECT_EQ(CurrentRecord, 2);
  EXPECT_EQ(std::memcmp(&CurrentTape, &before, sizeof before), 0);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_TRUE(MainFrame->IsWindowEnabled());
}

TEST_F(SearchTest, AFullLengthTitleIsFoundWholeAndAnUnreadableFileSaysSo) {
  // A title of a slot's full 32 characters has no terminator in the record.
  const char* title = "Sugar Magnolia > Sunshine Daydre";
  open({songTape("Dead", {title, title})});
  W* w = songSearch(title);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(caption(*w), std::string(title) + " - 2 versions");

  // With the file gone the next search cannot read a record. It must report this instead of saying
  // that nothing was found.
  ASSERT_EQ(std::remove(CatalogPath.c_str()), 0);
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Cannot read the catalog file", IDOK);
  EXPECT_EQ(songSearch(title), nullptr);
  // The one window left is that of the first search. The failed one has removed itself from the
  // registry.
  EXPECT_EQ(SearchWindowCount, 1);
  EXPECT_EQ(BusyFlag, 0);
}

TEST_F(SearchTest, DataSearchCaptionsNameTheSetAndCountMatches) {
  open({songTape("Dead", {}), songTape("Cream", {}), songTape("Dead", {})});
  // The data search has its own criteria; the current filter does not count.
  CurrentFilter.showAll = 0;
  CurrentFilter.artistMode = 0;
  plat::setFieldText(CurrentFilter.artistText, sizeof CurrentFilter.artistText, "Cream");
  // These criteria belong to the search alone. The current filter above asks for Cream, so two
  // hits for Dead prove that it was not consulted.
  TAPEFILTER criteria;
  criteria.showAll = 0;
  criteria.artistMode = 0;
  plat::setFieldText(criteria.artistText, sizeof criteria.artistText, "Dead");
  W* w = OpenDataSearch(criteria);
  ASSERT_NE(w, nullptr);
  // Without a set name the caption falls back to Data Search.
  EXPECT_EQ(caption(*w), "Data Search - 2 matches");
  EXPECT_EQ(w->ResultRecords(), (std::vector<std::int16_t>{1, 3}));
  char text[64] = "";
  w->GetDlgItemText(W::IDC_SEARCHTEXT, text, sizeof text);
  EXPECT_STREQ(text, "=Dead, ");

  // A set name takes the place of Data Search in the caption. The single hit also checks the
  // singular, match instead of matches.
  plat::setFieldText(criteria.setName, sizeof criteria.setName, "Clapton");
  plat::setFieldText(criteria.artistText, sizeof criteria.artistText, "Cream");
  W* named = OpenDataSearch(criteria);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(caption(*named), "Clapton - 1 match");
}

TEST_F(SearchTest, CancelAnsweredNoGoesOnAndYesClosesWithTheTapeRestored) {
  open({songTape("Dead", {"Dark Star"}), songTape("Cream", {"Dark Star"})});
  auto runCancelled = [](int answer) {
    // The window is built as its creators build it, then Cancel is pressed
    // before the run takes its first step.
    const auto index = static_cast<std::int16_t>(SearchWindowCount);
    auto* w = new W(MainFrame, IDD_SEARCHRESULTS, index);
    // The window is entered under its own index before Create, and the count still names the next
    // free entry at that point.
    SearchWindows[index] = w;
    EXPECT_TRUE(w->Create());
    // Closing deletes the window inside the run, so w must not be touched afterwards to find out.
    // The weak pointer expires with the window and answers that without reading freed memory.
    const std::weak_ptr<char> life = w->Life();
    // Set in advance, this stands in for a press of Cancel, so the question comes up without any
    // timing in the test.
    w->cancelRequested = 1;
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Cancel Search?", answer);
    RunSongSearch(*w);
    return life.expired() ? nullptr : w;
  };
  plat::setFieldText(SearchTitle, sizeof SearchTitle, "Dark Star");
  W* w = runCancelled(IDNO);
  ASSERT_NE(w, nullptr);
  // Both records are listed, so the question cost the run none of its hits, not even the first
  // tape.
  EXPECT_EQ(w->ResultRecords(), (std::vector<std::int16_t>{1, 2}));

  // As the second tape is current, the cancelled run has something to restore.
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  const TAPE before = CurrentTape;
  EXPECT_EQ(runCancelled(IDYES), nullptr);
  // The window answered with No is still open. The one answered with Yes is gone from the count.
  EXPECT_EQ(SearchWindowCount, 1);
  EXPECT_EQ(CurrentRecord, 2);
  EXPECT_EQ(std::memcmp(&CurrentTape, &before, sizeof before), 0);
  // A closed result window leaves SelectionKind at 2, where a finished search sets it to 3.
  EXPECT_EQ(SelectionKind, 2);
  EXPECT_EQ(BusyFlag, 0);
}

// --- the registry -----------------------------------------------------------------------

TEST_F(SearchTest, ClosingAWindowMovesTheLaterOnesDownAndTheEleventhIsRefused) {
  open({songTape("Dead", {"Dark Star"})});
  std::vector<W*> windows;
  for (int i = 0; i < 5; ++i) windows.push_back(songSearch("Dark"));
  EXPECT_EQ(SearchWindowCount, 5);
  // Each window after a normal one stands lower and to the right.
  const int step = static_cast<int>(1.5 * GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(windows[1]->GetWindowRect().top - windows[0]->GetWindowRect().top, step);
  EXPECT_EQ(windows[1]->GetWindowRect().left - windows[0]->GetWindowRect().left, step);

  // This closes the window at index 1, so the ones at 2, 3 and 4 have to move to 1, 2 and 3.
  windows[1]->CloseWindow(IDOK);
  EXPECT_EQ(SearchWindowCount, 4);
  for (int i = 0; i < 4; ++i) {
    // Window 0 keeps its place, and from index 1 on the entry is the window that stood one
    // further.
    EXPECT_EQ(SearchWindows[i], windows[i < 1 ? i : i + 1]);
    // A window stores its own index too. It must follow the move, or a later close would clear the
    // wrong entry.
    EXPECT_EQ(SearchWindows[i]->windowIndex, i);
  }
  EXPECT_EQ(SearchWindows[4], nullptr);
  EXPECT_EQ(SelectionKind, 2);
  // The next window takes index 4, freed by the move, so the registry has no gaps.
  W* fifth = songSearch("Dark");
  EXPECT_EQ(fifth->windowIndex, 4);
  EXPECT_EQ(SearchWindows[4], fifth);

  while (SearchWindowCount < MAX_SEARCH_WINDOWS) songSearch("Dark");
  // The limit is tried on two ways: called directly, the search returns null, and started from the
  // song window it shows the message.
  EXPECT_EQ(songSearch("Dark"), nullptr);
  EXPECT_EQ(SearchWindowCount, MAX_SEARCH_WINDOWS);
  plat::testing::MessageBoxScript boxes;
  boxes.expect("Cannot open more than 10 search windows", IDOK);
  SongPaneListBox->SetSelIndex(0);
  SongPane->FindSongOccurrences();

  // Minimize child windows reaches every one of them.
  MainFrame->EvCommand(CM_MINIMIZECHILDREN);
  for (int i = 0; i < SearchWindowCount; ++i) EXPECT_TRUE(SearchWindows[i]->IsIconic()) << i;

  // Nothing closes while a long operation runs; afterwards all do.
  BusyFlag = 1;
  // With BusyFlag set this call must do nothing, because a running operation may still use the
  // windows.
  MainFrame->CloseChildWindows();
  EXPECT_EQ(SearchWindowCount, MAX_SEARCH_WINDOWS);
  BusyFlag = 0;
  MainFrame->CloseChildWindows();
  EXPECT_EQ(SearchWindowCount, 0);
}

// --- in step with the tape list ---------------------------------------------------------

TEST_F(SearchTest, ResultWindowsFollowSelectionDeletionAndSavedTapes) {
  open({songTape("Dead", {"Dark Star", "Drums", "Dark Star", "Dark Star"}), songTape("Cream", {"Dark Star"}),
        songTape("Traffic", {"Low Spark"})});
  W* w = songSearch("Dark Star");
  ASSERT_NE(w, nullptr);
  // Rows 0 to 2 belong to the first tape and row 3 to the second. The row numbers below rest on
  // this.
  ASSERT_EQ(w->GetResultCount(), 4);

  // The tape list's selection selects in the window; a tape it does not hold
  // leaves its selection; a song of the song window clears it.
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  EXPECT_EQ(resultList(*w).GetSelIndex(), 3);
  // The third tape has no row in the window, so the selection stays on row 3.
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 2));
  EXPECT_EQ(resultList(*w).GetSelIndex(), 3);
  SongPaneListBox->SetSelIndex(0);
  SongPane->SelectSongTitle();
  EXPECT_EQ(resultList(*w).GetSelIndex(), -1);

  // A saved tape shows its new line in every row of it.
  CurrentRecord = 1;
  // The current record and tape are set by hand, as they stand after a save, and the followers are
  // then told of it.
  CurrentTape = songTape("Grateful Dead", {"Dark Star"});
  TellTapeFollowers(TapeFollower::Change::Saved);
  // Row 2 is the last of the three rows of that tape. It shows the new artist, so the update did
  // not stop at the first row found.
  EXPECT_EQ(line(resultList(*w), 2).rfind("Grateful Dead", 0), 0u);
  EXPECT_EQ(line(resultList(*w), 3).rfind("Cream", 0), 0u);

  // A deleted tape leaves every row; the rest still open their own tapes.
  RemoveTapeFromAllResults(1);
  // The remaining row keeps record number 2, and the rows are not renumbered when record 1 goes.
  EXPECT_EQ(w->ResultRecords(), (std::vector<std::int16_t>{2}));
  ASSERT_EQ(resultList(*w).GetCount(), 1);
  ASSERT_TRUE(plat::testing::clickLineAsUser(resultList(*w), 0));
  EXPECT_EQ(CurrentRecord, 2);
  // The click in the result window also moves the selection of the tape list, to the line of
  // record 2.
  EXPECT_EQ(TapeListBox->GetSelIndex(), 1);
  // A window left without rows closes.
  RemoveTapeFromAllResults(2);
  EXPECT_EQ(SearchWindowCount, 0);
}

TEST_F(SearchTest, ButtonsTakeRowZeroWhenNoneIsSelectedButADoubleClickNeedsARow) {
  open({songTape("Dead", {"Dark Star"}), songTape("Cream", {"Dark Star"})});
  W* w = songSearch("Dark Star");
  ASSERT_NE(w, nullptr);
  resultList(*w).SetSelIndex(-1);
  // Zero is not a tape, so any record made current by the next calls shows up.
  CurrentRecord = 0;
  w->EditOnDoubleClick();
  EXPECT_EQ(CurrentRecord, 0);
  EXPECT_EQ(AddTapeOpen, 0);

  // Unlike the double-click, the button picks row 0 by itself, and record 1 becomes current and
  // opens for editing.
  ASSERT_TRUE(w->PressButton(W::IDC_EDIT));
  EXPECT_EQ(resultList(*w).GetSelIndex(), 0);
  EXPECT_EQ(CurrentRecord, 1);
  ASSERT_EQ(AddTapeOpen, 1);

  // While a run holds BusyFlag, no window makes another tape current.
  BusyFlag = 1;
  // Moving the selection from code is allowed. What BusyFlag holds back is the step that makes
  // record 2 current.
  resultList(*w).SetSelIndex(1);
  w->SelectSearchResult();
  w->EditSearchResult();
  EXPECT_EQ(CurrentRecord, 1);
  BusyFlag = 0;

  // Preview opens for the current tape even after a song was selected.
  SelectionKind = 2;
  ASSERT_TRUE(w->PressButton(W::IDC_PREVIEW));
  EXPECT_EQ(PreviewOpen, 1);
  // The preview opens without changing SelectionKind, so the earlier selection still counts.
  EXPECT_EQ(SelectionKind, 2);
}

TEST_F(SearchTest, ThePreviewFollowsTheirSelectionAndTheLabelPrintDisablesThem) {
  open({songTape("Dead", {"Dark Star"}), makeTape("Cream", "19680310", "Winterland"),
        songTape("Traffic", {"Dark Star"})});
  // The multi-song dialog is opened as well, since the label print below has to disable it along
  // with the result window.
  MainFrame->EvCommand(CM_MULTISEARCH);
  W* w = songSearch("Dark Star");
  ASSERT_NE(w, nullptr);
  MainFrame->EvCommand(CM_PREVIEWLABEL);
  ASSERT_EQ(PreviewOpen, 1);
  auto* preview = static_cast<TWindow*>(PreviewWindow);
  // The test reads which tape the minimized preview shows from its caption.
  preview->Show(SW_MINIMIZE);
  ASSERT_TRUE(plat::testing::clickLineAsUser(resultList(*w), 1));
  char text[64] = "";
  preview->GetText(text, sizeof text);
  // The date 19770508 appears as 05/08/77. It comes from row 1, which is record 3, because the
  // Cream tape has no such song.
  EXPECT_STREQ(text, "Label Preview - 05/08/77");
  EXPECT_EQ(CurrentRecord, 3);

  MainFrame->EvCommand(CM_PRINTLABEL);
  ASSERT_EQ(PrintLabelOpen, 1);
  EXPECT_FALSE(w->IsWindowEnabled());
  EXPECT_FALSE(static_cast<TWindow*>(MultiSearchWindow)->IsWindowEnabled());
  // Cancel must enable both windows again, or they would stay dead after the dialog has closed.
  static_cast<TWindow*>(PrintLabelWindow)->EvCommand(IDCANCEL);
  EXPECT_EQ(PrintLabelOpen, 0);
  EXPECT_TRUE(w->IsWindowEnabled());
  EXPECT_TRUE(static_cast<TWindow*>(MultiSearchWindow)->IsWindowEnabled());
}

// --- the multi-song search dialog --------------------------------------------------------

class MultiSearchTest : public SearchTest {
 protected:
  DarIDE_RBMultiSearch& openDialog(const std::vector<TAPE>& tapes) {
    open(tapes);
    MainFrame->EvCommand(CM_MULTISEARCH);
    // EXPECT and not ASSERT, as the function returns a reference.
    EXPECT_EQ(MultiSearchOpen, 1);
    return *MultiSearchWindow;
  }
  static TListBox& list(DarIDE_RBMultiSearch& d, int id) { return *d.ControlWithId<TListBox>(id); }
  static bool enabled(DarIDE_RBMultiSearch& d, int id) { return d.ChildWithId(id)->IsWindowEnabled(); }
};

TEST_F(MultiSearchTest, TheDialogOpensOnTheSongWindowsTitlesWithItsButtonsOff) {
  using D = DarIDE_RBMultiSearch;
  D& d = openDialog({songTape("Dead", {"Sugaree", "Deal", "Bertha"})});
  // The list is in alphabetical order, Bertha, Deal, Sugaree, whatever the order on the tape. The
  // indexes below rely on that.
  EXPECT_EQ(list(d, D::IDC_SONGLIST).GetCount(), 3);
  EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_ANYORDER), BST_CHECKED);
  for (int id : {D::IDC_ADD, D::IDC_REMOVE, D::IDC_ADDCUSTOM, D::IDC_CLEARALL, D::IDC_SEARCH})
    EXPECT_FALSE(enabled(d, id)) << id;
  char text[64] = "";
  d.GetDlgItemText(D::IDC_FILTERNAME, text, sizeof text);
  EXPECT_STREQ(text, "(No Filter)");

  // ADD takes the selected title and moves to the next, so ADD again adds it.
  list(d, D::IDC_SONGLIST).SetSelIndex(0);
  // Selecting from code sends no notification, so the handler is called by hand.
  d.SongListSelected();
  ASSERT_TRUE(d.PressButton(D::IDC_ADD));
  ASSERT_TRUE(d.PressButton(D::IDC_ADD));
  EXPECT_EQ(line(list(d, D::IDC_SEARCHFOR), 1), "Deal");
  EXPECT_TRUE(enabled(d, D::IDC_SEARCH));

  // Removing the last title turns Search, Clear All and Remove off.
  for (int i = 0; i < 2; ++i) {
    // Index 0 is right both times, because the remaining title moves up after the first removal.
    list(d, D::IDC_SEARCHFOR).SetSelIndex(0);
    d.SearchForSelected();
    ASSERT_TRUE(d.PressButton(D::IDC_REMOVE));
  }
  for (int id : {D::IDC_SEARCH, D::IDC_CLEARALL, D::IDC_REMOVE}) EXPECT_FALSE(enabled(d, id)) << id;

  // Typing selects the first title that begins so, whatever its case.
  d.SetDlgItemText(D::IDC_CUSTOMTITLE, "SUG");
  // SUG matches Sugaree at index 2 regardless of case.
  EXPECT_EQ(list(d, D::IDC_SONGLIST).GetSelIndex(), 2);
  EXPECT_TRUE(enabled(d, D::IDC_ADDCUSTOM));
  // Emptying the field takes back the selection that typing made and turns the button off again.
  d.SetDlgItemText(D::IDC_CUSTOMTITLE, "");
  EXPECT_EQ(list(d, D::IDC_SONGLIST).GetSelIndex(), -1);
  EXPECT_FALSE(enabled(d, D::IDC_ADDCUSTOM));
}

TEST_F(MultiSearchTest, AShownButUnfilledSongWindowIsFilledNotClosed) {
  using D = DarIDE_RBMultiSearch;
  open({songTape("Dead", {"Sugaree", "Deal"})});
  // As after an open without song reading while the song window showed.
  MainFrame->EvCommand(CM_SONGWINDOW);
  // The list and its flag are cleared together. Both have to say that the titles were not read, or
  // the dialog would trust an empty list.
  SongPaneListBox->ClearList();
  SongListFilled = 0;
  MainFrame->EvCommand(CM_MULTISEARCH);
  // The layout is still the one with the song window: the command filled the window and did not
  // toggle it away.
  EXPECT_EQ(PaneLayout, 2);
  ASSERT_EQ(MultiSearchOpen, 1);
  EXPECT_EQ(list(*MultiSearchWindow, D::IDC_SONGLIST).GetCount(), 2);
}

TEST_F(MultiSearchTest, CustomTitlesAreCutTo30AndATildeIsRefused) {
  using D = DarIDE_RBMultiSearch;
  D& d = openDialog({songTape("Dead", {"Sugaree"})});
  d.SetDlgItemText(D::IDC_CUSTOMTITLE, "Fire On The Mountain > Scarlet Begonias");
  ASSERT_TRUE(d.PressButton(D::IDC_ADDCUSTOM));
  // The typed title has 39 characters, and the cut falls right after Scarlet, at 30.
  EXPECT_EQ(line(list(d, D::IDC_SEARCHFOR), 0), "Fire On The Mountain > Scarlet");
  // The buffer starts with a letter, so the empty result below must come from the field and not
  // from the initializer.
  char text[64] = "x";
  d.GetDlgItemText(D::IDC_CUSTOMTITLE, text, sizeof text);
  EXPECT_STREQ(text, "");

  plat::testing::MessageBoxScript boxes;
  // The tilde separates the titles in the list handed to the search, so a title containing one
  // would come apart into two.
  boxes.expect("cannot contain \"~\"", IDOK);
  d.SetDlgItemText(D::IDC_CUSTOMTITLE, "Dark~Star");
  ASSERT_TRUE(d.PressButton(D::IDC_ADDCUSTOM));
  EXPECT_EQ(list(d, D::IDC_SEARCHFOR).GetCount(), 1);
}

TEST_F(MultiSearchTest, ThirtyTwoTitlesSearchAndThirtyThreeAreRefused) {
  using D = DarIDE_RBMultiSearch;
  // A tape of one title in 32 slots in a row, and one with it once.
  D& d = openDialog({songTape("Dead", std::vector<const char*>(32, "Sugaree")), songTape("Cream", {"Sugaree"})});
  // The lines go straight into the list, past the ADD button, to reach the limit quickly.
  for (int i = 0; i < 32; ++i) list(d, D::IDC_SEARCHFOR).AddString("Sugaree");
  // CheckDlgButton changes one button and leaves the rest of the group alone, so the default
  // choice has to be unchecked by hand.
  d.CheckDlgButton(D::IDC_ANYORDER, BST_UNCHECKED);
  d.CheckDlgButton(D::IDC_EXACTORDER, BST_CHECKED);
  d.StartMultiSongSearch();
  ASSERT_EQ(SearchWindowCount, 1);
  EXPECT_EQ(SearchWindows[0]->titleOrder, W::EXACT_ORDER);
  // The 32 titles need 32 slots in a row. The first tape has them in slots 0 to 31, while the
  // second holds the title once and fails at the second one.
  EXPECT_EQ(SearchWindows[0]->ResultRecords(), (std::vector<std::int16_t>{1}));
  EXPECT_EQ(MultiSearchOpen, 1);  // the dialog stays for the next search

  // The 33rd title goes over the limit. The search is refused before a window opens, and the list
  // keeps its 33 lines for the user to shorten.
  list(d, D::IDC_SEARCHFOR).AddString("Sugaree");
  plat::testing::MessageBoxScript boxes;
  boxes.expect("You cannot search for more than 32 songs.", IDOK);
  d.StartMultiSongSearch();
  EXPECT_EQ(SearchWindowCount, 1);
  EXPECT_EQ(list(d, D::IDC_SEARCHFOR).GetCount(), 33);
}

}  // namespace
