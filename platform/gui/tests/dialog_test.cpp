// Dialog templates and dialog units, TDialog built from a template, its
// response table, keys, closing, and modal dialogs with and without a handler.
#include "platform/gui/dialog.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "platform/gui/pump.h"
#include "platform/gui/static.h"
#include "platform/gui/testing.h"

namespace {

using plat::ControlKind;

// Horizontal units count quarters of the base width and vertical ones eighths of the base height.
// In the first row x is 10 * 8 / 4 = 20 and y is 20 * 16 / 8 = 40.
TEST(DialogUnitsTest, BecomePixelsWithTheFontsBaseUnits) {
  struct Case {
    plat::DialogUnits units;
    TSize base;
    // Right and bottom here are edges, not sizes. In the second row the width 22.5 becomes 23 and
    // is added to the rounded left 11, giving 34; rounding the sum (7 + 15) * 6 / 4 would give 33
    // instead.
    TRect pixels;
  } cases[] = {
      {{10, 20, 30, 40}, {8, 16}, {20, 40, 80, 120}},
      // 7 * 6 / 4 = 10.5 and 15 * 6 / 4 = 22.5 round up; 7 * 13 / 8 = 11.4 down.
      {{7, 7, 15, 9}, {6, 13}, {11, 11, 34, 26}},
      // Each of position and size is rounded on its own.
      {{1, 1, 1, 1}, {7, 15}, {2, 2, 4, 4}},
      {{0, 0, 0, 0}, {7, 15}, {0, 0, 0, 0}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message spells
  // out units, base and result to tell the rows apart.
  for (const Case& c : cases) {
    const TRect r = plat::dialogUnitsToPixels(c.units, c.base);
    EXPECT_EQ(r, c.pixels) << c.units.x << "," << c.units.y << " " << c.units.cx << "x"
                           << c.units.cy << " at " << c.base.cx << "/" << c.base.cy << ": "
                           << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

// A 4 x 3 icon.
const char* const kTestIcon[] = {"4 3 2 1", ". c #FF0000", "# c None", "....", ".##.", "...."};

// The text "Unexpected modal dialog 9001" in a later test repeats this number, so the two must
// change together.
constexpr int kTestDialog = 9001;
constexpr int kBare = 9002;

// The fixture calls this before each of its tests, so the same names and ids are registered again
// and again within one run.
void registerTestTemplates() {
  plat::registerIcon("TestIcon", kTestIcon);
  // The order of the controls matters for the radio buttons: ControlGroup on 110 and on 113 starts
  // a new group, which puts 111 and 112 in one and 113 and 114 in the other. The 20 at the end of
  // the edit's row is its text limit. Tests repeat the size 200 x 130, the limit and many of the
  // ids, so a change here has to be carried over there.
  plat::registerDialogTemplate({
      kTestDialog,
      "Test Dialog",
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
      {0, 0, 200, 130},
      {
          {101, ControlKind::Edit, "start", {10, 10, 80, 12}, 0, 20},
          {102, ControlKind::CheckBox, "&Check", {10, 30, 60, 10}},
          {110, ControlKind::GroupBox, "Group", {100, 5, 90, 55}, plat::ControlGroup},
          {111, ControlKind::AutoRadioButton, "One", {105, 15, 40, 10}},
          {112, ControlKind::AutoRadioButton, "Two", {105, 27, 40, 10}},
          {113, ControlKind::AutoRadioButton, "Three", {105, 39, 40, 10}, plat::ControlGroup},
          {114, ControlKind::AutoRadioButton, "Four", {150, 39, 40, 10}},
          {120, ControlKind::CenteredText, "&Name:", {10, 45, 60, 8}},
          {121, ControlKind::ListBox, "", {10, 60, 60, 30}, LBS_NOTIFY},
          {122, ControlKind::ComboBox, "", {100, 70, 60, 50}, CBS_DROPDOWNLIST},
          {130, ControlKind::Icon, "TestIcon", {80, 60, 16, 16}},
          {140, ControlKind::PushButton, "Hidden", {10, 95, 40, 14}, plat::ControlHidden},
          {141, ControlKind::PushButton, "Off", {60, 95, 40, 14}, plat::ControlDisabled},
          {IDOK, ControlKind::DefPushButton, "OK", {40, 112, 50, 14}},
          {IDCANCEL, ControlKind::PushButton, "Cancel", {110, 112, 50, 14}},
      },
  });
  // With no controls at all, this one has no default button for Enter to press.
  plat::registerDialogTemplate({kBare, "Bare", WS_POPUP | WS_CAPTION, {0, 0, 100, 40}, {}});
}

class DialogTest : public ::testing::Test {
 protected:
  // The application has to exist before a test creates its first widget, hence it comes before
  // anything else.
  void SetUp() override {
    plat::ensureTestApplication();
    registerTestTemplates();
  }
};

// A dialog that records what ran, and in which order.
class RecordingDialog : public TDialog {
 public:
  using TDialog::TDialog;
  std::vector<std::string> log;
  // What CanClose answers; a test sets it to false to play a dialog that refuses to close.
  bool closable = true;

  // Control 101 serves as the probe: the entry tells whether the template's controls were already
  // there when this ran.
  void SetupWindow() override {
    log.push_back(ChildWithId(101) ? "setup with controls" : "setup without controls");
  }
  // Setting the edit here also sends its EN_CHANGE, so a test that listens for it must clear its
  // records after Create.
  void EvInitDialog() override {
    log.push_back("init");
    SetDlgItemText(101, "from init");
  }
  bool CanClose() override {
    log.push_back("canclose");
    return closable;
  }
  // The entry is written before the base class takes the window down, and it holds the result as a
  // number: IDOK gives "destroy 1".
  void Destroy(int result) override {
    log.push_back("destroy " + std::to_string(result));
    TDialog::Destroy(result);
  }
};

TEST_F(DialogTest, ControlsComeFromTheTemplate) {
  TDialog dialog(nullptr, kTestDialog);
  ASSERT_TRUE(dialog.Create());
  const TSize base = plat::dialogBaseUnits();
  // The base units depend on the font in use, so only plausible bounds are checked: wider than 3
  // pixels, and taller than wide.
  EXPECT_GT(base.cx, 3);
  EXPECT_GT(base.cy, base.cx);

  // The expected rectangles are computed from the registered template itself, so moving a control
  // there needs no change in the loop below. It must be found, because the loop dereferences it.
  const plat::DialogTemplate* t = plat::findDialogTemplate(kTestDialog);
  ASSERT_NE(t, nullptr);
  const TRect client = plat::dialogUnitsToPixels({0, 0, 200, 130}, base);
  // The template's size describes the client area; the caption and frame are not part of these 200
  // x 130 units.
  EXPECT_EQ(dialog.GetClientRect(), (TRect{0, 0, client.right, client.bottom}));
  char caption[32];
  dialog.GetText(caption, sizeof caption);
  EXPECT_STREQ(caption, "Test Dialog");
  EXPECT_FALSE(dialog.IsWindowVisible());  // no WS_VISIBLE: the caller shows it

  for (const plat::DialogControl& c : t->controls) {
    TWindow* control = dialog.ChildWithId(c.id);
    // ASSERT is needed here because the next lines go through the pointer.
    ASSERT_NE(control, nullptr) << c.id;
    const TRect expected = plat::dialogUnitsToPixels(c.rect, base);
    const QRect actual = control->widget()->geometry();
    EXPECT_EQ(actual.x(), expected.left) << c.id;
    EXPECT_EQ(actual.y(), expected.top) << c.id;
    // Combo boxes take the height of their closed box, icons their image's size.
    if (c.kind != ControlKind::ComboBox && c.kind != ControlKind::Icon) {
      EXPECT_EQ(actual.width(), expected.Width()) << c.id;
      EXPECT_EQ(actual.height(), expected.Height()) << c.id;
    }
  }
  // Asking for the id as a given class checks the kind of control that was built, not just that
  // something has this id.
  EXPECT_NE(dialog.ControlWithId<TEdit>(101), nullptr);
  EXPECT_EQ(dialog.ControlWithId<TEdit>(101)->GetTextLimit(), 20);
  EXPECT_NE(dialog.ControlWithId<TCheckBox>(102), nullptr);
  EXPECT_NE(dialog.ControlWithId<TGroupBox>(110), nullptr);
  EXPECT_NE(dialog.ControlWithId<TRadioButton>(111), nullptr);
  EXPECT_NE(dialog.ControlWithId<TStatic>(120), nullptr);
  EXPECT_NE(dialog.ControlWithId<TListBox>(121), nullptr);
  EXPECT_NE(dialog.ControlWithId<TComboBox>(122), nullptr);
  // The two low bits hold the combo box's kind; the mask keeps other style bits from disturbing
  // the comparison.
  EXPECT_EQ(dialog.ControlWithId<TComboBox>(122)->GetStyle() & 0x3, CBS_DROPDOWNLIST);
  // The template reserves 16 x 16 units, but the image is 4 x 3 pixels, and that is what counts.
  EXPECT_EQ(dialog.ChildWithId(130)->widget()->size(), QSize(4, 3));
  EXPECT_TRUE(dialog.ControlWithId<TButton>(IDOK)->IsDefault());
  EXPECT_FALSE(dialog.ControlWithId<TButton>(IDCANCEL)->IsDefault());

  // A child is not visible while its window is hidden, so the visibility checks have to wait for
  // this.
  dialog.Show(SW_SHOW);
  EXPECT_TRUE(dialog.ChildWithId(101)->IsWindowVisible());
  EXPECT_FALSE(dialog.ChildWithId(140)->IsWindowVisible());
  EXPECT_FALSE(dialog.ChildWithId(141)->IsWindowEnabled());
  // The mnemonic mark of "&Name:" is not shown.
  EXPECT_EQ(static_cast<QLabel*>(dialog.ChildWithId(120)->widget())->text(), "Name:");
}

// The log is the measure here: each real creation adds a setup entry and an init entry, in that
// order.
TEST_F(DialogTest, SetupRunsOnceTheControlsExistAndAgainForANewWindow) {
  RecordingDialog dialog(nullptr, kTestDialog);
  EXPECT_EQ(dialog.widget(), nullptr);  // nothing before Create
  ASSERT_TRUE(dialog.Create());
  EXPECT_TRUE(dialog.Create());  // already there: nothing new
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"setup with controls", "init"}));
  char text[32];
  // The return value is the number of characters copied, without the closing zero: "from init" has
  // 9.
  EXPECT_EQ(dialog.GetDlgItemText(101, text, sizeof text), 9);
  EXPECT_STREQ(text, "from init");
  // A buffer size of 5 leaves room for four characters and the closing zero.
  EXPECT_EQ(dialog.GetDlgItemText(101, text, 5), 4);  // the caller's limit cuts
  EXPECT_STREQ(text, "from");
  // An id without a control gives 0 and also empties the buffer, which still held "from" from the
  // call before.
  EXPECT_EQ(dialog.GetDlgItemText(999, text, sizeof text), 0);
  EXPECT_STREQ(text, "");

  // Destroy is called directly, so CanClose is not asked and no "canclose" gets into the log.
  dialog.Destroy(IDOK);
  EXPECT_EQ(dialog.widget(), nullptr);
  EXPECT_EQ(dialog.ChildWithId(101), nullptr);  // the controls went with the window
  ASSERT_TRUE(dialog.Create());
  EXPECT_NE(dialog.ChildWithId(101), nullptr);
  // Two entries from the first Create, one "destroy 1" and two from the second Create make 5.
  EXPECT_EQ(dialog.log.size(), 5u);

  // No template has the id 4242, so Create has to report failure and leave no window behind.
  TDialog unknown(nullptr, 4242);
  EXPECT_FALSE(unknown.Create());
  EXPECT_EQ(unknown.widget(), nullptr);

  plat::registerDialogTemplate({9003, "Shown", WS_POPUP | WS_CAPTION | WS_VISIBLE, {0, 0, 50, 20}, {}});
  TDialog shown(nullptr, 9003);
  ASSERT_TRUE(shown.Create());
  EXPECT_TRUE(shown.IsWindowVisible());  // WS_VISIBLE: no Show needed
}

TEST_F(DialogTest, ResponseTableCommandsNotificationsAndDefaults) {
  RecordingDialog dialog(nullptr, kTestDialog);
  std::vector<std::string> got;
  // The handlers are entered before Create, while there is no window yet; the table belongs to the
  // dialog object.
  dialog.OnCommand(
      102, [&] { got.push_back("check " + std::to_string(dialog.IsDlgButtonChecked(102))); });
  dialog.OnNotify(101, EN_CHANGE, [&] { got.push_back("edit changed"); });
  dialog.OnCommand(777, [&] { got.push_back("command 777"); });
  ASSERT_TRUE(dialog.Create());
  dialog.Show(SW_SHOW);
  got.clear();  // EvInitDialog set the edit

  // The check box has already toggled when its handler runs, which is why the handler reads 1.
  EXPECT_TRUE(dialog.PressButton(102));
  // Text set from code does notify, unlike a check mark set from code on the next line.
  dialog.SetDlgItemText(101, "typed");
  dialog.CheckDlgButton(102, BST_UNCHECKED);  // from code: no command
  dialog.EvCommand(777);                      // a command from code, e.g. a menu
  // The table has an entry for 101 with EN_CHANGE only, so another code for the same id must not
  // reach it.
  dialog.EvCommand(101, EN_KILLFOCUS);        // nobody listens: nothing
  EXPECT_FALSE(dialog.PressButton(141));      // disabled
  EXPECT_FALSE(dialog.PressButton(555));      // no such button
  EXPECT_EQ(got, (std::vector<std::string>{"check 1", "edit changed", "command 777"}));

  // IDCANCEL without a handler closes through CanClose; a refusal keeps it.
  dialog.closable = false;
  // True says that the button was pressed, not that the dialog closed: CanClose refuses here and
  // the window stays.
  EXPECT_TRUE(dialog.PressButton(IDCANCEL));
  EXPECT_NE(dialog.widget(), nullptr);
  dialog.closable = true;
  // Removes the setup entries and the refused attempt, so that the comparison below sees one
  // closing alone.
  dialog.log.clear();
  EXPECT_TRUE(dialog.PressButton(IDOK));
  // CanClose is asked first and the window goes only after it agreed; the 1 is IDOK.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"canclose", "destroy 1"}));
  EXPECT_EQ(dialog.widget(), nullptr);
}

TEST_F(DialogTest, EnterEscapeAndTheTitleBarsClose) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and must get
    // all they need from the dialog passed in.
    void (*act)(TDialog&);
    // The commands that must arrive, in order; an empty list means that the key does nothing.
    std::vector<int> expected;
  } cases[] = {
      {"Enter in the edit presses the default button",
       [](TDialog& d) {
         d.ChildWithId(101)->SetFocus();
         plat::testing::pressEnterAsUser(d);
       },
       {IDOK}},
      {"Enter with the default button disabled does nothing",
       [](TDialog& d) {
         // The button stays the default one while disabled, so Enter must neither press it nor
         // fall back to closing with IDOK.
         d.ChildWithId(IDOK)->EnableWindow(false);
         d.ChildWithId(101)->SetFocus();
         plat::testing::pressEnterAsUser(d);
       },
       {}},
      {"Enter on a focused push button presses it",
       [](TDialog& d) {
         // Focus on a push button takes precedence over the default button: IDCANCEL arrives
         // although OK is the default.
         d.ChildWithId(IDCANCEL)->SetFocus();
         plat::testing::pressEnterAsUser(d);
       },
       {IDCANCEL}},
      {"Escape sends IDCANCEL", [](TDialog& d) { plat::testing::pressEscapeAsUser(d); }, {IDCANCEL}},
      {"the title bar's close sends IDCANCEL", [](TDialog& d) { plat::testing::closeAsUser(d); },
       {IDCANCEL}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh dialog, so the button disabled in one case does not carry over to the
    // next.
    TDialog dialog(nullptr, kTestDialog);
    std::vector<int> commands;
    // Entries for both ids take the place of the default closing, so a command can be recorded
    // while the window stays.
    dialog.OnCommand(IDOK, [&] { commands.push_back(IDOK); });
    dialog.OnCommand(IDCANCEL, [&] { commands.push_back(IDCANCEL); });
    ASSERT_TRUE(dialog.Create());
    dialog.Show(SW_SHOW);
    // Qt gives the keyboard focus to a widget only within the active window, and the cases rely on
    // SetFocus.
    QApplication::setActiveWindow(dialog.widget());
    c.act(dialog);
    EXPECT_EQ(commands, c.expected) << c.what;
    EXPECT_NE(dialog.widget(), nullptr) << c.what;  // only the handlers decide
  }

  // Without a default button and without a table entry, Enter closes with IDOK.
  TDialog bare(nullptr, kBare);
  ASSERT_TRUE(bare.Create());
  bare.Show(SW_SHOW);
  plat::testing::pressEnterAsUser(bare);
  EXPECT_EQ(bare.widget(), nullptr);
}

TEST_F(DialogTest, RadioButtonsWorkInTheirGroups) {
  TDialog dialog(nullptr, kTestDialog);
  std::vector<int> clicked;
  // The id is captured by value, because the loop variable is gone by the time a button is
  // clicked.
  for (int id : {111, 112, 113, 114})
    dialog.OnCommand(id, [&clicked, id] { clicked.push_back(id); });
  ASSERT_TRUE(dialog.Create());
  dialog.Show(SW_SHOW);

  plat::testing::clickAsUser(*dialog.ChildWithId(111));
  plat::testing::clickAsUser(*dialog.ChildWithId(113));
  EXPECT_EQ(dialog.IsDlgButtonChecked(111), BST_CHECKED);  // the groups are apart
  EXPECT_EQ(dialog.IsDlgButtonChecked(113), BST_CHECKED);
  plat::testing::clickAsUser(*dialog.ChildWithId(112));
  EXPECT_EQ(dialog.IsDlgButtonChecked(111), BST_UNCHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(112), BST_CHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(113), BST_CHECKED);
  // Button 111 loses its mark when 112 is clicked, but that sends no command; only the clicked
  // buttons report.
  EXPECT_EQ(clicked, (std::vector<int>{111, 113, 112}));

  // Checking from code also clears the rest of the group, here 113, which the user had clicked.
  dialog.CheckDlgButton(114, BST_CHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(113), BST_UNCHECKED);
  dialog.CheckDlgButton(114, BST_UNCHECKED);  // a group may be left with none
  EXPECT_EQ(dialog.IsDlgButtonChecked(114), BST_UNCHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(113), BST_UNCHECKED);
  EXPECT_EQ(clicked.size(), 3u);  // checks from code send nothing
}

// A dialog deletes itself in its handler; as its controls go, the focus moves
// from one to the next. Nothing of the derived, already destroyed object may
// hear of it.
TEST_F(DialogTest, ADialogBeingDestroyedHearsNothingFromItsControls) {
  // What reaches the handlers once the derived destructor has run.
  struct FocusLog : TDialog {
    // The handlers capture the test's own variables and not this object, so they can still record
    // correctly if they are called after the object's members are gone.
    FocusLog(std::vector<int>& late, bool& gone) : TDialog(nullptr, kTestDialog), gone_(gone) {
      OnNotify(121, LBN_KILLFOCUS, [&late, &gone] {
        if (gone) late.push_back(121);
      });
      OnNotify(122, CBN_SETFOCUS, [&late, &gone] {
        if (gone) late.push_back(122);
      });
      // The dialog is deleted in the middle of its own command, so neither this handler nor the
      // code that called it may touch the object afterwards.
      OnCommand(IDOK, [this] { delete this; });
    }
    // A derived destructor runs before that of its base, so the flag is already set when TDialog's
    // destructor runs.
    ~FocusLog() override { gone_ = true; }
    // A reference, so that the flag it sets outlives the dialog.
    bool& gone_;
  };
  std::vector<int> heard;
  bool gone = false;
  // Made with new because the IDOK handler deletes it; the test must not delete it again.
  auto* dialog = new FocusLog(heard, gone);
  ASSERT_TRUE(dialog->Create());
  dialog->Show(SW_SHOW);
  QApplication::setActiveWindow(dialog->widget());
  dialog->ChildWithId(121)->SetFocus();
  // Without the focus on the list box, no focus would move during the destruction and the test
  // would pass without testing anything.
  ASSERT_EQ(QApplication::focusWidget(), dialog->ChildWithId(121)->widget());
  // From here on the pointer dangles; only the test's own variables may be used.
  dialog->PressButton(IDOK);
  EXPECT_TRUE(heard.empty());
  plat::drainMessages();
}

// Installs a modal-dialog handler for one test and puts the previous one back.
class ModalHandler {
 public:
  // Setting a handler returns the one that was installed before, which is kept here for the
  // destructor.
  explicit ModalHandler(plat::ModalDialogHandler handler)
      : previous_(plat::setModalDialogHandler(std::move(handler))) {}
  // Being in the destructor, this also runs when a failed ASSERT leaves the test early.
  ~ModalHandler() { plat::setModalDialogHandler(std::move(previous_)); }

