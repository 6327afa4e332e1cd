// The jam-code dialogs driven as the user would: adding, editing and deleting
// codes with the factory presets and with fewer codes than that, the options,
// Cancel, the limit of 32 codes, a failed store, symbols and commas through
// the settings file; and, in the real frame, what the add/edit dialog, the
// preview and the song window show after OK.
#include "reelbook/tools/jamcodedlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/filesizelimit.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/preview.h"
#include "reelbook/resources/dialogs.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/jamcodes.h"

namespace {

using G = GuzintaDlg;
using E = EditJamCodeDlg;
using mainframe::makeTape;
using plat::testing::MessageBoxScript;

// A record as one line: "name|face|symbol|" and the eight stored numbers.
std::string describe(const JAMCODE& code) {
  // The eight numbers come out in the same order as in a settings line, so the tail of
  // codeLine(n), "0,1,0,400,0,0,0,1", reads "0 1 0 400 0 0 0 1" here. The expected strings in the
  // tests rely on that order.
  std::ostringstream out;
  out << plat::fieldText(code.codeName, sizeof code.codeName) << '|'
      << plat::fieldText(code.symbolFace, sizeof code.symbolFace) << '|'
      << plat::fieldText(code.symbolText, sizeof code.symbolText) << '|' << code.excludeFromSearch
      << ' ' << code.precedesSong << ' ' << code.songOnNextLine << ' ' << code.symbolWeight << ' '
      << code.symbolItalic << ' ' << code.superscript << ' ' << code.blankLineBefore << ' '
      << code.symbolPadding;
  return out.str();
}

// Copies record n out of the locked block, so the result stays valid when the dialog resizes or
// replaces the table. A record that does not lie wholly inside the block comes back zeroed and so
// describes as "|||0 0 0 0 0 0 0 0", just like a real zero record. Tests that must tell the two
// apart check records() as well.
JAMCODE record(int n) {
  JAMCODE code{};
  if ((static_cast<std::size_t>(n) + 1) * sizeof(JAMCODE) <= plat::blockSize(JamCodeTable)) {
    std::memcpy(&code, plat::lockBlock(JamCodeTable) + n * sizeof(JAMCODE), sizeof code);
    plat::unlockBlock(JamCodeTable);
  }
  return code;
}

// Counts what the block holds, not the codes: record 0 comes before code 1, and a zero record may
// follow the last code. With 17 codes and the zero record this gives 19.
std::size_t records() { return plat::blockSize(JamCodeTable) / sizeof(JAMCODE); }

// The index is the code number, since record 0 is included: table()[16] is code 16. The
// description follows " / ", which makes two tables comparable as a whole.
std::vector<std::string> table() {
  std::vector<std::string> all;
  for (std::size_t n = 0; n < records(); ++n) {
    const JAMCODE code = record(static_cast<int>(n));
    all.push_back(describe(code) + " / " + plat::fieldText(code.description, sizeof code.description));
  }
  return all;
}

// The settings line of code n as the store writes it: "Code<n>,Arial,s<n>,...".
std::string codeLine(int n) {
  // For n = 3 this is "JamCode3=Code3,Arial,s3,0,1,0,400,0,0,0,1": precedesSong and symbolPadding
  // are set, the weight is 400 and the other words are 0.
  return "JamCode" + std::to_string(n) + "=Code" + std::to_string(n) + ",Arial,s" + std::to_string(n) +
         ",0,1,0,400,0,0,0,1";
}

// Text beyond 159 characters would be cut, and an item without text gives an empty string.
std::string itemText(const TDialog& d, int id) {
  char text[160] = "";
  d.GetDlgItemText(id, text, sizeof text);
  return text;
}

std::vector<std::string> lines(const plat::ListControl& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    char line[64] = "";
    list.GetString(line, i, sizeof line);
    out.emplace_back(line);
  }
  return out;
}

// The id must belong to a child of this dialog, as the pointer is used unchecked.
bool enabled(const TDialog& d, int id) { return d.ChildWithId(id)->IsWindowEnabled(); }

// The user's choice in a list: the selection, then its notification.
void choose(TDialog& d, int id, int index) {
  // Setting the selection from code sends no CBN_SELCHANGE, so without the second call the dialog
  // would go on showing the previous code. The index is zero-based: in the code list, index 16 is
  // code 17.
  d.ControlWithId<TComboBox>(id)->SetSelIndex(index);
  d.EvCommand(id, CBN_SELCHANGE);
}

