// The label fonts dialog in the real frame on a catalog file: what its
// combos show for stored faces and sizes and what Save writes back, the
// save questions of a reload (and that no question writes into a tape of a
// reopened or packed file), the add/edit dialog's use of its choices, the
// font groups, the default fonts, and the copy into many tapes.
#include "reelbook/tools/labelfonts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/commands.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/copyfonts.h"
#include "reelbook/tools/filterdialog.h"
#include "reelbook/tools/printlabel.h"
#include "reelbook/tools/searchwindow.h"

namespace {

using mainframe::makeTape;
using plat::testing::MessageBoxScript;
using F = DarIde_RBFonts;

// Combos in LabelFontValues order, by field.
constexpr int kArtistFace = 1080, kArtistSize = 1081, kLocationFront = 1075, kLocationSpine = 1079;
constexpr int kDateFront = 1082, kDateSpine = 1074, kSongFace = 1071, kCommentFace = 1072;

TAPE withFonts(TAPE tape, const char* face, std::int16_t size) {
  for (int slot = 0; slot < 7; ++slot) {
    plat::setFieldText(tape.fonts[slot].lfFaceName, sizeof tape.fonts[slot].lfFaceName, face);
    tape.fonts[slot].lfHeight = size;
  }
  tape.dateSetFrontSize = size;
  tape.locationSpineSize = size;
  return tape;
}

TAPE recordOf(std::int16_t record) {
  TAPE tape;
  LABELPREFS prefs{};
  EXPECT_EQ(READTAPE(CatalogPath.c_str(), tape, record, prefs), 1);
  return tape;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string shownText(int id) {
  auto* combo = LabelFontsWindow->ControlWithId<TComboBox>(id);
  if (!combo || combo->GetSelIndex() < 0) return "<none>";
  char text[64] = "";
  combo->GetString(text, combo->GetSelIndex(), sizeof text);
  return text;
}

// Chooses the item as the user would (and tells the dialog, as the list does).
void choose(int id, const char* text) {
  auto* combo = LabelFontsWindow->ControlWithId<TComboBox>(id);
  ASSERT_NE(combo, nullptr);
  int index = combo->FindExactString(-1, text);
  if (index < 0) index = combo->AddString(text);
  combo->SetSelIndex(index);
  LabelFontsWindow->EvCommand(id, CBN_SELCHANGE);
}

class LabelFontsTest : public mainframe::MainFrameTest {
 protected:
  QdeckMain& start(const std::vector<TAPE>& tapes) {
    QdeckMain& frame = startWithTapes(tapes);
    SaveWarning = 1;
    SavesCloseDlgs = 0;
    EXPECT_NE(LabelFontsWindow, nullptr);
    EXPECT_EQ(LabelFontsOpen, 1);
    return frame;
  }
  F& fonts() { return *LabelFontsWindow; }
};

// Stored values that the lists hold are selected exactly; any other value
// shows as an item of its own and Save writes it back as it was. A tape
// without the two extra sizes gets half the location's front size as its
// spine and the date's spine as its front.
TEST_F(LabelFontsTest, CombosShowStoredValuesExactlyAndSaveWritesThemBack) {
  TAPE odd = withFonts(makeTape("Cream", "19680310", "Winterland"), "Times New Roman", 24);
  odd.fonts[1].lfHeight = 25;   // not in the list
  odd.locationSpineSize = 0;    // falls back to 25 / 2
  odd.dateSetFrontSize = 0;     // falls back to the spine size
  odd.fonts[0].lfHeight = 3;    // not 30
  odd.fonts[5].lfHeight = 23;   // not in the list
  plat::setFieldText(odd.fonts[5].lfFaceName, 32, "No Such Face Installed");
  plat::setFieldText(odd.fonts[2].lfFaceName, 32, "Arial");
  plat::setFieldText(odd.fonts[3].lfFaceName, 32, "");
  QdeckMain& frame = start({odd, withFonts(makeTape("Traffic", "19700611", "Fillmore"), "Arial", 16)});
  (void)frame;

  struct Case {
    int combo;
    const char* shown;
  } cases[] = {{kLocationFront, "25"}, {kLocationSpine, "12"}, {kDateSpine, "3"},
               {kDateFront, "3"},      {kArtistSize, "23"},    {kArtistFace, "No Such Face Installed"},
               {kSongFace, "Arial"},   {kCommentFace, "<none>"}};
  for (const Case& c : cases) EXPECT_EQ(shownText(c.combo), c.shown) << "combo " << c.combo;
  // The fallbacks are shown, not yet stored.
  EXPECT_EQ(int(CurrentTape.locationSpineSize), 0);
  EXPECT_EQ(fonts().HaveFontsChanged(), 0);

  // Arial and Arial Narrow: the face Arial is the item Arial.
  auto* songFaces = fonts().ControlWithId<TComboBox>(kSongFace);
  for (const char* face : {"Arial", "Arial Narrow"})
    if (songFaces->FindExactString(-1, face) < 0) songFaces->AddString(face);
  LabelFontValues v = fonts().ShownValues();
  v.faces[3] = "Arial";
  fonts().ShowValues(v);
  EXPECT_EQ(shownText(kSongFace), "Arial");

  fonts().PressButton(F::IDC_SAVE);
  const TAPE saved = recordOf(1);
  EXPECT_EQ(int(saved.fonts[1].lfHeight), 25);
  EXPECT_EQ(int(saved.locationSpineSize), 12);
  EXPECT_EQ(int(saved.fonts[0].lfHeight), 3);
  EXPECT_EQ(int(saved.dateSetFrontSize), 3);
  EXPECT_EQ(int(saved.fonts[5].lfHeight), 23);
  EXPECT_EQ(plat::fieldText(saved.fonts[5].lfFaceName, 32), "No Such Face Installed");
  EXPECT_EQ(plat::fieldText(saved.fonts[3].lfFaceName, 32), "");
  // The slot no field shows is left alone.
  EXPECT_EQ(std::memcmp(&saved.fonts[6], &odd.fonts[6], sizeof odd.fonts[6]), 0);

  // The items added for the first tape go when another is shown.
  const int faces = fonts().ControlWithId<TComboBox>(kArtistFace)->GetCount();
  const int sizes = fonts().ControlWithId<TComboBox>(kArtistSize)->GetCount();
  EXPECT_EQ(sizes, 57);
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  EXPECT_EQ(fonts().ControlWithId<TComboBox>(kArtistFace)->GetCount(), faces - 1);
  EXPECT_EQ(fonts().ControlWithId<TComboBox>(kArtistSize)->GetCount(), 56);
  EXPECT_EQ(shownText(kArtistSize), "16");
}

// A reload offers to save unsaved choices into the tape shown before: Yes
// writes its fonts only, and the list keeps the new selection; No writes
// nothing. The first reload never asks.
TEST_F(LabelFontsTest, AReloadOffersToSaveIntoTheTapeShownBefore) {
  const std::vector<TAPE> tapes = {withFonts(makeTape("Cream", "19680310", "Winterland"), "Arial", 16),
                                   withFonts(makeTape("Traffic", "19700611", "Fillmore"), "Arial", 16),
                                   withFonts(makeTape("Free", "19700808", "Isle"), "Arial", 16)};
  start(tapes);
  const std::string before = readAll(CatalogPath);
  choose(kArtistSize, "40");
  EXPECT_EQ(fonts().HaveFontsChanged(), 1);
  {
    MessageBoxScript boxes;
    boxes.expect("Save changes to Cream", IDYES);
    ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  }
  EXPECT_EQ(int(recordOf(1).fonts[5].lfHeight), 40);
  const std::string after = readAll(CatalogPath);
  EXPECT_EQ(after.substr(TAPE_RECORD_SIZE * 2), before.substr(TAPE_RECORD_SIZE * 2))
      << "the other tapes are untouched";
  EXPECT_EQ(int(recordOf(1).fonts[4].lfHeight), 16);
  EXPECT_EQ(CurrentRecord, 2);
  EXPECT_EQ(TapeListBox->GetSelIndex(), 1);
  EXPECT_EQ(shownText(kArtistSize), "16");

  choose(kArtistSize, "50");
  {
    MessageBoxScript boxes;
    boxes.expect("Save changes to Traffic", IDNO);
    ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 2));
  }
  EXPECT_EQ(readAll(CatalogPath), after);
  EXPECT_EQ(fonts().HaveFontsChanged(), 0);
}

