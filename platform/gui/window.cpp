// TWindow, its system-command hook and the layer's shared text helpers.
#include "platform/gui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/core/text1252.h"
#include "platform/gui/cmdenable.h"
#include "platform/gui/font.h"
#include "platform/gui/guiinternal.h"

namespace plat {

QString toQString(std::string_view cp1252) { return QString::fromStdString(cp1252ToUtf8(cp1252)); }

std::string fromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString withoutMnemonics(std::string_view cp1252) {
  std::string shown;
  shown.reserve(cp1252.size());
  for (std::size_t i = 0; i < cp1252.size(); ++i) {
    if (cp1252[i] == '&' && i + 1 < cp1252.size()) ++i;
    shown += cp1252[i];
  }
  return toQString(shown);
}

int captionWidth(const QWidget* window, const QString& caption) {
  // Title bars set their caption in a bold face at least the size of the
  // program's; the icon and three buttons are about a title bar's height
  // each, with a margin on both sides.
  QFont font = window ? window->font() : QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int barHeight = metrics.height() + 8;
  return metrics.horizontalAdvance(caption) + 4 * barHeight + 16;
}

int copyText(std::string_view text, char* buffer, int maxChars) {
  if (!buffer || maxChars < 1) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxChars - 1));
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

namespace {

// Set while the layer changes the state of a window that follows its owner.
bool followingOwner = false;

// The dynamic property of an owned window minimised on its own: it stays
// minimised when its owner comes back.
constexpr char kMinimizedAlone[] = "platMinimizedAlone";
// Set while a window without a minimise box has one for being minimised:
// window managers refuse to minimise a window that offers no minimise.
constexpr char kLentMinimizeBox[] = "platLentMinimizeBox";
// Counts the remaps of an owned window (below): only the latest one maps it.
constexpr char kRemapGeneration[] = "platRemapGeneration";

// A top-level window made with a parent is owned by it. Modal windows and
// pop-ups are left to Qt.
bool isOwnedWindow(const QWidget* w) {
  return w->isWindow() && w->parentWidget() && w->windowModality() == Qt::NonModal &&
         w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
}

// Whether the window manager takes part: window states and transients are
// its business on a desktop, the layer's alone on the offscreen platform.
bool onDesktop() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Runs `then` once the window manager has let go of the hidden window (Qt
// hears of the unmap only later, and a window mapped again before that is
// taken for the old one), or after half a second.
void whenUnmapped(QWidget* w, std::function<void()> then, int triesLeft = 50) {
  QWindow* handle = w->windowHandle();
  if (!handle || !handle->isExposed() || triesLeft == 0) {
    then();
    return;
  }
  QPointer<QWidget> guard(w);
  QTimer::singleShot(10, w, [guard, then = std::move(then), triesLeft]() mutable {
    if (guard) whenUnmapped(guard, std::move(then), triesLeft - 1);
  });
}

// An owned window is its owner's transient, so the window manager keeps it
// above its owner. Common window managers minimise a transient only
// together with its owner and all the owner's windows: a window minimised
// on its own stops being a transient until it is restored. The window
// manager reads the owner only when a window is mapped, hence the unmap.
void remapOwned(QWidget* w, bool owned, Qt::WindowStates state) {
  const int generation = w->property(kRemapGeneration).toInt() + 1;
  w->setProperty(kRemapGeneration, generation);
  w->hide();
  w->setWindowState(state);
  QPointer<QWidget> guard(w);
  whenUnmapped(w, [guard, owned, generation] {
    // Only the latest change counts, and only while nobody showed it meanwhile.
    if (!guard || guard->property(kRemapGeneration).toInt() != generation || guard->isVisible()) return;
    QWindow* handle = guard->windowHandle();
    QWidget* owner = guard->parentWidget() ? guard->parentWidget()->window() : nullptr;
    if (handle) handle->setTransientParent(owned && owner ? owner->windowHandle() : nullptr);
    // Mapped where it stood (a dialog shown unmoved centres itself again,
    // which also resets its state), not activated: an activation would open
    // an icon again.
    guard->setAttribute(Qt::WA_Moved, true);
    const bool quiet = guard->testAttribute(Qt::WA_ShowWithoutActivating);
    guard->setAttribute(Qt::WA_ShowWithoutActivating, guard->isMinimized());
    guard->show();
    guard->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
  });
}

bool transientOfOwner(const QWidget* w) {
  const QWindow* handle = w->windowHandle();
  const QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  return handle && owner && handle->transientParent() == owner->windowHandle();
}

// Window managers refuse to minimise a window that offers no minimise
// button; such a window has one while it is minimised from code.
void minimizeFromCode(QWidget* w) {
  w->setProperty(kMinimizedAlone, true);
  if (!onDesktop()) {
    w->showMinimized();
    return;
  }
  w->winId();
  QWindow* handle = w->windowHandle();
  if (handle && !(handle->flags() & Qt::WindowMinimizeButtonHint)) {
    // The window's own flags stay: changing them would make a new native window.
    w->setProperty(kLentMinimizeBox, true);
    handle->setFlags(handle->flags() | Qt::WindowMinimizeButtonHint);
  }
  if (isOwnedWindow(w) && w->isVisible() && transientOfOwner(w))
    remapOwned(w, false, w->windowState() | Qt::WindowMinimized);
  else
    w->showMinimized();
}

// Before a restore or maximise from code: a lent minimise button goes. True
// when the window is an owned one that has to become its owner's transient
// again: it is then brought to the state here.
bool reopenFromCode(QWidget* w, Qt::WindowStates state) {
  w->setProperty(kMinimizedAlone, false);
  if (w->property(kLentMinimizeBox).toBool()) {
    w->setProperty(kLentMinimizeBox, false);
    if (QWindow* handle = w->windowHandle())
      handle->setFlags(handle->flags() & ~Qt::WindowMinimizeButtonHint);
  }
  if (!onDesktop() || !isOwnedWindow(w) || !w->windowHandle() || transientOfOwner(w)) return false;
  remapOwned(w, true, state);
  return true;
}

}  // namespace

// The system-command hook of a top-level window: the window manager's
// minimise, maximise, restore and close reach EvSysCommand, which can refuse.
// It also hides the windows the window owns while it is minimised, and shows
// them again when it comes back.
class WindowHooks : public QObject {
 public:
  WindowHooks(TWindow* owner, std::weak_ptr<char> life) : owner_(owner), life_(std::move(life)) {}

