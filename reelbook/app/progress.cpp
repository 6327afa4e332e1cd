// The progress dialog, its light cycle, the one-message pump and the wait dialog.
#include "reelbook/app/progress.h"

#include <cmath>
#include <string>

#include "platform/gui/canvas.h"
#include "platform/gui/pump.h"
#include "reelbook/app/globals.h"

namespace {

// Two dialogs share the operation's own thread, so everything they show moves only when that
// operation calls in or lets messages through. Cancel never closes the progress dialog: it sets
// the caller's flag, and the operation learns of it from the flag value it passes to
// PumpOneMessage. ResumeProgress takes a cancel back. The bar is painted on a canvas made when the
// dialog starts up, over the rectangle of a placeholder control, while a timer steps the status
// lights. The wait dialog has no cancel and lives in the global WaitWindow between ShowWaitDialog
// and CloseWaitDialog.
const plat::Rgb kBarGrey{180, 180, 180};
const plat::Rgb kBlack{0, 0, 0};
const plat::Rgb kWhite{255, 255, 255};
const plat::Rgb kDarkGrey{128, 128, 128};
const plat::Rgb kPercentBlue{0, 0, 255};

// A null window gives an empty string, so the result of ChildWithId can be passed straight in.
std::string textOf(const TWindow* window) {
  if (!window) return {};
  return window->GetTextString();
}

// Both dialogs stand 15 pixels above the middle of the screen.
void centreAboveMiddle(TWindow& dialog) {
  const TRect r = dialog.GetWindowRect();
  const int width = r.Width();
  const int height = r.Height();
  // On a 1024 by 768 screen a 300 by 200 dialog goes to x 512 - 150 = 362 and y 384 - 100 - 15 =
  // 269.
  dialog.MoveWindow(GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
                    GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2 - 15, width, height);
}

}  // namespace

// --- CancelDlg ------------------------------------------------------------------------

CancelDlg::CancelDlg(TWindow* parent, int resourceId, const char* captionText,
                     const char* messageText, std::int16_t* flag, TApplication* app)
    : TDialog(parent, resourceId),
      message(messageText ? messageText : ""),
      caption(captionText ? captionText : ""),
      flagAddress(flag),
      instance(app) {
  OnCommand(IDC_PROGRESSCANCEL, [this] { CmCancel(); });
  // parentDisabled_ records that the parent still has to be enabled again; CanClose clears it, so
  // the destructor acts only when that has not happened.
  if (parent) {
    parent->EnableWindow(false);
    parentDisabled_ = true;
  }
}

CancelDlg::~CancelDlg() {
  // Deleted without being closed: the parent must not stay dead.
  if (parentDisabled_ && GetParent()) GetParent()->EnableWindow(true);
}

void CancelDlg::SetupWindow() { TDialog::SetupWindow(); }

void CancelDlg::EvInitDialog() {
  centreAboveMiddle(*this);
  SetDlgItemText(IDC_PROGRESSMESSAGE, message.c_str());
  SetCaption(caption.c_str());
  barTextX = static_cast<std::int16_t>(GetWindowRect().Width() / 2);
  if (TWindow* bar = ChildWithId(IDC_PROGRESSBAR)) {
    // The control's rectangle is in screen coordinates and the bar is drawn in client coordinates,
    // so both corners are converted.
    const TRect screen = bar->GetWindowRect();
    TPoint topLeft{screen.left, screen.top};
    TPoint bottomRight{screen.right, screen.bottom};
    ScreenToClient(topLeft);
    ScreenToClient(bottomRight);
    ProgressBarRect = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }
  // Until the canvas exists UpdateProgress draws nothing, though it can already write a minimised
  // parent's caption.
  canvas_ = std::make_unique<plat::Canvas>(*this);
}

bool CancelDlg::CanClose() {
  // lightTimerPending stays 1 until StartLights sets the timer, so 0 means there is one to stop.
  // Its callback holds this dialog.
  if (!lightTimerPending) KillTimer(LIGHT_TIMER_ID);
  if (GetParent()) GetParent()->EnableWindow(true);
  parentDisabled_ = false;
  return true;
}