// Unsaved choices never go into a tape of a file opened since: neither
// after opening another catalog nor after a pack renumbered the tapes.
TEST_F(LabelFontsTest, AReopenOrAPackForgetsTheTapeShown) {
  std::vector<TAPE> tapes = {makeTape("Band A", "19770508", "Ithaca"), makeTape("Band B", "19780101", "Austin"),
                             makeTape("Band C", "19790202", "Boston"), makeTape("Band D", "19800303", "Dayton"),
                             makeTape("Band E", "19810404", "Eugene")};
  tapes[0].deleted = 1;
  QdeckMain& frame = start(tapes);
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, LineOfRecord(3)));
  ASSERT_EQ(CurrentRecord, 3);
  choose(kArtistSize, "40");

  plat::ModalDialogHandler before = plat::setModalDialogHandler([](TDialog&) { return IDOK; });
  frame.EvCommand(CM_PACK);
  plat::setModalDialogHandler(before);
  ASSERT_EQ(RecordCount, 5);
  const std::string packed = readAll(CatalogPath);
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));  // no question
  EXPECT_EQ(readAll(CatalogPath), packed);

  // Another catalog, whose record 2 would have been written.
  const std::string first = CatalogPath;
  choose(kArtistSize, "50");
  PendingFileName = file("other.rbf");
  mainframe::writeCatalog(PendingFileName, {makeTape("Other 1", "19900101", "X"),
                                            makeTape("Other 2", "19900202", "Y")});
  const std::string other = readAll(PendingFileName);
  const std::string firstBytes = readAll(first);
  frame.OpenCatalogFile();
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));  // no question
  EXPECT_EQ(readAll(CatalogPath), other);
  EXPECT_EQ(readAll(first), firstBytes);
}