  // Set while the layer itself changes the window's state.
  bool fromCode = false;
  // Counts the changes made from code, so a refusing handler that set the
  // state itself is not undone.
  int codeChanges = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange)
      ownedFollow(static_cast<QWidget*>(watched), static_cast<QWindowStateChangeEvent*>(e)->oldState());
    if (e->type() == QEvent::WindowStateChange && !fromCode && !followingOwner)
      return stateChanged(static_cast<QWidget*>(watched),
                          static_cast<QWindowStateChangeEvent*>(e)->oldState());
    if (e->type() == QEvent::Close && e->spontaneous()) {
      e->ignore();  // the window goes only the way EvClose decides
      std::weak_ptr<char> life = life_;
      TWindow* owner = owner_;
      NotificationScope scope(watched);
      if (!owner->EvSysCommand(SC_CLOSE) && !life.expired()) owner->EvClose();
      return true;
    }
    return false;
  }

 private:
  bool stateChanged(QWidget* widget, Qt::WindowStates before) {
    const Qt::WindowStates now = widget->windowState();
    unsigned command = 0;
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
      command = SC_MINIMIZE;
    else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
      command = SC_MAXIMIZE;
    else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
             (before & (Qt::WindowMinimized | Qt::WindowMaximized)))
      command = SC_RESTORE;
    if (!command) return false;

    QPointer<WindowHooks> self(this);  // the handler may destroy the window
    QPointer<QWidget> guard(widget);
    std::weak_ptr<char> life = life_;
    const int changesBefore = codeChanges;
    const bool fromIcon = (before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized);
    bool refused;
    {
      NotificationScope scope(widget);
      refused = owner_->EvSysCommand(command);
    }
    if (!self || !guard) return false;
    if (refused) {
      // The window manager has already changed the state: change it back,
      // unless the handler has put the window where it wants it.
      if (codeChanges == changesBefore) putBack(widget, before);
      return false;
    }
    if (fromIcon && !life.expired()) {
      bool opens;
      {
        NotificationScope scope(widget);
        opens = owner_->EvQueryOpen();
      }
      if (!opens && self && guard) putBack(widget, before);
    }
    return false;
  }

  void putBack(QWidget* widget, Qt::WindowStates state) {
    fromCode = true;
    widget->setWindowState(state);
    fromCode = false;
  }

  // The windows this one owns, and the ones they own, go while it is
  // minimised and come back with it, as they did on the old system (a
  // window manager may do the same for its transients; this does it for
  // every window manager and none).
  void ownedFollow(QWidget* widget, Qt::WindowStates before) {
    const bool minimized = widget->windowState() & Qt::WindowMinimized;
    const bool wasMinimized = before & Qt::WindowMinimized;
    if (minimized && !wasMinimized) {
      for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (!isOwnedWindow(child) || !child->isVisible()) continue;
        hiddenWithOwner_.emplace_back(child);
        child->hide();
      }
    } else if (!minimized && wasMinimized) {
      std::vector<QPointer<QWidget>> owned;
      owned.swap(hiddenWithOwner_);
      followingOwner = true;
      for (const QPointer<QWidget>& child : owned) {
        if (!child || !child->isHidden()) continue;
        // A window manager may have minimised it along with its owner.
        if (!child->property(kMinimizedAlone).toBool() && child->isMinimized())
          child->setWindowState(child->windowState() & ~Qt::WindowMinimized);
        child->show();
      }
      followingOwner = false;
    }
  }

  TWindow* owner_;
  std::weak_ptr<char> life_;
  std::vector<QPointer<QWidget>> hiddenWithOwner_;
};

}  // namespace plat

