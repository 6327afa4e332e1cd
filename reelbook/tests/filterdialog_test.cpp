// The filter dialog: the controls to and from the criteria, the dates, the
// set list and its buttons over the filter file, the Filter command's re-list
// and the data search with the filter in force afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/gadgets.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/commands.h"
#include "reelbook/resources/dialogs.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/filterdialog.h"
#include "reelbook/tools/filterfile.h"
#include "reelbook/tools/searchwindow.h"

namespace {

using D = FileFilterDialog;
using mainframe::makeTape;

std::string itemText(const TDialog& d, int id) {
  char text[256] = "";
  d.GetDlgItemText(id, text, sizeof text);
  return text;
}

std::string windowText(const TWindow& w) {
  char text[512] = "";
  w.GetText(text, sizeof text);
  return text;
}

TComboBox& combo(const TDialog& d, int id) { return *d.ControlWithId<TComboBox>(id); }

std::vector<std::string> entries(const TComboBox& c) {
  std::vector<std::string> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    char text[64] = "";
    c.GetString(text, i, sizeof text);
    out.push_back(text);
  }
  return out;
}

// The user picks an entry of the set list.
void chooseSet(D& d, int index) {
  combo(d, D::IDC_SETLIST).SetSelIndex(index);
  d.SelectFilterSet();
}

TAPE sourcedTape(const char* artist, const char* date, const char* format, std::int16_t source) {
  TAPE tape = makeTape(artist, date, "Hall");
  plat::setFieldText(tape.formatCode, sizeof tape.formatCode, format);
  tape.sourceIndex = source;
  return tape;
}

class FilterDialogTest : public mainframe::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    RegisterDialogResources();
    UseBeeps = 0;
    previous_ = plat::setModalDialogHandler([this](TDialog& dialog) { return answer(dialog); });
  }
  void TearDown() override {
    plat::setModalDialogHandler(std::move(previous_));
    if (MainFrame) MainFrame->CloseChildWindows();
    MainFrameTest::TearDown();
    EXPECT_TRUE(names_.empty()) << "set-name dialogs that never came";
  }

  // What the user does in the filter dialog; the dialog is cancelled when it
  // is still open afterwards.
  std::function<void(D&)> user = [](D&) {};
  // The names typed into the set-name dialogs to come, in order; null
  // cancels one.
  void expectNames(std::vector<const char*> names) { names_.insert(names_.end(), names.begin(), names.end()); }
  // The filter dialog on its own, for one run.
  int runDialog(std::int16_t use = 0) {
    D dialog(nullptr, IDD_FILEFILTER, nullptr, use);
    return dialog.Execute();
  }

  std::string flt() const { return settingsFile().substr(0, settingsFile().rfind('/') + 1) + FILTER_FILE_NAME; }
  // A filter file of the fixed records and the sets.
  void writeSets(const std::vector<TAPEFILTER>& sets) {
    ASSERT_TRUE(CreateFilterFile(flt()));
    std::int32_t n = 2;
    for (const TAPEFILTER& set : sets) ASSERT_TRUE(WriteFilterRecord(flt(), n++, set));
  }
  static TAPEFILTER set(const char* name) {
    TAPEFILTER f;
    f.showAll = 0;
    plat::setFieldText(f.setName, sizeof f.setName, name);
    return f;
  }
  TAPEFILTER record(std::int32_t n) {
    TAPEFILTER f;
    EXPECT_TRUE(ReadFilterRecord(flt(), n, f)) << n;
    return f;
  }
  std::vector<std::string> recordNames() {
    std::vector<std::string> out;
    for (std::int16_t n = 0; n < CountFilterRecords(flt()); ++n)
      out.push_back(plat::fieldText(record(n).setName, sizeof(TAPEFILTER::setName)));
    return out;
  }

 private:
  int answer(TDialog& dialog) {
    if (dialog.GetResourceId() == IDD_EDITFILTER) {
      if (names_.empty()) {
        ADD_FAILURE() << "Unexpected set-name dialog";
        return IDCANCEL;
      }
      const char* name = names_.front();
      names_.pop_front();
      if (!name) return IDCANCEL;
      dialog.SetDlgItemText(EditFilterWin::IDC_NAME, name);
      dialog.PressButton(IDOK);
      return IDCANCEL;
    }
    if (dialog.GetResourceId() != IDD_FILEFILTER) {
      ADD_FAILURE() << "Unexpected dialog " << dialog.GetResourceId();
      return IDCANCEL;
    }
    user(static_cast<D&>(dialog));
    return IDCANCEL;
  }

  plat::ModalDialogHandler previous_;
  std::deque<const char*> names_;
};