// Preview draws the choices shown without saving them; Close offers to
// save them and hides the dialog.
TEST_F(LabelFontsTest, PreviewDrawsUnsavedChoicesAndCloseOffersToSaveThem) {
  QdeckMain& frame = start({withFonts(makeTape("Cream", "19680310", "Winterland"), "Arial", 16)});
  frame.EvCommand(CM_LABELFONTS);
  EXPECT_TRUE(fonts().IsWindowVisible());
  const std::string before = readAll(CatalogPath);
  choose(kArtistSize, "40");
  fonts().PressButton(F::IDC_PREVIEW);
  EXPECT_EQ(PreviewOpen, 1);
  EXPECT_EQ(int(CurrentTape.fonts[5].lfHeight), 40) << "the preview draws CurrentTape";
  EXPECT_EQ(readAll(CatalogPath), before);
  {
    MessageBoxScript boxes;
    boxes.expect("Save changes to Cream", IDYES);
    fonts().PressButton(F::IDC_CLOSE);
  }
  EXPECT_FALSE(fonts().IsWindowVisible());
  EXPECT_EQ(LabelFontsOpen, 1) << "only hidden";
  EXPECT_EQ(int(recordOf(1).fonts[5].lfHeight), 40);
}

// Deleting the tape shown hides the dialog, and its unsaved choices are
// not offered for the deleted tape afterwards.
TEST_F(LabelFontsTest, DeletingTheTapeShownHidesTheDialogAndForgetsIt) {
  // Five tapes, so one deleted does not bring the advice to pack.
  QdeckMain& frame = start({makeTape("Cream", "19680310", "Winterland"), makeTape("Traffic", "19700611", "Fillmore"),
                            makeTape("Free", "19700808", "Isle"), makeTape("Yes", "19710101", "Leeds"),
                            makeTape("Can", "19720202", "Cologne")});
  frame.EvCommand(CM_LABELFONTS);
  choose(kArtistSize, "40");
  const std::int16_t deleted = CurrentRecord;
  {
    MessageBoxScript boxes;
    boxes.expect("Are you sure you want to delete", IDYES);
    frame.EvCommand(CM_DELETETAPE);
  }
  EXPECT_FALSE(fonts().IsWindowVisible());
  const std::string before = readAll(CatalogPath);
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));  // no question
  EXPECT_NE(CurrentRecord, deleted);
  EXPECT_EQ(readAll(CatalogPath), before);
}