// The ASSERT leaves only this helper. If the face is missing the test is marked failed, but the
// caller's step carries on with the old face.
void chooseFace(TDialog& d, const char* face) {
  auto* faces = d.ControlWithId<TComboBox>(G::IDC_FACE);
  const int at = faces->FindExactString(-1, face);
  ASSERT_GE(at, 0) << face;
  choose(d, G::IDC_FACE, at);
}

// Replaces the user in modal dialogs with a queue of steps, one for each dialog that opens. A test
// queues the inner dialogs first with then() or thenName(), then puts the jam-code dialog before
// them with run() or steps_front(). A dialog without a step fails the test and is cancelled; a
// step without a dialog fails it in TearDown.
class JamCodeDialogTest : public mainframe::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    RegisterDialogResources();
    previous_ = plat::setModalDialogHandler([this](TDialog& d) {
      if (steps_.empty()) {
        ADD_FAILURE() << "Unexpected dialog " << d.GetResourceId();
        return IDCANCEL;
      }
      // The step has to leave the queue before it runs. The jam-code dialog's step presses Add or
      // Edit, which opens the name dialog and enters this handler again while the outer step is
      // still running; that inner call must find its own step at the front.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      return step(d);
    });
  }
  void TearDown() override {
    // Catches a button that should have opened a dialog and did not, which the step itself could
    // miss.
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialog(s) did not come";
    // The handler holds this fixture's address, so the previous one goes back before the fixture
    // is destroyed.
    plat::setModalDialogHandler(std::move(previous_));
    MainFrameTest::TearDown();
  }

  // A settings file with codes 1 to count (and a line of its own before them).
  void writeCodes(int count) {
    // A count of 0 still writes both section headings, with no codes under them. The descriptions
    // live in a section of their own, numbered like the codes.
    std::string text = "[Reelbook]\r\nUseBeeps=0\r\n[Jam-Codes]\r\n";
    for (int n = 1; n <= count; ++n) text += codeLine(n) + "\r\n";
    text += "[Jam-Code Descriptions]\r\n";
    for (int n = 1; n <= count; ++n) text += "JCDescript" + std::to_string(n) + "=About " + std::to_string(n) + "\r\n";
    // The file is written directly, past the profile functions, so their cache must be flushed
    // before LoadJamCodes() reads it. Otherwise the second round of a loop could load the codes of
    // the first.
    plat::testing::writeText(settingsFile(), text);
    plat::flushProfileCache();
    LoadJamCodes();
  }

  // The dialogs come in this order; each step plays the user in one.
  void then(std::function<int(TDialog&)> step) { steps_.push_back(std::move(step)); }
  // The name dialog: type the texts and press OK.
  void thenName(const char* name, const char* description = "") {
    // The lambda keeps the pointers, not copies of the texts, and runs after this function has
    // returned. The callers pass string literals, which live long enough; the c_str() of a
    // temporary would not.
    then([name, description](TDialog& d) {
      EXPECT_EQ(d.GetResourceId(), IDD_EDITJAMCODE);
      d.SetDlgItemText(E::IDC_NAME, name);
      d.SetDlgItemText(E::IDC_DESCRIPTION, description);
      EXPECT_TRUE(d.PressButton(IDOK));
      return IDOK;
    });
  }

  // Runs the jam-code dialog on its own; the step gets it.
  int run(std::function<void(G&)> user) {
    // The dialog is destroyed on return, and its destructor loads the table from the settings
    // again. Checks inside the step therefore see the edited table, and checks after run() see
    // what was stored. An ASSERT inside the step ends the step, not the test.
    steps_front(std::move(user));
    G dialog(nullptr);
    return dialog.Execute();
  }

  // The jam-code dialog as the frame's command runs it comes first.
  void steps_front(std::function<void(G&)> user) {
    // Goes to the front, so it must be called after the steps for the inner dialogs are queued.
    // The cast throws if another kind of dialog opens first. The IDCANCEL returned here does not
    // override a button that closed the dialog: run() gives IDOK after a step that pressed OK.
    steps_.push_front([user](TDialog& d) {
      user(dynamic_cast<G&>(d));
      return IDCANCEL;
    });
  }

  // Reads the file itself rather than asking the profile functions, so comparisons cover every
  // byte on disk.
  std::string settings() const { return plat::testing::readText(settingsFile()); }

 private:
  std::deque<std::function<int(TDialog&)>> steps_;
  plat::ModalDialogHandler previous_;
};

