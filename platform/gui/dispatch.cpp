// Running the handlers of the code above: the handler scope, deletion after
// the handlers have returned, and the input block of disabled windows.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/gui/guiinternal.h"

namespace plat {

namespace {

struct Pending {
  QPointer<QObject> object;
  int depth;  // the handler depth when it was handed over
};

int depth = 0;
std::vector<QPointer<QObject>> sources;
// Never destroyed: what still waits when the program ends stays reachable
// instead of being dropped by a static destructor.
std::vector<Pending>& pending = *new std::vector<Pending>;

bool isSourceOrItsAncestor(const QObject* object) {
  for (const QPointer<QObject>& source : sources)
    for (const QObject* p = source.data(); p; p = p->parent())
      if (p == object) return true;
  return false;
}

void flushPending() {
  // Deleting can run more code (destructors, destroyed signals): work on a copy.
  std::vector<Pending> waiting;
  waiting.swap(pending);
  for (Pending& entry : waiting) {
    if (!entry.object) continue;
    if (entry.depth > depth && !isSourceOrItsAncestor(entry.object))
      delete entry.object.data();
    else
      pending.push_back(entry);
  }
}

// Receives the posted request to delete what waits; posted events reach it
// from the main loop and from every pump, however deeply nested.
class Flusher : public QObject {
 public:
  static constexpr QEvent::Type kFlush = QEvent::User;
  bool posted = false;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kFlush) return QObject::event(e);
    posted = false;
    flushPending();
    return true;
  }
};

Flusher* flusher() {
  static Flusher* f = new Flusher;  // lives as long as the process
  return f;
}

void postFlush() {
  if (!QCoreApplication::instance() || flusher()->posted) return;
  flusher()->posted = true;
  QCoreApplication::postEvent(flusher(), new QEvent(Flusher::kFlush));
}

}  // namespace

NotificationScope::NotificationScope(QObject* source) {
  ++depth;
  sources.emplace_back(source);
}

NotificationScope::~NotificationScope() {
  --depth;
  sources.pop_back();
  if (!pending.empty()) postFlush();
}

bool deliveringNotification() { return depth > 0; }

void deleteAfterHandlers(QObject* object) {
  if (!object) return;
  if (object->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(object);
    // Windows it owns go with it; they vanish now too.
    for (QWidget* child : widget->findChildren<QWidget*>())
      if (child->isWindow()) child->hide();
    widget->hide();
  }
  pending.push_back({object, depth});
  postFlush();
}

// --- input block -----------------------------------------------------------------

namespace {

QSet<const QWidget*>& blockedWidgets() {
  static QSet<const QWidget*> set;
  return set;
}

bool isInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

// Whether the modal window m keeps the window w from taking input: a
// window-modal one blocks the windows that own it, an application-modal one
// every window but those it owns.
bool blockedByModal(const QWidget* w, const QWidget* m) {
  if (!m || w == m) return false;
  if (m->windowModality() == Qt::ApplicationModal) {
    for (const QWidget* p = w; p; p = p->parentWidget())
      if (p == m) return false;
    return true;
  }
  for (const QWidget* p = m->parentWidget(); p; p = p->parentWidget())
    if (p == w) return true;
  return false;
}

// Looks at every event of the application; cheap for all but input and
// activation events.
class InputBlocker : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    const QEvent::Type type = e->type();
    if (type == QEvent::WindowActivate && receiver->isWidgetType()) {
      windowActivated(static_cast<QWidget*>(receiver));
      return false;
    }
    if (blockedWidgets().isEmpty()) return false;
    if (type == QEvent::Shortcut) {
      // Shortcuts go to their action, not to a widget: they come from the
      // active window's keyboard.
      const QWidget* active = QApplication::activeWindow();
      return active && inputBlocked(active);
    }
    if (type == QEvent::Close) {
      // The window manager's close of a disabled window is refused.
      if (!e->spontaneous() || !receiver->isWidgetType() ||
          !inputBlocked(static_cast<QWidget*>(receiver)))
        return false;
      e->ignore();
      return true;
    }
    if (!isInputEvent(type) || !receiver->isWidgetType()) return false;
    return inputBlocked(static_cast<QWidget*>(receiver));
  }

 private:
  // A window that takes no input does not come forward when clicked, as the
  // old system had it: a window manager raises it and activates it anyway,
  // so the window that blocks it (the modal window, or the window active
  // before) is brought back above it at once.
  void windowActivated(QWidget* w) {
    if (!w->isWindow()) return;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = nullptr;
    if (blockedByModal(w, modal))
      target = modal;
    else if (inputBlocked(w))
      target = lastFree_;
    else
      lastFree_ = w;
    if (!target || target == w || !target->isVisible() || inputBlocked(target)) return;
    QPointer<QWidget> guard(target);
    QTimer::singleShot(0, target, [guard] {
      if (!guard || !guard->isVisible()) return;
      guard->raise();
      guard->activateWindow();
    });
  }

  QPointer<QWidget> lastFree_;  // the window last activated that takes input
};

InputBlocker* blocker() {
  static InputBlocker* b = nullptr;
  if (!b && QCoreApplication::instance()) {
    b = new InputBlocker;  // lives as long as the process
    QCoreApplication::instance()->installEventFilter(b);
  }
  return b;
}

}  // namespace

void setInputBlocked(QWidget* widget, bool blocked) {
  if (!widget) return;
  if (blocked) blocker();
  if (blocked) {
    // A widget deleted while blocked leaves the set (once per widget).
    static QSet<const QWidget*> watched;
    if (!watched.contains(widget)) {
      watched.insert(widget);
      QObject::connect(widget, &QObject::destroyed, [widget] {
        blockedWidgets().remove(widget);
        watched.remove(widget);
      });
    }
    blockedWidgets().insert(widget);
  } else {
    blockedWidgets().remove(widget);
  }
}

void watchActivation() { blocker(); }

bool inputBlocked(const QWidget* widget) {
  // The widget or a container up to its window; a window it lies in that is
  // owned by a blocked window stays free.
  for (const QWidget* p = widget; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (blockedWidgets().contains(p)) return true;
  return false;
}

}  // namespace plat