// The Fonts... buttons of a search result window and of the print-label
// dialog show the dialog on their tape.
TEST_F(LabelFontsTest, TheOtherWindowsFontsButtonsShowTheDialog) {
  TAPE cream = makeTape("Cream", "19680310", "Winterland");
  TAPE traffic = withFonts(makeTape("Traffic", "19700611", "Fillmore"), "Courier New", 20);
  plat::setFieldText(cream.songs[0].title, 32, "Sunshine");
  plat::setFieldText(traffic.songs[0].title, 32, "Sunshine");
  QdeckMain& frame = start({cream, traffic});
  plat::setFieldText(SearchTitle, sizeof SearchTitle, "Sunshine");
  DarIde_SongSearchDialog* results = OpenSongSearch();
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->ResultRecords(), (std::vector<std::int16_t>{1, 2}));
  results->ControlWithId<TListBox>(DarIde_SongSearchDialog::IDC_RESULTLIST)->SetSelIndex(1);
  results->PressButton(DarIde_SongSearchDialog::IDC_FONTS);
  EXPECT_TRUE(fonts().IsWindowVisible());
  EXPECT_EQ(shownText(kArtistFace), "Courier New");
  EXPECT_EQ(TapeListBox->GetSelIndex(), 1);
  frame.CloseChildWindows();
  EXPECT_FALSE(fonts().IsWindowVisible());

  frame.EvCommand(CM_PRINTLABEL);
  ASSERT_NE(PrintLabelWindow, nullptr);
  PrintLabelWindow->PressButton(PrintLabelDialog::IDC_FONTS);
  EXPECT_TRUE(fonts().IsWindowVisible());
  EXPECT_TRUE(fonts().IsWindowEnabled()) << "usable beside the print dialog";
  PrintLabelWindow->CloseWindow(IDCANCEL);
}

// The preferences' change of parent makes the dialog again: a shown one
// shows again, on the current tape, and its Save still has a tape to save.
TEST_F(LabelFontsTest, AChangeOfParentMakesTheDialogAgain) {
  QdeckMain& frame = start({withFonts(makeTape("Cream", "19680310", "Winterland"), "Courier New", 20)});
  frame.EvCommand(CM_LABELFONTS);
  ASSERT_EQ(fonts().GetParent(), &frame);
  frame.CloseChildWindows();
  MainWindowAsParent = 0;
  RebuildLabelFontsWindow(&frame, true);
  ASSERT_NE(LabelFontsWindow, nullptr);
  EXPECT_EQ(fonts().GetParent(), nullptr);
  EXPECT_TRUE(fonts().IsWindowVisible());
  EXPECT_EQ(shownText(kArtistFace), "Courier New");
  choose(kArtistSize, "40");
  fonts().PressButton(F::IDC_SAVE);
  EXPECT_EQ(int(recordOf(1).fonts[5].lfHeight), 40);
}

// The add/edit dialog: a new tape shows the default fonts here; its save
// takes the choices made here (and the fonts dialog's own Save runs it).
TEST_F(LabelFontsTest, TheAddEditDialogTakesTheChoicesMadeHere) {
  ASSERT_TRUE(plat::writeProfileString("Default Label Fonts", "Artist", "Courier New,40", IniFileName));
  QdeckMain& frame = start({withFonts(makeTape("Cream", "19680310", "Winterland"), "Arial", 16)});
  frame.EvCommand(CM_ADDTAPE);
  ASSERT_EQ(AddTapeOpen, 1);
  EXPECT_EQ(shownText(kArtistSize), "40");
  EXPECT_EQ(shownText(kArtistFace), "Courier New");
  {
    // The add/edit dialog's own question about its new tape.
    MessageBoxScript boxes;
    boxes.expect("Save changes to", IDNO);
    AddTapeWindow->CloseWindow(IDCANCEL);
  }
  EXPECT_FALSE(fonts().IsWindowVisible());

  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
  frame.EvCommand(CM_EDITTAPE);
  ASSERT_EQ(AddTapeOpen, 1);
  choose(kArtistSize, "60");
  fonts().PressButton(F::IDC_SAVE);
  EXPECT_EQ(int(recordOf(1).fonts[5].lfHeight), 60);
  EXPECT_EQ(fonts().HaveFontsChanged(), 0);
}

// --- font groups --------------------------------------------------------------------

// The name dialog answered with a typed name.
class NameAnswer {
 public:
  explicit NameAnswer(std::string name) {
    before_ = plat::setModalDialogHandler([name](TDialog& dialog) {
      dialog.SetDlgItemText(EditFilterWin::IDC_NAME, name.c_str());
      dialog.PressButton(IDOK);
      return IDOK;
    });
  }
  ~NameAnswer() { plat::setModalDialogHandler(before_); }

 private:
  plat::ModalDialogHandler before_;
};

