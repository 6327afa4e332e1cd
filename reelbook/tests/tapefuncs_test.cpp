// The tape field helpers, offscreen, on a dialog that carries every shared
// control: reading typed dates, the choice lists, and tapes through the
// controls and back.
#include "reelbook/app/tapefuncs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"

namespace {

constexpr int kFieldsDialog = 29901;

// Every control TapeFuncs addresses, the text controls without limits of
// their own (as the add/edit dialog has them), so the reads must bound.
void registerFieldsDialog() {
  using plat::ControlKind;
  std::vector<plat::DialogControl> controls = {
      {TapeFuncs::IDC_ARTIST, ControlKind::ComboBox, "", {4, 4, 100, 60}, CBS_DROPDOWN},
      {TapeFuncs::IDC_DATE, ControlKind::Edit, "", {4, 20, 60, 12}},
      {TapeFuncs::IDC_LOCATION, ControlKind::ComboBox, "", {4, 36, 160, 60}, CBS_DROPDOWN},
      {TapeFuncs::IDC_COMMENT1, ControlKind::Edit, "", {4, 52, 200, 12}},
      {TapeFuncs::IDC_COMMENT2, ControlKind::Edit, "", {4, 68, 200, 12}},
      {TapeFuncs::IDC_SOURCE, ControlKind::ComboBox, "", {4, 84, 80, 90}, CBS_DROPDOWNLIST},
      {TapeFuncs::IDC_FORMAT, ControlKind::ComboBox, "", {90, 84, 80, 90}, CBS_DROPDOWNLIST},
      {TapeFuncs::IDC_TAPECOUNT, ControlKind::ComboBox, "", {180, 84, 80, 90}, CBS_DROPDOWNLIST},
      {TapeFuncs::IDC_GENERATION, ControlKind::ComboBox, "", {4, 100, 80, 90}, CBS_DROPDOWNLIST},
      {TapeFuncs::IDC_QUALITY, ControlKind::ComboBox, "", {90, 100, 80, 90}, CBS_DROPDOWNLIST},
      {TapeFuncs::IDC_SIDEB1, ControlKind::ListBox, "", {4, 116, 100, 60}, LBS_NOTIFY},
      {TapeFuncs::IDC_SIDEB2, ControlKind::ListBox, "", {110, 116, 100, 60}, LBS_NOTIFY},
  };
  for (int id = TapeFuncs::IDC_NR_FIRST; id <= TapeFuncs::IDC_NR_LAST; ++id)
    controls.push_back({id,
                        ControlKind::AutoRadioButton,
                        "NR",
                        {220, 4 + 10 * (id - 600), 40, 10},
                        id == TapeFuncs::IDC_NR_FIRST ? plat::ControlGroup : 0u});
  plat::registerDialogTemplate(
      {kFieldsDialog, "Fields", WS_POPUP | WS_CAPTION | DS_MODALFRAME, {0, 0, 270, 180}, controls});
}

class FieldsDialog : public TDialog, public TapeFuncs {
 public:
  FieldsDialog() : TDialog(nullptr, kFieldsDialog) {}
  void EvInitDialog() override { hDlg = this; }
};

std::string textOf(const TWindow* w) {
  char buffer[256] = "";
  if (w) w->GetText(buffer, sizeof buffer);
  return buffer;
}

std::vector<std::string> entries(const TWindow* control) {
  std::vector<std::string> lines;
  auto* list = dynamic_cast<const plat::ListControl*>(control);
  for (int i = 0; list && i < list->GetCount(); ++i) {
    char line[64] = "";
    list->GetString(line, i, sizeof line);
    lines.push_back(line);
  }
  return lines;
}

class TapeFuncsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    registerFieldsDialog();
    dialog_ = std::make_unique<FieldsDialog>();
    ASSERT_TRUE(dialog_->Create());
  }

  FieldsDialog& d() { return *dialog_; }
  TWindow* control(int id) { return d().ChildWithId(id); }
  plat::ListControl* list(int id) { return dynamic_cast<plat::ListControl*>(control(id)); }

  std::unique_ptr<FieldsDialog> dialog_;
};

// --- reading the date field --------------------------------------------------------

