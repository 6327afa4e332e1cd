// The preferences and list box preferences dialogs on the main frame: every
// key written as its control shows it, the changes that list the tapes
// again (and those that do not), the list fonts and columns a user cannot
// lose by accident, Cancel, and the three-dimensional switch's re-creation
// of the add/edit dialog.
#include "reelbook/app/prefsdialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::makeTape;
using mainframe::MainFrameTest;
using L = LBPrefWin;
using P = PrefWin;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listLines() {
  std::vector<std::string> lines;
  for (int i = 0; TapeListBox && i < TapeListBox->GetCount(); ++i) {
    char line[512] = "";
    TapeListBox->GetString(line, i);
    lines.push_back(line);
  }
  return lines;
}

std::string selectedText(TDialog& d, int id) {
  char text[64] = "";
  d.GetDlgItemText(id, text, sizeof text);
  return text;
}

void select(TDialog& d, int id, const char* text) {
  auto* combo = d.ControlWithId<plat::ListControl>(id);
  ASSERT_NE(combo, nullptr) << id;
  const int index = combo->FindExactString(-1, text);
  ASSERT_GE(index, 0) << text;
  combo->SetSelIndex(index);
}

void setCheck(TDialog& d, int id, bool on) { d.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

// Checks one radio of a group and clears the others, as a click does.
void chooseRadio(TDialog& d, std::initializer_list<int> group, int id) {
  for (int other : group) setCheck(d, other, other == id);
}

class PreferencesTest : public MainFrameTest {
 protected:
  void TearDown() override {
    plat::setModalDialogHandler(previous_);
    MainFrameTest::TearDown();
  }

  // The Preferences command, the user playing both dialogs: prefs gets the
  // preferences dialog, listboxes (when given) the list box dialog its
  // "Listboxes..." button opens.
  void runPreferences(QdeckMain& frame, std::function<int(PrefWin&)> prefs,
                      std::function<int(LBPrefWin&)> listboxes = {}) {
    auto before = plat::setModalDialogHandler([&](TDialog& dialog) -> int {
      if (auto* lb = dynamic_cast<LBPrefWin*>(&dialog)) {
        EXPECT_TRUE(listboxes) << "the list box dialog was not expected";
        if (!listboxes) return IDCANCEL;
        const int answer = listboxes(*lb);
        if (answer == IDOK) lb->PressButton(IDOK);
        return answer;
      }
      auto* p = dynamic_cast<PrefWin*>(&dialog);
      EXPECT_NE(p, nullptr);
      if (!p) return IDCANCEL;
      const int answer = prefs(*p);
      if (answer == IDOK) p->PressButton(IDOK);
      return answer;
    });
    if (!previousSet_) {
      previous_ = before;
      previousSet_ = true;
    }
    frame.EvCommand(CM_PREFERENCES);
    plat::setModalDialogHandler(before);
  }

  std::string key(const char* section, const char* name) {
    return plat::readProfileString(section, name, "<none>", "reelbook.ini");
  }

  plat::ModalDialogHandler previous_;
  bool previousSet_ = false;
};

// Each control's value reaches its key in its section; the keys without a
// control are written with the values in memory.
TEST_F(PreferencesTest, OkWritesEveryKeyAsTheControlsShowIt) {
  QdeckMain& frame = startFrame();
  PreviewZoomFactor = 1.255f;
  DateFormat = 3;
  LowYearThresh = 40;
  struct Case {
    int id;
    bool on;
    const char* section;
    const char* key;
  };
  const std::vector<Case> checks = {
      {P::IDC_DELETE_WARNING, false, "Reelbook", "DeleteWarning"},
      {P::IDC_DRAG_WARNING, true, "Reelbook", "DragWarning"},
      {P::IDC_SAVE_WARNING, false, "Reelbook", "SaveWarning"},
      {P::IDC_SORT_WARNING, true, "Reelbook", "SortWarning"},
      {P::IDC_EXIT_WARNING, false, "Reelbook", "ExitWarning"},
      {P::IDC_BEEPS, true, "Reelbook", "UseBeeps"},
      {P::IDC_COMMENTS, false, "Label Print", "Comments"},
      {P::IDC_INVERT_COMMENTS, true, "Label Print", "InvertComments"},
      {P::IDC_GENERATION, false, "Label Print", "Generation"},
      {P::IDC_LOCAL_PRINTER, true, "Label Print", "UseLocalSettings"},
      {P::IDC_PERSONAL_DATA, false, "Label Print", "PersonalData"},
      {P::IDC_SAVES_CLOSE, true, "Reelbook", "SavesCloseDlgs"},
      {P::IDC_VERIFY_ABORTS, false, "Reelbook", "VerifyAbortedProcedures"},
      {P::IDC_READ_SONGS, true, "Reelbook", "ReadSongsAtOpen"},
      {P::IDC_COOL3D, false, "Reelbook", "Cool3D"},
      {P::IDC_WEEKDAYS, true, "Reelbook", "UseWeekdayNames"},
  };
  runPreferences(frame, [&](PrefWin& d) {
    for (const Case& c : checks) setCheck(d, c.id, c.on);
    chooseRadio(d, {19, 17, 18, 16}, P::IDC_SONGS_TWO_COLUMNS);
    chooseRadio(d, {4000, 4001, 4002}, 4002);
    chooseRadio(d, {713, 714, 715, 716}, 716);
    chooseRadio(d, {750, 751}, 751);
    return IDOK;
  });
  for (const Case& c : checks) EXPECT_EQ(key(c.section, c.key), c.on ? "1" : "0") << c.key;
  EXPECT_EQ(key("Label Print", "DefaultSongFormat"), "2");
  EXPECT_EQ(key("Reelbook", "UseLetterGradeSystem"), "2");
  EXPECT_EQ(key("Reelbook", "DateDelimiter"), "3");
  EXPECT_EQ(key("Reelbook", "MainWindowAsParent"), "0");
  EXPECT_EQ(key("Reelbook", "DateFormat"), "3");
  EXPECT_EQ(key("Reelbook", "LowYearThresh"), "40");
  EXPECT_EQ(key("Reelbook", "HighYearThresh"), "99");
  EXPECT_EQ(key("Label Print", "PreviewZoom"), "125");
  EXPECT_EQ(key("MainListBox", "MainListBoxFont"), "Fixedsys");
  EXPECT_EQ(key("SongListBox", "SongListBoxFontSize"), "10");
  EXPECT_EQ(DateSeparator, ',');
  EXPECT_EQ(LabelPrefs.dateSeparator, ',');
  EXPECT_EQ(MainWindowAsParent, 0);
  EXPECT_EQ(ParentModeChanged, 1);
}

// What the tape list shows follows the grading and the date delimiter at
// once; a change that shows nothing new (the beeps) lists nothing again.
TEST_F(PreferencesTest, DelimiterAndGradingListTheTapesAgain) {
  TAPE a = makeTape("Band A", "19770508", "Ithaca");
  a.qualityID = 9;
  startWithTapes({a, makeTape("Band B", "19780101", "Austin")});
  QdeckMain& frame = *MainFrame;
  const std::vector<std::string> before = listLines();
  ASSERT_NE(before[0].find("05/08/77"), std::string::npos) << before[0];

  runPreferences(frame, [](PrefWin& d) {
    setCheck(d, P::IDC_BEEPS, true);
    return IDOK;
  });
  EXPECT_EQ(listLines(), before);

  {
    plat::testing::MessageBoxScript boxes;
    boxes.expect("You have made changes which require the re-opening of this file.", IDOK);
    runPreferences(frame, [](PrefWin& d) {
      chooseRadio(d, {713, 714, 715, 716}, 715);
      chooseRadio(d, {4000, 4001, 4002}, 4002);
      return IDOK;
    });
  }
  const std::vector<std::string> after = listLines();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NE(after[0].find("05.08.77"), std::string::npos) << after[0];
  EXPECT_NE(after[0], before[0]);
  EXPECT_EQ(ListRebuildRequired, 0);
  EXPECT_EQ(std::string(CurrentTape.artist).substr(0, 6), "Band A") << "the current tape stays";
}

// A new column layout is in the settings file as soon as the list box
// dialog's OK, and the tape list shows it after the preferences' OK.
TEST_F(PreferencesTest, AColumnChangeListsTheTapesWithTheNewColumns) {
  startWithTapes({makeTape("Band A", "19770508", "Ithaca")});
  QdeckMain& frame = *MainFrame;
  plat::testing::MessageBoxScript boxes;
  boxes.expect("re-opening of this file", IDOK);
  runPreferences(
      frame,
      [](PrefWin& d) {
        d.PressButton(P::IDC_LISTBOXES);
        return IDOK;
      },
      [](LBPrefWin& d) {
        EXPECT_EQ(selectedText(d, L::ColumnCombo(0, 0)), "Artist");
        select(d, L::ColumnCombo(0, 0), "Location");
        select(d, L::ColumnCombo(0, 1), "[*None*]");
        select(d, L::ColumnCombo(1, 2), "Sets");
        return IDOK;
      });
  EXPECT_EQ(MainListColumns[0].columnType, COLUMN_LOCATION);
  EXPECT_EQ(MainListColumns[1].columnType, COLUMN_NONE);
  EXPECT_EQ(SongSearchColumns[2].columnType, COLUMN_TAPES);
  EXPECT_EQ(key(LISTSECTION(0), "Column1"), "Location");
  EXPECT_EQ(key(LISTSECTION(0), "Column2"), "[*None*]");
  EXPECT_EQ(key(LISTSECTION(1), "Column3"), "Tapes");  // the file's name of the kind
  const std::vector<std::string> lines = listLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Ithaca", 0), 0u) << lines[0];
  EXPECT_EQ(lines[0].find("05/08/77"), std::string::npos) << "no date column now: " << lines[0];
}

// A face that is not installed, a size the list does not offer and a combo
// left without a selection all keep what was stored; a face of 31
// characters is kept to 30; changing only a font lists nothing again.
TEST_F(PreferencesTest, ListFontsAndColumnsAreNeverLostToTheCombos) {
  QdeckMain& frame = startFrame();
  std::strcpy(ListBoxFonts[LISTFONT_SONGSEARCH].face, "No Such Face");
  ListBoxFonts[LISTFONT_SONGSEARCH].size = 60;
  std::strcpy(ListBoxFonts[LISTFONT_DATASEARCH].face, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
  MainListColumns[3].columnType = COLUMN_QUALITY;
  runPreferences(
      frame,
      [](PrefWin& d) {
        d.PressButton(P::IDC_LISTBOXES);
        return IDOK;
      },
      [](LBPrefWin& d) {
        EXPECT_EQ(selectedText(d, L::FaceCombo(LISTFONT_SONGSEARCH)), "No Such Face");
        EXPECT_EQ(selectedText(d, L::SizeCombo(LISTFONT_SONGSEARCH)), "60");
        d.ControlWithId<plat::ListControl>(L::ColumnCombo(0, 3))->SetSelIndex(-1);
        return IDOK;
      });
  EXPECT_STREQ(ListBoxFonts[LISTFONT_SONGSEARCH].face, "No Such Face");
  EXPECT_EQ(ListBoxFonts[LISTFONT_SONGSEARCH].size, 60);
  EXPECT_STREQ(ListBoxFonts[LISTFONT_DATASEARCH].face, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd");
  EXPECT_EQ(MainListColumns[3].columnType, COLUMN_QUALITY);
  EXPECT_EQ(key("SongSearchListBox", "SongSearchListBoxFontSize"), "60");
  EXPECT_EQ(ListRebuildRequired, 0);
}

// Reset Defaults with "Courier New 14" sets all five fonts, in memory only,
// until the preferences' OK.
TEST_F(PreferencesTest, ResetDefaultsReachesTheFileOnlyWithThePreferencesOk) {
  QdeckMain& frame = startFrame();
  const auto resetToCourier = [](LBPrefWin& d) {
    chooseRadio(d, {L::IDC_SYSTEM_FIXED, L::IDC_COURIER_14}, L::IDC_COURIER_14);
    d.PressButton(L::IDC_RESET_DEFAULTS);
    return IDOK;
  };
  const auto openListboxes = [](PrefWin& d) {
    d.PressButton(P::IDC_LISTBOXES);
    return IDCANCEL;
  };
  runPreferences(frame, openListboxes, resetToCourier);
  for (const LISTBOXFONT& font : ListBoxFonts) {
    EXPECT_STREQ(font.face, "Courier New");
    EXPECT_EQ(font.size, 14);
  }
  EXPECT_EQ(key("MainListBox", "MainListBoxFont"), "<none>") << "the preferences were cancelled";
  runPreferences(frame, [](PrefWin&) { return IDOK; });
  EXPECT_EQ(key("DataSearchListBox", "DataSearchListBoxFont"), "Courier New");
  EXPECT_EQ(key("DataSearchListBox", "DataSearchListBoxFontSize"), "14");
}

// Cancel leaves the settings file byte for byte and the list as it was,
// whatever the controls showed.
TEST_F(PreferencesTest, CancelChangesNothingOnDiskOrOnScreen) {
  startWithTapes({makeTape("Band A", "19770508", "Ithaca")});
  QdeckMain& frame = *MainFrame;
  runPreferences(frame, [](PrefWin&) { return IDOK; });  // a settings file to compare
  const std::string file = readAll(settingsFile());
  const std::vector<std::string> lines = listLines();
  runPreferences(frame, [](PrefWin& d) {
    chooseRadio(d, {713, 714, 715, 716}, 714);
    setCheck(d, P::IDC_BEEPS, true);
    chooseRadio(d, {750, 751}, 751);
    return IDCANCEL;
  });
  EXPECT_EQ(readAll(settingsFile()), file);
  EXPECT_EQ(listLines(), lines);
  EXPECT_EQ(DateSeparator, '/');
  EXPECT_EQ(MainWindowAsParent, 1);
}

// The three-dimensional switch makes an open add/edit dialog again for a
// saved tape, and leaves one holding a new tape alone (reloading it would
// show the header record, and its save would write over it).
TEST_F(PreferencesTest, TheSwitchMakesTheEditDialogAgainOnlyForASavedTape) {
  startWithTapes({makeTape("Band A", "19770508", "Ithaca")});
  QdeckMain& frame = *MainFrame;
  const std::string catalog = readAll(CatalogPath);
  frame.EvCommand(CM_ADDTAPE);
  ASSERT_TRUE(AddTapeOpen);
  DarIde_AddTapeDlg* adding = AddTapeWindow;
  runPreferences(frame, [](PrefWin& d) {
    setCheck(d, P::IDC_COOL3D, !Cool3D);
    return IDOK;
  });
  EXPECT_EQ(AddTapeWindow, adding) << "the new tape's dialog stays as it is";
  EXPECT_TRUE(AddingNewTape);
  EXPECT_EQ(readAll(CatalogPath), catalog);
}

}  // namespace
