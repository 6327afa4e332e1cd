// A long run under ProgressRun, offscreen: Cancel answered No goes on and Yes
// stops, the question only where the run asks it, the runs that cannot be
// cancelled, and the dialog, the flag and BusyFlag after every way out.
#include "reelbook/app/progressrun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/resources/dialogs.h"

namespace {

using plat::testing::MessageBoxScript;

class ProgressRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    RegisterDialogResources();
    frame_ = std::make_unique<TWindow>(nullptr, "Reelbook");
    frame_->MoveWindow(0, 0, 400, 300);
    frame_->Show(SW_SHOW);
    // Another window of the program, which stays usable during a run.
    other_ = std::make_unique<TWindow>(nullptr, "Songs");
    otherButton_ = new TButton(other_.get(), 4711, "Refresh", 5, 5, 80, 24);
    other_->OnCommand(4711, [this] { ++pressed_; });
    other_->Show(SW_SHOW);
    MainWindowHandle = frame_.get();
    saved_[0] = BusyFlag;
    saved_[1] = UseBeeps;
    saved_[2] = VerifyAbortedProcedures;
    BusyFlag = 0;
    UseBeeps = 1;
    VerifyAbortedProcedures = 1;
  }
  void TearDown() override {
    MainWindowHandle = nullptr;
    BusyFlag = saved_[0];
    UseBeeps = saved_[1];
    VerifyAbortedProcedures = saved_[2];
  }

  ProgressRunSetup setup(const char* question = "Cancel File Open?") {
    ProgressRunSetup s;
    s.parent = frame_.get();
    s.message = "Opening File: /home/rb/tapes.rbf";
    s.cancelFlag = &cancelFlag_;
    s.slot = &slot_;
    s.question = question;
    return s;
  }

  // Cancel as the user presses it, then as many steps as the run takes, up to
  // limit; the number of steps that said go on.
  static int cancelAndRun(ProgressRun& run, int limit) {
    run.Dialog()->PressButton(IDC_PROGRESSCANCEL);
    int goneOn = 0;
    while (goneOn < limit && run.Step(static_cast<std::uint32_t>(goneOn), 10)) ++goneOn;
    return goneOn;
  }

  std::unique_ptr<TWindow> frame_;
  std::unique_ptr<TWindow> other_;
  TButton* otherButton_ = nullptr;
  int pressed_ = 0;
  std::int16_t cancelFlag_ = 0;
  CancelDialog* slot_ = nullptr;
  std::int16_t saved_[3] = {};
};

// No goes on with Cancel working again; a second Cancel answered Yes stops.
// Whatever ends the run, the dialog goes, the frame takes input again, the
// flag is clear and BusyFlag is what it was before.
TEST_F(ProgressRunTest, CancelAnsweredNoGoesOnAndYesStops) {
  for (const std::int16_t busyBefore : {0, 1}) {
    SCOPED_TRACE(busyBefore);
    BusyFlag = busyBefore;
    cancelFlag_ = 1;  // left from an earlier run
    const int beeps = plat::beepCount();
    {
      ProgressRun run(setup(), 10);
      EXPECT_EQ(cancelFlag_, 0);
      EXPECT_EQ(BusyFlag, 1);
      ASSERT_EQ(slot_, run.Dialog());
      EXPECT_FALSE(frame_->IsWindowEnabled());
      EXPECT_TRUE(run.Step(1, 10));

      MessageBoxScript boxes;
      boxes.expect("Cancel File Open?", IDNO).expect("Cancel File Open?", IDYES);
      EXPECT_EQ(cancelAndRun(run, 1), 1);  // No: the next step goes on
      EXPECT_EQ(cancelFlag_, 0);
      EXPECT_TRUE(run.Dialog()->ChildWithId(IDC_PROGRESSCANCEL)->IsWindowEnabled());
      EXPECT_EQ(cancelAndRun(run, 5), 0);  // Yes: stopped
      EXPECT_TRUE(run.Stopped());
      EXPECT_FALSE(run.Step(2, 10));  // and stays stopped
      EXPECT_EQ(plat::lastMessageBox()->caption, "Reelbook - Verify");
      EXPECT_EQ(plat::lastMessageBox()->flags, unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(plat::beepCount() - beeps, 2);
    EXPECT_EQ(slot_, nullptr);
    EXPECT_TRUE(frame_->IsWindowEnabled());
    EXPECT_EQ(cancelFlag_, 0);
    EXPECT_EQ(BusyFlag, busyBefore);
  }
}

// The runs that ask only with VerifyAbortedProcedures stop at once without
// it; a run that does not set BusyFlag leaves it alone; no beep without
// UseBeeps.
TEST_F(ProgressRunTest, TheQuestionComesWhereTheRunAsksIt) {
  struct Case {
    ProgressRunSetup::Ask ask;
    std::int16_t verify;
    bool asked;
  } cases[] = {
      {ProgressRunSetup::Ask::Always, 0, true},
      {ProgressRunSetup::Ask::WhenVerifyingAborts, 1, true},
      {ProgressRunSetup::Ask::WhenVerifyingAborts, 0, false},
  };
  UseBeeps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.verify));
    VerifyAbortedProcedures = c.verify;
    ProgressRunSetup s = setup("Stop printing 05/08/77 to printer PDF file on FILE:");
    s.ask = c.ask;
    s.setsBusy = false;
    const int beeps = plat::beepCount();
    MessageBoxScript boxes;
    if (c.asked) boxes.expect("Stop printing 05/08/77", IDYES);
    ProgressRun run(s);
    EXPECT_EQ(BusyFlag, 0);
    EXPECT_EQ(cancelAndRun(run, 5), 0);
    EXPECT_TRUE(run.Stopped());
    EXPECT_EQ(plat::beepCount(), beeps);
  }
}

// Cancel is disabled: pressing it sets nothing and every step goes on. The
// packing kind lets every waiting message through at each step.
TEST_F(ProgressRunTest, ARunThatCannotBeCancelledIgnoresCancelAndPumps) {
  for (const auto kind : {ProgressRunSetup::Cancel::Disabled, ProgressRunSetup::Cancel::DisabledPumpAll}) {
    SCOPED_TRACE(int(kind));
    ProgressRunSetup s = setup();
    s.cancel = kind;
    MessageBoxScript boxes;  // no question, ever
    ProgressRun run(s, 10);
    EXPECT_FALSE(run.Dialog()->ChildWithId(IDC_PROGRESSCANCEL)->IsWindowEnabled());
    EXPECT_EQ(cancelAndRun(run, 3), 3);
    EXPECT_EQ(cancelFlag_, 0);

    pressed_ = 0;
    plat::drainMessages();
    plat::testing::postClickAsUser(*otherButton_);
    plat::testing::postClickAsUser(*otherButton_);
    run.Step(4, 10);
    if (kind == ProgressRunSetup::Cancel::DisabledPumpAll) {
      EXPECT_EQ(pressed_, 2);
    }
    plat::drainMessages();
    EXPECT_EQ(pressed_, 2);
  }
  EXPECT_EQ(BusyFlag, 0);
}

// End closes the dialog before the run's scope ends, once.
TEST_F(ProgressRunTest, EndClosesTheDialogOnce) {
  ProgressRun run(setup(), 3);
  run.End();
  EXPECT_EQ(run.Dialog(), nullptr);
  EXPECT_EQ(slot_, nullptr);
  EXPECT_EQ(BusyFlag, 0);
  BusyFlag = 1;  // someone else's now: the destructor leaves it
  run.End();
  EXPECT_EQ(BusyFlag, 1);
  BusyFlag = 0;
}

}  // namespace