int GetSystemMetrics(int index) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  switch (index) {
    case SM_CXSCREEN:
      return screen->geometry().width();
    case SM_CYSCREEN:
      return screen->geometry().height();
    case SM_CYCAPTION:
      return qobject_cast<QApplication*>(QCoreApplication::instance())
                 ? QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight)
                 : 0;
    case SM_CYICONSPACING:
      return static_cast<int>(75 * screen->logicalDotsPerInchY() / 96.0 + 0.5);
    case SM_XVIRTUALSCREEN:
      return screen->virtualGeometry().x();
    case SM_YVIRTUALSCREEN:
      return screen->virtualGeometry().y();
    case SM_CXVIRTUALSCREEN:
      return screen->virtualGeometry().width();
    case SM_CYVIRTUALSCREEN:
      return screen->virtualGeometry().height();
    default:
      return 0;
  }
}

struct TWindow::Impl {
  QPointer<QWidget> widget;
  bool ownsWidget = true;
  TWindow* parent = nullptr;
  std::vector<TWindow*> children;
  int id = 0;
  bool inputBlocked = false;
  std::unique_ptr<QObject> context;
  plat::WindowHooks* hooks = nullptr;  // owned; the widget's event filter
  // Expires with the object, so a hook can tell that a handler deleted it.
  std::shared_ptr<char> life = std::make_shared<char>();
  std::map<int, Handler> commands;
  std::map<int, EnableHandler> enablers;
  std::map<std::pair<int, int>, Handler> notifications;
};

namespace plat {

// A plain window's widget: tells its window when its size changes.
class PlainWidget : public QWidget {
 public:
  PlainWidget(QWidget* parent, TWindow* owner, std::weak_ptr<char> life)
      : QWidget(parent), owner_(owner), life_(std::move(life)) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (life_.expired()) return;
    const unsigned type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    NotificationScope scope(this);
    owner_->EvSize(type, TSize{e->size().width(), e->size().height()});
  }

 private:
  TWindow* owner_;
  std::weak_ptr<char> life_;
};

}  // namespace plat

TWindow::TWindow(TWindow* parent, const char* title) : TWindow(nullptr, parent, 0, true) {
  attachWidget(new plat::PlainWidget(parent ? parent->widget() : nullptr, this, impl_->life), true);
  if (title) SetText(title);
}

void TWindow::EvSize(unsigned, const TSize&) {}

TWindow::TWindow(QWidget* widget, TWindow* parent, int id, bool ownsWidget)
    : impl_(std::make_unique<Impl>()) {
  impl_->parent = parent;
  impl_->id = id;
  if (parent) parent->impl_->children.push_back(this);
  attachWidget(widget, ownsWidget);
}

