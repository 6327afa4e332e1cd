// The progress dialog, the pump and the wait dialog, offscreen: placement,
// the percentage and the bar, Cancel and Resume, the lights, the minimised
// frame, and a long run stopped by Cancel.
#include "reelbook/app/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/pump.h"
#include "platform/gui/testing.h"
#include "reelbook/app/globals.h"
#include "reelbook/resources/dialogs.h"

namespace {

using namespace std::chrono_literals;

// Opens up what the tests look at.
class ProgressProbe : public CancelDialog {
 public:
  using CancelDialog::CancelDialog;
  using CancelDlg::barTextX;
  using CancelDlg::LightPhase;
  using CancelDlg::message;
  using CancelDlg::ProgressBarRect;
};

std::string textOf(const TWindow* w) {
  char buffer[256] = "";
  if (w) w->GetText(buffer, sizeof buffer);
  return buffer;
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    RegisterDialogResources();
    frame_ = std::make_unique<TWindow>(nullptr, "Reelbook");
    frame_->MoveWindow(0, 0, 400, 300);
    frameButton_ = new TButton(frame_.get(), 4711, "Frame", 5, 5, 80, 24);
    frame_->OnCommand(4711, [this] { ++framePresses_; });
    frame_->Show(SW_SHOW);
    MainWindowHandle = frame_.get();
    MainFrameHandle = frame_.get();
  }
  void TearDown() override {
    if (WaitWindow) CloseWaitDialog();
    MainWindowHandle = nullptr;
    MainFrameHandle = nullptr;
  }

  // A progress dialog as the long operations make it: created and shown.
  std::unique_ptr<ProgressProbe> open(const char* message = "Packing file: /home/rb/tapes.rbf") {
    auto dialog = std::make_unique<ProgressProbe>(frame_.get(), IDD_PROGRESS, "Reelbook", message,
                                                  &cancelFlag_, AppInstance);
    EXPECT_TRUE(dialog->Create());
    dialog->Show(SW_SHOW);
    return dialog;
  }

  static bool shown(const TDialog& d, int id) { return d.ChildWithId(id)->IsWindowVisible(); }

  std::unique_ptr<TWindow> frame_;
  TButton* frameButton_ = nullptr;
  int framePresses_ = 0;
  std::int16_t cancelFlag_ = 0;
};

TEST_F(ProgressTest, OpensCentredAboveTheMiddleWithItsTextsAndKeepsItsParentDisabled) {
  auto dialog = std::make_unique<ProgressProbe>(frame_.get(), IDD_PROGRESS, "Reelbook",
                                                "Reading Song Titles...", &cancelFlag_, nullptr);
  EXPECT_FALSE(frame_->IsWindowEnabled());  // from construction on
  ASSERT_TRUE(dialog->Create());
  EXPECT_STREQ(dialog->GetClassName(), "CancelDialog");

  const TRect r = dialog->GetWindowRect();
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - r.Width() / 2);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - r.Height() / 2 - 15);
  EXPECT_EQ(textOf(dialog.get()), "Reelbook");
  EXPECT_EQ(textOf(dialog->ChildWithId(IDC_PROGRESSMESSAGE)), "Reading Song Titles...");
  EXPECT_EQ(dialog->barTextX, r.Width() / 2);
  EXPECT_EQ(dialog->ProgressBarRect,
            plat::dialogUnitsToPixels({7, 20, 150, 10}, plat::dialogBaseUnits()));
  EXPECT_FALSE(shown(*dialog, IDC_GREENLIGHT));

  // The owned dialog takes clicks while its parent is disabled.
  dialog->Show(SW_SHOW);
  plat::testing::clickAsUser(*frameButton_);
  plat::testing::clickAsUser(*dialog->ChildWithId(IDC_PROGRESSCANCEL));
  EXPECT_EQ(framePresses_, 0);
  EXPECT_EQ(cancelFlag_, 1);

  dialog->CloseWindow(IDCANCEL);
  EXPECT_EQ(dialog->widget(), nullptr);
  EXPECT_TRUE(frame_->IsWindowEnabled());
  plat::testing::clickAsUser(*frameButton_);
  EXPECT_EQ(framePresses_, 1);

  // A dialog deleted without being closed does not leave its parent dead.
  auto forgotten = open();
  EXPECT_FALSE(frame_->IsWindowEnabled());
  forgotten.reset();
  EXPECT_TRUE(frame_->IsWindowEnabled());
}