// --- criteria to and from the controls -------------------------------------------------

TEST_F(FilterDialogTest, FormatBoxesCarryTheirCodesAndTheirOwnWords) {
  writeSets({});
  struct Box {
    int id;
    const char* codes;
    int word;  // offset of its word in the record, -1 none
  };
  // The codes go in the order C D V 8 B R; the words lie in another order.
  const Box boxes[] = {
      {D::IDC_CASSETTE, "C", 141}, {D::IDC_DAT, "D", 139},  {D::IDC_VHS, "V", 143}, {D::IDC_8MM, "8", 147},
      {D::IDC_BETA, "B", 145},     {D::IDC_REELS, "R", 149}, {D::IDC_VHSC, "H", -1},
  };
  auto word = [](const TAPEFILTER& f, int offset) {
    std::int16_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&f) + offset, sizeof value);
    return int(value);
  };
  const int allIds[] = {D::IDC_CASSETTE, D::IDC_DAT, D::IDC_VHS, D::IDC_8MM, D::IDC_BETA, D::IDC_REELS, D::IDC_VHSC};
  user = [&](D& d) {
    for (const Box& box : boxes) {
      SCOPED_TRACE(box.codes);
      for (int id : allIds) d.CheckDlgButton(id, id == box.id ? BST_CHECKED : BST_UNCHECKED);
      TAPEFILTER f;
      ASSERT_TRUE(d.DialogToFilter(f));
      EXPECT_STREQ(f.formatCodes, box.codes);
      for (const Box& other : boxes)
        if (other.word >= 0) {
          EXPECT_EQ(word(f, other.word), &other == &box ? 1 : 0) << other.codes;
        }
      // And back: only this box shows checked.
      d.FilterToDialog(f);
      for (int id : allIds) EXPECT_EQ(d.IsDlgButtonChecked(id), id == box.id ? 1 : 0) << id;
    }
    for (int id : allIds) d.CheckDlgButton(id, BST_CHECKED);
    TAPEFILTER all;
    ASSERT_TRUE(d.DialogToFilter(all));
    EXPECT_STREQ(all.formatCodes, "CDV8BRH");
    for (int id : allIds) d.CheckDlgButton(id, BST_UNCHECKED);
    TAPEFILTER none;
    ASSERT_TRUE(d.DialogToFilter(none));
    EXPECT_STREQ(none.formatCodes, "");
    d.FilterToDialog(none);
    EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_VHSC), 0);

    // Criteria that pass every format show every box, VHS-C too.
    TAPEFILTER reset;
    d.FilterToDialog(reset);
    for (int id : allIds) EXPECT_EQ(d.IsDlgButtonChecked(id), 1) << id;
    // A box marks the criteria unsaved.
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 0);
    d.PressButton(D::IDC_VHSC);
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 1);
  };
  runDialog();
}