TWindow::~TWindow() {
  dropResponseTable();
  // Children go first, while the widgets they live in still exist; each one
  // takes itself off this list.
  while (!impl_->children.empty()) delete impl_->children.back();
  if (impl_->parent) {
    auto& siblings = impl_->parent->impl_->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  destroyWidget();
  plat::killWindowTimers(this);
}

void TWindow::attachWidget(QWidget* widget, bool ownsWidget) {
  impl_->widget = widget;
  impl_->ownsWidget = ownsWidget;
  impl_->hooks = nullptr;
  if (!impl_->context) impl_->context = std::make_unique<QObject>();
  if (widget && widget->isWindow()) {
    impl_->hooks = new plat::WindowHooks(this, impl_->life);
    widget->installEventFilter(impl_->hooks);
    plat::watchActivation();
  }
}

void TWindow::destroyWidget() {
  plat::killWindowTimers(this);
  QWidget* w = impl_->widget;
  plat::WindowHooks* hooks = impl_->hooks;
  impl_->widget = nullptr;
  impl_->hooks = nullptr;
  // Ends every connection made for this object (a slot that runs now may
  // finish: Qt keeps it until it returns), and the hooks.
  impl_->context.reset();
  if (hooks) {
    if (w) w->removeEventFilter(hooks);
    if (plat::deliveringNotification())
      plat::deleteAfterHandlers(hooks);  // its own event filter may be running
    else
      delete hooks;
  }
  if (w) plat::setInputBlocked(w, false);
  impl_->inputBlocked = false;
  if (!w || !impl_->ownsWidget) return;
  if (plat::deliveringNotification())
    plat::deleteAfterHandlers(w);
  else
    delete w;
}

QObject* TWindow::connectionContext() const { return impl_->context.get(); }

QWidget* TWindow::widget() const { return impl_->widget; }

TWindow* TWindow::GetParent() const { return impl_->parent; }

void TWindow::SetParent(TWindow* parent) {
  if (parent == impl_->parent || parent == this) return;
  if (impl_->parent) {
    auto& siblings = impl_->parent->impl_->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  impl_->parent = parent;
  if (!parent) return;
  parent->impl_->children.push_back(this);
  QWidget* w = impl_->widget;
  if (w && parent->widget() && w->parentWidget() != parent->widget()) {
    const bool shown = !w->isHidden();
    w->setParent(parent->widget());  // a child area now (Qt drops the window flags)
    if (shown) w->show();
  }
}

int TWindow::GetId() const { return impl_->id; }

TWindow* TWindow::ChildWithId(int id) const {
  for (TWindow* child : impl_->children)
    if (child->GetId() == id) return child;
  return nullptr;
}

std::vector<TWindow*> TWindow::Children() const { return impl_->children; }

const char* TWindow::GetClassName() const { return "TWindow"; }

std::string TWindow::readText() const {
  return impl_->widget ? plat::fromQString(impl_->widget->windowTitle()) : std::string();
}

void TWindow::writeText(const std::string& text) {
  if (impl_->widget) impl_->widget->setWindowTitle(plat::toQString(text));
}

void TWindow::SetText(const char* text) { writeText(text ? text : ""); }

int TWindow::GetText(char* buffer, int maxChars) const {
  return plat::copyText(readText(), buffer, maxChars);
}

int TWindow::GetTextLen() const { return static_cast<int>(readText().size()); }

std::string TWindow::GetTextString() const { return readText(); }

void TWindow::Show(int cmdShow) {
  QWidget* w = impl_->widget;
  if (!w) return;
  if (cmdShow == SW_HIDE) {
    w->hide();
    return;
  }
  if (!w->isWindow()) {
    w->show();
    return;
  }
  // Changes made from code do not ask EvSysCommand.
  plat::WindowHooks* hooks = impl_->hooks;
  if (hooks) {
    hooks->fromCode = true;
    ++hooks->codeChanges;
  }
  switch (cmdShow) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      plat::minimizeFromCode(w);
      break;
    case SW_SHOWMAXIMIZED:
      if (plat::reopenFromCode(w, Qt::WindowMaximized)) break;
      w->showMaximized();
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      if (plat::reopenFromCode(w, w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized))) break;
      if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        w->showNormal();
      else
        w->show();
      break;
    default:
      w->show();
      break;
  }
  if (hooks) hooks->fromCode = false;
  // The windows it owns that were shown before it stay above it: a window
  // manager puts the window mapped last on top, owner or not.
  if (w->isVisible())
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (plat::isOwnedWindow(child) && child->isVisible()) child->raise();
}

bool TWindow::IsWindowVisible() const { return impl_->widget && impl_->widget->isVisible(); }

bool TWindow::IsIconic() const { return impl_->widget && impl_->widget->isMinimized(); }

bool TWindow::IsZoomed() const { return impl_->widget && impl_->widget->isMaximized(); }

void TWindow::BringWindowToTop() {
  if (impl_->widget) impl_->widget->raise();
}

void TWindow::EnableWindow(bool enable) {
  QWidget* w = impl_->widget;
  if (!w) return;
  if (isControl() && !w->isWindow()) {
    w->setEnabled(enable);
    return;
  }
  // Qt's setEnabled would reach the dialogs this window owns.
  impl_->inputBlocked = !enable;
  plat::setInputBlocked(w, !enable);
}

