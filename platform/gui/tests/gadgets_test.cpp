// The control bar and the status bar: buttons that follow their enablers,
// send their commands and show their hints, icons, the message area and the
// mode indicators.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QFrame>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/frame.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/strings.h"
#include "platform/gui/tests/frametesting.h"

namespace {

// A 2 x 2 picture.
const char* const kDot[] = {"2 2 1 1", "x c #FF0000", "xx", "xx"};

// A frame with a control bar (Open 24330, Sort 215, Help 219 with no
// handler) and a status bar, shown.
class BarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    plat::registerIcon("test-dot", kDot);
    plat::registerString(24330, "Open an existing Reelbook file");
    plat::registerString(215, "Sort the current tape list");
    plat::registerString(219, nullptr);  // the help button has no hint here
    frame = std::make_unique<TDecoratedFrame>(nullptr, "Frame", new TWindow(nullptr), true);
    TGadgetWindowFont font(10);
    bar = new TControlBar(frame.get(), &font);
    status = new TStatusBar(frame.get(), TGadget::Recessed,
                            TStatusBar::CapsLock | TStatusBar::NumLock | TStatusBar::Overtype, &font);
    frame->Insert(*bar, TDecoratedFrame::Top);
    frame->Insert(*status, TDecoratedFrame::Bottom);
    bar->Insert(*new TButtonGadget("test-dot", 24330));
    bar->Insert(*new TSeparatorGadget(2));
    bar->Insert(*new TButtonGadget("reelbook-no-such-icon", 215));
    bar->Insert(*new TSeparatorGadget(2));
    bar->Insert(*new TButtonGadget("test-dot", 219));
    frame->OnCommand(24330, [this] {
      ran.push_back(24330);
      sortAllowed = true;  // a catalog is open now
    });
    frame->OnCommand(215, [this] { ran.push_back(215); });
    frame->OnCommandEnable(215, [this](TCommandEnabler& ce) { ce.Enable(sortAllowed); });
    frame->Create();
    frame->MoveWindow(10, 10, 600, 300);
    frame->Show(SW_SHOW);
  }

  TButtonGadget& button(int id) { return *dynamic_cast<TButtonGadget*>(bar->GadgetWithId(id)); }
  QToolButton* buttonWidget(int id) { return static_cast<QToolButton*>(button(id).widget()); }

  void enter(int id) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(buttonWidget(id), &e);
  }
  void leave(int id) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(buttonWidget(id), &e);
  }

  std::unique_ptr<TDecoratedFrame> frame;
  TControlBar* bar = nullptr;
  TStatusBar* status = nullptr;
  std::vector<int> ran;
  bool sortAllowed = false;
};

TEST_F(BarTest, TheClientFillsTheFrameBetweenTheBars) {
  const QRect barArea = bar->widget()->geometry();
  const QRect client = frame->GetClientWindow()->widget()->geometry();
  const QRect statusArea = status->widget()->geometry();
  EXPECT_EQ(barArea.top(), 0);
  EXPECT_EQ(client.top(), barArea.bottom() + 1);
  EXPECT_EQ(statusArea.top(), client.bottom() + 1);
  EXPECT_EQ(statusArea.bottom(), frame->GetClientRect().bottom - 1);
  EXPECT_EQ(client.width(), frame->GetClientRect().right);
  EXPECT_GT(client.height(), 100);
  EXPECT_EQ(frame->GetClientWindow()->GetParent(), frame.get());

  // Buttons left to right in the order inserted, with gaps of the size between them.
  EXPECT_LT(buttonWidget(24330)->x(), buttonWidget(215)->x());
  EXPECT_LT(buttonWidget(215)->x(), buttonWidget(219)->x());
  EXPECT_EQ(bar->Gadgets()[1]->widget()->width(), 4);
  EXPECT_EQ(buttonWidget(24330)->iconSize(), QSize(16, 16));
  EXPECT_FALSE(buttonWidget(24330)->icon().isNull());  // the registered picture
  EXPECT_TRUE(buttonWidget(215)->icon().isNull());     // no theme icon, none registered
  EXPECT_EQ(buttonWidget(24330)->focusPolicy(), Qt::NoFocus);
}

TEST_F(BarTest, ButtonsFollowTheEnablersSendTheirCommandsAndAreUpdatedAfterEach) {
  // Set-up ran the enablers: a handler alone enables, no handler disables.
  EXPECT_TRUE(button(24330).GetEnabled());
  EXPECT_FALSE(button(215).GetEnabled());
  EXPECT_FALSE(button(219).GetEnabled());

  QTest::mouseClick(buttonWidget(215), Qt::LeftButton);  // disabled: nothing
  EXPECT_TRUE(ran.empty());
  QTest::mouseClick(buttonWidget(24330), Qt::LeftButton);
  EXPECT_EQ(ran, std::vector<int>{24330});
  EXPECT_TRUE(button(215).GetEnabled());  // at once, after the command
  QTest::mouseClick(buttonWidget(215), Qt::LeftButton);
  EXPECT_EQ(ran, (std::vector<int>{24330, 215}));

  // A change made elsewhere shows within the bar's interval.
  sortAllowed = false;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !button(215).GetEnabled(); }, 1000));
}