TEST_F(FilterDialogTest, DatesAreReadWholeShownAgainAndRefusedWhenUnreadable) {
  writeSets({});
  user = [&](D& d) {
    d.PressButton(D::IDC_DATEIGNORE);  // Exact: is checked for us
    d.SetDlgItemText(D::IDC_DATEFROM, "12/25/1999");
    TAPEFILTER f;
    ASSERT_TRUE(d.DialogToFilter(f));
    EXPECT_EQ(int(f.dateMode), 1);
    EXPECT_STREQ(f.dateFrom, "19991225");

    d.PressButton(D::IDC_DATERANGE);
    d.SetDlgItemText(D::IDC_DATEFROM, "1-1-93");
    d.SetDlgItemText(D::IDC_DATETO, "12.31.1993");
    ASSERT_TRUE(d.DialogToFilter(f));
    EXPECT_EQ(int(f.dateMode), 4);
    EXPECT_STREQ(f.dateFrom, "19930101");
    EXPECT_STREQ(f.dateTo, "19931231");

    // Shown again in the typed form, so the next OK keeps them.
    d.SetDlgItemText(D::IDC_DATEFROM, "");
    d.SetDlgItemText(D::IDC_DATETO, "");
    d.FilterToDialog(f);
    EXPECT_EQ(itemText(d, D::IDC_DATEFROM), "01/01/1993");
    EXPECT_EQ(itemText(d, D::IDC_DATETO), "12/31/1993");
    TAPEFILTER again;
    ASSERT_TRUE(d.DialogToFilter(again));
    EXPECT_STREQ(again.dateFrom, "19930101");
    EXPECT_STREQ(again.dateTo, "19931231");

    // A date that cannot be read changes nothing and keeps the dialog open.
    d.SetDlgItemText(D::IDC_DATETO, "13/1/93");
    const TAPEFILTER before = CurrentFilter;
    {
      plat::testing::MessageBoxScript boxes;
      boxes.expect("\"13/1/93\" cannot be read", IDOK);
      d.PressButton(IDOK);
    }
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(std::memcmp(&CurrentFilter, &before, sizeof before), 0);
    EXPECT_EQ(FilterInForce, 0);
    d.SetDlgItemText(D::IDC_DATETO, "1/31/94");
    d.PressButton(IDOK);
  };
  EXPECT_EQ(runDialog(), IDOK);
  EXPECT_EQ(FilterInForce, 1);
  EXPECT_STREQ(CurrentFilter.dateTo, "19940131");
  EXPECT_EQ(int(CurrentFilter.showAll), 0);
}

// --- the set list and the filter file ------------------------------------------------------

TEST_F(FilterDialogTest, DeletingTheThirdOfFiveRecordsKeepsListAndFileInStepAndSavesNothingOverTheNext) {
  writeSets({set("Spring"), set("Summer"), set("Autumn")});
  user = [&](D& d) {
    chooseSet(d, 2);
    d.PressButton(D::IDC_DELETESET);
    EXPECT_EQ(entries(combo(d, D::IDC_SETLIST)),
              (std::vector<std::string>{"(*No Set*)", "Unsaved Set", "Summer", "Autumn"}));
    EXPECT_EQ(d.filterRecordCount, 4);
    // What the controls show belongs to no set now: saving asks for a name.
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 1);
    EXPECT_EQ(CurrentFilterSet, 1);
    d.PressButton(D::IDC_SAVESET);
  };
  expectNames({nullptr});
  runDialog();
  EXPECT_EQ(recordNames(), (std::vector<std::string>{"(No Filter)", "Unsaved Filter", "Summer", "Autumn"}));
}