TEST_F(TapeFuncsTest, ReadDateFieldTurnsTypedDatesIntoStoredDates) {
  struct Case {
    const char* typed;
    std::int16_t low, high;
    const char* stored;
    int valid;
  } cases[] = {
      // Every separator, runs of them, separators in front, two- and four-digit years.
      {"12/31/77", 50, 99, "19771231", 1},
      {"12-31-77", 50, 99, "19771231", 1},
      {"12.31.77", 50, 99, "19771231", 1},
      {"12,31,77", 50, 99, "19771231", 1},
      {"12/31/1977", 50, 99, "19771231", 1},
      {"12//31/77", 50, 99, "19771231", 1},
      {"-/12.,31/77", 50, 99, "19771231", 1},
      {"1/5/5", 50, 99, "20050105", 1},
      {"012/31/77", 50, 99, "19771231", 1},
      {" 5/ 8/ 77", 50, 99, "19770508", 1},        // white space before a number
      {"5th/8th/77 live", 50, 99, "19770508", 1},  // a number ends where its digits end
      {"5/8/77/99", 50, 99, "19770508", 1},        // further parts are ignored
      // Two-digit years at and around both thresholds.
      {"1/1/49", 50, 99, "20490101", 1},
      {"1/1/50", 50, 99, "19500101", 1},
      {"1/1/99", 50, 99, "19990101", 1},
      {"1/1/0", 50, 99, "20000101", 1},
      {"1/1/00", 50, 99, "20000101", 1},
      {"1/1/35", 30, 99, "19350101", 1},
      {"1/1/29", 30, 99, "20290101", 1},
      {"1/1/30", 30, 60, "19300101", 1},
      {"1/1/60", 30, 60, "19600101", 1},
      {"1/1/61", 30, 60, "20610101", 1},
      // Four-digit years are taken as they are; other numbers are no year.
      {"1/1/1000", 50, 99, "10000101", 1},
      {"1/1/9999", 50, 99, "99990101", 1},
      {"1/1/123", 50, 99, "????0101", 0},
      {"1/1/999", 50, 99, "????0101", 0},
      {"1/1/10000", 50, 99, "????0101", 0},
      // Invalid and missing parts become question marks.
      {"13/01/77", 50, 99, "1977??01", 0},
      {"0/01/77", 50, 99, "1977??01", 0},
      {"02/30/77", 50, 99, "19770230", 1},  // the day is not checked against the month
      {"12/32/77", 50, 99, "197712??", 0},
      {"12/0/77", 50, 99, "197712??", 0},
      {"?\?/31/77", 50, 99, "1977??31", 0},
      {"12/31", 50, 99, "????1231", 0},
      {"12", 50, 99, "????12??", 0},
      {"", 50, 99, "2000????", 0},  // read as "??-??-??": "??" is the year 0
      {"", 30, 99, "2000????", 0},
      {"", 0, 99, "1900????", 0},
      {"//", 50, 99, "????????", 0},
      // The other stored forms as the date field shows them are not dates it reads.
      {"Assorted", 50, 99, "????????", 0},
      {"GDH # 12", 50, 99, "????????", 0},
      // Only 15 characters are read: the year lies beyond them.
      {"          12/31/1977", 50, 99, "????1231", 0},
  };
  for (const Case& c : cases) {
    d().lowYearThresh = c.low;
    d().highYearThresh = c.high;
    control(TapeFuncs::IDC_DATE)->SetText(c.typed);
    char out[16];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(d().ReadDateField(out), c.valid) << '"' << c.typed << '"';
    EXPECT_STREQ(out, c.stored) << '"' << c.typed << '"';
    EXPECT_EQ(out[9], 'x') << "writes 9 bytes only";
  }
}

TEST_F(TapeFuncsTest, StoredDatesComeBackThroughTheDateFieldUnchanged) {
  // What the add/edit dialog shows (the medium form, four-digit year) reads
  // back as the same stored date, whatever the thresholds.
  for (const char* stored : {"19770508", "19351231", "20491111", "2005????", "1977??08"}) {
    TAPE tape;
    tape.ClearData();
    std::strcpy(tape.date, stored);
    char shown[32];
    tape.MediumDate(shown);
    d().SetDate(shown);
    char out[9];
    d().ReadDateField(out);
    EXPECT_STREQ(out, stored) << shown;
  }
}