TEST_F(ProgressTest, PercentageAndBarFollowTheStepRule) {
  auto dialog = open();
  const TRect bar = dialog->ProgressBarRect;
  const int width = bar.right - bar.left;
  struct Case {
    std::uint32_t total;
    std::uint32_t done;
    bool draws;
    const char* text;
    int barRight;  // -1: no bar
  } cases[] = {
      // Totals 0 to 2 count as 1: every call draws, 1 and more is a full bar.
      {0, 0, true, "1%", -1},
      {0, 1, true, "100%", bar.right},
      {0, 2, true, "100%", bar.right},
      {1, 0, true, "1%", -1},
      {1, 1, true, "100%", bar.right},
      {2, 1, true, "100%", bar.right},
      {2, 2, true, "100%", bar.right},
      // 1,001 records: a drawing every tenth call.
      {1001, 0, true, "1%", -1},
      {1001, 1, false, "", 0},
      {1001, 9, false, "", 0},
      {1001, 10, true, "1%", bar.left + width / 100},
      {1001, 455, false, "", 0},
      {1001, 450, true, "45%", bar.left + width * 45 / 100},
      {1001, 1000, true, "100%", bar.right},
      {1001, 1001, false, "", 0},
      {1001, 1010, true, "100%", bar.right},
      // Rounded to the nearest percent; the bar truncated.
      {151, 68, true, "45%", bar.left + static_cast<int>(width * (68 / 150.0 * 100) / 100)},
      {151, 67, true, "45%", bar.left + static_cast<int>(width * (67 / 150.0 * 100) / 100)},
      {151, 149, true, "99%", bar.left + static_cast<int>(width * (149 / 150.0 * 100) / 100)},
  };
  for (const Case& c : cases) {
    const int before = dialog->LastDrawing().count;
    dialog->UpdateProgress(c.done, c.total);
    const CancelDlg::Drawing& d = dialog->LastDrawing();
    if (!c.draws) {
      EXPECT_EQ(d.count, before) << c.done << " of " << c.total;
      continue;
    }
    EXPECT_EQ(d.count, before + 1) << c.done << " of " << c.total;
    EXPECT_EQ(d.text, c.text) << c.done << " of " << c.total;
    EXPECT_EQ(d.barRight, c.barRight) << c.done << " of " << c.total;
  }

  int draws = dialog->LastDrawing().count;
  for (std::uint32_t done = 0; done <= 1000; ++done) dialog->UpdateProgress(done, 1001);
  EXPECT_EQ(dialog->LastDrawing().count - draws, 101);
}

TEST_F(ProgressTest, WhileTheParentIsMinimisedTheCaptionShowsTheProgress) {
  struct Case {
    const char* message;
    const char* caption;
  } cases[] = {
      {"Packing file: /home/rb/tapes.rbf", "Packing file: 37%"},
      {"Reading Song Titles...", "Reading Song Titles...: 37%"},  // no colon: whole
      {"Sort: pass 2: keys", "Sort: 37%"},                        // up to the first colon
  };
  for (const Case& c : cases) {
    auto dialog = open(c.message);
    frame_->Show(SW_MINIMIZE);
    const int draws = dialog->LastDrawing().count;
    dialog->UpdateProgress(37, 101);
    EXPECT_EQ(textOf(frame_.get()), c.caption);
    EXPECT_EQ(dialog->LastDrawing().count, draws);  // nothing drawn in the dialog
    dialog->UpdateProgress(38, 101);
    dialog->CloseWindow(IDCANCEL);
    frame_->Show(SW_RESTORE);
    frame_->SetCaption("Reelbook");
  }
  // The text read is the line as it stands now.
  auto dialog = open();
  dialog->SetProgressText("Deleting: tape 3");
  frame_->Show(SW_MINIMIZE);
  dialog->UpdateProgress(50, 101);
  EXPECT_EQ(textOf(frame_.get()), "Deleting: 50%");
}

TEST_F(ProgressTest, MinimisingTheDialogMinimisesTheMainWindowInstead) {
  auto dialog = open();
  plat::testing::minimizeAsUser(*dialog);
  EXPECT_FALSE(dialog->IsIconic());
  EXPECT_TRUE(frame_->IsIconic());
  EXPECT_TRUE(frame_->IsWindowEnabled());
  dialog->UpdateProgress(50, 101);
  EXPECT_EQ(textOf(frame_.get()), "Packing file: 50%");
  dialog->UpdateProgress(60, 101);
  EXPECT_EQ(textOf(frame_.get()), "Packing file: 60%");  // the caption keeps the last one
}

