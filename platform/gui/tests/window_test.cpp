// TWindow: texts through the widget, ownership, visibility, enabling (and the
// windows a disabled window owns), focus, system commands and geometry.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "platform/gui/testing.h"
#include "platform/gui/window.h"

// Checks TWindow against the Qt widget beneath it: what is set through one side is read through
// the other, and input is sent as a user would send it. Deletion is watched through QPointers,
// which turn null when Qt destroys the widget. The later tests build a frame with child controls,
// an owned dialog and small subclasses that record what their hooks are told. The application must
// exist before any widget, so SetUp ensures it.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
};

TEST_F(WindowTest, TextCrossesTheWidgetAsWindows1252) {
  TWindow window(nullptr, "Caf\xE9 \x80");
  EXPECT_EQ(window.widget()->windowTitle(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(window.GetTextLen(), 6);  // bytes, not UTF-8 length

  char buffer[16];
  EXPECT_EQ(window.GetText(buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "Caf\xE9 \x80");
  // The size counts the terminating null: a buffer of 4 takes three characters.
  EXPECT_EQ(window.GetText(buffer, 4), 3);
  EXPECT_STREQ(buffer, "Caf");
  // Filled with a marker, so that a size of 0 is seen to write nothing, not even a terminator.
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(window.GetText(buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(window.GetText(nullptr, 10), 0);

  // A null text clears the title.
  window.SetText(nullptr);
  EXPECT_EQ(window.GetTextLen(), 0);
}

TEST_F(WindowTest, ParentDeletesItsChildrenAndTheirWidgets) {
  auto* parent = new TWindow(nullptr);
  auto* a = new TWindow(parent);
  auto* list = new TListBox(parent, 101, 0, 0, 50, 50);
  // A grandchild of parent, placed under a: it shows that the lookup does not descend and that
  // deletion does.
  auto* inner = new TComboBox(a, 102, 0, 0, 50, 50);
  EXPECT_EQ(parent->ChildWithId(101), list);
  EXPECT_EQ(parent->ChildWithId(102), nullptr);  // only direct children
  EXPECT_EQ(a->ChildWithId(102), inner);
  EXPECT_EQ(list->GetParent(), parent);
  EXPECT_EQ(list->widget()->parentWidget(), parent->widget());

  QPointer<QWidget> listWidget = list->widget();
  delete list;  // a child deleted first leaves its parent's list
  EXPECT_TRUE(listWidget.isNull());
  EXPECT_EQ(parent->ChildWithId(101), nullptr);

  QPointer<QWidget> innerWidget = inner->widget();
  QPointer<QWidget> parentWidget = parent->widget();
  // Takes a and inner with it; list is already gone and must not be deleted a second time.
  delete parent;
  EXPECT_TRUE(innerWidget.isNull());
  EXPECT_TRUE(parentWidget.isNull());
}

TEST_F(WindowTest, WrapsAWidgetWithOrWithoutOwningIt) {
  QPointer<QWidget> kept = new QWidget;
  // The last argument says whether the wrapper owns the widget. With false, deleting the wrapper
  // leaves the widget alive, and it is wrapped again below.
  delete new TWindow(kept, nullptr, 7, false);
  EXPECT_FALSE(kept.isNull());

  QPointer<QWidget> owned = kept.data();
  {
    TWindow wrapper(owned, nullptr, 7, true);
    EXPECT_EQ(wrapper.GetId(), 7);
  }
  EXPECT_TRUE(owned.isNull());
}

TEST_F(WindowTest, VisibilityEnablingAndFocus) {
  TWindow frame(nullptr);
  auto* list = new TListBox(&frame, 101, 0, 0, 50, 50);
  list->Show(SW_SHOW);
  EXPECT_FALSE(list->IsWindowVisible());  // its parent is still hidden
  frame.Show(SW_SHOWNORMAL);
  EXPECT_TRUE(list->IsWindowVisible());
  list->Show(SW_HIDE);
  EXPECT_FALSE(list->IsWindowVisible());
  list->Show(SW_SHOW);

  frame.EnableWindow(false);
  EXPECT_FALSE(frame.IsWindowEnabled());
  EXPECT_TRUE(list->IsWindowEnabled());  // its own state is untouched
  frame.EnableWindow(true);
  list->EnableWindow(false);
  EXPECT_FALSE(list->IsWindowEnabled());
  list->EnableWindow(true);

  list->SetFocus();
  // Asks the frame for its own focus widget, which Qt keeps even when the window is not the active
  // one.
  EXPECT_EQ(frame.widget()->focusWidget(), list->widget());
}

// --- owned windows, system commands, geometry -----------------------------------------

namespace {

constexpr int kOwnedDialog = 9101;

// A dialog is created from its template by id, so this has to run before the TDialog is created.
void registerOwnedDialog() {
  plat::registerDialogTemplate({kOwnedDialog,
                                "Owned",
                                WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX,
                                {0, 0, 120, 40},
                                {{301, plat::ControlKind::PushButton, "Press", {10, 10, 50, 14}},
                                 {302, plat::ControlKind::Edit, "", {65, 10, 50, 12}}}});
}

// A frame with a button, an edit, and a child area holding a button.
struct Frame {
  TWindow window{nullptr, "Frame"};
  // The window is the parent and deletes these controls, so Frame only keeps plain pointers to
  // them.
  TButton* button;
  TEdit* edit;
  TWindow* area;
  TButton* areaButton;
  // What reached the handlers, in order: the control's id for a command, and -202 for a change in
  // the edit.
  std::vector<int> commands;

  Frame() {
    window.widget()->resize(300, 200);
    button = new TButton(&window, 201, "Frame button", 10, 10, 80, 24);
    edit = new TEdit(&window, 202, "", 10, 40, 80, 24);
    area = new TWindow(&window);
    area->MoveWindow(100, 10, 150, 100);
    areaButton = new TButton(area, 203, "Area button", 5, 5, 80, 24);
    // The id is captured by value because it changes with the loop. The handlers also hold this,
    // so a Frame must stay where it was built.
    for (int id : {201, 202}) window.OnCommand(id, [this, id] { commands.push_back(id); });
    window.OnNotify(202, EN_CHANGE, [this] { commands.push_back(-202); });
    area->OnCommand(203, [this] { commands.push_back(203); });
    window.Show(SW_SHOW);
  }
};

}  // namespace

TEST_F(WindowTest, ADisabledWindowBlocksItsOwnInputButNotTheDialogsItOwns) {
  registerOwnedDialog();
  Frame frame;
  // Declared after the frame, so it is destroyed first, while its owner still exists.
  TDialog dialog(&frame.window, kOwnedDialog);
  ASSERT_TRUE(dialog.Create());
  dialog.Show(SW_SHOW);
  bool pressed = false;
  dialog.OnCommand(301, [&] { pressed = true; });

  frame.window.EnableWindow(false);
  EXPECT_FALSE(frame.window.IsWindowEnabled());
  EXPECT_TRUE(frame.button->IsWindowEnabled());  // its controls keep their own state
  EXPECT_TRUE(dialog.IsWindowEnabled());
  EXPECT_TRUE(dialog.widget()->isEnabled());  // Qt's own state is untouched too

  plat::testing::clickAsUser(*frame.button);
  plat::testing::clickAsUser(*frame.areaButton);  // inside a child area of the frame
  frame.edit->SetFocus();
  // The keys go straight to the edit's widget, which is itself still enabled, so it is the
  // disabled frame above it that has to stop them.
  QTest::keyClicks(frame.edit->widget(), "typed");
  // Empty means that neither button fired and that the edit sent no change, which would have added
  // -202.
  EXPECT_TRUE(frame.commands.empty());
  char text[16];
  frame.edit->GetText(text, sizeof text);
  EXPECT_STREQ(text, "");

  plat::testing::clickAsUser(*dialog.ChildWithId(301));
  EXPECT_TRUE(pressed);
  QTest::keyClicks(dialog.ChildWithId(302)->widget(), "ok");
  dialog.GetDlgItemText(302, text, sizeof text);
  EXPECT_STREQ(text, "ok");

  frame.window.EnableWindow(true);
  plat::testing::clickAsUser(*frame.button);
  plat::testing::clickAsUser(*frame.areaButton);
  // Only the clicks made after enabling count: blocked input is dropped, not kept for later.
  EXPECT_EQ(frame.commands, (std::vector<int>{201, 203}));
}

TEST_F(WindowTest, ADisabledControlIsGreyedAndAChildAreaBlocksOnlyItself) {
  Frame frame;
  frame.button->EnableWindow(false);
  EXPECT_FALSE(frame.button->widget()->isEnabled());
  // A click made from code is refused as well, not only the user's.
  EXPECT_FALSE(frame.button->Click());
  plat::testing::clickAsUser(*frame.button);

  frame.button->EnableWindow(true);
  frame.area->EnableWindow(false);
  EXPECT_FALSE(frame.area->IsWindowEnabled());
  plat::testing::clickAsUser(*frame.areaButton);
  plat::testing::clickAsUser(*frame.button);
  // The one entry is the last click: the frame's button works while the child area beside it is
  // disabled.
  EXPECT_EQ(frame.commands, std::vector<int>{201});
}

namespace {

// A window that records its system commands and refuses the ones it is told to.
class GuardedWindow : public TWindow {
 public:
  GuardedWindow() : TWindow(nullptr, "Guarded") {}
  std::vector<unsigned> commands;
  std::vector<unsigned> refuse;
  bool closable = true;

  // Returning true means the command has been dealt with, so the window does not carry it out.
  bool EvSysCommand(unsigned command) override {
    commands.push_back(command);
    return std::find(refuse.begin(), refuse.end(), command) != refuse.end();
  }
  bool CanClose() override { return closable; }
};

}  // namespace

TEST_F(WindowTest, TheUsersSystemCommandsAskTheHookFirst) {
  GuardedWindow window;
  window.Show(SW_SHOW);
  window.refuse = {SC_MINIMIZE};
  plat::testing::minimizeAsUser(window);
  EXPECT_FALSE(window.IsIconic());  // refused: put back
  EXPECT_EQ(window.commands, std::vector<unsigned>{SC_MINIMIZE});

  window.refuse.clear();
  plat::testing::minimizeAsUser(window);
  EXPECT_TRUE(window.IsIconic());
  window.Show(SW_RESTORE);  // from code: not asked
  EXPECT_FALSE(window.IsIconic());
  window.Show(SW_MINIMIZE);
  EXPECT_TRUE(window.IsIconic());
  window.Show(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(window.IsZoomed());
  // Two entries for the user's two attempts; the calls of Show added none.
  EXPECT_EQ(window.commands, (std::vector<unsigned>{SC_MINIMIZE, SC_MINIMIZE}));

  window.Show(SW_RESTORE);
  window.closable = false;
  plat::testing::closeAsUser(window);
  EXPECT_TRUE(window.IsWindowVisible());  // CanClose said no
  window.refuse = {SC_CLOSE};
  window.closable = true;
  plat::testing::closeAsUser(window);
  EXPECT_TRUE(window.IsWindowVisible());  // the hook took it
  window.refuse.clear();
  window.EnableWindow(false);
  plat::testing::closeAsUser(window);
  EXPECT_TRUE(window.IsWindowVisible());  // a disabled window cannot be closed
  window.EnableWindow(true);
  plat::testing::closeAsUser(window);
  EXPECT_FALSE(window.IsWindowVisible());
  // Four attempts to close but three entries. The hook was asked when CanClose refused, when the
  // hook itself refused and when the close went through; the disabled window did not ask it.
  EXPECT_EQ(window.commands, (std::vector<unsigned>{SC_MINIMIZE, SC_MINIMIZE, SC_CLOSE, SC_CLOSE, SC_CLOSE}));
}

TEST_F(WindowTest, GeometryInScreenAndClientCoordinates) {
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  // An index it does not know gives 0.
  EXPECT_EQ(GetSystemMetrics(99), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);

  TWindow frame(nullptr, "Frame");
  frame.Show(SW_SHOW);  // the window manager's frame is known once it shows
  frame.MoveWindow(40, 30, 300, 200);
  const TRect outer = frame.GetWindowRect();
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  EXPECT_EQ(outer.Width(), 300);
  EXPECT_EQ(outer.Height(), 200);
  const TRect client = frame.GetClientRect();
  EXPECT_EQ(client.left, 0);
  EXPECT_LE(client.Width(), 300);

  auto* child = new TButton(&frame, 5, "x", 15, 25, 50, 20);
  child->Show(SW_SHOW);
  TPoint origin;
  frame.ClientToScreen(origin);
  const TRect r = child->GetWindowRect();
  // The child's position is relative to the client area, so its screen rectangle is the client
  // origin plus 15 and 25, and the far edges are 15 + 50 = 65 and 25 + 20 = 45.
  EXPECT_EQ(r, (TRect{origin.x + 15, origin.y + 25, origin.x + 65, origin.y + 45}));
  TPoint p{r.left, r.top};
  frame.ScreenToClient(p);
  EXPECT_EQ(p, (TPoint{15, 25}));
  child->MoveWindow(1, 2, 30, 10);
  // For a child, MoveWindow takes the parent's client coordinates; for the top-level frame above
  // it took screen coordinates.
  EXPECT_EQ(child->widget()->geometry(), QRect(1, 2, 30, 10));
}

namespace {

// A plain window that records the sizes it is told.
class SizedWindow : public TWindow {
 public:
  using TWindow::TWindow;
  void EvSize(unsigned, const TSize& size) override { sizes.push_back(size); }
  std::vector<TSize> sizes;
};

}  // namespace

TEST_F(WindowTest, APlainWindowIsToldItsNewClientSize) {
  TWindow frame(nullptr, "Frame");
  auto* area = new SizedWindow(&frame);
  frame.Show(SW_SHOW);
  area->Show(SW_SHOW);
  area->MoveWindow(0, 0, 120, 80);
  // Lets the event loop run, so that a size message still waiting is delivered before the check.
  QTest::qWait(1);
  ASSERT_FALSE(area->sizes.empty());
  EXPECT_EQ(area->sizes.back().cx, 120);
  EXPECT_EQ(area->sizes.back().cy, 80);
  // The count so far, since showing and the first move may have reported more than one size.
  const std::size_t told = area->sizes.size();
  area->MoveWindow(5, 5, 120, 80);  // moved, not resized
  QTest::qWait(1);
  EXPECT_EQ(area->sizes.size(), told);
}