void CancelDlg::UpdateProgress(std::uint32_t done, std::uint32_t total) {
  // Counting to total - 1 lets the last zero-based record reach 100%. With total 1001 the span is
  // 1000 and the step 10: done 500 draws 50%, done 505 returns at once. A total of 0 or 1 gives
  // span 1, which avoids a division by zero.
  const std::uint32_t span = total > 1 ? total - 1 : 1;
  const std::uint32_t step = span / 100 > 0 ? span / 100 : 1;
  // About a hundred redraws a run at most.
  if (done % step != 0) return;

  double percent = static_cast<double>(done) / static_cast<double>(span) * 100.0;
  // The lower bound makes the text start at "1%", even at done 0.
  if (percent < 1.0) percent = 1.0;
  if (percent > 100.0) percent = 100.0;
  const std::string text = std::to_string(std::lround(percent)) + "%";

  TWindow* parent = GetParent();
  if (parent && parent->IsIconic()) {
    // The caption takes the message line up to its first colon: "Printing: tape 5" at 40% becomes
    // "Printing: 40%". The return leaves the drawing record untouched.
    std::string head = textOf(ChildWithId(IDC_PROGRESSMESSAGE));
    if (const std::size_t colon = head.find(':'); colon != std::string::npos) head.resize(colon);
    parent->SetCaption((head + ": " + text).c_str());
    return;
  }
  if (!canvas_) return;

  canvas_->Clear();
  int barRight = -1;
  // At done 0 only the percentage is written, and barRight stays -1.
  if (done > 0) {
    const int left = ProgressBarRect.left;
    const int right = ProgressBarRect.right;
    // With left 10 and right 210, 25% gives x = 10 + 50 = 60. Exactly 100 takes the right edge
    // itself, so truncation cannot leave the bar short.
    const int x =
        percent == 100.0 ? right : left + static_cast<int>((right - left) * percent / 100.0);
    DrawProgressBar(left, ProgressBarRect.top, x, ProgressBarRect.bottom);
    barRight = x;
  }
  // The text comes after the bar, which would otherwise cover it.
  canvas_->CenteredText(barTextX - 2, ProgressBarRect.top + 2, text, kPercentBlue);
  drawing_ = {drawing_.count + 1, text, barRight};
}

// The done part looks raised and the rest sunken; a full bar is raised whole.
void CancelDlg::DrawProgressBar(int left, int top, int x, int bottom) {
  plat::Canvas& dc = *canvas_;
  const int right = ProgressBarRect.right;
  dc.Rectangle({ProgressBarRect.left + 4, ProgressBarRect.top + 4, ProgressBarRect.right - 4,
                ProgressBarRect.bottom - 4},
               kBarGrey, kBarGrey);
  dc.Rectangle({left, top, x, bottom}, kBlack, kBarGrey);
  // A done part ending within two pixels of the right edge counts as full: with right 210, x 207
  // is partial and 208 is full. Moving x to the right edge then lets the edge lines below close
  // around the whole bar.
  const bool partial = x < right - 2;
  if (partial) {
    dc.Rectangle({x - 1, top, right, bottom}, kBlack, kBarGrey);
  } else {
    x = right;
    dc.Rectangle({left, top, right, bottom}, kBlack, kBarGrey);
  }
  // The done part's light edges.
  dc.Polyline({{x - 2, top + 1}, {left + 1, top + 1}, {left + 1, bottom - 2}}, kWhite);
  dc.Polyline({{left + 2, bottom - 4}, {left + 2, top + 2}, {x - 2, top + 2}}, kWhite);
  if (partial) {
    // The rest's light bottom edge.
    dc.Line({x + 1, bottom - 2}, {right - 2, bottom - 2}, kWhite);
    dc.Line({x + 1, bottom - 3}, {right - 2, bottom - 3}, kWhite);
  }
  // The right edge, light (a full bar's dark edge below covers it).
  dc.Line({right - 2, bottom - 2}, {right - 2, top + 2}, kWhite);
  dc.Line({right - 3, bottom - 3}, {right - 3, top + 2}, kWhite);
  // The done part's dark edges.
  dc.Polyline({{x - 2, top + 2}, {x - 2, bottom - 2}, {left, bottom - 2}}, kDarkGrey);
  dc.Polyline({{left + 2, bottom - 3}, {x - 3, bottom - 3}, {x - 3, top + 2}}, kDarkGrey);
  if (partial) {
    // The rest's dark top edge.
    dc.Line({x + 1, top + 2}, {right - 2, top + 2}, kDarkGrey);
    dc.Line({x + 1, top + 3}, {right - 2, top + 3}, kDarkGrey);
  }
}

