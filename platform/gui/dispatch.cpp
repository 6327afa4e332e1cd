// Running the handlers of the code above: the handler scope, deletion after
// the handlers have returned, and the input block of disabled windows.
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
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

// Looks at every event of the application; cheap for all but input events.
class InputBlocker : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (blockedWidgets().isEmpty()) return false;
    const QEvent::Type type = e->type();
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
};

}  // namespace

void setInputBlocked(QWidget* widget, bool blocked) {
  if (!widget) return;
  static InputBlocker* blocker = nullptr;
  if (blocked && !blocker && QCoreApplication::instance()) {
    blocker = new InputBlocker;  // lives as long as the process
    QCoreApplication::instance()->installEventFilter(blocker);
  }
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

bool inputBlocked(const QWidget* widget) {
  // The widget or a container up to its window; a window it lies in that is
  // owned by a blocked window stays free.
  for (const QWidget* p = widget; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (blockedWidgets().contains(p)) return true;
  return false;
}

}  // namespace plat