// --- choice lists -----------------------------------------------------------------

TEST_F(TapeFuncsTest, ChoiceListsHoldTheirTextsInStoredOrder) {
  d().FillTapeCountCombo(0);
  EXPECT_EQ(entries(control(TapeFuncs::IDC_TAPECOUNT)),
            (std::vector<std::string>{"Two Tapes", "Tape 1 Only", "Tape 2 Only", "One Long Tape",
                                      "1 DAT/ 2 Cass."}));
  list(TapeFuncs::IDC_TAPECOUNT)->ClearList();
  d().FillTapeCountCombo(1);
  EXPECT_EQ(entries(control(TapeFuncs::IDC_TAPECOUNT)).back(), "< default >");
  EXPECT_EQ(list(TapeFuncs::IDC_TAPECOUNT)->GetCount(), 6);

  d().FillFormatCombo();
  EXPECT_EQ(
      entries(control(TapeFuncs::IDC_FORMAT)),
      (std::vector<std::string>{"Cassette", "DAT", "VHS", "8mm", "Beta", "VHS-C", "Open Reels"}));

  d().FillSourceCombo();
  const auto sources = entries(control(TapeFuncs::IDC_SOURCE));
  ASSERT_EQ(sources.size(), 15u);
  EXPECT_EQ(sources[0], "");
  EXPECT_EQ(sources[3], "SBD+AUD Mix");
  EXPECT_EQ(sources[13], "Studio Outtakes");
  EXPECT_EQ(sources[14], "unknown");

  d().FillGenerationCombo();
  const auto generations = entries(control(TapeFuncs::IDC_GENERATION));
  ASSERT_EQ(generations.size(), 19u);
  EXPECT_EQ(generations[0], "");
  EXPECT_EQ(generations[7], "Analog Unknown");
  EXPECT_EQ(generations[8], "Analog  1");
  EXPECT_EQ(generations[17], "Analog 10");
  EXPECT_EQ(generations[18], "Unknown");

  // Filled lists select nothing until a field is shown.
  EXPECT_EQ(int(d().GetTapeCount()), -1);
}

// --- tapes through the controls -------------------------------------------------------

TEST_F(TapeFuncsTest, TextFieldsAreShownTrimmedAndTheRecordLosesItsTrailingBlanks) {
  TAPE tape;
  tape.ClearData();
  std::strcpy(tape.artist, "Grateful Dead   ");
  std::strcpy(tape.location, "Barton Hall, Ithaca \xE9  ");
  std::strcpy(tape.comment1, "\tSoundboard, near complete \t ");
  std::strcpy(tape.comment2, "   ");
  d().SetArtist(tape.artist);
  d().SetLocation(tape.location);
  d().SetComment1(tape.comment1);
  d().SetComment2(tape.comment2);

  EXPECT_STREQ(tape.artist, "Grateful Dead");
  EXPECT_STREQ(tape.location, "Barton Hall, Ithaca \xE9");
  EXPECT_STREQ(tape.comment1, "\tSoundboard, near complete \t");  // blanks only
  EXPECT_STREQ(tape.comment2, "");
  EXPECT_EQ(textOf(control(TapeFuncs::IDC_ARTIST)), "Grateful Dead");
  EXPECT_EQ(textOf(control(TapeFuncs::IDC_LOCATION)), "Barton Hall, Ithaca \xE9");
  EXPECT_EQ(textOf(control(TapeFuncs::IDC_COMMENT1)), "\tSoundboard, near complete \t");
  EXPECT_EQ(textOf(control(TapeFuncs::IDC_COMMENT2)), "");

  char artist[21];
  d().GetArtist(artist);
  EXPECT_STREQ(artist, "Grateful Dead");
}