TEST_F(FilterDialogTest, SavingAndAddingSets) {
  writeSets({set("Spring")});
  const std::string name31(31, 'N');
  user = [&](D& d) {
    // The unsaved set under a new name of 31 characters: appended, selected.
    d.PressButton(D::IDC_ARTISTEXCLUDE);
    d.SetDlgItemText(D::IDC_ARTIST, "Lagoon");
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 1);
    d.PressButton(D::IDC_SAVESET);
    ASSERT_EQ(d.filterRecordCount, 4);
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 3);
    EXPECT_EQ(plat::fieldText(record(3).setName, 32), name31);
    EXPECT_EQ(int(record(3).artistMode), 2);
    EXPECT_EQ(int(record(3).showAll), 0);
    // Saved again, the name is read back from the list: 30 characters.
    d.PressButton(D::IDC_SAVESET);
    EXPECT_EQ(plat::fieldText(record(3).setName, 32), name31.substr(0, 30));

    // Adding under a name that exists, in other capitals, asks first.
    d.PressButton(D::IDC_QUALITYIGNORE);
    {
      plat::testing::MessageBoxScript boxes;
      boxes.expect("Replace Existing Set?", IDNO).expect("Replace Existing Set?", IDYES);
      d.PressButton(D::IDC_ADDSET);
      EXPECT_EQ(int(record(2).anyQuality), 1);  // No: untouched
      EXPECT_EQ(plat::fieldText(record(2).setName, 32), "Spring");
      d.PressButton(D::IDC_ADDSET);
    }
    EXPECT_EQ(d.filterRecordCount, 4);
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 2);
    EXPECT_EQ(plat::fieldText(record(2).setName, 32), "SPRING");
    EXPECT_EQ(int(record(2).anyQuality), 0);
    EXPECT_EQ(int(record(2).artistMode), 2);

    // "Set is empty" for (*No Set*).
    chooseSet(d, 0);
    EXPECT_FALSE(d.ChildWithId(D::IDC_ADDSET)->IsWindowEnabled());
  };
  expectNames({name31.c_str(), "spring", "SPRING"});
  runDialog();
  EXPECT_EQ(recordNames().size(), 4u);
}

TEST_F(FilterDialogTest, AnEmptyNameIsAskedForAgainAndSavesNothing) {
  writeSets({});
  user = [&](D& d) {
    d.PressButton(D::IDC_SOURCEIGNORE);
    plat::testing::MessageBoxScript boxes;
    // OK keeps the name dialog open (it is then cancelled); Cancel closes it
    // with the empty name.
    boxes.expect("Invalid Data Entry", IDOK).expect("Invalid Data Entry", IDCANCEL);
    d.PressButton(D::IDC_SAVESET);
    d.PressButton(D::IDC_SAVESET);
    EXPECT_EQ(combo(d, D::IDC_SETLIST).GetCount(), 2);
  };
  expectNames({"", ""});
  runDialog();
  EXPECT_EQ(CountFilterRecords(flt()), 2);
}

TEST_F(FilterDialogTest, AFailedWriteSaysSoAndListsNothingNew) {
  writeSets({set("Spring")});
  user = [&](D& d) {
    ::chmod(flt().c_str(), 0444);
    d.PressButton(D::IDC_DATEIGNORE);
    d.SetDlgItemText(D::IDC_DATEFROM, "5/8/77");
    {
      plat::testing::MessageBoxScript boxes;
      boxes.expect("nothing was saved", IDOK).expect("nothing was saved", IDOK);
      d.PressButton(D::IDC_SAVESET);  // a new name
      chooseSet(d, 2);
      d.PressButton(D::IDC_SAVESET);  // over the set itself
    }
    EXPECT_EQ(entries(combo(d, D::IDC_SETLIST)), (std::vector<std::string>{"(*No Set*)", "Unsaved Set", "Spring"}));
    EXPECT_EQ(d.filterRecordCount, 3);
    ::chmod(flt().c_str(), 0644);
  };
  expectNames({"Barton Hall"});
  const std::vector<unsigned char> before = plat::testing::readBytes(flt());
  runDialog();
  EXPECT_EQ(plat::testing::readBytes(flt()), before);
}