TEST_F(JamCodeDialogTest, AddedCodesFollowTheCodesAndAreNeverPresets) {
  // With the factory presets, with fewer codes than that, and with none.
  for (int count : {15, 3, 0}) {
    SCOPED_TRACE(count);
    writeCodes(count);
    thenName("Mine", "Mine, with a comma");
    thenName("Other");
    then([](TDialog& d) {  // Edit of the first added code: it is the user's own
      EXPECT_TRUE(d.ChildWithId(E::IDC_NAME)->IsWindowEnabled());
      EXPECT_FALSE(d.ChildWithId(E::IDC_PRESETNOTE)->IsWindowVisible());
      EXPECT_EQ(itemText(d, E::IDC_NAME), "Mine");
      d.PressButton(IDCANCEL);
      return IDCANCEL;
    });
    const int result = run([&](G& d) {
      // With 3 codes loaded there are 3 presets, and code 4, added now, is the user's own although
      // its number is below 15. The presets are not simply the codes numbered up to 15.
      EXPECT_EQ(d.PresetCount(), count);
      ASSERT_TRUE(d.PressButton(G::IDC_ADD));
      EXPECT_EQ(d.ShownCode(), count + 1);
      EXPECT_EQ(itemText(d, G::IDC_SYMBOL), " ");
      EXPECT_EQ(itemText(d, G::IDC_FACE), SONGTITLE_FONT_FACE);
      EXPECT_EQ(itemText(d, G::IDC_DESCRIPTION), "Mine, with a comma");
      // The symbol is typed but not confirmed in any way. Pressing Add, which moves on to another
      // code, has to write it into the record first; the check after the next choice shows that it
      // did.
      d.SetDlgItemText(G::IDC_SYMBOL, "#");
      ASSERT_TRUE(d.PressButton(G::IDC_ADD));
      EXPECT_EQ(LabelPrefs.jamCodeCount, count + 2);
      // For a count of 15 that is 19: record 0, codes 1 to 17 and the zero record, which is record
      // 18.
      EXPECT_EQ(records(), static_cast<std::size_t>(count + 4)) << "one zero record behind";
      EXPECT_EQ(describe(record(count + 3)), "|||0 0 0 0 0 0 0 0");
      choose(d, G::IDC_CODES, count);
      EXPECT_EQ(itemText(d, G::IDC_SYMBOL), "#") << "the typed symbol was kept";
      ASSERT_TRUE(d.PressButton(G::IDC_EDIT));
      ASSERT_TRUE(d.PressButton(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // For a count of 15 these are "16" and "17". The searches below include the line end, so extra
    // fields after the eighth number would not pass.
    const std::string n1 = std::to_string(count + 1), n2 = std::to_string(count + 2);
    const std::string stored = settings();
    EXPECT_NE(stored.find("JamCode" + n1 + "=Mine,*Songtitle Font*,#,0,0,0,0,0,0,0,0\r\n"), std::string::npos);
    EXPECT_NE(stored.find("JamCode" + n2 + "=Other,*Songtitle Font*, ,0,0,0,0,0,0,0,0\r\n"), std::string::npos);
    // The destructor loaded what was stored.
    ASSERT_EQ(LabelPrefs.jamCodeCount, count + 2);
    EXPECT_EQ(table()[std::size_t(count + 1)], "Mine|*Songtitle Font*|#|0 0 0 0 0 0 0 0 / Mine, with a comma");
    EXPECT_EQ(table()[std::size_t(count + 2)], "Other|*Songtitle Font*| |0 0 0 0 0 0 0 0 / ");
  }
}

TEST_F(JamCodeDialogTest, EditingKeepsTheSymbolAndAPresetStaysAsItIs) {
  writeCodes(20);
  thenName("Renamed", "New words");
  then([](TDialog& d) {  // a preset: shown, not editable
    EXPECT_EQ(itemText(d, E::IDC_NAME), "Code3");
    EXPECT_EQ(itemText(d, E::IDC_DESCRIPTION), "About 3");
    EXPECT_FALSE(d.ChildWithId(E::IDC_NAME)->IsWindowEnabled());
    EXPECT_FALSE(d.ChildWithId(E::IDC_DESCRIPTION)->IsWindowEnabled());
    EXPECT_TRUE(d.ChildWithId(E::IDC_PRESETNOTE)->IsWindowVisible());
    EXPECT_TRUE(d.PressButton(IDOK));
    return IDOK;
  });
  run([](G& d) {
    // Index 16 is code 17, past the 15 presets, so the queued "Renamed" step can type into it.
    // Index 2 is code 3, a preset, and takes the second step.
    choose(d, G::IDC_CODES, 16);
    ASSERT_EQ(d.ShownCode(), 17);
    ASSERT_TRUE(d.PressButton(G::IDC_EDIT));
    EXPECT_EQ(lines(*d.ControlWithId<TComboBox>(G::IDC_CODES))[16], "Renamed");
    EXPECT_EQ(itemText(d, G::IDC_CODES), "Renamed");
    // Only the name differs from codeLine(17): the face, the symbol and the eight numbers must
    // survive the edit.
    EXPECT_EQ(describe(record(17)), "Renamed|Arial|s17|0 1 0 400 0 0 0 1");
    EXPECT_EQ(itemText(d, G::IDC_DESCRIPTION), "New words");
    choose(d, G::IDC_CODES, 2);
    ASSERT_TRUE(d.PressButton(G::IDC_EDIT));
    EXPECT_EQ(describe(record(3)), "Code3|Arial|s3|0 1 0 400 0 0 0 1");
    ASSERT_TRUE(d.PressButton(IDOK));
  });
  EXPECT_EQ(table()[17], "Renamed|Arial|s17|0 1 0 400 0 0 0 1 / New words");
  EXPECT_EQ(table()[3], "Code3|Arial|s3|0 1 0 400 0 0 0 1 / About 3");
}

TEST_F(JamCodeDialogTest, DeletingWarnsOfTheRenumberingAndClosesTheGap) {
  // The box texts are fragments: two of the cases below delete code 17 and expect different parts
  // of the same question. An answer of 0 marks a plain notice, which is closed with OK.
  struct Case {
    int code;     // the code shown when Delete is pressed
    int answer;   // to the question (0: none is asked)
    const char* box;
    std::vector<std::string> names;  // codes 16 on afterwards
  };
  const Case cases[] = {
      {17, IDYES, "every later code moves down one place", {"Code16", "Code18", "Code19", "Code20"}},
      {20, IDYES, "will show no jam code", {"Code16", "Code17", "Code18", "Code19"}},
      {17, IDNO, "Are you sure you want to delete jam code: Code17 ?", {"Code16", "Code17", "Code18", "Code19", "Code20"}},
      {15, 0, "Sorry, you cannot delete 'factory preset' jam codes.", {"Code16", "Code17", "Code18", "Code19", "Code20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    writeCodes(20);
    const std::vector<std::string> before = table();
    MessageBoxScript boxes;
    // The script is set up before run() because the box comes up inside the step.
    boxes.expect(c.box, c.answer ? c.answer : IDOK);
    run([&](G& d) {
      choose(d, G::IDC_CODES, c.code - 1);
      ASSERT_TRUE(d.PressButton(G::IDC_DELETE));
      // The names start at code 16, so four names mean 19 codes are left and five mean all 20 are.
      const std::size_t count = c.names.size() + 15;
      EXPECT_EQ(LabelPrefs.jamCodeCount, static_cast<int>(count));
      // After a deletion 19 codes make 21 records: record 0, the codes and the zero record. When
      // nothing was deleted, the block must still have the size it had after loading.
      EXPECT_EQ(records(), count < 20 ? count + 2 : before.size());
      std::vector<std::string> listed = lines(*d.ControlWithId<TComboBox>(G::IDC_CODES));
      EXPECT_EQ(std::vector<std::string>(listed.begin() + 15, listed.end()), c.names);
      for (std::size_t i = 0; i < c.names.size(); ++i)
        EXPECT_EQ(plat::fieldText(record(int(i) + 16).codeName, 33), c.names[i]);
      // After a deletion this is record 20, the zero record that ends the table. With all 20 codes
      // kept it is record 21, which passes whether it is a zero record or lies outside the block.
      EXPECT_EQ(describe(record(int(count) + 1)), "|||0 0 0 0 0 0 0 0");
      if (c.answer == IDYES) {
        EXPECT_EQ(d.ShownCode(), 1);
        EXPECT_EQ(itemText(d, G::IDC_CODES), "Code1");
      } else {
        EXPECT_EQ(table(), before);
        EXPECT_EQ(d.ShownCode(), c.code);
      }
      d.PressButton(IDOK);
    });
    if (c.answer == IDYES) {
      // Storing 19 codes must also remove the old line of code 20; left in the file, it could
      // bring back a code the user had deleted.
      EXPECT_EQ(settings().find("JamCode20="), std::string::npos);
      EXPECT_EQ(plat::fieldText(record(19).codeName, 33), c.names.back());
    }
  }
}

TEST_F(JamCodeDialogTest, OptionsChangeTheCodeShownAtOnce) {
  writeCodes(16);
  run([](G& d) {
    // Code 16 is the first one past the presets.
    choose(d, G::IDC_CODES, 15);
    // Code16: "0,1,0,400,0,0,0,1"; each check box flips its own word.
    EXPECT_EQ(d.IsDlgButtonChecked(G::IDC_PRECEDES), BST_CHECKED);
    EXPECT_EQ(d.IsDlgButtonChecked(G::IDC_PADDING), BST_CHECKED);
    for (int id : {G::IDC_EXCLUDE, G::IDC_PRECEDES, G::IDC_NEXTLINE, G::IDC_BLANKLINE, G::IDC_PADDING})
      ASSERT_TRUE(d.PressButton(id));
    // From "0 1 0 400 0 0 0 1", the five presses turn exclude on, precedes off, next line on,
    // blank line on and padding off. Weight, italic and superscript stay as they were.
    EXPECT_EQ(describe(record(16)), "Code16|Arial|s16|1 0 1 400 0 0 1 0");
    // Superscript and Normal are a pair that sets and clears one word, unlike the check boxes
    // above, which flip theirs.
    ASSERT_TRUE(d.PressButton(G::IDC_SUPERSCRIPT));
    EXPECT_EQ(record(16).superscript, 1);
    ASSERT_TRUE(d.PressButton(G::IDC_NORMAL));
    EXPECT_EQ(record(16).superscript, 0);

    // A symbol typed, then Bold and Italic: the code is shown again with
    // its new font, and the typed symbol with it.
    d.SetDlgItemText(G::IDC_SYMBOL, "@@");
    ASSERT_TRUE(d.PressButton(G::IDC_BOLD));
    EXPECT_EQ(record(16).symbolWeight, 700);
    EXPECT_EQ(d.IsDlgButtonChecked(G::IDC_BOLD), BST_CHECKED);
    EXPECT_EQ(itemText(d, G::IDC_SYMBOL), "@@");
    ASSERT_TRUE(d.PressButton(G::IDC_BOLD));
    EXPECT_EQ(record(16).symbolWeight, 400);
    ASSERT_TRUE(d.PressButton(G::IDC_ITALIC));
    EXPECT_EQ(record(16).symbolItalic, 1);
    EXPECT_EQ(d.IsDlgButtonChecked(G::IDC_ITALIC), BST_CHECKED);

    // A weight of 0 counts as normal: Bold makes it bold.
    choose(d, G::IDC_CODES, 0);
    {
      // The + 1 skips record 0, so this is code 1. The weight is set directly in the table because
      // the settings written above give every code 400. The block is unlocked again before the
      // dialog works on it.
      JAMCODE* first = reinterpret_cast<JAMCODE*>(plat::lockBlock(JamCodeTable)) + 1;
      first->symbolWeight = 0;
      plat::unlockBlock(JamCodeTable);
    }
    ASSERT_TRUE(d.PressButton(G::IDC_BOLD));
    EXPECT_EQ(record(1).symbolWeight, 700);
    ASSERT_TRUE(d.PressButton(IDOK));
  });
  // What remains after storing and loading: Bold was pressed twice and is back at 400, Italic once
  // and is 1, and Normal has cleared the superscript.
  EXPECT_EQ(table()[16], "Code16|Arial|@@|1 0 1 400 1 0 1 0 / About 16");
}

TEST_F(JamCodeDialogTest, CancelLeavesTheSettingsAndTheTableAsTheyWere) {
  writeCodes(18);
  const std::string before = settings();
  const std::vector<std::string> tableBefore = table();
  thenName("Gone");
  MessageBoxScript boxes;
  boxes.expect("Are you sure", IDYES);
  const int result = run([](G& d) {
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    // Index 16 is code 17, which may be deleted; a preset would bring the refusal instead of the
    // question. "Gone" moves from 19 to 18.
    choose(d, G::IDC_CODES, 16);
    ASSERT_TRUE(d.PressButton(G::IDC_DELETE));
    choose(d, G::IDC_CODES, 1);
    chooseFace(d, SONGTITLE_FONT_FACE);
    d.SetDlgItemText(G::IDC_SYMBOL, "!");
    ASSERT_TRUE(d.PressButton(G::IDC_EXCLUDE));
    ASSERT_TRUE(d.PressButton(G::IDC_BOLD));
    // A preset's name is fixed, but its face, symbol and options can be changed, so Cancel has
    // these to undo as well.
    EXPECT_EQ(describe(record(2)), "Code2|*Songtitle Font*|!|1 1 0 700 0 0 0 1");
    ASSERT_TRUE(d.PressButton(IDCANCEL));
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(settings(), before);
  EXPECT_EQ(table(), tableBefore);
  // One code added and one deleted leave 18 even without Cancel, so this check proves little
  // alone; the comparison of the tables is the one that counts.
  EXPECT_EQ(LabelPrefs.jamCodeCount, 18);
}

TEST_F(JamCodeDialogTest, ThirtyTwoCodesLeaveNoRoomToAdd) {
  writeCodes(31);
  thenName("Last");
  thenName("Last again");
  MessageBoxScript boxes;
  // The code deleted is number 32, the one just added and still shown. As the last code it has
  // none after it to move down, hence this wording.
  boxes.expect("will show no jam code", IDYES);
  run([](G& d) {
    EXPECT_TRUE(enabled(d, G::IDC_ADD));
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    EXPECT_EQ(LabelPrefs.jamCodeCount, 32);
    EXPECT_EQ(records(), 33u) << "records 0 to 32, no zero record";
    EXPECT_FALSE(enabled(d, G::IDC_ADD));
    EXPECT_FALSE(d.PressButton(G::IDC_ADD));
    // The name dialog must not open here: it would use up the "Last again" step, and the later Add
    // would find none.
    d.AddJamCode();  // even when asked directly
    EXPECT_EQ(LabelPrefs.jamCodeCount, 32);
    ASSERT_TRUE(d.PressButton(G::IDC_DELETE));
    EXPECT_TRUE(enabled(d, G::IDC_ADD));
    // The same 33 as with 32 codes: the record freed by the deletion is now the zero record.
    EXPECT_EQ(records(), 33u) << "31 codes and the zero record";
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    EXPECT_EQ(d.ShownCode(), 32);
    ASSERT_TRUE(d.PressButton(IDOK));
  });
  EXPECT_EQ(LabelPrefs.jamCodeCount, 32);
  EXPECT_NE(settings().find("JamCode32=Last again,"), std::string::npos);
}

TEST_F(JamCodeDialogTest, ASymbolFontSymbolAndCommasComeBackFromTheSettings) {
  writeCodes(15);
  // The list of faces is shared by the whole program, so the test fills it with known names and
  // empties it again at the end. The names go in unsorted to show that the dialog sorts them after
  // the song title font.
  FontFaceList.clear();
  for (const char* face : {"Symbol", "Arial", "Times New Roman"}) FontFaceList.add(face);
  thenName("Greek, and more", "Alpha, diamond, comma");
  run([](G& d) {
    EXPECT_EQ(lines(*d.ControlWithId<TComboBox>(G::IDC_FACE)),
              (std::vector<std::string>{SONGTITLE_FONT_FACE, "Arial", "Symbol", "Times New Roman"}));
    EXPECT_EQ(d.ControlWithId<TComboBox>(G::IDC_SYMBOL)->GetCount(), 94);
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    chooseFace(d, "Symbol");
    // A comma, the text of the comma's escape, and a byte above 127.
    d.SetDlgItemText(G::IDC_SYMBOL, ",\\x2C\xA8");
    ASSERT_TRUE(d.PressButton(IDOK));
  });
  const std::string expected = "Greek, and more|Symbol|,\\x2C\xA8|0 0 0 0 0 0 0 0 / Alpha, diamond, comma";
  EXPECT_EQ(table()[16], expected);
  // The backslash is escaped as well as the comma. The typed text \x2C is stored as \x5Cx2C, so
  // loading gives back those four characters and not a comma; the byte above 127 is stored as it
  // is. In these literals the character after \xA8 must not be a hex digit, or the compiler would
  // take it into the escape.
  EXPECT_NE(settings().find("JamCode16=Greek\\x2C and more,Symbol,\\x2C\\x5Cx2C\xA8,0,0,0,0,0,0,0,0\r\n"),
            std::string::npos);
  // And once more from the file alone.
  plat::flushProfileCache();
  LoadJamCodes();
  EXPECT_EQ(table()[16], expected);
  FontFaceList.clear();
}

TEST_F(JamCodeDialogTest, ANameIsNeeded) {
  writeCodes(15);
  then([](TDialog& d) {
    EXPECT_EQ(d.GetResourceId(), IDD_EDITJAMCODE);
    char caption[64] = "";
    d.GetText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Reelbook - Add New Jam Code");
    d.SetDlgItemText(E::IDC_DESCRIPTION, "no name yet");
    EXPECT_TRUE(d.PressButton(IDOK));  // refused: the box below
    d.SetDlgItemText(E::IDC_NAME, "Named");
    EXPECT_TRUE(d.PressButton(IDOK));
    return IDOK;
  });
  // Exactly one box is scripted, for the first OK; the second OK has a name and must close without
  // one.
  MessageBoxScript boxes;
  boxes.expect("Name field cannot be empty.", IDOK);
  run([](G& d) {
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    EXPECT_EQ(LabelPrefs.jamCodeCount, 16);
    EXPECT_EQ(describe(record(16)), "Named|*Songtitle Font*| |0 0 0 0 0 0 0 0");
    d.PressButton(IDCANCEL);
  });
}

TEST_F(JamCodeDialogTest, AStoreThatFailsSaysSoAndKeepsTheEdits) {
  writeCodes(15);
  const std::string before = settings();
  thenName("Long enough to make the file grow", "and a description to go with it");
  MessageBoxScript boxes;
  boxes.expect("Unable to store the jam codes in the settings file", IDOK);
  run([&](G& d) {
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    // The limit is the file's present size, so any store that makes it grow fails, which is why
    // the name and description are long. The press itself still counts as done; the failure shows
    // in the box and in the dialog staying open. The limit ends with this call, so the next OK can
    // succeed.
    plat::testing::withFileSizeLimit(before.size(), [&] { EXPECT_TRUE(d.PressButton(IDOK)); });
    // Still open, the new code still there: OK once more stores it.
    EXPECT_EQ(LabelPrefs.jamCodeCount, 16);
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(d.PressButton(IDOK));
  });
  EXPECT_NE(settings().find("JamCode16=Long enough"), std::string::npos);
}

// Fills the song slots in order from slot 0 of its own copy of the tape. The number of songs is
// not checked against the number of slots.
TAPE withSongs(TAPE tape, std::vector<std::pair<const char*, int>> songs) {
  for (std::size_t slot = 0; slot < songs.size(); ++slot) {
    plat::setFieldText(tape.songs[slot].title, sizeof tape.songs[slot].title, songs[slot].first);
    tape.songs[slot].jamCode = static_cast<std::int16_t>(songs[slot].second);
  }
  return tape;
}

// A failed read marks the test failed but still returns the tape, cleared beforehand so that it
// holds no leftover bytes.
TAPE readRecord(const std::string& path, int n) {
  TAPE tape;
  tape.ClearData();
  std::int16_t number = static_cast<std::int16_t>(n);
  LABELPREFS prefs{};
  EXPECT_EQ(READTAPE(path.c_str(), tape, number, prefs), 1);
  return tape;
}

TEST_F(JamCodeDialogTest, AfterOkTheWindowsShowTheStoredCodes) {
  writeCodes(15);
  QdeckMain& frame = startWithTapes(
      {withSongs(makeTape("Cream", "19680310", "Fillmore"), {{"Badge", 2}, {"Crossroads", 0}}),
       withSongs(makeTape("Traffic", "19700101", "Ally Pally"), {{"Dear Mr. Fantasy", 15}})});
  frame.ToggleSongWindow();
  ASSERT_EQ(lines(*SongPaneListBox), (std::vector<std::string>{"Badge", "Crossroads", "Dear Mr. Fantasy"}));
  frame.PreviewTapeLabel();
  ASSERT_TRUE(PreviewOpen && PreviewWindow);
  // Minimised on purpose: whether it is still an icon later tells if the jam-code dialog brought
  // the preview up. Cancel must leave it alone, OK must restore it.
  PreviewWindow->Show(SW_MINIMIZE);
  frame.EditTape(0);
  ASSERT_TRUE(AddTapeOpen && AddTapeWindow);
  DarIde_AddTapeDlg& tapeDialog = *AddTapeWindow;
  auto* firstList = tapeDialog.ControlWithId<plat::ListControl>(DarIde_AddTapeDlg::IDC_FIRSTJAM);
  // The 15 codes and an entry for no code at index 0, so an index in this list equals the code
  // number.
  ASSERT_EQ(firstList->GetCount(), 16);

  // A Cancel first: nothing changes anywhere.
  thenName("Gone");
  steps_front([](G& d) {
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    ASSERT_TRUE(d.PressButton(IDCANCEL));
  });
  frame.EditJamCodes();
  EXPECT_EQ(firstList->GetCount(), 16);
  EXPECT_TRUE(PreviewWindow->IsIconic());

  thenName("Mine");
  steps_front([](G& d) {
    ASSERT_TRUE(d.PressButton(G::IDC_ADD));
    d.SetDlgItemText(G::IDC_SYMBOL, "@");
    // Choosing code 2 does two things: it makes the dialog keep the "@" typed for the new code,
    // and it shows the code that Badge uses.
    choose(d, G::IDC_CODES, 1);
    ASSERT_TRUE(d.PressButton(G::IDC_EXCLUDE));  // Badge leaves the song list
    ASSERT_TRUE(d.PressButton(IDOK));
  });
  frame.EditJamCodes();

  // The add/edit dialog lists the new code and keeps each song's code.
  ASSERT_EQ(firstList->GetCount(), 17);
  EXPECT_EQ(lines(*firstList)[16], "Mine");
  // Refilling the list must put back Badge's code 2, and the next check shows that doing so does
  // not count as an edit of the tape.
  EXPECT_EQ(firstList->GetSelIndex(), 2);
  EXPECT_EQ(tapeDialog.HasTapeChanged(), 0);
  EXPECT_FALSE(PreviewWindow->IsIconic()) << "the preview comes up to show the new codes";
  EXPECT_EQ(lines(*SongPaneListBox), (std::vector<std::string>{"Crossroads", "Dear Mr. Fantasy"}));

  // The new code on a song, saved into the catalog.
  tapeDialog.ControlWithId<plat::ListControl>(DarIde_AddTapeDlg::IDC_FIRSTJAM + 1)->SetSelIndex(16);
  SavesCloseDlgs = 0;
  ASSERT_TRUE(tapeDialog.PressButton(DarIde_AddTapeDlg::IDC_SAVE));
  // Record 1 is Cream, the tape opened with EditTape(0), and slot 1 is Crossroads, which had no
  // code before.
  EXPECT_EQ(int(readRecord(CatalogPath, 1).songs[1].jamCode), 16);
  EXPECT_NE(settings().find("JamCode16=Mine,*Songtitle Font*,@,"), std::string::npos);
}

TEST_F(JamCodeDialogTest, CodesTheTableDoesNotHoldAskNoFalseSaveQuestion) {
  // No codes at all, while Badge carries code 3: the add/edit dialog has no entry to select for
  // it. Comparing the tape with what the lists can show would make it look edited.
  writeCodes(0);
  startWithTapes({withSongs(makeTape("Cream", "19680310", "Fillmore"), {{"Badge", 3}}),
                  makeTape("Traffic", "19700101", "Ally Pally")});
  // Turns the question on, so that a falsely detected change would bring up a box; the script
  // below expects none.
  SaveWarning = 1;
  const std::vector<unsigned char> before = plat::testing::readBytes(CatalogPath);
  MainFrame->EditTape(0);
  ASSERT_TRUE(AddTapeOpen && AddTapeWindow);
  EXPECT_EQ(AddTapeWindow->HasTapeChanged(), 0);
  MessageBoxScript none;  // switching tapes asks nothing: nothing was edited
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
  // The song must keep its code 3 in the file: switching away and back may not write the tape with
  // the code dropped.
  EXPECT_EQ(plat::testing::readBytes(CatalogPath), before);
}

}  // namespace
