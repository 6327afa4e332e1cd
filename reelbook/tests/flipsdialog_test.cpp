// The tape details dialog, driven modally on CurrentTape: what it shows, the
// side-B lists by arrangement and format, the live changes (and the song
// layout they give the label), what OK stores and what Cancel keeps, and the
// main window it blocks.
#include "reelbook/app/flipsdialog.h"

#include <gtest/gtest.h>

#include "platform/testsupport/helpopener.h"
#include "platform/testsupport/msgbox_script.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing.h"
#include "reelbook/app/globals.h"
#include "reelbook/resources/dialogs.h"

namespace {

using TF = TapeFuncs;

// A null window reads as empty text, so a control that is not there shows up as a failed
// comparison instead of a crash.
std::string textOf(const TWindow* w) {
  char buffer[256] = "";
  if (w) w->GetText(buffer, sizeof buffer);
  return buffer;
}

plat::ListControl* listOf(TDialog& d, int id) { return d.ControlWithId<plat::ListControl>(id); }

// Reads the lines back in list order. A missing list gives no entries at all, which differs from a
// list holding one empty line.
std::vector<std::string> entries(TDialog& d, int id) {
  std::vector<std::string> lines;
  plat::ListControl* list = listOf(d, id);
  for (int i = 0; list && i < list->GetCount(); ++i) {
    char line[64] = "";
    list->GetString(line, i, sizeof line);
    lines.push_back(line);
  }
  return lines;
}

// The id must name a control of the dialog, since the result of the lookup is used without a null
// check.
bool shown(TDialog& d, int id) { return d.ChildWithId(id)->IsWindowVisible(); }

// The user picks a line: the selection moves and the dialog hears of it.
void choose(TDialog& d, int id, int index) {
  // Moving the selection from code does not tell the dialog, so the notification is sent by hand
  // after it. The order matters: the dialog's handler reads the selection that is already in
  // place.
  listOf(d, id)->SetSelIndex(index);
  d.EvCommand(id, CBN_SELCHANGE);  // LBN_SELCHANGE has the same code
}

// Each test sets up the globals the dialog works on, passes the user's actions to run as a
// function, and then checks CurrentTape and LabelPrefs. Checks inside that function see the dialog
// while it is open; checks after run see what closing it left behind.
class FlipsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    RegisterDialogResources();
    FILLQUALITYSTRINGS(QualityTextTable);
    frame_ = std::make_unique<TWindow>(nullptr, "Reelbook");
    frame_->Show(SW_SHOW);
    // The global only borrows the frame, which the fixture owns. TearDown clears it before the
    // members are destroyed, so it never points at a dead window.
    MainFrameHandle = frame_.get();
    editDialog_ = std::make_unique<TWindow>(nullptr, "Edit Tape");
    DateSeparator = '/';
    UseLetterGradeSystem = 0;
    LabelPrefs = {};
    LabelPrefs.defaultSongFormat = 3;  // automatic: by format and arrangement
    // None of the layouts the tests expect (0, 1 or 2) is 99, so finding one of those proves that
    // the dialog has set it.
    LabelPrefs.songFormat = 99;

