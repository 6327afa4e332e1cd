// The pump and its budget, window timers, deletion after the handlers have
// returned, and the wait cursor.
#include "platform/gui/pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <thread>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/testing.h"
#include "platform/gui/window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class PumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    plat::drainMessages();
  }
  // Pumps for a while, as a long operation does.
  static void pumpFor(std::chrono::milliseconds span) {
    const auto end = Clock::now() + span;
    while (Clock::now() < end) plat::pumpOneMessage();
  }
};

TEST_F(PumpTest, RunsTheLoopAtMostOncePerIntervalAndNeverWaits) {
  std::this_thread::sleep_for(plat::kPumpInterval);
  EXPECT_TRUE(plat::pumpOneMessage());   // nothing waits: it returns at once
  EXPECT_FALSE(plat::pumpOneMessage());  // within the budget: untouched

  int calls = 0;
  int runs = 0;
  const auto start = Clock::now();
  while (Clock::now() - start < 50ms) {
    ++calls;
    if (plat::pumpOneMessage()) ++runs;
  }
  EXPECT_GT(calls, 1000);  // the calls are cheap
  EXPECT_GE(runs, 3);
  EXPECT_LE(runs, 50 / plat::kPumpInterval.count() + 2);
}

TEST_F(PumpTest, PostedInputArrivesThroughThePump) {
  TWindow window(nullptr, "Window");
  auto* button = new TButton(&window, 1, "Press", 5, 5, 60, 20);
  int pressed = 0;
  window.OnCommand(1, [&] { ++pressed; });
  window.Show(SW_SHOW);
  plat::testing::postClickAsUser(*button);
  EXPECT_EQ(pressed, 0);  // nothing runs until the loop or a pump does
  pumpFor(20ms);
  EXPECT_EQ(pressed, 1);
}

TEST_F(PumpTest, TimersFireOnlyInTheLoopOrAPump) {
  TWindow window(nullptr, "Timers");
  int ticks = 0;
  window.SetTimer(7, 1, [&] { ++ticks; });
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(ticks, 0);
  pumpFor(20ms);
  EXPECT_GT(ticks, 0);

  // Set again: the new callback replaces the old one.
  int other = 0;
  window.SetTimer(7, 1, [&] { ++other; });
  const int before = ticks;
  pumpFor(20ms);
  EXPECT_EQ(ticks, before);
  EXPECT_GT(other, 0);

  EXPECT_TRUE(window.KillTimer(7));
  EXPECT_FALSE(window.KillTimer(7));
  const int stopped = other;
  pumpFor(20ms);
  EXPECT_EQ(other, stopped);

  // A callback may kill its own timer, or delete its window.
  int once = 0;
  window.SetTimer(8, 1, [&] {
    ++once;
    window.KillTimer(8);
  });
  auto* doomed = new TWindow(nullptr, "Doomed");
  int doomedTicks = 0;
  doomed->SetTimer(1, 1, [&] {
    ++doomedTicks;
    delete doomed;
  });
  pumpFor(30ms);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(doomedTicks, 1);
}

constexpr int kSongsDialog = 9201;

// A long operation in a frame's command handler pumps; meanwhile the user
// closes a modeless dialog whose own handler goes on using it.
TEST_F(PumpTest, AWindowClosedInANestedPumpGoesOnlyAfterItsHandlerReturns) {
  plat::registerDialogTemplate(
      {kSongsDialog,
       "Songs",
       WS_POPUP | WS_CAPTION,
       {0, 0, 100, 40},
       {{IDCANCEL, plat::ControlKind::PushButton, "Close", {10, 10, 50, 14}}}});
  TWindow frame(nullptr, "Frame");
  auto* run = new TButton(&frame, 1, "Run", 5, 5, 60, 20);
  frame.Show(SW_SHOW);

  auto* closing = new TDialog(&frame, kSongsDialog);
  auto* deleting = new TDialog(&frame, kSongsDialog);
  for (TDialog* d : {closing, deleting}) {
    ASSERT_TRUE(d->Create());
    d->Show(SW_SHOW);
  }
  QPointer<QWidget> closingWindow = closing->widget();
  QPointer<QWidget> deletingWindow = deleting->widget();
  bool aliveInHandler = true;

  closing->OnCommand(IDCANCEL, [&] {
    closing->CloseWindow(IDCANCEL);
    // Closed, but Qt is still inside its button: the window is only hidden.
    aliveInHandler = aliveInHandler && closingWindow && !closingWindow->isVisible();
    closing->SetCaption("still usable");
  });
  deleting->OnCommand(IDCANCEL, [&] {
    delete deleting;
    aliveInHandler = aliveInHandler && deletingWindow && !deletingWindow->isVisible();
  });

  bool goneDuringTheRun = false;
  frame.OnCommand(1, [&] {
    plat::testing::postClickAsUser(*closing->ChildWithId(IDCANCEL));
    plat::testing::postClickAsUser(*deleting->ChildWithId(IDCANCEL));
    const auto end = Clock::now() + 2s;
    while (Clock::now() < end && (closingWindow || deletingWindow)) plat::pumpOneMessage();
    goneDuringTheRun = !closingWindow && !deletingWindow;
  });
  plat::testing::clickAsUser(*run);

  EXPECT_TRUE(aliveInHandler);
  EXPECT_TRUE(goneDuringTheRun);  // deleted once their handlers had returned
  EXPECT_EQ(closing->widget(), nullptr);
  ASSERT_TRUE(closing->Create());  // the object stays and can open again
  delete closing;
}

TEST_F(PumpTest, WaitCursorNests) {
  ASSERT_FALSE(plat::waitCursorShown());
  {
    plat::WaitCursor outer;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      plat::WaitCursor inner;
      EXPECT_TRUE(plat::waitCursorShown());
    }
    EXPECT_TRUE(plat::waitCursorShown());
  }
  EXPECT_FALSE(plat::waitCursorShown());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  plat::setWaitCursor(true);
  plat::setWaitCursor(true);
  plat::setWaitCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // not counted: one call ends it
}

}  // namespace