TEST_F(ProgressTest, CancelSetsTheFlagUntilResume) {
  auto dialog = open();
  dialog->SetProgressNote("tape 12");
  EXPECT_EQ(textOf(dialog->ChildWithId(IDC_PROGRESSNOTE)), "tape 12");
  plat::testing::clickAsUser(*dialog->ChildWithId(IDC_PROGRESSCANCEL));
  EXPECT_EQ(cancelFlag_, 1);
  EXPECT_FALSE(dialog->ChildWithId(IDC_PROGRESSCANCEL)->IsWindowEnabled());
  // Without the lights the message line stays as it was.
  EXPECT_EQ(textOf(dialog->ChildWithId(IDC_PROGRESSMESSAGE)), "Packing file: /home/rb/tapes.rbf");
  EXPECT_EQ(PumpOneMessage(cancelFlag_), 0);
  EXPECT_EQ(PumpOneMessage(cancelFlag_), 0);  // as long as nobody clears it

  dialog->ResumeProgress();
  EXPECT_EQ(cancelFlag_, 0);
  EXPECT_TRUE(dialog->ChildWithId(IDC_PROGRESSCANCEL)->IsWindowEnabled());
  EXPECT_EQ(PumpOneMessage(cancelFlag_), 1);

  // Escape and the title bar's close are Cancel, and only while Cancel works.
  plat::testing::pressEscapeAsUser(*dialog);
  EXPECT_EQ(cancelFlag_, 1);
  dialog->ResumeProgress();
  dialog->EnableCancel(false);  // packing cannot be cancelled
  plat::testing::pressEscapeAsUser(*dialog);
  plat::testing::closeAsUser(*dialog);
  plat::testing::clickAsUser(*dialog->ChildWithId(IDC_PROGRESSCANCEL));
  EXPECT_EQ(cancelFlag_, 0);
  EXPECT_NE(dialog->widget(), nullptr);  // the dialog never closes under its run
}

TEST_F(ProgressTest, WithTheLightsCancelShowsAbortingAndResumeBringsTheMessageBack) {
  auto dialog = open("Printing labels");
  dialog->StartLights();
  EXPECT_TRUE(shown(*dialog, IDC_PRINTERICON));
  EXPECT_TRUE(shown(*dialog, IDC_GREENLIGHT));
  dialog->SetProgressText("Printing page 3");

  plat::testing::clickAsUser(*dialog->ChildWithId(IDC_PROGRESSCANCEL));
  EXPECT_EQ(textOf(dialog->ChildWithId(IDC_PROGRESSMESSAGE)), "Aborting procedure, please wait...");
  EXPECT_TRUE(shown(*dialog, IDC_REDLIGHT));
  EXPECT_FALSE(shown(*dialog, IDC_GREENLIGHT));
  const std::int16_t phase = dialog->LightPhase;
  CANCELTIMERPROC(*dialog);
  EXPECT_TRUE(shown(*dialog, IDC_REDLIGHT));  // red while the flag is set
  EXPECT_EQ(dialog->LightPhase, phase);

  dialog->ResumeProgress();
  EXPECT_EQ(textOf(dialog->ChildWithId(IDC_PROGRESSMESSAGE)), "Printing page 3");
  EXPECT_TRUE(shown(*dialog, IDC_GREENLIGHT));
  EXPECT_FALSE(shown(*dialog, IDC_REDLIGHT));
}

TEST_F(ProgressTest, LightsBlinkGreenDarkYellowDarkPerDialog) {
  auto first = open("Printing labels");
  std::int16_t otherFlag = 0;
  ProgressProbe second(frame_.get(), IDD_PROGRESS, "Reelbook", "Printing the list", &otherFlag,
                       nullptr);
  ASSERT_TRUE(second.Create());
  second.Show(SW_SHOW);
  first->StartLights();
  second.StartLights();

  const int expected[] = {IDC_GREENLIGHT, IDC_NOLIGHT, IDC_YELLOWLIGHT, IDC_NOLIGHT,
                          IDC_GREENLIGHT};
  for (int light : expected) {
    CANCELTIMERPROC(*first);
    for (int id : {IDC_GREENLIGHT, IDC_NOLIGHT, IDC_YELLOWLIGHT})
      EXPECT_EQ(shown(*first, id), id == light) << light << " " << id;
    EXPECT_FALSE(shown(*first, IDC_REDLIGHT));
  }
  EXPECT_EQ(first->LightPhase, 1);
  EXPECT_EQ(second.LightPhase, 0);  // each dialog has its own cycle

  // One run's cancel is not the other's.
  plat::testing::clickAsUser(*first->ChildWithId(IDC_PROGRESSCANCEL));
  CANCELTIMERPROC(second);
  EXPECT_FALSE(shown(second, IDC_REDLIGHT));
  EXPECT_EQ(second.LightPhase, 1);

  // The timer runs on its own dialog, every 250 ms, in the pump.
  const std::int16_t phase = second.LightPhase;
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (second.LightPhase == phase && std::chrono::steady_clock::now() < end)
    plat::pumpOneMessage();
  EXPECT_NE(second.LightPhase, phase);

  second.CloseWindow(IDCANCEL);
  EXPECT_FALSE(second.KillTimer(LIGHT_TIMER_ID));  // CanClose stopped it
}