void CancelDlg::SetProgressText(const char* text) { SetDlgItemText(IDC_PROGRESSMESSAGE, text); }

void CancelDlg::SetProgressNote(const char* text) { SetDlgItemText(IDC_PROGRESSNOTE, text); }

// CmCancel looks at the button's state, so disabling it here also blocks a cancel that arrives by
// another way.
void CancelDlg::EnableCancel(bool enable) {
  if (TWindow* button = ChildWithId(IDC_PROGRESSCANCEL)) button->EnableWindow(enable);
}

void CancelDlg::CmCancel() {
  // Only a Cancel that can be pressed cancels; the dialog never closes itself
  // under the operation that runs it.
  TWindow* button = ChildWithId(IDC_PROGRESSCANCEL);
  if (!button || !button->IsWindowEnabled()) return;
  // Disabling the button makes further presses do nothing until ResumeProgress enables it.
  button->EnableWindow(false);
  if (flagAddress) *flagAddress = 1;
  ShowAborting();
}

void CancelDlg::ShowAborting() {
  if (!lightsShown) return;
  // SetProgressText changes only the control, so the current line is saved here for ShowRunning to
  // put back.
  message = textOf(ChildWithId(IDC_PROGRESSMESSAGE));
  showControl(IDC_GREENLIGHT, false);
  showControl(IDC_REDLIGHT, true);
  SetDlgItemText(IDC_PROGRESSMESSAGE, "Aborting procedure, please wait...");
}

void CancelDlg::ResumeProgress() {
  // The flag must be cleared before the operation pumps again, or PumpOneMessage would answer 0 at
  // once.
  if (flagAddress) *flagAddress = 0;
  EnableCancel(true);
  ShowRunning();
}

void CancelDlg::ShowRunning() {
  if (!lightsShown) return;
  showControl(IDC_GREENLIGHT, true);
  showControl(IDC_REDLIGHT, false);
  SetDlgItemText(IDC_PROGRESSMESSAGE, message.c_str());
}

void CancelDlg::StartLights() {
  lightsShown = 1;
  showControl(IDC_PRINTERICON, true);
  showControl(IDC_GREENLIGHT, true);
  // A run calls this again when it goes on after a cancel; the test keeps it to one timer.
  if (lightTimerPending) {
    SetTimer(LIGHT_TIMER_ID, LIGHT_TIMER_MS, [this] { CANCELTIMERPROC(*this); });
    lightTimerPending = 0;
  }
}

void CancelDlg::showControl(int id, bool show) {
  TWindow* control = ChildWithId(id);
  if (!control) return;
  control->Show(show ? SW_SHOW : SW_HIDE);
  // The lights lie on top of one another: the one shown covers the rest.
  if (show) control->BringWindowToTop();
}