TEST_F(TapeFuncsTest, FullFieldsAreReadWithinTheirWidth) {
  // A record from a file whose artist fills all 21 bytes: the date behind it
  // is not part of the artist.
  TAPE tape;
  tape.ClearData();
  std::memset(tape.artist, 'A', sizeof tape.artist);
  std::strcpy(tape.date, "19770508");
  d().SetArtist(tape.artist);
  EXPECT_EQ(textOf(control(TapeFuncs::IDC_ARTIST)), std::string(21, 'A'));
  EXPECT_STREQ(tape.date, "19770508");

  // What comes back is cut to the artist's 20 characters.
  char artist[24];
  std::memset(artist, 'x', sizeof artist);
  d().GetArtist(artist);
  EXPECT_EQ(std::string(artist), std::string(20, 'A'));

  // A two-byte format code without terminator, trimmed in place.
  std::memcpy(tape.formatCode, "H ", 2);
  d().FillFormatCombo();
  d().SetFormatCode(tape.formatCode);
  EXPECT_STREQ(tape.formatCode, "H");
  EXPECT_EQ(textOf(control(TapeFuncs::IDC_FORMAT)), "VHS-C");
}

TEST_F(TapeFuncsTest, FormatCodesSelectTheirFormatAndComeBack) {
  d().FillFormatCombo();
  struct Case {
    const char* code;
    const char* shown;
    const char* back;
  } cases[] = {
      {"C", "Cassette", "C"},   {"D", "DAT", "D"},     {"V", "VHS", "V"},
      {"8", "8mm", "8"},        {"B", "Beta", "B"},    {"H", "VHS-C", "H"},
      {"R", "Open Reels", "R"}, {"", "Cassette", "C"},  // no code: a cassette
      {"X", "Cassette", "C"},                           // an unknown code too
      {"CD", "DAT", "D"},  // the last letter of the list that occurs wins
  };
  for (const Case& c : cases) {
    char code[8];
    std::strcpy(code, c.code);
    d().SetFormatCode(code, sizeof code);
    EXPECT_EQ(textOf(control(TapeFuncs::IDC_FORMAT)), c.shown) << c.code;
    char back[2] = "?";
    d().GetFormatCode(back);
    EXPECT_STREQ(back, c.back) << c.code;
  }
  // Nothing selected: the caller's code stays.
  list(TapeFuncs::IDC_FORMAT)->SetSelIndex(-1);
  char kept[2] = "V";
  d().GetFormatCode(kept);
  EXPECT_STREQ(kept, "V");
}

TEST_F(TapeFuncsTest, CountsSideBSongsAndNoiseReductionGoThroughTheControls) {
  d().FillTapeCountCombo(0);
  for (std::int16_t n = 0; n <= 4; ++n) {
    d().SetTapeCount(n);
    EXPECT_EQ(int(d().GetTapeCount()), n);
  }
  d().SetTapeCount(7);
  EXPECT_EQ(int(d().GetTapeCount()), -1);

  // Side B: list 100 holds slots 0 to 16, list 101 slots 17 to 33.
  for (int slot = 0; slot < 17; ++slot) {
    list(TapeFuncs::IDC_SIDEB1)->AddString("song");
    list(TapeFuncs::IDC_SIDEB2)->AddString("song");
  }
  EXPECT_EQ(int(d().GetTape1SideB()), 6);
  EXPECT_EQ(int(d().GetTape2SideB()), 23);
  d().SetTape1SideB(9);
  d().SetTape2SideB(26);
  EXPECT_EQ(list(TapeFuncs::IDC_SIDEB2)->GetSelIndex(), 9);
  EXPECT_EQ(int(d().GetTape1SideB()), 9);
  EXPECT_EQ(int(d().GetTape2SideB()), 26);
  d().SetTape1SideB(0);
  d().SetTape2SideB(17);
  EXPECT_EQ(int(d().GetTape1SideB()), 0);
  EXPECT_EQ(int(d().GetTape2SideB()), 17);

  // Noise reduction: exactly one button of the group, or none out of range.
  auto checked = [this] {
    std::vector<int> on;
    for (int id = TapeFuncs::IDC_NR_FIRST; id <= TapeFuncs::IDC_NR_LAST; ++id)
      if (d().IsDlgButtonChecked(id) == BST_CHECKED) on.push_back(id);
    return on;
  };
  d().SetNoiseReduction(3);
  EXPECT_EQ(checked(), std::vector<int>{603});
  d().SetNoiseReduction(13);
  EXPECT_EQ(checked(), std::vector<int>{613});
  d().SetNoiseReduction(0);
  EXPECT_EQ(checked(), std::vector<int>{600});
  d().SetNoiseReduction(14);
  EXPECT_EQ(checked(), std::vector<int>{});
}

}  // namespace