bool TWindow::IsWindowEnabled() const {
  QWidget* w = impl_->widget;
  if (!w) return false;
  if (isControl() && !w->isWindow()) return !w->testAttribute(Qt::WA_ForceDisabled);
  return !impl_->inputBlocked;
}

void TWindow::SetFocus() {
  QWidget* w = impl_->widget;
  if (!w) return;
  // A top-level window that takes the focus becomes the active window, as
  // the old SetFocus made it; the window manager may still say no.
  if (w->isWindow()) {
    w->raise();
    w->activateWindow();
  }
  w->setFocus(Qt::OtherFocusReason);
}

void TWindow::SetFont(const TFont& font) {
  if (impl_->widget) impl_->widget->setFont(font.qfont());
}

void TWindow::MoveWindow(int x, int y, int width, int height, bool repaint) {
  QWidget* w = impl_->widget;
  if (!w) return;
  width = std::max(0, width);
  height = std::max(0, height);
  if (!w->isWindow()) {
    w->setGeometry(x, y, width, height);
  } else {
    // The outer size less the frame the window manager adds.
    const QRect frame = w->frameGeometry();
    const QSize client(std::max(0, width - (frame.width() - w->width())),
                       std::max(0, height - (frame.height() - w->height())));
    if (w->minimumSize() == w->maximumSize())
      w->setFixedSize(client);  // a dialog keeps a fixed size
    else
      w->resize(client);
    w->move(x, y);  // a window's position is its frame's
  }
  if (repaint) w->update();
}

TRect TWindow::GetWindowRect() const {
  QWidget* w = impl_->widget;
  if (!w) return {};
  if (w->isWindow()) {
    const QRect r = w->frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()};
}

TRect TWindow::GetWorkArea() const {
  const QWidget* w = impl_->widget;
  const QScreen* screen = w && w->isVisible() ? w->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect r = screen->availableGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

TRect TWindow::GetClientRect() const {
  QWidget* w = impl_->widget;
  if (!w) return {};
  return {0, 0, w->width(), w->height()};
}

void TWindow::ScreenToClient(TPoint& point) const {
  if (!impl_->widget) return;
  const QPoint p = impl_->widget->mapFromGlobal(QPoint(point.x, point.y));
  point = {p.x(), p.y()};
}

void TWindow::ClientToScreen(TPoint& point) const {
  if (!impl_->widget) return;
  const QPoint p = impl_->widget->mapToGlobal(QPoint(point.x, point.y));
  point = {p.x(), p.y()};
}

void TWindow::OnCommand(int id, Handler handler) { impl_->commands[id] = std::move(handler); }

void TWindow::OnNotify(int id, int notifyCode, Handler handler) {
  impl_->notifications[{id, notifyCode}] = std::move(handler);
}

void TWindow::OnCommandEnable(int id, EnableHandler enabler) {
  impl_->enablers[id] = std::move(enabler);
}

void TWindow::dropResponseTable() {
  impl_->commands.clear();
  impl_->notifications.clear();
  impl_->enablers.clear();
}

void TWindow::EvCommandEnable(TCommandEnabler& ce) {
  if (auto e = impl_->enablers.find(ce.GetId()); e != impl_->enablers.end()) {
    const EnableHandler enabler = e->second;  // a copy: it may replace itself
    ce.MarkHandled();
    enabler(ce);
  } else if (impl_->commands.count(ce.GetId())) {
    ce.Enable(true);
  }
}

void TWindow::EvCommand(int id, int notifyCode) {
  // A copy: the handler may replace itself or delete this window.
  Handler handler;
  if (auto n = impl_->notifications.find({id, notifyCode}); n != impl_->notifications.end())
    handler = n->second;
  else if (auto c = impl_->commands.find(id);
           notifyCode == BN_CLICKED && c != impl_->commands.end())
    handler = c->second;
  if (!handler && notifyCode != BN_CLICKED) return;
  plat::NotificationScope scope(impl_->widget.data());
  if (handler)
    handler();
  else
    DefaultCommand(id);
}

void TWindow::DefaultCommand(int) {}

bool TWindow::EvSysCommand(unsigned) { return false; }

bool TWindow::EvQueryOpen() { return true; }

bool TWindow::CanClose() { return true; }

void TWindow::EvClose() {
  if (CanClose()) Show(SW_HIDE);
}