void CANCELTIMERPROC(CancelDlg& dialog) {
  // While the flag is set the phase does not advance, so the cycle later goes on from where it
  // stopped.
  if (dialog.flagAddress && *dialog.flagAddress == 1) {
    dialog.showControl(IDC_REDLIGHT, true);
    return;
  }
  dialog.showControl(IDC_REDLIGHT, false);
  // At 250 ms a phase, the full cycle of four takes one second; the default case is phase 2.
  switch (dialog.LightPhase) {
    case 0:
      dialog.showControl(IDC_YELLOWLIGHT, false);
      dialog.showControl(IDC_NOLIGHT, false);
      dialog.showControl(IDC_GREENLIGHT, true);
      break;
    case 1:
    case 3:
      dialog.showControl(IDC_YELLOWLIGHT, false);
      dialog.showControl(IDC_GREENLIGHT, false);
      dialog.showControl(IDC_NOLIGHT, true);
      break;
    default:
      dialog.showControl(IDC_GREENLIGHT, false);
      dialog.showControl(IDC_NOLIGHT, false);
      dialog.showControl(IDC_YELLOWLIGHT, true);
      break;
  }
  dialog.LightPhase = static_cast<std::int16_t>((dialog.LightPhase + 1) % 4);
}

// --- CancelDialog ---------------------------------------------------------------------

CancelDialog::~CancelDialog() = default;

const char* CancelDialog::GetClassName() const { return "CancelDialog"; }

bool CancelDialog::EvSysCommand(unsigned command) {
  // The system uses the low four bits of a system command itself, so they are masked off before
  // the comparison: 0xF022 still counts as SC_MINIMIZE, 0xF020.
  if ((command & 0xFFF0) == SC_MINIMIZE && MainWindowHandle) {
    // The main window may be the disabled parent, and a disabled window takes no input, so it is
    // enabled before it is minimised.
    MainWindowHandle->EnableWindow(true);
    MainWindowHandle->Show(SW_MINIMIZE);
    return true;  // the dialog itself stays
  }
  return CancelDlg::EvSysCommand(command);
}

// --- the pump -------------------------------------------------------------------------

std::int16_t PumpOneMessage(std::int16_t flag) {
  // The flag comes by value: a Cancel pressed during this call's dispatch still returns 1 and is
  // seen at the caller's next call.
  if (flag) return 0;
  plat::pumpOneMessage();
  return 1;
}

// --- WaitDialog -----------------------------------------------------------------------

WaitDialog::WaitDialog(const char* messageText)
    : TDialog(nullptr, IDD_WAIT), message(messageText ? messageText : "") {}

WaitDialog::~WaitDialog() = default;

const char* WaitDialog::GetClassName() const { return "WaitDialog"; }

void WaitDialog::EvInitDialog() {
  if (MainFrameHandle) MainFrameHandle->EnableWindow(false);
  centreAboveMiddle(*this);
  EnableWindow(false);  // it takes no input
  SetDlgItemText(IDC_PROGRESSMESSAGE, message.c_str());
  SetTimer(WAIT_TIMER_ID, WAIT_TIMER_MS, [this] { WAITTIMERPROC(*this); });
}

void WAITTIMERPROC(WaitDialog& dialog) {
  TWindow* line = dialog.ChildWithId(IDC_PROGRESSMESSAGE);
  if (!line) return;
  // The first tick hides the line, the second shows it again, so one blink lasts 500 ms.
  dialog.messageHidden_ = !dialog.messageHidden_;
  line->Show(dialog.messageHidden_ ? SW_HIDE : SW_SHOW);
}

void ShowWaitDialog(const char* message) {
  // WaitWindow holds a single dialog, so the old one must go before the pointer is overwritten.
  if (WaitWindow) CloseWaitDialog();
  WaitWindow = new WaitDialog(message);
  WaitWindow->Create();
  WaitWindow->Show(SW_SHOW);
}

void CloseWaitDialog() {
  // This comes before the null test, so a call with no wait dialog open still enables the main
  // frame.
  if (MainFrameHandle) MainFrameHandle->EnableWindow(true);
  if (!WaitWindow) return;
  // The timer's callback refers to the dialog, so it is stopped before the delete.
  WaitWindow->KillTimer(WAIT_TIMER_ID);
  WaitWindow->CloseWindow(IDCANCEL);
  delete WaitWindow;
  WaitWindow = nullptr;
}