TEST_F(FilterDialogTest, MissingShortAndForeignFiles) {
  {
    // Missing: made with its two fixed records, after a warning.
    plat::testing::MessageBoxScript boxes;
    boxes.expect("Can't find filter file: REELBOOK.FLT.", IDOK);
    runDialog();
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"(No Filter)", "Unsaved Filter"}));
  }
  {
    // Cut inside its second record: the fixed records come back before the
    // first set, so that record numbers stay the list's indexes.
    std::vector<unsigned char> bytes = plat::testing::readBytes(flt());
    bytes.resize(FILTER_RECORD_SIZE + 40);
    plat::testing::writeBytes(flt(), bytes.data(), bytes.size());
    user = [&](D& d) {
      EXPECT_EQ(combo(d, D::IDC_SETLIST).GetCount(), 2);
      d.PressButton(D::IDC_SOURCEIGNORE);
      d.PressButton(D::IDC_SAVESET);
      EXPECT_EQ(combo(d, D::IDC_SETLIST).GetSelIndex(), 2);
    };
    expectNames({"Audience"});
    runDialog();
    EXPECT_EQ(recordNames(), (std::vector<std::string>{"(No Filter)", "Unsaved Filter", "Audience"}));
  }
  {
    // Bytes no dialog writes, and a partial record after them.
    std::vector<unsigned char> bytes = plat::testing::readBytes(flt());
    bytes.resize(bytes.size() + FILTER_RECORD_SIZE + 60, 0xFF);
    plat::testing::writeBytes(flt(), bytes.data(), bytes.size());
    user = [&](D& d) {
      ASSERT_EQ(combo(d, D::IDC_SETLIST).GetCount(), 4);
      EXPECT_EQ(combo(d, D::IDC_SETLIST).GetStringLen(3), 31);
      chooseSet(d, 3);
      EXPECT_EQ(itemText(d, D::IDC_ARTIST).size(), 20u);
      // Every word is -1: each box shows checked, and reads back as such.
      TAPEFILTER f;
      ASSERT_TRUE(d.DialogToFilter(f));
      EXPECT_STREQ(f.formatCodes, "CDV8BR");
    };
    runDialog();
  }
}

TEST_F(FilterDialogTest, CancelLeavesTheFilterAndItsSetAsTheyWere) {
  writeSets({set("Spring"), set("Summer")});
  CurrentFilterSet = 2;
  CurrentFilter = set("Spring");
  const TAPEFILTER before = CurrentFilter;
  user = [&](D& d) {
    EXPECT_EQ(itemText(d, D::IDC_FILTERNAME), "Spring");
    chooseSet(d, 3);
    d.PressButton(IDCANCEL);
  };
  EXPECT_EQ(runDialog(), IDCANCEL);
  EXPECT_EQ(CurrentFilterSet, 2);
  EXPECT_EQ(std::memcmp(&CurrentFilter, &before, sizeof before), 0);
}

// --- the two uses in the program -----------------------------------------------------------

class FilterCommandTest : public FilterDialogTest {
 protected:
  void startOnTapes() {
    startWithTapes({sourcedTape("Lagoon", "19930521", "D", 1), sourcedTape("Lagoon", "19930612", "D", 2),
                    sourcedTape("Cream", "19931001", "C", 1), sourcedTape("Cream", "19940101", "D", 1),
                    sourcedTape("Dead", "19931231", "D", 1)});
  }
  std::vector<std::string> listedArtists() {
    std::vector<std::string> out;
    for (int i = 0; i < TapeListBox->GetCount(); ++i) {
      char line[256] = "";
      TapeListBox->GetString(line, i, sizeof line);
      out.push_back(std::string(line).substr(0, std::string(line).find(' ')));
    }
    return out;
  }
};

