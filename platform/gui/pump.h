// The one-message pump, for long operations that run inside a handler, and
// the wait cursor.
//
// The program runs on one thread. A long operation calls pumpOneMessage after
// each record or step so that the other windows, the timers and a progress
// dialog's Cancel keep working. The pump is on a time budget: it lets the
// event loop run at most once every kPumpInterval, and a call in between
// returns at once without touching it, so a pass over 32,767 records does not
// make 32,767 turns of the event loop while Cancel still answers within a few
// milliseconds. When the loop does run, it delivers what waits and returns at
// once when nothing waits; it never blocks.
//
// Timers (TWindow::SetTimer) fire only inside the message loop or a pump. A
// window closed by a handler that a pump ran is deleted only after that
// handler has returned (window.h).
#pragma once

#include <chrono>

namespace plat {

inline constexpr std::chrono::milliseconds kPumpInterval{5};

// True when it let the event loop run (the waiting events, if any, went
// through); false when the time budget made it return untouched.
bool pumpOneMessage();

// Delivers everything that waits now, whatever the budget (posted events,
// input, due timers), and returns when nothing more waits. Events that keep
// coming (a timer that is always due) do not hold it for more than a moment.
void drainMessages();

// The wait cursor over every window of the program while it is set.
void setWaitCursor(bool on);
bool waitCursorShown();

// The wait cursor for a scope; guards nest.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool wasShown_;
};

}  // namespace plat
