// TWindow: texts through the widget, ownership, visibility, enabling, focus.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <cstring>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/window.h"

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
  EXPECT_EQ(window.GetText(buffer, 4), 3);
  EXPECT_STREQ(buffer, "Caf");
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(window.GetText(buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(window.GetText(nullptr, 10), 0);

  window.SetText(nullptr);
  EXPECT_EQ(window.GetTextLen(), 0);
}

TEST_F(WindowTest, ParentDeletesItsChildrenAndTheirWidgets) {
  auto* parent = new TWindow(nullptr);
  auto* a = new TWindow(parent);
  auto* list = new TListBox(parent, 101, 0, 0, 50, 50);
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
  delete parent;
  EXPECT_TRUE(innerWidget.isNull());
  EXPECT_TRUE(parentWidget.isNull());
}

TEST_F(WindowTest, WrapsAWidgetWithOrWithoutOwningIt) {
  QPointer<QWidget> kept = new QWidget;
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
  EXPECT_EQ(frame.widget()->focusWidget(), list->widget());
}