TEST_F(ProgressTest, PumpLeavesTheQueueAloneWhileTheFlagIsSet) {
  int pressed = 0;
  frame_->OnCommand(4711, [&] { ++pressed; });
  frame_->EnableWindow(true);
  plat::testing::postClickAsUser(*frameButton_);
  const auto end = std::chrono::steady_clock::now() + 30ms;
  while (std::chrono::steady_clock::now() < end) EXPECT_EQ(PumpOneMessage(1), 0);
  EXPECT_EQ(pressed, 0);
  const auto until = std::chrono::steady_clock::now() + 30ms;
  while (std::chrono::steady_clock::now() < until) EXPECT_EQ(PumpOneMessage(0), 1);
  EXPECT_EQ(pressed, 1);

  plat::drainMessages();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PumpOneMessage(0), 1);  // nothing waits: at once
  EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
}

// The acceptance run: a modeless dialog of the program stays usable, the
// disabled frame takes nothing, and Cancel, pressed during the run, stops it.
TEST_F(ProgressTest, CancelPressedDuringALongRunStopsIt) {
  constexpr int kSongs = 9301;
  plat::registerDialogTemplate(
      {kSongs,
       "Songs",
       WS_POPUP | WS_CAPTION,
       {0, 0, 120, 40},
       {{101, plat::ControlKind::PushButton, "Refresh", {10, 10, 50, 14}}}});
  TDialog songs(frame_.get(), kSongs);
  ASSERT_TRUE(songs.Create());
  songs.Show(SW_SHOW);
  int refreshed = 0;
  songs.OnCommand(101, [&] { ++refreshed; });

  auto dialog = open();
  int tick = 0;
  // What the user does while the run goes on, one step per timer tick.
  frame_->SetTimer(1, 20, [&] {
    switch (++tick) {
      case 1:
        plat::testing::postClickAsUser(*songs.ChildWithId(101));
        break;
      case 2:
        plat::testing::postClickAsUser(*frameButton_);
        break;
      case 3:
        plat::testing::postClickAsUser(*dialog->ChildWithId(IDC_PROGRESSCANCEL));
        break;
      default:
        break;
    }
  });

  constexpr std::uint32_t kRecords = 32767;
  std::uint32_t record = 0;
  for (; record < kRecords; ++record) {
    dialog->UpdateProgress(record, kRecords);
    if (!PumpOneMessage(cancelFlag_)) break;
    std::this_thread::sleep_for(100us);  // the work on one record
  }
  frame_->KillTimer(1);

  EXPECT_LT(record, kRecords);
  EXPECT_EQ(cancelFlag_, 1);
  EXPECT_GE(tick, 3);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(framePresses_, 0);
  EXPECT_GT(dialog->LastDrawing().count, 0);

  dialog->CloseWindow(IDCANCEL);
  dialog.reset();
  EXPECT_TRUE(frame_->IsWindowEnabled());
}

TEST_F(ProgressTest, WaitDialogBlinksAndKeepsTheFrameDisabledUntilClosed) {
  {
    std::string message = "Exporting tapes...";
    ShowWaitDialog(message.c_str());
    message.assign("gone");  // the text is read while the dialog is made
  }
  ASSERT_NE(WaitWindow, nullptr);
  EXPECT_STREQ(WaitWindow->GetClassName(), "WaitDialog");
  EXPECT_TRUE(WaitWindow->IsWindowVisible());
  EXPECT_EQ(textOf(WaitWindow->ChildWithId(IDC_PROGRESSMESSAGE)), "Exporting tapes...");
  EXPECT_FALSE(frame_->IsWindowEnabled());
  EXPECT_FALSE(WaitWindow->IsWindowEnabled());  // it takes no input either
  const TRect r = WaitWindow->GetWindowRect();
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - r.Height() / 2 - 15);

  TWindow* line = WaitWindow->ChildWithId(IDC_PROGRESSMESSAGE);
  WAITTIMERPROC(*WaitWindow);
  EXPECT_FALSE(line->IsWindowVisible());
  WAITTIMERPROC(*WaitWindow);
  EXPECT_TRUE(line->IsWindowVisible());
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (line->IsWindowVisible() && std::chrono::steady_clock::now() < end) plat::pumpOneMessage();
  EXPECT_FALSE(line->IsWindowVisible());  // the blink timer runs

  ShowWaitDialog("Filling the lists...");  // a second one replaces the first
  EXPECT_EQ(textOf(WaitWindow->ChildWithId(IDC_PROGRESSMESSAGE)), "Filling the lists...");
  EXPECT_FALSE(frame_->IsWindowEnabled());
  CloseWaitDialog();
  EXPECT_EQ(WaitWindow, nullptr);
  EXPECT_TRUE(frame_->IsWindowEnabled());
}

}  // namespace