 private:
  plat::ModalDialogHandler previous_;
};

TEST_F(DialogTest, ModalDialogsGoToTheHandler) {
  std::string seen;
  {
    // Execute calls this in place of a modal loop, with the dialog created and its controls
    // filled.
    ModalHandler handler([&](TDialog& d) {
      char text[32];
      d.GetDlgItemText(101, text, sizeof text);
      seen = text;  // EvInitDialog has run
      d.SetDlgItemText(101, "answer");
      d.CheckDlgButton(102, BST_CHECKED);
      EXPECT_TRUE(d.IsModal());
      // Pressing OK runs the dialog's own IDOK handler below, which reads the text and closes.
      EXPECT_TRUE(d.PressButton(IDOK));
      return 99;  // not used: the dialog closed itself
    });
    RecordingDialog dialog(nullptr, kTestDialog);
    std::string typed;
    // An entry for IDOK replaces the default closing, so this handler has to call CloseWindow
    // itself.
    dialog.OnCommand(IDOK, [&] {
      char text[32];
      dialog.GetDlgItemText(101, text, sizeof text);
      typed = text;
      dialog.CloseWindow(IDOK);
    });
    // The result comes from CloseWindow, so it is IDOK and not the 99 the handler returned.
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(seen, "from init");
    EXPECT_EQ(typed, "answer");
    EXPECT_EQ(dialog.widget(), nullptr);
    EXPECT_FALSE(dialog.IsModal());
  }
  {
    // A handler that leaves the dialog open answers for it.
    ModalHandler handler([](TDialog&) { return 42; });
    RecordingDialog dialog(nullptr, kTestDialog);
    EXPECT_EQ(dialog.Execute(), 42);
    EXPECT_EQ(dialog.widget(), nullptr);
    // The handler's answer also passes through Destroy, so an override there sees the same 42 that
    // Execute returns.
    EXPECT_EQ(dialog.log.back(), "destroy 42");
  }
  TDialog unknown(nullptr, 4242);
  // Without a template there is nothing to show, and -1 tells this apart from IDOK and IDCANCEL.
  EXPECT_EQ(unknown.Execute(), -1);
}

TEST_F(DialogTest, AnUnexpectedModalDialogFailsTheTest) {
  TDialog dialog(nullptr, kTestDialog);
  int result = 0;
  // The macro catches the failure that Execute reports and passes only if exactly that one occurs
  // with this text in it. The statement may assign to a local variable because the macro runs it
  // in place, as its counterpart for fatal failures cannot.
  EXPECT_NONFATAL_FAILURE(result = dialog.Execute(), "Unexpected modal dialog 9001");
  // After reporting the failure, Execute still returns, as if the user had cancelled, so the
  // calling code does not hang.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.widget(), nullptr);
}

TEST_F(DialogTest, WithoutAHandlerTheModalLoopRunsUntilAButtonCloses) {
  // An empty handler removes the one that makes modal dialogs fail in tests, so that Execute runs
  // its real loop.
  ModalHandler realDialogs(nullptr);
  TWindow owner(nullptr, "Owner");
  owner.Show(SW_SHOW);
  TDialog dialog(&owner, kTestDialog);
  bool pressed = false;
  // Execute blocks until the dialog closes, so the click has to be scheduled beforehand; the timer
  // then fires inside the modal loop.
  QTimer::singleShot(10, [&] {
    pressed = true;
    // The button is looked up when the timer fires, because the controls do not exist until
    // Execute has created them.
    plat::testing::clickAsUser(*dialog.ChildWithId(IDCANCEL));
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  // IDCANCEL is also the answer for an unexpected dialog, so this check is needed to show that the
  // click closed it.
  EXPECT_TRUE(pressed);
  EXPECT_EQ(dialog.widget(), nullptr);
}

}  // namespace

TEST_F(DialogTest, ARegisteredIconBecomesTheWindowsIcon) {
  TDialog dialog(nullptr, kBare);
  dialog.SetWindowIcon("TestIcon");  // no window yet: nothing to change
  ASSERT_TRUE(dialog.Create());
  dialog.SetWindowIcon("TestIcon");
  // QIcon does not scale an image up, so asking for 16 x 16 reports the real 4 x 3.
  const QSize size = dialog.widget()->windowIcon().actualSize(QSize(16, 16));
  EXPECT_EQ(size, QSize(4, 3));
  // A name that is not registered leaves the icon set before in place.
  dialog.SetWindowIcon("NoSuchIcon");
  EXPECT_EQ(dialog.widget()->windowIcon().actualSize(QSize(16, 16)), QSize(4, 3));
  dialog.CloseWindow(IDCANCEL);
}
