// ProgressRun: the progress dialog, the busy flag and the cancel question of
// one long operation.
#include "reelbook/app/progressrun.h"

#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"

// Wraps a long operation so that its dialog, cancel flag and busy state are set up together and
// undone together. Each Step draws, pumps messages and tests the flag; a set flag leads to the
// question, whose answer either resumes the dialog or stops the run for good. BusyScope saves the
// earlier BusyFlag, so scopes can nest.
BusyScope::BusyScope() : before_(BusyFlag) { BusyFlag = 1; }

BusyScope::~BusyScope() { BusyFlag = before_; }

// flag_ points either to the owner's flag or into this object, which is why a run cannot be
// copied.
ProgressRun::ProgressRun(const ProgressRunSetup& setup, std::uint32_t total)
    : setup_(setup), flag_(setup.cancelFlag ? setup.cancelFlag : &ownFlag_) {
  if (setup_.setsBusy) busy_.emplace();
  // A Cancel of an earlier run must not stop this one.
  *flag_ = 0;
  dialog_ = new CancelDialog(setup_.parent, IDD_PROGRESS, setup_.caption.c_str(), setup_.message.c_str(),
                             flag_, AppInstance);
  if (setup_.slot) *setup_.slot = dialog_;
  dialog_->Create();
  dialog_->Show(SW_SHOW);
  if (setup_.cancel != ProgressRunSetup::Cancel::Asks) dialog_->EnableCancel(false);
  if (setup_.lights) dialog_->StartLights();
  if (setup_.drawsBar) dialog_->UpdateProgress(0, total);
}

ProgressRun::~ProgressRun() { End(); }

void ProgressRun::End() {
  // An explicit End followed by the destructor closes the dialog only once.
  if (ended_) return;
  ended_ = true;
  if (dialog_) {
    dialog_->CloseWindow(IDCANCEL);
    delete dialog_;
    dialog_ = nullptr;
  }
  if (setup_.slot) *setup_.slot = nullptr;
  *flag_ = 0;
  // Busy is given back last, after the dialog has gone.
  busy_.reset();
}

bool ProgressRun::Step(std::uint32_t done, std::uint32_t total) {
  if (dialog_) dialog_->UpdateProgress(done, total);
  return PumpAndTest();
}

bool ProgressRun::Step() { return PumpAndTest(); }

bool ProgressRun::PumpAndTest() {
  // Once stopped, later steps neither pump nor ask again.
  if (stopped_) return false;
  switch (setup_.cancel) {
    case ProgressRunSetup::Cancel::Disabled:
      PumpOneMessage(0);
      return true;
    case ProgressRunSetup::Cancel::DisabledPumpAll:
      plat::drainMessages();
      return true;
    case ProgressRunSetup::Cancel::Asks:
      break;
  }
  if (PumpOneMessage(*flag_)) return true;
  return AskToGoOn();
}

bool ProgressRun::AskToGoOn() {
  if (UseBeeps) MessageBeep(0);
  const bool asks = setup_.ask == ProgressRunSetup::Ask::Always || VerifyAbortedProcedures;
  if (asks) {
    TWindow* owner = setup_.questionOwner ? setup_.questionOwner : setup_.parent;
    if (MessageBox(owner, setup_.question.c_str(), setup_.questionCaption.c_str(),
                   MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // ResumeProgress clears the flag; without a dialog it is cleared directly.
      if (dialog_) {
        if (setup_.lights) dialog_->StartLights();
        dialog_->ResumeProgress();
      } else {
        *flag_ = 0;
      }
      return true;
    }
  }
  stopped_ = true;
  return false;
}