std::vector<std::string> groupItems() {
  auto* combo = LabelFontsWindow->ControlWithId<TComboBox>(F::IDC_GROUPS);
  std::vector<std::string> items;
  char text[64];
  for (int i = 0; i < combo->GetCount(); ++i) {
    combo->GetString(text, i, sizeof text);
    items.emplace_back(text);
  }
  return items;
}

// A group stored from one tape's fonts is applied to another and saved
// there; it is still there after a restart. The same name again replaces
// the record in place; deleting the middle one of three moves the last up.
TEST_F(LabelFontsTest, FontGroupsAreStoredAppliedReplacedAndDeleted) {
  TAPE big = withFonts(makeTape("Cream", "19680310", "Winterland"), "Courier New", 30);
  start({big, withFonts(makeTape("Traffic", "19700611", "Fillmore"), "Arial", 16)});
  const std::string path = FontGroupsPath();
  EXPECT_EQ(plat::fileLength(path), 0) << "made empty at set-up";
  EXPECT_EQ(groupItems(), std::vector<std::string>{"(no group)"});
  {
    NameAnswer name("Warm");
    fonts().PressButton(F::IDC_ADDGROUP);
  }
  EXPECT_EQ(plat::fileLength(path), 468);
  FONTGROUP group{};
  ASSERT_TRUE(ReadFontGroup(0, group));
  EXPECT_STREQ(group.groupName, "Warm");
  EXPECT_EQ(int(group.fonts[5].lfHeight), 30);
  EXPECT_STREQ(group.fonts[5].lfFaceName, "Courier New");

  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  auto* groups = fonts().ControlWithId<TComboBox>(F::IDC_GROUPS);
  groups->SetSelIndex(1);
  fonts().EvCommand(F::IDC_GROUPS, CBN_SELCHANGE);
  EXPECT_EQ(shownText(kArtistFace), "Courier New");
  fonts().PressButton(F::IDC_SAVE);
  EXPECT_STREQ(recordOf(2).fonts[5].lfFaceName, "Courier New");
  EXPECT_EQ(int(recordOf(2).fonts[2].lfHeight), 30);

  // The same name (in other capitals) replaces the record, which keeps the
  // name the list shows.
  choose(kArtistSize, "40");
  {
    MessageBoxScript boxes;
    boxes.expect("Replace Existing Group?", IDYES);
    NameAnswer name("WARM");
    fonts().PressButton(F::IDC_ADDGROUP);
  }
  EXPECT_EQ(plat::fileLength(path), 468);
  ASSERT_TRUE(ReadFontGroup(0, group));
  EXPECT_EQ(int(group.fonts[5].lfHeight), 40);
  for (const char* name : {"Cool", "Plain"}) {
    NameAnswer answer(name);
    fonts().PressButton(F::IDC_ADDGROUP);
  }
  EXPECT_EQ(plat::fileLength(path), 3 * 468);

  const std::string catalog = CatalogPath;
  closeFrame();
  PendingFileName = catalog;
  startFrame();
  EXPECT_EQ(groupItems(), (std::vector<std::string>{"(no group)", "Warm", "Cool", "Plain"}));
  groups = fonts().ControlWithId<TComboBox>(F::IDC_GROUPS);
  groups->SetSelIndex(2);
  fonts().EvCommand(F::IDC_GROUPS, CBN_SELCHANGE);
  fonts().PressButton(F::IDC_DELETEGROUP);
  EXPECT_EQ(groupItems(), (std::vector<std::string>{"(no group)", "Warm", "Plain"}));
  EXPECT_EQ(plat::fileLength(path), 936);
  ASSERT_TRUE(ReadFontGroup(1, group));
  EXPECT_STREQ(group.groupName, "Plain");
}

// Make Default writes the fourteen values in their keys' orders; Reset
// Default shows and writes the factory set.
TEST_F(LabelFontsTest, MakeAndResetDefaultWriteTheSettings) {
  start({withFonts(makeTape("Cream", "19680310", "Winterland"), "Arial", 16)});
  choose(kDateFront, "26");
  choose(kDateSpine, "24");
  fonts().PressButton(F::IDC_MAKEDEFAULT);
  EXPECT_EQ(plat::readProfileString("Default Label Fonts", "Date/Set", "", IniFileName), "Arial,26,24");
  EXPECT_EQ(plat::readProfileString("Default Label Fonts", "Location", "", IniFileName), "Arial,16,16");
  fonts().PressButton(F::IDC_RESETDEFAULT);
  EXPECT_EQ(shownText(kArtistSize), "40");
  EXPECT_EQ(plat::readProfileString("Default Label Fonts", "Location", "", IniFileName),
            "Times New Roman,24,12");
  EXPECT_EQ(plat::readProfileString("Default Label Fonts", "Artist", "", IniFileName),
            "Times New Roman,40");
  choose(kArtistSize, "8");
  fonts().PressButton(F::IDC_GETDEFAULT);
  EXPECT_EQ(shownText(kArtistSize), "40");
}