TEST_F(BarTest, AButtonsHintShowsWhileThePointerIsOverItInEnterMode) {
  status->SetText("Ready");
  // The default: only while the button is held down.
  enter(24330);
  EXPECT_EQ(frametesting::shownMessage(*status), "Ready");
  QTest::mousePress(buttonWidget(24330), Qt::LeftButton);
  EXPECT_EQ(frametesting::shownMessage(*status), "Open an existing Reelbook file");
  frame->OnCommand(24330, [] {});
  QTest::mouseRelease(buttonWidget(24330), Qt::LeftButton);
  EXPECT_EQ(frametesting::shownMessage(*status), "Ready");
  leave(24330);

  bar->SetHintMode(TGadgetWindow::EnterHints);
  enter(215);  // disabled buttons have their hint too
  EXPECT_EQ(frametesting::shownMessage(*status), "Sort the current tape list");
  leave(215);
  EXPECT_EQ(frametesting::shownMessage(*status), "Ready");
  enter(219);  // no string: a blank area
  EXPECT_EQ(frametesting::shownMessage(*status), "");
  status->SetText("Reading File: a.rbf");  // the program's message ends the hint
  EXPECT_EQ(frametesting::shownMessage(*status), "Reading File: a.rbf");
  leave(219);
  EXPECT_EQ(frametesting::shownMessage(*status), "Reading File: a.rbf");
}

TEST_F(BarTest, TheMessageAreaAndTheModeIndicators) {
  status->SetText("double-click to edit Caf\xE9");
  EXPECT_EQ(frametesting::shownMessage(*status), "double-click to edit Caf\xC3\xA9");
  char buffer[8];
  EXPECT_EQ(status->GetText(buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "double-");
  status->SetHintText("hint");
  EXPECT_EQ(frametesting::shownMessage(*status), "hint");
  EXPECT_EQ(status->GetTextLen(), 25);  // the message is kept under the hint
  status->SetHintText(nullptr);
  EXPECT_EQ(frametesting::shownMessage(*status), "double-click to edit Caf\xC3\xA9");

  // The modes follow the keys the program receives (they may stand either
  // way from earlier keys: each step is checked against the one before).
  QWidget* target = frame->GetClientWindow()->widget();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    TStatusBar::TModeIndicator mode;
    int expected;  // -1: toggled
  } steps[] = {
      {Qt::Key_CapsLock, Qt::NoModifier, "", TStatusBar::CapsLock, -1},
      {Qt::Key_A, Qt::NoModifier, "A", TStatusBar::CapsLock, 1},  // upper case without Shift
      {Qt::Key_A, Qt::ShiftModifier, "A", TStatusBar::CapsLock, 0},
      {Qt::Key_A, Qt::ShiftModifier, "a", TStatusBar::CapsLock, 1},
      {Qt::Key_NumLock, Qt::NoModifier, "", TStatusBar::NumLock, -1},
      {Qt::Key_7, Qt::KeypadModifier, "7", TStatusBar::NumLock, 1},
      {Qt::Key_Home, Qt::KeypadModifier, "", TStatusBar::NumLock, 0},
      {Qt::Key_Insert, Qt::NoModifier, "", TStatusBar::Overtype, -1},
      {Qt::Key_Insert, Qt::ShiftModifier, "", TStatusBar::Overtype, -2},  // unchanged
  };
  for (const Step& step : steps) {
    const bool before = status->GetModeIndicator(step.mode);
    QKeyEvent press(QEvent::KeyPress, step.key, step.modifiers, step.text);
    QApplication::sendEvent(target, &press);
    const bool expected = step.expected == -1   ? !before
                          : step.expected == -2 ? before
                                                : step.expected == 1;
    EXPECT_EQ(status->GetModeIndicator(step.mode), expected) << step.key;
  }
  TStatusBar plain(nullptr);  // shows no indicators
  EXPECT_FALSE(plain.GetModeIndicator(TStatusBar::CapsLock));
}

TEST_F(BarTest, TheFrameDeletesItsBarsAndClientWithItself) {
  QPointer<QWidget> barWidget = bar->widget();
  QPointer<QWidget> clientWidget = frame->GetClientWindow()->widget();
  QPointer<QWidget> buttonW = buttonWidget(24330);
  frame.reset();
  EXPECT_TRUE(barWidget.isNull());
  EXPECT_TRUE(clientWidget.isNull());
  EXPECT_TRUE(buttonW.isNull());
}

}  // namespace
