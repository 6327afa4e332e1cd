// The progress dialog (CancelDlg, CancelDialog), the one-message pump
// PumpOneMessage and the wait dialog (WaitDialog).
//
// A long operation runs inside a command handler on the one thread. It makes
// a CancelDialog with the address of its own cancel flag, creates and shows
// it, and after each record or step calls UpdateProgress and then
// PumpOneMessage with the flag's value; PumpOneMessage answers 0 once the
// user has pressed Cancel. The operation decides what a cancel means: it
// stops, or calls ResumeProgress and goes on. At the end it closes the dialog
// with IDCANCEL and deletes it.
//
// The dialog disables its parent from construction until CanClose (or its
// end), but keeps taking input itself. Each dialog keeps its own light timer,
// light phase, flag address and bar rectangle, so two runs never read each
// other's flag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/geometry.h"

class TApplication;
namespace plat {
class Canvas;
}

// Resources and controls of the two dialogs.
inline constexpr int IDD_PROGRESS = 6011;
inline constexpr int IDD_WAIT = 23503;
inline constexpr int IDC_PROGRESSMESSAGE = 778;  // the message line (both dialogs)
inline constexpr int IDC_PROGRESSCANCEL = 777;
inline constexpr int IDC_PROGRESSNOTE = 780;
inline constexpr int IDC_PRINTERICON = 791;
inline constexpr int IDC_GREENLIGHT = 792;
inline constexpr int IDC_REDLIGHT = 793;
inline constexpr int IDC_NOLIGHT = 794;
inline constexpr int IDC_YELLOWLIGHT = 795;
inline constexpr int IDC_PROGRESSBAR = 500;  // hidden; its rectangle is the bar's

// Timer ids on the dialogs' windows.
inline constexpr int LIGHT_TIMER_ID = 31056;
inline constexpr int WAIT_TIMER_ID = 30056;
inline constexpr int LIGHT_TIMER_MS = 250;
inline constexpr int WAIT_TIMER_MS = 250;

class CancelDlg : public TDialog {
 public:
  // Copies caption and message, keeps the flag's address and disables the
  // parent window. instance is the program's application object (AppInstance).
  CancelDlg(TWindow* parent, int resourceId, const char* caption, const char* message,
            std::int16_t* flagAddress, TApplication* instance);
  ~CancelDlg() override;

  void SetupWindow() override;
  void EvInitDialog() override;
  bool CanClose() override;

  // Redraws the bar and the percentage, or the parent's caption while the
  // parent is minimised. done and total count records, rows or pages.
  void UpdateProgress(std::uint32_t done, std::uint32_t total);
  void SetProgressText(const char* text);
  void SetProgressNote(const char* text);
  void EnableCancel(bool enable);
  // The operation goes on after a cancel: clears the flag, enables Cancel.
  void ResumeProgress();
  // Shows the printer and the blinking status light (the print runs).
  void StartLights();

  // What the last drawing of UpdateProgress left in the dialog: how many
  // times it drew, the percentage text, and the bar's right edge (-1 when it
  // drew no bar). Nothing is drawn while the parent is minimised.
  struct Drawing {
    int count = 0;
    std::string text;
    int barRight = -1;
  };
  const Drawing& LastDrawing() const { return drawing_; }

 protected:
  // The Cancel button (777); Escape and the window manager's close do the same
  // while Cancel is enabled.
  void CmCancel() override;
  void ShowAborting();
  void ShowRunning();

  std::string message;  // the message line, or the one saved while "aborting" shows
  std::string caption;
  std::int16_t* flagAddress;
  std::int16_t barTextX = 0;
  std::int16_t lightsShown = 0;
  std::int16_t lightTimerPending = 1;
  TApplication* instance;

  // Where the bar is drawn: control 500's rectangle in client coordinates.
  TRect ProgressBarRect;
  // The light cycle's place, 0 to 3: green, dark, yellow, dark.
  std::int16_t LightPhase = 0;

 private:
  friend void CANCELTIMERPROC(CancelDlg& dialog);
  void DrawProgressBar(int left, int top, int x, int bottom);
  void showControl(int id, bool show);

  bool parentDisabled_ = false;
  std::unique_ptr<plat::Canvas> canvas_;
  Drawing drawing_;
};

class CancelDialog : public CancelDlg {
 public:
  using CancelDlg::CancelDlg;
  ~CancelDialog() override;

  const char* GetClassName() const override;
  // Minimising the dialog minimises the application's main window instead.
  bool EvSysCommand(unsigned command) override;
};

// The light timer's callback: shows the red light while the flag is set,
// otherwise the next light of the cycle.
void CANCELTIMERPROC(CancelDlg& dialog);

// flag is the value of the caller's cancel flag: 0 when it is set (nothing is
// dispatched), otherwise lets the waiting messages through (platform pump)
// and returns 1. A caller without a flag passes 0.
std::int16_t PumpOneMessage(std::int16_t flag);

class WaitDialog : public TDialog {
 public:
  explicit WaitDialog(const char* message);
  ~WaitDialog() override;

  void EvInitDialog() override;
  const char* GetClassName() const override;

 private:
  friend void WAITTIMERPROC(WaitDialog& dialog);
  std::string message;  // read when the window is made
  bool messageHidden_ = false;
};

// The wait dialog's blink: hides or shows its message line.
void WAITTIMERPROC(WaitDialog& dialog);

// Opens the wait dialog with the message (kept in WaitWindow); the main frame
// is disabled until CloseWaitDialog. An open wait dialog is closed first.
void ShowWaitDialog(const char* message);
// Enables the main frame, stops the blink, closes and deletes the wait dialog.
void CloseWaitDialog();