// --- copying fonts ----------------------------------------------------------------------

// The bytes of a record that a copy may change: the six label fonts and the
// two extra sizes.
bool isFontByte(std::size_t offset) {
  return (offset >= offsetof(TAPE, fonts) && offset < offsetof(TAPE, fonts) + 6 * sizeof(rbLOGFONT)) ||
         (offset >= offsetof(TAPE, dateSetFrontSize) && offset < offsetof(TAPE, dateSetFrontSize) + 2) ||
         (offset >= offsetof(TAPE, locationSpineSize) && offset < offsetof(TAPE, locationSpineSize) + 2);
}

// Which slots' heights and faces a copy changes, and the two extra sizes.
TEST(ApplyLabelFonts, CopiesWhatWasChosenAndNothingElse) {
  TAPE source = withFonts(makeTape("", "", ""), "Courier New", 50);
  TAPE original = withFonts(makeTape("Cream", "19680310", "Winterland"), "Arial", 16);
  original.fonts[2].lfWeight = 700;
  struct Case {
    const char* name;
    std::int16_t sizes, faces;
    std::vector<int> slots;
    std::int16_t answer;
  } cases[] = {{"faces of the songs", 0, 1, {2}, 1},
               {"sizes of the date", 1, 0, {0}, 1},
               {"sizes of the location", 1, 0, {1}, 1},
               {"both for the songs", 1, 1, {2}, 1},
               {"neither", 0, 0, {0, 1, 2, 3, 4, 5}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool fields[6] = {};
    for (int s : c.slots) fields[s] = true;
    TAPE tape = original;
    EXPECT_EQ(ApplyLabelFonts(tape, source.fonts, 61, 62, fields, c.sizes, c.faces), c.answer);
    for (int slot = 0; slot < 7; ++slot) {
      const bool chosen = slot < 6 && fields[slot] && c.answer;
      EXPECT_EQ(int(tape.fonts[slot].lfHeight), chosen && c.sizes ? 50 : 16) << slot;
      EXPECT_STREQ(tape.fonts[slot].lfFaceName, chosen && c.faces ? "Courier New" : "Arial") << slot;
    }
    EXPECT_EQ(int(tape.dateSetFrontSize), c.answer && c.sizes && fields[0] ? 61 : 16);
    EXPECT_EQ(int(tape.locationSpineSize), c.answer && c.sizes && fields[1] ? 62 : 16);
    // The whole record only when both are copied.
    EXPECT_EQ(int(tape.fonts[2].lfWeight), c.sizes && c.faces && fields[2] ? 0 : 700);
  }
}

// The copy from the dialog: the artists offered are exact and distinct, the
// chosen artist matches case and all, a VHS-C tape never qualifies and one
// without a format always does; only the font bytes of the tapes that
// qualify change. Afterwards the dialog shows the current tape's new
// fonts, and an open add/edit dialog's save keeps them.
TEST_F(LabelFontsTest, CopyingFontsChangesOnlyTheFontsOfTheTapesThatQualify) {
  auto tape = [](const char* artist, const char* format) {
    TAPE t = withFonts(makeTape(artist, "19700101", "Somewhere"), "Arial", 16);
    plat::setFieldText(t.formatCode, sizeof t.formatCode, format);
    return t;
  };
  QdeckMain& frame = start({tape("Bobby", "C"), tape("Bob", "C"), tape("bob", "C"), tape("Bob", "H"),
                            tape("Bob", ""), tape("Traffic", "D")});
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  frame.EvCommand(CM_EDITTAPE);
  ASSERT_EQ(AddTapeOpen, 1);
  choose(kArtistFace, "Courier New");
  choose(kArtistSize, "40");
  const std::string before = readAll(CatalogPath);

  std::set<std::string> offered;
  std::string selected;
  plat::ModalDialogHandler previous = plat::setModalDialogHandler([&](TDialog& dialog) {
    auto* artists = dialog.ControlWithId<TComboBox>(DefaultFontDialog::IDC_ARTIST);
    char name[32];
    for (int i = 0; i < artists->GetCount(); ++i) {
      artists->GetString(name, i, sizeof name);
      offered.insert(name);
    }
    dialog.GetDlgItemText(DefaultFontDialog::IDC_ARTIST, name, sizeof name);
    selected = name;
    MessageBoxScript boxes;
    boxes.expect("Records Changed: 2", IDOK);
    dialog.PressButton(DefaultFontDialog::IDC_COPY);
    return IDCANCEL;
  });
  {
    MessageBoxScript none;
    fonts().PressButton(F::IDC_COPY);
  }
  plat::setModalDialogHandler(previous);
  EXPECT_EQ(offered, (std::set<std::string>{"Bobby", "Bob", "bob", "Traffic"}));
  EXPECT_EQ(selected, "Bob");

  const std::string after = readAll(CatalogPath);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    const std::size_t record = i / TAPE_RECORD_SIZE;
    const bool mayChange = (record == 2 || record == 5) && isFontByte(i % TAPE_RECORD_SIZE);
    if (!mayChange) {
      ASSERT_EQ(after[i], before[i]) << "record " << record << " byte " << i % TAPE_RECORD_SIZE;
    }
  }
  EXPECT_EQ(int(recordOf(2).fonts[5].lfHeight), 40);
  EXPECT_EQ(int(recordOf(5).fonts[5].lfHeight), 40);
  EXPECT_STREQ(recordOf(5).fonts[5].lfFaceName, "Courier New");
  EXPECT_EQ(int(CurrentTape.fonts[5].lfHeight), 40);
  EXPECT_EQ(fonts().HaveFontsChanged(), 0);

  // The add/edit dialog's own save keeps the copied fonts.
  AddTapeWindow->SetDlgItemText(TapeFuncs::IDC_COMMENT1, "copied");
  AddTapeWindow->PressButton(DarIde_AddTapeDlg::IDC_SAVE);
  EXPECT_EQ(int(recordOf(2).fonts[5].lfHeight), 40);
  EXPECT_EQ(plat::fieldText(recordOf(2).comment1, sizeof(TAPE::comment1)), "copied");
}

