// Accelerators: the keys of a frame's table, the rule for commands on the
// current menu, character keys, and keys the focused list box would take.
#include <gtest/gtest.h>

#include <QTest>

#include <vector>

#include "platform/gui/accel.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/frame.h"
#include "platform/gui/menu.h"

namespace {

constexpr int kEditMenu = 1420;  // Add, Delete, Edit, Paste
constexpr int kFileMenu = 1421;  // Open only
constexpr int kTable = 1415;

class AcceleratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    plat::registerAccelerators(kTable, {
                                           {FVIRTKEY, VK_INSERT, 213},
                                           {FVIRTKEY, VK_DELETE, 214},
                                           {0, '\r', 208},
                                           {FVIRTKEY | FSHIFT, VK_INSERT, 207},
                                           {FVIRTKEY | FCONTROL, 'O', 24330},
                                           {FVIRTKEY | FCONTROL, 'P', 209},
                                           {FVIRTKEY, VK_F1, 219},
                                           {FVIRTKEY | FCONTROL, VK_NEXT, 315},
                                           {0, '?', 313},
                                           {0, '!', 280},
                                       });
    plat::registerMenu(kEditMenu, {{"&Edit",
                                    {{213, "&Add Tape...\tIns"},
                                     {214, "&Delete Tape\tDel"},
                                     {208, "&Edit Tape...\tEnter"},
                                     {207, "&Paste\tShift+Ins"}}}});
    plat::registerMenu(kFileMenu, {{"&File", {{24330, "&Open File...\tCtrl+O"}}}});

    client = new TWindow(nullptr);
    list = new TListBox(client, 101, 0, 0, 200, 100);
    for (const char* line : {"one", "two", "three"}) list->AddString(line);
    frame = std::make_unique<TFrameWindow>(nullptr, "Frame", client);
    for (int id : {213, 214, 208, 207, 24330, 209, 315, 313, 280})
      frame->OnCommand(id, [this, id] { ran.push_back(id); });
    client->OnCommand(219, [this] { ran.push_back(219); });  // reached through the frame
    frame->OnCommandEnable(214, [this](TCommandEnabler& ce) { ce.Enable(deleteAllowed); });
    frame->OnCommandEnable(24330, [](TCommandEnabler& ce) { ce.Enable(false); });
    ASSERT_TRUE(frame->LoadAccelerators(kTable));
    ASSERT_TRUE(frame->AssignMenu(kEditMenu));
    frame->Show(SW_SHOW);
    list->SetFocus();
  }

  // The commands one key press sent, typed into the list box.
  std::vector<int> press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ran.clear();
    QTest::keyClick(list->widget(), key, modifiers);
    return ran;
  }

  TWindow* client = nullptr;
  TListBox* list = nullptr;
  std::unique_ptr<TFrameWindow> frame;
  std::vector<int> ran;
  bool deleteAllowed = false;
};

using Commands = std::vector<int>;

TEST_F(AcceleratorTest, AKeyGoesUnlessItsCommandIsOnTheMenuAndDisabled) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Commands expected;
  } cases[] = {
      {Qt::Key_Insert, Qt::NoModifier, {213}},       // on the menu, enabled
      {Qt::Key_Delete, Qt::NoModifier, {}},          // on the menu, its enabler says no
      {Qt::Key_O, Qt::ControlModifier, {24330}},     // not on the menu: goes whatever its enabler says
      {Qt::Key_F1, Qt::NoModifier, {219}},           // not on the menu, only the client handles it
      {Qt::Key_Insert, Qt::ShiftModifier, {207}},    // the modifiers held must be the entry's
      {Qt::Key_Insert, Qt::ControlModifier, {}},
      {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, {}},
      {Qt::Key_PageDown, Qt::ControlModifier, {315}},
      {Qt::Key_Return, Qt::NoModifier, {208}},       // character 13: either Enter key
      {Qt::Key_Enter, Qt::KeypadModifier, {208}},
      {Qt::Key_Question, Qt::ShiftModifier, {313}},  // characters, whatever Shift they took
      {Qt::Key_Exclam, Qt::ShiftModifier, {280}},
      {Qt::Key_Question, Qt::ControlModifier, {}},
      {Qt::Key_A, Qt::NoModifier, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(press(c.key, c.modifiers), c.expected) << QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString();

  deleteAllowed = true;
  EXPECT_EQ(press(Qt::Key_Delete), Commands{214});

  // The same table under another menu: Delete is on no item now and goes.
  deleteAllowed = false;
  ASSERT_TRUE(frame->AssignMenu(kFileMenu));
  EXPECT_EQ(press(Qt::Key_Delete), Commands{214});
  EXPECT_EQ(press(Qt::Key_O, Qt::ControlModifier), Commands{});  // on this menu, and disabled
}

TEST_F(AcceleratorTest, TheFramesKeysComeBeforeTheListBoxAndOnlyInTheFrame) {
  list->SetSelIndex(0);
  EXPECT_EQ(press(Qt::Key_Down), Commands{});  // no accelerator: the list box has the key
  EXPECT_EQ(list->GetSelIndex(), 1);
  EXPECT_EQ(press(Qt::Key_Return), Commands{208});
  EXPECT_EQ(press(Qt::Key_Question, Qt::ShiftModifier), Commands{313});  // not the list's type-ahead
  EXPECT_EQ(list->GetSelIndex(), 1);

  frame->EnableWindow(false);
  EXPECT_EQ(press(Qt::Key_Insert), Commands{});
  frame->EnableWindow(true);
  EXPECT_EQ(press(Qt::Key_Insert), Commands{213});

  // Another window (a dialog) keeps its keys.
  TWindow other(nullptr, "Other");
  other.Show(SW_SHOW);
  ran.clear();
  QTest::keyClick(other.widget(), Qt::Key_Insert);
  EXPECT_EQ(ran, Commands{});

  EXPECT_FALSE(frame->LoadAccelerators(9999));  // unknown: the table stays
  EXPECT_EQ(press(Qt::Key_Insert), Commands{213});

  // A handler that closes the frame from its key.
  frame->OnCommand(213, [this] { frame.reset(); });
  QTest::keyClick(list->widget(), Qt::Key_Insert);
  EXPECT_EQ(frame, nullptr);
  QTest::keyClick(other.widget(), Qt::Key_Insert);  // the frame's table went with it
}

}  // namespace
