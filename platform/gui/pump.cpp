// The pump, window timers and the wait cursor.
#include "platform/gui/pump.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimerEvent>
#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/gui/guiinternal.h"
#include "platform/gui/window.h"

namespace plat {

namespace {
std::chrono::steady_clock::time_point lastPump;
bool pumpedOnce = false;
}  // namespace

bool pumpOneMessage() {
  if (!QCoreApplication::instance()) return false;
  const auto now = std::chrono::steady_clock::now();
  if (pumpedOnce && now - lastPump < kPumpInterval) return false;
  // Taken before the events run, so that a pump inside one of their handlers
  // keeps to the same budget.
  lastPump = now;
  pumpedOnce = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return true;
}

void drainMessages() {
  if (!QCoreApplication::instance()) return;
  lastPump = std::chrono::steady_clock::now();
  pumpedOnce = true;
  // Runs until nothing more waits, or for this long at most.
  constexpr int kMaxMilliseconds = 100;
  QCoreApplication::processEvents(QEventLoop::AllEvents, kMaxMilliseconds);
}

// --- wait cursor -------------------------------------------------------------------

namespace {
bool waitShown = false;
}

void setWaitCursor(bool on) {
  if (on == waitShown || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  waitShown = on;
  if (on)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}

bool waitCursorShown() { return waitShown; }

WaitCursor::WaitCursor() : wasShown_(waitCursorShown()) { setWaitCursor(true); }

WaitCursor::~WaitCursor() {
  if (!wasShown_) setWaitCursor(false);
}

// --- timers ------------------------------------------------------------------------

namespace {

struct Timer {
  const TWindow* window;
  int id;
  std::shared_ptr<TWindow::Handler> callback;
};

// Runs every window timer of the program. Qt timers fire only when events
// are processed, which is the rule the old timers followed.
class TimerHost : public QObject {
 public:
  std::map<int, Timer> timers;  // by Qt's timer id

  int find(const TWindow* window, int id) const {
    for (const auto& [qtId, timer] : timers)
      if (timer.window == window && timer.id == id) return qtId;
    return 0;
  }

  void remove(int qtId) {
    killTimer(qtId);
    timers.erase(qtId);
  }

 protected:
  void timerEvent(QTimerEvent* e) override {
    const auto it = timers.find(e->timerId());
    if (it == timers.end()) return;
    // Copies: the callback may kill its timer or delete its window.
    std::shared_ptr<TWindow::Handler> callback = it->second.callback;
    QPointer<QWidget> source = it->second.window->widget();
    NotificationScope scope(source.data());
    (*callback)();
  }
};

TimerHost* timerHost() {
  static TimerHost* host = new TimerHost;  // lives as long as the process
  return host;
}

}  // namespace

void killWindowTimers(const TWindow* window) {
  if (!QCoreApplication::instance()) return;
  TimerHost* host = timerHost();
  for (auto it = host->timers.begin(); it != host->timers.end();) {
    if (it->second.window == window) {
      host->killTimer(it->first);
      it = host->timers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace plat

void TWindow::SetTimer(int id, int ms, Handler callback) {
  if (!QCoreApplication::instance() || !callback) return;
  plat::TimerHost* host = plat::timerHost();
  if (const int running = host->find(this, id)) host->remove(running);
  const int qtId = host->startTimer(std::max(1, ms));
  if (qtId == 0) return;
  host->timers[qtId] = {this, id, std::make_shared<Handler>(std::move(callback))};
}

bool TWindow::KillTimer(int id) {
  if (!QCoreApplication::instance()) return false;
  plat::TimerHost* host = plat::timerHost();
  const int running = host->find(this, id);
  if (!running) return false;
  host->remove(running);
  return true;
}