// With Verify Changes each tape is asked for: No skips it, Cancel stops
// the copy; a copy with neither sizes nor faces finds nothing to do.
TEST_F(LabelFontsTest, VerifiedCopiesAskForEachTape) {
  std::vector<TAPE> tapes;
  for (int i = 0; i < 3; ++i) {
    TAPE t = withFonts(makeTape("Cream", "19680310", "Winterland"), "Arial", 16);
    plat::setFieldText(t.formatCode, sizeof t.formatCode, "C");
    tapes.push_back(t);
  }
  start(tapes);
  choose(kArtistSize, "40");
  auto runCopy = [&](const std::function<void(TDialog&)>& inDialog) {
    plat::ModalDialogHandler previous = plat::setModalDialogHandler([&](TDialog& dialog) {
      inDialog(dialog);
      return IDCANCEL;
    });
    fonts().PressButton(F::IDC_COPY);
    plat::setModalDialogHandler(previous);
  };
  runCopy([](TDialog& dialog) {
    dialog.CheckDlgButton(DefaultFontDialog::IDC_VERIFY, BST_CHECKED);
    MessageBoxScript boxes;
    boxes.expect("Verify Please", IDNO).expect("Verify Please", IDYES).expect("Verify Please", IDCANCEL);
    boxes.expect("Records Changed: 1", IDOK);
    dialog.PressButton(DefaultFontDialog::IDC_COPY);
  });
  EXPECT_EQ(int(recordOf(1).fonts[5].lfHeight), 16);
  EXPECT_EQ(int(recordOf(2).fonts[5].lfHeight), 40);
  EXPECT_EQ(int(recordOf(3).fonts[5].lfHeight), 16);

  const std::string before = readAll(CatalogPath);
  runCopy([](TDialog& dialog) {
    dialog.CheckDlgButton(DefaultFontDialog::IDC_COPYSIZES, BST_UNCHECKED);
    dialog.CheckDlgButton(DefaultFontDialog::IDC_COPYFACES, BST_UNCHECKED);
    MessageBoxScript boxes;
    boxes.expect("No tapes matching search", IDOK);
    dialog.PressButton(DefaultFontDialog::IDC_COPY);
  });
  EXPECT_EQ(readAll(CatalogPath), before);
}

}  // namespace
