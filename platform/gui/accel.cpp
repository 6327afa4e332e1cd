// Accelerator tables, matching a key press against one, and the application's
// key watch (the keyboard modes and the windows' key translators).
#include "platform/gui/accel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <map>
#include <utility>

#include "platform/gui/frameinternal.h"
#include "platform/gui/guiinternal.h"

namespace plat {

namespace {

std::map<int, std::vector<Accelerator>>& tables() {
  static std::map<int, std::vector<Accelerator>> registry;
  return registry;
}

int qtKeyOf(int virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return virtualKey;  // Qt's codes for letters and digits are the same
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return Qt::Key_F1 + (virtualKey - VK_F1);
  switch (virtualKey) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return 0;
  }
}

bool isEnter(int qtKey) { return qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter; }

bool matches(const Accelerator& entry, const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers();
  const bool shift = held & Qt::ShiftModifier;
  const bool control = held & Qt::ControlModifier;
  const bool alt = held & Qt::AltModifier;
  if (held & Qt::MetaModifier) return false;
  if (!(entry.flags & FVIRTKEY)) {
    if (control || alt) return false;
    if (entry.key == '\r') return isEnter(key.key());
    const QString typed = key.text();
    return typed.size() == 1 && typed == toQString(std::string(1, static_cast<char>(entry.key)));
  }
  if (shift != bool(entry.flags & FSHIFT) || control != bool(entry.flags & FCONTROL) ||
      alt != bool(entry.flags & FALT))
    return false;
  const int wanted = qtKeyOf(entry.key);
  if (wanted == Qt::Key_Return) return isEnter(key.key());
  return wanted != 0 && key.key() == wanted;
}

}  // namespace

void registerAccelerators(int id, std::vector<Accelerator> table) { tables()[id] = std::move(table); }

const std::vector<Accelerator>* findAccelerators(int id) {
  const auto it = tables().find(id);
  return it == tables().end() ? nullptr : &it->second;
}

int acceleratorCommand(const std::vector<Accelerator>& table, const QKeyEvent& key) {
  for (const Accelerator& entry : table)
    if (matches(entry, key)) return entry.command;
  return 0;
}

// --- the key watch -----------------------------------------------------------------

namespace {

KeyboardModes modes;

std::map<const QWidget*, KeyTranslator>& translators() {
  static std::map<const QWidget*, KeyTranslator> registry;
  return registry;
}

std::map<int, std::function<void()>>& modeListeners() {
  static std::map<int, std::function<void()>> listeners;
  return listeners;
}

// Qt cannot read the lock keys' state portably; the modes follow what the
// keys the application receives show: a lock key toggles its mode, a letter
// typed shows Caps Lock (upper case without Shift, or lower case with it),
// a keypad key shows Num Lock (a digit: on; a cursor key without Shift:
// off). Insert without modifiers toggles overtype.
bool updateModes(const QKeyEvent& key) {
  const KeyboardModes before = modes;
  const Qt::KeyboardModifiers held = key.modifiers();
  const bool shift = held & Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_CapsLock:
      modes.capsLock = !modes.capsLock;
      break;
    case Qt::Key_NumLock:
      modes.numLock = !modes.numLock;
      break;
    case Qt::Key_Insert:
      if (!(held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        modes.overtype = !modes.overtype;
      break;
    default:
      break;
  }
  if (held & Qt::KeypadModifier) {
    if (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9)
      modes.numLock = true;
    else if (!shift && ((key.key() >= Qt::Key_Home && key.key() <= Qt::Key_PageDown) ||
                        key.key() == Qt::Key_Insert || key.key() == Qt::Key_Delete ||
                        key.key() == Qt::Key_Clear))
      modes.numLock = false;
  }
  const QString typed = key.text();
  if (typed.size() == 1 && typed[0].isLetter() && typed[0].toUpper() != typed[0].toLower() &&
      !(held & (Qt::ControlModifier | Qt::AltModifier)))
    modes.capsLock = typed[0].isUpper() != shift;
  return before.capsLock != modes.capsLock || before.numLock != modes.numLock ||
         before.overtype != modes.overtype;
}

bool isAncestorOf(const QObject* ancestor, const QObject* object) {
  for (const QObject* p = object ? object->parent() : nullptr; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

class KeyWatch : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
    // A key press nobody took travels up to the parents, through this filter
    // again each time: look at it once.
    const bool again = e == last_ && lastReceiver_ && isAncestorOf(receiver, lastReceiver_) &&
                       receiver != QApplication::focusWidget();
    last_ = e;
    lastReceiver_ = receiver;
    if (again) return false;
    const auto& key = *static_cast<QKeyEvent*>(e);
    if (updateModes(key)) {
      const auto listeners = modeListeners();  // a copy: a listener may go
      for (const auto& [handle, listener] : listeners) listener();
    }
    auto* widget = static_cast<QWidget*>(receiver);
    const auto it = translators().find(widget->window());
    if (it == translators().end()) return false;
    const KeyTranslator translator = it->second;  // a copy: the window may go
    return translator(widget, key);
  }

 private:
  const QEvent* last_ = nullptr;
  QPointer<QObject> lastReceiver_;  // may go before the next key
};

void ensureKeyWatch() {
  static KeyWatch* watch = nullptr;
  if (watch || !QCoreApplication::instance()) return;
  watch = new KeyWatch;  // lives as long as the process
  QCoreApplication::instance()->installEventFilter(watch);
}

}  // namespace

const KeyboardModes& keyboardModes() { return modes; }

void setKeyTranslator(const QWidget* window, KeyTranslator translator) {
  if (!window) return;
  if (!translator) {
    translators().erase(window);
    return;
  }
  ensureKeyWatch();
  translators()[window] = std::move(translator);
}

int addModeListener(std::function<void()> listener) {
  static int next = 0;
  ensureKeyWatch();
  modeListeners()[++next] = std::move(listener);
  return next;
}

void removeModeListener(int handle) { modeListeners().erase(handle); }

}  // namespace plat
