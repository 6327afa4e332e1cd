// Menus: built from registered descriptions, items changed by command id,
// swapped at run time, enablers as a pop-up opens, and the highlighted
// item's hint in the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cstring>

#include "platform/gui/application.h"
#include "platform/gui/frame.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/menu.h"
#include "platform/gui/strings.h"
#include "platform/gui/tests/frametesting.h"

using frametesting::item;
using frametesting::popup;

namespace {

// A menu without a file (1413) and one with a file (1415), as a program has them.
void registerTestMenus() {
  plat::registerMenu(1413, {
                               {"&File",
                                {{24330, "&Open File...\tCtrl+O"},
                                 plat::MenuSeparator,
                                 {204, "E&xit\tAlt+F4"}}},
                               {"&Help", {{219, "&Help Index...\tF1"}}, true},
                           });
  plat::registerMenu(1415, {
                               {"&Help", {{219, "&Help Index...\tF1"}, {218, "&About"}}, true},
                               {"&File", {{24330, "&Open File...\tCtrl+O"}, {204, "E&xit\tAlt+F4"}}},
                               {"&Window",
                                {{280, "Open &Song Window\tShift + !"},
                                 {3, "&Welcome Screen...\tCtrl+W"},
                                 {7, "Caf\xE9 && Bar"}}},
                           });
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    registerTestMenus();
  }
};

// The pointer moves over the menu, whatever moved it before.
void movePointer(QMenu& menu, QPoint to) {
  QMouseEvent move(QEvent::MouseMove, to, menu.mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&menu, &move);
}

std::string menuString(TMenu& menu, int id, int max = 64) {
  char buffer[64];
  menu.GetMenuString(id, buffer, max);
  return buffer;
}

TEST_F(MenuTest, BuiltFromTheDescriptionWithShortcutTextsAndHelpAtTheRight) {
  TFrameWindow frame(nullptr, "Frame");
  ASSERT_TRUE(frame.AssignMenu(1415));
  TMenu* menu = frame.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetResourceId(), 1415);

  // The right-justified pop-up comes after the others, in the bar's corner.
  EXPECT_EQ(frametesting::titles(frametesting::menuBarOf(frame)), (QStringList{"&File", "&Window"}));
  EXPECT_EQ(frametesting::titles(frametesting::cornerOf(frame)), QStringList{"&Help"});
  EXPECT_TRUE(frametesting::cornerOf(frame)->isVisibleTo(frame.widget()));

  // The tab stays in the text: Qt shows the rest right-aligned, and makes no key of it.
  QAction* open = item(popup(frame, "&File"), "&Open File...");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->text(), "&Open File...\tCtrl+O");
  EXPECT_TRUE(open->shortcut().isEmpty());
  EXPECT_EQ(menuString(*menu, 24330), "&Open File...\tCtrl+O");
  EXPECT_EQ(menuString(*menu, 7), "Caf\xE9 && Bar");  // Windows-1252 both ways
  EXPECT_EQ(menuString(*menu, 24330, 6), "&Open");

  QList<QAction*> fileItems = popup(frame, "&File")->actions();
  ASSERT_EQ(fileItems.size(), 2);  // 1415's File has no separator
  QList<QAction*> items413;
  ASSERT_TRUE(frame.AssignMenu(1413));
  items413 = popup(frame, "&File")->actions();
  ASSERT_EQ(items413.size(), 3);
  EXPECT_TRUE(items413[1]->isSeparator());
}