    CurrentTape.ClearData();
    std::strcpy(CurrentTape.artist, "Grateful Dead   ");
    std::strcpy(CurrentTape.date, "19770508");
    std::strcpy(CurrentTape.formatCode, "C");
    // Slots 0 to 16 belong to tape 1 and 17 to 33 to tape 2. A title's number is its slot plus
    // one, so "Song 18" is slot 17, the first of tape 2.
    for (int slot = 0; slot < 34; ++slot)
      std::snprintf(CurrentTape.songs[slot].title, sizeof CurrentTape.songs[slot].title, "Song %d",
                    slot + 1);
    CurrentTape.arrangement = ARRANGEMENT_TWO_TAPES;
    CurrentTape.tape1SideB = 8;
    CurrentTape.tape2SideB = 25;
    CurrentTape.noiseReductionIndex = 2;
    CurrentTape.generationIndex = 9;
    CurrentTape.sourceIndex = 4;
    CurrentTape.qualityID = 9;
  }
  void TearDown() override {
    // Only a test that called run has a handler to put back.
    if (previous_) plat::setModalDialogHandler(std::move(*previous_));
    MainFrameHandle = nullptr;
    QualityTextTable = plat::freeBlock(QualityTextTable);
    CurrentTape.ClearData();
  }

  // Runs the dialog as the add/edit dialog's "Data..." does; the handler
  // plays the user.
  int run(std::function<void(FlipsDialog&)> user) {
    // The returned IDCANCEL counts only if the user function leaves the dialog open. When it
    // presses a button that closes the dialog, Execute gives that button's result, as the tests
    // that expect IDOK show.
    auto previous = plat::setModalDialogHandler([&](TDialog& dialog) {
      auto* flips = dynamic_cast<FlipsDialog*>(&dialog);
      EXPECT_NE(flips, nullptr);
      if (flips) user(*flips);
      return IDCANCEL;
    });
    // Only the first run in a test finds the handler from outside the fixture. Later runs get back
    // the one an earlier run installed, which must not replace the saved one.
    if (!previous_) previous_ = std::move(previous);
    FlipsDialog dialog(editDialog_.get(), IDD_FLIPS, nullptr);
    return dialog.Execute();
  }

  std::unique_ptr<TWindow> frame_;
  std::unique_ptr<TWindow> editDialog_;
  // An optional, so that "nothing saved yet" stays distinct from a saved handler that is itself
  // empty.
  std::optional<plat::ModalDialogHandler> previous_;
};