TEST_F(FilterCommandTest, DatSoundboardsOfOneYearAreSavedAsASetAndAppliedAgainAfterARestart) {
  writeSets({});
  startOnTapes();
  user = [&](D& d) {
    d.PressButton(D::IDC_DATEIGNORE);
    d.PressButton(D::IDC_DATERANGE);
    d.SetDlgItemText(D::IDC_DATEFROM, "1/1/93");
    d.SetDlgItemText(D::IDC_DATETO, "12/31/93");
    d.PressButton(D::IDC_SOURCEIGNORE);
    combo(d, D::IDC_SOURCE).SetSelIndex(1);
    for (int id : {D::IDC_CASSETTE, D::IDC_VHS, D::IDC_8MM, D::IDC_BETA, D::IDC_REELS, D::IDC_VHSC})
      d.PressButton(id);
    d.PressButton(D::IDC_SAVESET);
    d.PressButton(IDOK);
  };
  expectNames({"DAT SBD 1993"});
  MainFrame->EvCommand(CM_FILTER);
  EXPECT_EQ(listedArtists(), (std::vector<std::string>{"Lagoon", "Dead"}));
  EXPECT_EQ(windowText(*MainFrame), "Reelbook - " + CatalogPath + " (Filtered: DAT SBD 1993)");
  EXPECT_EQ(windowText(*StatusBar), "Filter in force: 2 of 5 tapes listed");

  // The program again: every tape, until the set is chosen.
  const std::string catalog = CatalogPath;
  closeFrame();
  PendingFileName = catalog;
  startFrame();
  EXPECT_EQ(TapeListBox->GetCount(), 5);
  EXPECT_EQ(windowText(*MainFrame), "Reelbook - " + catalog);
  user = [&](D& d) {
    chooseSet(d, 2);
    d.PressButton(IDOK);
  };
  MainFrame->EvCommand(CM_FILTER);
  EXPECT_EQ(listedArtists(), (std::vector<std::string>{"Lagoon", "Dead"}));
  EXPECT_EQ(windowText(*MainFrame), "Reelbook - " + catalog + " (Filtered: DAT SBD 1993)");
}

TEST_F(FilterCommandTest, TheDataSearchListsItsHitsAndLeavesTheFilterInForce) {
  TAPEFILTER cream = set("Cream sets");
  cream.artistMode = 0;
  plat::setFieldText(cream.artistText, sizeof cream.artistText, "Cream");
  writeSets({cream});
  startOnTapes();
  // A filter in force that lists every tape, as an unsaved set.
  CurrentFilter = set("Unsaved Set");
  CurrentFilterSet = 1;
  FilterInForce = 1;
  const TAPEFILTER before = CurrentFilter;

  user = [&](D& d) {
    EXPECT_EQ(windowText(d), "Reelbook - Data Search Options");
    EXPECT_EQ(itemText(d, D::IDC_SETSLABEL), "Search Sets:");
    chooseSet(d, 2);
    d.PressButton(IDOK);
  };
  MainFrame->EvCommand(CM_DATASEARCH);
  ASSERT_EQ(SearchWindowCount, 1);
  EXPECT_EQ(windowText(*SearchWindows[0]), "Cream sets - 2 matches");
  EXPECT_EQ(SearchWindows[0]->ResultRecords(), (std::vector<std::int16_t>{3, 4}));
  EXPECT_EQ(std::memcmp(&CurrentFilter, &before, sizeof before), 0);
  EXPECT_EQ(CurrentFilterSet, 1);
  EXPECT_EQ(FilterInForce, 1);

  // Criteria of no saved set give a window named after the search.
  user = [&](D& d) {
    d.PressButton(D::IDC_ARTISTEXCLUDE);
    d.SetDlgItemText(D::IDC_ARTIST, "Cream");
    d.PressButton(IDOK);
  };
  MainFrame->EvCommand(CM_DATASEARCH);
  ASSERT_EQ(SearchWindowCount, 2);
  EXPECT_EQ(windowText(*SearchWindows[1]), "Data Search - 3 matches");
  EXPECT_EQ(std::memcmp(&CurrentFilter, &before, sizeof before), 0);
  EXPECT_EQ(TapeListBox->GetCount(), 5);
}

}  // namespace
