// ProgressRun: one long operation under its progress dialog, from start to
// end.
//
// A run sets BusyFlag (where the operation is one that keeps the other
// commands out) and clears its owner's cancel flag, makes the CancelDialog
// and shows it, and hands it to the owner's slot (the frame's progressDialog,
// the print dialog's progress) for the timer callbacks and the tests. After
// each record, row or step the operation calls Step: it updates the
// progress, lets messages through and, when Cancel was pressed, beeps and
// asks the run's question. No goes on; Yes stops the run. When the run ends,
// on any path out of its scope, the dialog is closed and deleted, the slot
// emptied, the flag cleared and BusyFlag given back the value it had.
//
// A run that cannot be cancelled disables Cancel and never asks; it lets one
// message through a step, or every waiting message (packing).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CancelDialog;
class TWindow;

// BusyFlag set for a scope, and given back the value it had: for a run, and
// for a question or a modal dialog during which no other command may start.
class BusyScope {
 public:
  BusyScope();
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::int16_t before_;
};

struct ProgressRunSetup {
  enum class Cancel {
    Asks,            // Cancel asks the question; Yes stops
    Disabled,        // Cancel is disabled; one message a step
    DisabledPumpAll  // Cancel is disabled; every waiting message a step
  };
  enum class Ask {
    Always,              // the question comes after every Cancel
    WhenVerifyingAborts  // only with VerifyAbortedProcedures on; otherwise Cancel stops at once
  };

  TWindow* parent = nullptr;  // disabled while the dialog exists
  std::string caption = "Reelbook";
  std::string message;
  std::int16_t* cancelFlag = nullptr;  // the owner's flag; the run keeps its own when null
  CancelDialog** slot = nullptr;       // where the owner keeps its dialog while the run lasts
  bool setsBusy = true;
  bool drawsBar = true;  // the bar and percentage; the print runs show lines of text instead
  bool lights = false;   // the printer icon and the status light (the print runs)

  Cancel cancel = Cancel::Asks;
  Ask ask = Ask::Always;
  std::string question;                            // "Cancel File Open?"
  std::string questionCaption = "Reelbook - Verify";
  TWindow* questionOwner = nullptr;  // the parent when null
};

class ProgressRun {
 public:
  // Starts the run: the dialog is shown, at 0 of total when it draws a bar.
  ProgressRun(const ProgressRunSetup& setup, std::uint32_t total = 0);
  ~ProgressRun();
  ProgressRun(const ProgressRun&) = delete;
  ProgressRun& operator=(const ProgressRun&) = delete;

  // The progress at done of total, then the messages. False when the run is
  // to stop: Cancel was pressed and the question answered Yes (or not asked).
  bool Step(std::uint32_t done, std::uint32_t total);
  // The same without a change of the progress (a print run between copies).
  bool Step();

  // True once a Cancel has stopped the run.
  bool Stopped() const { return stopped_; }
  // The dialog, for the texts of the run; null after End.
  CancelDialog* Dialog() const { return dialog_; }

  // Closes the dialog and gives BusyFlag back; the destructor does it when
  // nobody did.
  void End();

 private:
  bool PumpAndTest();
  bool AskToGoOn();

  ProgressRunSetup setup_;
  std::int16_t ownFlag_ = 0;
  std::int16_t* flag_;
  CancelDialog* dialog_ = nullptr;
  std::optional<BusyScope> busy_;
  bool stopped_ = false;
  bool ended_ = false;
};