TEST_F(FlipsDialogTest, ShowsTheFieldsOfCurrentTape) {
  // A full title has no terminator: its jam code is not part of it.
  std::memset(CurrentTape.songs[16].title, 'X', sizeof CurrentTape.songs[16].title);
  // Two nonzero bytes, because a zero here would end an overlong read of the title by chance and
  // hide the mistake.
  CurrentTape.songs[16].jamCode = 0x2020;
  const int result = run([](FlipsDialog& d) {
    EXPECT_STREQ(d.GetClassName(), "FlipsDialog");
    // The artist loses its trailing blanks, two blanks follow, and 19770508 is shown as month, day
    // and two-digit year with DateSeparator between them.
    EXPECT_EQ(textOf(&d), "Grateful Dead  05/08/77");
    // The noise reduction buttons are numbered from 600 by index, so index 2 checks button 602.
    EXPECT_EQ(d.IsDlgButtonChecked(602), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(600), BST_UNCHECKED);
    EXPECT_EQ(textOf(d.ChildWithId(TF::IDC_GENERATION)), "Analog  2");
    EXPECT_EQ(textOf(d.ChildWithId(TF::IDC_SOURCE)), "FM Broadcast");
    EXPECT_EQ(textOf(d.ChildWithId(TF::IDC_FORMAT)), "Cassette");
    EXPECT_EQ(textOf(d.ChildWithId(TF::IDC_TAPECOUNT)), "Two Tapes");
    EXPECT_EQ(entries(d, TF::IDC_TAPECOUNT).size(), 5u);  // no "< default >" here
    EXPECT_EQ(textOf(d.ChildWithId(TF::IDC_QUALITY)), "C");
    EXPECT_EQ(entries(d, TF::IDC_SIDEB1).front(), "Song 1");
    EXPECT_EQ(entries(d, TF::IDC_SIDEB1).back(), std::string(32, 'X'));
    EXPECT_EQ(entries(d, TF::IDC_SIDEB2).front(), "Song 18");
    EXPECT_EQ(listOf(d, TF::IDC_SIDEB1)->GetSelIndex(), 8);
    EXPECT_EQ(listOf(d, TF::IDC_SIDEB2)->GetSelIndex(), 25 - 17);
    for (int id : {TF::IDC_SIDEB1, TF::IDC_SIDEB2, FlipsDialog::IDC_SIDEB1_CAPTION,
                   FlipsDialog::IDC_SIDEB2_CAPTION, FlipsDialog::IDC_TAPE1_GROUP,
                   FlipsDialog::IDC_TAPE2_GROUP})
      EXPECT_TRUE(shown(d, id)) << id;
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_STREQ(CurrentTape.artist, "Grateful Dead");  // trimmed for the caption
  // Ending the full title with a terminator in place would have overwritten part of this code.
  EXPECT_EQ(int(CurrentTape.songs[16].jamCode), 0x2020);
}

TEST_F(FlipsDialogTest, QualityListFollowsTheGradingScale) {
  // The counts include the empty first entry: 15 is fourteen grades and the blank, 8 is seven
  // words and the blank.
  struct Case {
    int scale;
    int qualityID;
    std::size_t count;
    const char* first;  // the entry after the empty one
    const char* selected;
  } cases[] = {
      {0, 9, 15, "A++", "C"},
      {1, 9, 8, "Outstanding", "Average"},
      {1, 11, 8, "Outstanding", "Average"},  // id 11 reads "Poor" but shows as choice 5
      {1, 12, 8, "Outstanding", "Poor"},
      {2, 14, 15, "10.0", "1.0"},
      {7, 3, 15, "A++", "A"},  // any other scale: letters (and no choice from the record)
  };
  for (const Case& c : cases) {
    UseLetterGradeSystem = static_cast<std::int16_t>(c.scale);
    CurrentTape.qualityID = static_cast<std::int16_t>(c.qualityID);
    run([&](FlipsDialog& d) {
      const auto grades = entries(d, TF::IDC_QUALITY);
      // A failed ASSERT leaves only this lambda. The handler then cancels the dialog and the loop
      // goes on with the next case.
      ASSERT_EQ(grades.size(), c.count) << c.scale;
      EXPECT_EQ(grades[0], "");
      EXPECT_EQ(grades[1], c.first);
      // With an unknown scale the blank entry stays selected although the record holds id 3, so
      // the "A" in that row is not compared.
      if (c.scale == 7) {
        EXPECT_EQ(listOf(d, TF::IDC_QUALITY)->GetSelIndex(), 0);
      } else {
        EXPECT_EQ(textOf(d.ChildWithId(TF::IDC_QUALITY)), c.selected) << c.qualityID;
      }
    });
  }
  UseLetterGradeSystem = 1;
  CurrentTape.qualityID = 1;
  run([](FlipsDialog& d) {
    EXPECT_EQ(entries(d, TF::IDC_QUALITY),
              (std::vector<std::string>{"", "Outstanding", "Excellent", "Very Good", "Good",
                                        "Average", "Poor", "Very Poor"}));
  });
}

TEST_F(FlipsDialogTest, GenerationOutOfRangeIsRepairedOrLeftUnselected) {
  CurrentTape.generationIndex = 30;
  run([](FlipsDialog& d) { EXPECT_EQ(listOf(d, TF::IDC_GENERATION)->GetSelIndex(), 0); });
  // The repair is written to the record when the dialog opens, so it stays even though this dialog
  // was cancelled.
  EXPECT_EQ(int(CurrentTape.generationIndex), 0);

  CurrentTape.generationIndex = 20;  // no such entry, but not repaired either
  run([](FlipsDialog& d) { EXPECT_EQ(listOf(d, TF::IDC_GENERATION)->GetSelIndex(), -1); });
  EXPECT_EQ(int(CurrentTape.generationIndex), 20);
}

TEST_F(FlipsDialogTest, ArrangementAndFormatDecideTheSideBLists) {
  struct Case {
    std::int16_t arrangement;
    const char* format;
    int songs1, songs2;  // lines in lists 100 and 101
    bool shown1, shown2;
  } cases[] = {
      {0, "C", 17, 17, true, true}, {1, "C", 17, 0, true, false}, {2, "C", 0, 17, false, true},
      {3, "C", 34, 0, true, false}, {4, "C", 17, 17, true, true}, {4, "D", 34, 0, true, false},
      {4, "V", 34, 0, true, false}, {7, "C", 0, 0, true, true},  // unknown: nothing changes
  };
  // Arrangement 4 is the one whose lists depend on the format: a cassette splits the songs 17 and
  // 17, while "D" and "V" put all 34 in the first list and hide the second.
  for (const Case& c : cases) {
    CurrentTape.arrangement = c.arrangement;
    std::strcpy(CurrentTape.formatCode, c.format);
    run([&](FlipsDialog& d) {
      const std::string which = std::to_string(c.arrangement) + c.format;
      EXPECT_EQ(listOf(d, TF::IDC_SIDEB1)->GetCount(), c.songs1) << which;
      EXPECT_EQ(listOf(d, TF::IDC_SIDEB2)->GetCount(), c.songs2) << which;
      for (int id : {TF::IDC_SIDEB1, FlipsDialog::IDC_SIDEB1_CAPTION, FlipsDialog::IDC_TAPE1_GROUP})
        EXPECT_EQ(shown(d, id), c.shown1) << which << " " << id;
      for (int id : {TF::IDC_SIDEB2, FlipsDialog::IDC_SIDEB2_CAPTION, FlipsDialog::IDC_TAPE2_GROUP})
        EXPECT_EQ(shown(d, id), c.shown2) << which << " " << id;
      // A count of 17 does not tell which songs are listed. The last line shows that the second
      // list holds tape 2's half, not tape 1's again.
      if (c.songs2 == 17) {
        EXPECT_EQ(entries(d, TF::IDC_SIDEB2).back(), "Song 34");
      }
      if (c.songs1 == 34) {
        EXPECT_EQ(entries(d, TF::IDC_SIDEB1).back(), "Song 34");
      }
    });
  }
}

TEST_F(FlipsDialogTest, LiveChangesReachCurrentTapeAndTheSongLayoutAtOnce) {
  CurrentTape.qualityID = 4;
  const int result = run([](FlipsDialog& d) {
    // "Tape 2 Only": the tape 1 list goes with its caption and group.
    choose(d, TF::IDC_TAPECOUNT, ARRANGEMENT_TAPE2_ONLY);
    EXPECT_EQ(int(CurrentTape.arrangement), 2);
    EXPECT_FALSE(shown(d, TF::IDC_SIDEB1));
    EXPECT_FALSE(shown(d, FlipsDialog::IDC_SIDEB1_CAPTION));
    EXPECT_FALSE(shown(d, FlipsDialog::IDC_TAPE1_GROUP));
    EXPECT_TRUE(shown(d, TF::IDC_SIDEB2));
    EXPECT_EQ(entries(d, TF::IDC_SIDEB2).front(), "Song 18");
    EXPECT_EQ(int(LabelPrefs.songFormat), 2);  // a cassette: two columns

    // One long cassette: the songs run as a paragraph.
    choose(d, TF::IDC_TAPECOUNT, ARRANGEMENT_ONE_LONG_TAPE);
    EXPECT_EQ(listOf(d, TF::IDC_SIDEB1)->GetCount(), 34);
    EXPECT_EQ(int(LabelPrefs.songFormat), 0);

    // A DAT and two cassettes: two lists for a cassette, one for a DAT.
    choose(d, TF::IDC_TAPECOUNT, ARRANGEMENT_DAT_AND_TWO_CASSETTES);
    EXPECT_TRUE(shown(d, TF::IDC_SIDEB2));
    choose(d, TF::IDC_SIDEB2, 4);
    EXPECT_EQ(int(CurrentTape.tape2SideB), 21);
    choose(d, TF::IDC_FORMAT, 1);
    EXPECT_STREQ(CurrentTape.formatCode, "D");
    EXPECT_EQ(int(CurrentTape.tape2SideB), 21);  // read before the lists were refilled
    EXPECT_FALSE(shown(d, TF::IDC_SIDEB2));
    EXPECT_EQ(listOf(d, TF::IDC_SIDEB1)->GetCount(), 34);
    EXPECT_EQ(int(LabelPrefs.songFormat), 0);
    choose(d, TF::IDC_SIDEB1, 20);
    // With all 34 songs in one list the line is the slot itself, so tape 1's field may go beyond
    // 16.
    EXPECT_EQ(int(CurrentTape.tape1SideB), 20);

    choose(d, TF::IDC_FORMAT, 2);  // VHS
    // Refilling the lists must not touch the stored slots: 20 and 21 are still expected after the
    // dialog has closed.
    choose(d, TF::IDC_TAPECOUNT, ARRANGEMENT_TWO_TAPES);
    EXPECT_EQ(int(LabelPrefs.songFormat), 1);  // one column

    // Fields that are not live wait for OK.
    d.PressButton(607);
    // These picks do notify the dialog, so the old values found afterwards show that it holds them
    // back, not that it never heard of them.
    choose(d, TF::IDC_GENERATION, 1);
    choose(d, TF::IDC_QUALITY, 1);
    EXPECT_TRUE(d.PressButton(IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  // Cancel keeps the live changes ...
  EXPECT_STREQ(CurrentTape.formatCode, "V");
  EXPECT_EQ(int(CurrentTape.arrangement), 0);
  EXPECT_EQ(int(CurrentTape.tape1SideB), 20);
  EXPECT_EQ(int(CurrentTape.tape2SideB), 21);
  EXPECT_EQ(int(LabelPrefs.songFormat), 1);
  // ... and takes nothing else.
  EXPECT_EQ(int(CurrentTape.noiseReductionIndex), 2);
  EXPECT_EQ(int(CurrentTape.generationIndex), 9);
  EXPECT_EQ(int(CurrentTape.qualityID), 4);
}

TEST_F(FlipsDialogTest, WithAFixedSongFormatTheLayoutStaysIt) {
  LabelPrefs.defaultSongFormat = 1;
  run([](FlipsDialog& d) {
    choose(d, TF::IDC_FORMAT, 0);
    EXPECT_EQ(int(LabelPrefs.songFormat), 1);
    // The automatic choice would give 0 for one long cassette, so 1 here can only come from the
    // fixed setting.
    choose(d, TF::IDC_TAPECOUNT, ARRANGEMENT_ONE_LONG_TAPE);
    EXPECT_EQ(int(LabelPrefs.songFormat), 1);
  });
}

TEST_F(FlipsDialogTest, OkStoresTheTapeData) {
  UseLetterGradeSystem = 1;
  const int result = run([](FlipsDialog& d) {
    EXPECT_TRUE(d.PressButton(605));  // "EP"
    choose(d, TF::IDC_GENERATION, 12);
    // An empty selection is stored as -1 for the source, whereas the side B lists below fall back
    // to a default line.
    listOf(d, TF::IDC_SOURCE)->SetSelIndex(-1);
    choose(d, TF::IDC_QUALITY, 6);              // "Poor"
    // Without a notification the record still holds the old format, so OK must read the list
    // itself to store "8".
    listOf(d, TF::IDC_FORMAT)->SetSelIndex(3);  // chosen without a word to the dialog
    listOf(d, TF::IDC_SIDEB1)->SetSelIndex(-1);
    listOf(d, TF::IDC_SIDEB2)->SetSelIndex(-1);
    EXPECT_TRUE(d.PressButton(IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(int(CurrentTape.noiseReductionIndex), 5);
  EXPECT_EQ(int(CurrentTape.generationIndex), 12);
  EXPECT_EQ(int(CurrentTape.sourceIndex), -1);
  // In the word scale the choice is not the id: choice 6, "Poor", is stored as 12. In the letter
  // scale further down, choice 3 is stored as 3.
  EXPECT_EQ(int(CurrentTape.qualityID), 12);
  EXPECT_STREQ(CurrentTape.formatCode, "8");
  EXPECT_EQ(int(CurrentTape.arrangement), 0);
  EXPECT_EQ(int(CurrentTape.tape1SideB), 6);  // no side B chosen
  EXPECT_EQ(int(CurrentTape.tape2SideB), 23);

  // A hidden list leaves its field alone; no noise reduction checked leaves it too.
  UseLetterGradeSystem = 0;
  CurrentTape.arrangement = ARRANGEMENT_TAPE1_ONLY;
  CurrentTape.tape2SideB = 30;
  // Index 40 matches no button, so none is checked and OK has nothing to store in its place.
  CurrentTape.noiseReductionIndex = 40;
  run([](FlipsDialog& d) {
    choose(d, TF::IDC_SIDEB1, 11);
    choose(d, TF::IDC_QUALITY, 3);
    EXPECT_TRUE(d.PressButton(IDOK));
  });
  EXPECT_EQ(int(CurrentTape.tape1SideB), 11);
  EXPECT_EQ(int(CurrentTape.tape2SideB), 30);
  EXPECT_EQ(int(CurrentTape.noiseReductionIndex), 40);
  EXPECT_EQ(int(CurrentTape.qualityID), 3);
}

TEST_F(FlipsDialogTest, OkWithoutChangesGivesTheTapeBackByteForByte) {
  // The word-scale rows leave out id 11. It shows as "Average" just as 9 does, and a single choice
  // could not give both ids back.
  struct Case {
    const char* format;
    std::int16_t arrangement, sideB1, sideB2, noiseReduction, generation, source, quality;
    std::int16_t scale;
  } cases[] = {
      {"C", 0, 8, 25, 2, 9, 4, 9, 0},
      {"H", 3, 30, 17, 13, 18, 14, 14, 2},  // one long tape: side B anywhere in 34 slots
      {"D", 4, 20, 23, 0, 0, 0, 0, 0},      // one list; tape 2's field untouched
      {"R", 2, 3, 33, 10, 1, 13, 12, 1},
      {"8", 1, 16, 17, 7, 17, 1, 6, 1},
      {"V", 4, 0, 0, 5, 3, 8, 1, 2},
      {"B", 0, 0, 17, 11, 8, 12, 2, 1},
  };
  for (const Case& c : cases) {
    // The name is set without trailing blanks because the dialog trims it in CurrentTape, which
    // would count as a difference below.
    std::strcpy(CurrentTape.artist, "Grateful Dead");
    std::strcpy(CurrentTape.formatCode, c.format);
    CurrentTape.arrangement = c.arrangement;
    CurrentTape.tape1SideB = c.sideB1;
    CurrentTape.tape2SideB = c.sideB2;
    CurrentTape.noiseReductionIndex = c.noiseReduction;
    CurrentTape.generationIndex = c.generation;
    CurrentTape.sourceIndex = c.source;
    CurrentTape.qualityID = c.quality;
    UseLetterGradeSystem = c.scale;
    TAPE before(CurrentTape);
    EXPECT_EQ(run([](FlipsDialog& d) { EXPECT_TRUE(d.PressButton(IDOK)); }), IDOK);
    // Comparing the whole record also catches a write to a field that the dialog does not show.
    EXPECT_EQ(std::memcmp(&CurrentTape, &before, sizeof before), 0)
        << c.format << " arrangement " << c.arrangement;
  }
}

TEST_F(FlipsDialogTest, EscapeAndTheTitleBarTakeNothing) {
  for (int way = 0; way < 2; ++way) {
    const int result = run([way](FlipsDialog& d) {
      {
        // Help opens the dialog's page, and the dialog stays.
        plat::testing::MessageBoxScript noBox;
        // The recorder lives only in this inner block, so the steps that close the dialog run
        // without it.
        plat::testing::HelpOpenerRecorder help;
        EXPECT_TRUE(d.PressButton(TF::IDC_HELP));
        ASSERT_EQ(help.pages.size(), 1u);
        EXPECT_EQ(help.pages[0], plat::helpDirectory() + "/16.html");
      }
      ASSERT_NE(d.widget(), nullptr);
      EXPECT_TRUE(d.PressButton(600));
      choose(d, TF::IDC_SOURCE, 1);
      if (way == 0)
        plat::testing::pressEscapeAsUser(d);
      else
        plat::testing::closeAsUser(d);
      // The handler returns IDCANCEL in any case, so the result alone would not prove that the key
      // or the title bar closed the dialog. The missing widget does.
      EXPECT_EQ(d.widget(), nullptr);
    });
    EXPECT_EQ(result, IDCANCEL);
    // Button 600 and source 1 would have stored 0 and 1 here. The second pass relies on the values
    // still being 2 and 4.
    EXPECT_EQ(int(CurrentTape.noiseReductionIndex), 2);
    EXPECT_EQ(int(CurrentTape.sourceIndex), 4);
  }
}

TEST_F(FlipsDialogTest, TheMainWindowTakesNoInputWhileTheDialogExists) {
  {
    // The dialog is only constructed, never executed: its constructor disables the frame and its
    // destructor enables it again. The edit dialog, its parent, is left alone at this stage.
    FlipsDialog dialog(editDialog_.get(), IDD_FLIPS, nullptr);
    EXPECT_FALSE(frame_->IsWindowEnabled());
    EXPECT_TRUE(editDialog_->IsWindowEnabled());
  }
  EXPECT_TRUE(frame_->IsWindowEnabled());

  run([this](FlipsDialog&) { EXPECT_FALSE(frame_->IsWindowEnabled()); });
  EXPECT_TRUE(frame_->IsWindowEnabled());

  // A frame that someone else has disabled stays so.
  frame_->EnableWindow(false);
  { FlipsDialog dialog(editDialog_.get(), IDD_FLIPS, nullptr); }
  // The destructor must bring back the state the constructor found, not simply enable the frame.
  EXPECT_FALSE(frame_->IsWindowEnabled());
  frame_->EnableWindow(true);
}

}  // namespace