TEST_F(MenuTest, ItemsAreChangedAndQueriedByCommandId) {
  TFrameWindow frame(nullptr, "Frame");
  ASSERT_TRUE(frame.AssignMenu(1415));
  TMenu& menu = *frame.GetMenu();

  EXPECT_TRUE(menu.HasItem(280));
  EXPECT_FALSE(menu.HasItem(215));
  EXPECT_FALSE(menu.HasItem(0));  // separators carry no command

  EXPECT_TRUE(menu.SetMenuItemText(280, "&Close Song Window\tShift + !"));
  EXPECT_EQ(menuString(menu, 280), "&Close Song Window\tShift + !");
  EXPECT_EQ(item(popup(frame, "&Window"), "&Close Song Window")->text(),
            "&Close Song Window\tShift + !");
  EXPECT_FALSE(menu.SetMenuItemText(215, "x"));

  EXPECT_TRUE(menu.ModifyMenu(3, MF_BYCOMMAND | MF_STRING, 3, "Close &Welcome Screen"));
  EXPECT_EQ(menuString(menu, 3), "Close &Welcome Screen");
  EXPECT_FALSE(menu.ModifyMenu(0, MF_BYPOSITION, 3, "x"));
  EXPECT_FALSE(menu.ModifyMenu(215, MF_BYCOMMAND, 215, "x"));  // not on the menu: nothing changes
  EXPECT_TRUE(menu.ModifyMenu(3, MF_BYCOMMAND | MF_GRAYED, 30, nullptr));  // a new id, the text kept
  EXPECT_FALSE(menu.HasItem(3));
  EXPECT_EQ(menuString(menu, 30), "Close &Welcome Screen");
  EXPECT_EQ(menu.GetMenuState(30), MF_GRAYED);

  EXPECT_EQ(menu.EnableMenuItem(204, MF_GRAYED), int(MF_ENABLED));
  EXPECT_EQ(menu.EnableMenuItem(204, MF_ENABLED), int(MF_GRAYED));
  EXPECT_EQ(menu.CheckMenuItem(204, MF_CHECKED), int(MF_UNCHECKED));
  EXPECT_EQ(menu.GetMenuState(204), MF_CHECKED);
  EXPECT_EQ(menu.EnableMenuItem(215, MF_GRAYED), -1);
  EXPECT_EQ(menu.CheckMenuItem(215, MF_CHECKED), -1);
  EXPECT_EQ(menu.GetMenuState(215), MENU_ITEM_NOT_FOUND);
  char buffer[8] = "zzz";
  EXPECT_EQ(menu.GetMenuString(215, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(MenuTest, TheMenuIsSwappedAtRunTimeAlsoByItsOwnItem) {
  TFrameWindow frame(nullptr, "Frame");
  int opened = 0;
  frame.OnCommand(24330, [&] {
    ++opened;
    frame.AssignMenu(1415);  // the chosen item's pop-up goes while it delivers
  });
  ASSERT_TRUE(frame.AssignMenu(1413));
  EXPECT_FALSE(frame.GetMenu()->HasItem(280));
  EXPECT_FALSE(frame.AssignMenu(9999));  // unknown: the menu stays
  EXPECT_EQ(frame.GetMenu()->GetResourceId(), 1413);

  QMenu* file = popup(frame, "&File");
  file->popup(QPoint(0, 0));
  item(file, "&Open File...")->trigger();
  QTest::qWait(1);  // the old pop-up is deleted from the loop
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(frame.GetMenu()->GetResourceId(), 1415);
  EXPECT_TRUE(frame.GetMenu()->HasItem(280));
  EXPECT_EQ(frametesting::titles(frametesting::menuBarOf(frame)), (QStringList{"&File", "&Window"}));

  // Every swap builds the menu afresh: a text changed before is gone.
  frame.GetMenu()->SetMenuItemText(280, "&Close Song Window\tShift + !");
  ASSERT_TRUE(frame.AssignMenu(1415));
  EXPECT_EQ(menuString(*frame.GetMenu(), 280), "Open &Song Window\tShift + !");
}

TEST_F(MenuTest, EnablersRunAsAPopupOpensAndItemsReachTheFrameOrItsClient) {
  auto* client = new TWindow(nullptr);
  TFrameWindow frame(nullptr, "Frame", client);
  bool songsAllowed = false;
  bool welcomeOpen = false;
  std::vector<int> ran;
  frame.OnCommand(24330, [&] { ran.push_back(24330); });  // a handler, no enabler: enabled
  frame.OnCommand(280, [&] { ran.push_back(280); });
  frame.OnCommandEnable(280, [&](TCommandEnabler& ce) { ce.Enable(songsAllowed); });
  frame.OnCommandEnable(3, [&](TCommandEnabler& ce) {
    ce.SetText(welcomeOpen ? "Close &Welcome Screen" : "&Welcome Screen...\tCtrl+W");
    ce.SetCheck(welcomeOpen ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
  });
  client->OnCommand(7, [&] { ran.push_back(7); });  // only the client knows 7
  ASSERT_TRUE(frame.AssignMenu(1415));

  struct Case {
    const char* popupTitle;
    const char* itemText;
    bool enabled;
  };
  auto check = [&](std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      QMenu* menu = popup(frame, c.popupTitle);
      menu->popup(QPoint(0, 0));
      QAction* a = item(menu, c.itemText);
      ASSERT_NE(a, nullptr) << c.itemText;
      EXPECT_EQ(a->isEnabled(), c.enabled) << c.itemText;
      menu->hide();
    }
  };
  check({{"&File", "&Open File...", true},
         {"&File", "E&xit", false},  // neither a handler nor an enabler
         {"&Window", "Open &Song Window", false},
         {"&Window", "&Welcome Screen...", true},  // an enabler that only sets the text
         {"&Window", "Caf\xC3\xA9 && Bar", true},
         {"&Help", "&About", false}});

  songsAllowed = true;
  welcomeOpen = true;
  frame.GetMenu()->EnableMenuItem(24330, MF_GRAYED);  // until the enabler runs again
  EXPECT_EQ(frame.GetMenu()->GetMenuState(24330), MF_GRAYED);
  check({{"&File", "&Open File...", true},
         {"&Window", "Open &Song Window", true},
         {"&Window", "Close &Welcome Screen", true}});
  EXPECT_EQ(frame.GetMenu()->GetMenuState(3), MF_CHECKED);

  QMenu* window = popup(frame, "&Window");
  window->popup(QPoint(0, 0));
  item(window, "Open &Song Window")->trigger();
  window->popup(QPoint(0, 0));
  item(window, "Caf\xC3\xA9 && Bar")->trigger();
  EXPECT_EQ(ran, (std::vector<int>{280, 7}));
}

TEST_F(MenuTest, TheHighlightedItemsHintStandsInTheStatusBarUntilTheMenuCloses) {
  plat::registerString(24330, "Open an existing Reelbook file");
  plat::registerString(204, nullptr);
  plat::registerString(219, "Open Reelbook on-line help");
  enum class How { Keyboard, Pointer };
  struct Case {
    bool tracking;
    How how;
    const char* itemText;  // null: the separator
    std::string shown;
  } cases[] = {
      {true, How::Keyboard, "&Open File...", "Open an existing Reelbook file"},
      {true, How::Keyboard, "E&xit", ""},  // no string: a blank area
      {true, How::Pointer, "&Open File...", "Open an existing Reelbook file"},
      {true, How::Pointer, nullptr, ""},
      {true, How::Pointer, "&Help Index...", "Open Reelbook on-line help"},  // greyed: no handler
      {false, How::Pointer, "&Open File...", "Ready"},
  };
  for (const Case& c : cases) {
    TDecoratedFrame frame(nullptr, "Frame", nullptr, c.tracking);
    auto* status = new TStatusBar(&frame);
    frame.Insert(*status, TDecoratedFrame::Bottom);
    frame.OnCommand(24330, [] {});
    frame.OnCommand(204, [] {});
    ASSERT_TRUE(frame.AssignMenu(1413));
    frame.Show(SW_SHOW);
    status->SetText("Ready");

    QMenu* menu = popup(frame, c.itemText && c.itemText[1] == 'H' ? "&Help" : "&File");
    menu->popup(QPoint(0, 0));
    QAction* highlighted = c.itemText ? item(menu, c.itemText) : menu->actions()[1];
    if (c.how == How::Keyboard)
      menu->setActiveAction(highlighted);  // as the arrow keys do
    else
      movePointer(*menu, menu->actionGeometry(highlighted).center());
    EXPECT_EQ(frametesting::shownMessage(*status), c.shown) << (c.itemText ? c.itemText : "separator");
    EXPECT_EQ(status->GetTextLen(), 5);  // the message itself is kept
    menu->hide();
    EXPECT_EQ(frametesting::shownMessage(*status), "Ready");
  }
}

// An item on the bar itself sends its command when chosen, is addressed by
// its id like a pop-up's item, and goes with its menu.
TEST_F(MenuTest, AnItemOnTheBarSendsItsCommand) {
  plat::registerMenu(1416, {
                               {"&Zoom", {{265, "&Normal\tAlt+1"}}},
                               {"E&xit !", {}, false, 666},
                           });
  TFrameWindow frame(nullptr, "Frame");
  int exits = 0;
  frame.OnCommand(666, [&] { ++exits; });
  ASSERT_TRUE(frame.AssignMenu(1416));
  QMenuBar* bar = frametesting::menuBarOf(frame);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->actions().size(), 2);
  QAction* exitItem = bar->actions()[1];
  EXPECT_EQ(exitItem->text(), "E&xit !");
  EXPECT_EQ(exitItem->menu(), nullptr);
  EXPECT_EQ(frametesting::titles(bar), QStringList{"&Zoom"});

  exitItem->trigger();
  EXPECT_EQ(exits, 1);
  TMenu& menu = *frame.GetMenu();
  EXPECT_TRUE(menu.HasItem(666));
  EXPECT_EQ(menuString(menu, 666), "E&xit !");
  EXPECT_EQ(menu.EnableMenuItem(666, MF_GRAYED), int(MF_ENABLED));
  EXPECT_FALSE(exitItem->isEnabled());

  ASSERT_TRUE(frame.AssignMenu(1415));
  EXPECT_FALSE(frame.GetMenu()->HasItem(666));
  for (QAction* a : bar->actions()) EXPECT_NE(a->text(), "E&xit !");
}

}  // namespace
