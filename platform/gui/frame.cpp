// TFrameWindow and TDecoratedFrame on a plain top-level widget with a
// vertical layout: the menu bar, the top decorations, the client, the
// bottom decorations.
#include "platform/gui/frame.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/gui/accel.h"
#include "platform/gui/frameinternal.h"
#include "platform/gui/gadgets.h"
#include "platform/gui/guiinternal.h"
#include "platform/gui/strings.h"

namespace plat {

namespace {

// How long after the first show the window manager may still tell its
// border: until then a rectangle set before the show is put right again.
constexpr int kBorderSettleMs = 2000;

std::vector<std::string> droppedPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    // A path stays in the file system's own bytes: converting it to the code
    // page would make names outside it impossible to open.
    if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  return paths;
}

}  // namespace

// A frame with an owner is the owner's transient, which the window manager
// keeps above it (X window managers read that only from dialog-type
// windows); it keeps a frame's title bar buttons.
Qt::WindowFlags flagsFor(const QWidget* owner) {
  if (!owner) return Qt::Window;
  return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
         Qt::WindowCloseButtonHint;
}

// The frame's widget: drops, and the first show's placement.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(QWidget* owner) : QWidget(owner, flagsFor(owner)) {}

  TFrameWindow* frame = nullptr;  // cleared when the frame goes
  bool acceptFiles = false;

 protected:
  bool event(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override { acceptDrag(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { acceptDrag(e); }
  void dropEvent(QDropEvent* e) override;

 private:
  void acceptDrag(QDropEvent* e) {
    if (frame && acceptFiles && !droppedPaths(e->mimeData()).empty())
      e->acceptProposedAction();
    else
      e->ignore();
  }
};

}  // namespace plat

struct TFrameWindow::Impl {
  QPointer<plat::FrameWidget> widget;
  const QWidget* translatorKey = nullptr;  // the widget the key translator was set for
  TWindow* client = nullptr;
  QVBoxLayout* layout = nullptr;
  QVBoxLayout* top = nullptr;
  QVBoxLayout* bottom = nullptr;
  QPointer<QMenuBar> bar;
  QPointer<QMenuBar> corner;
  std::unique_ptr<TMenu> menu;
  std::optional<std::vector<plat::Accelerator>> accelerators;
  bool created = false;
  bool trackMenuSelection = false;
  // Placement before the first show: the outer rectangle asked for, and the
  // border it was last applied with.
  std::optional<TRect> pendingRect;
  QMargins appliedBorder;
  bool everShown = false;
  std::function<void()> closeHandler;
  std::shared_ptr<char> life = std::make_shared<char>();
};

namespace plat {

namespace {

QMargins borderOf(const QWidget* w) {
  const QRect outer = w->frameGeometry();
  const QRect inner = w->geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void applyRect(QWidget* w, const TRect& r, QMargins& applied) {
  if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
    return;
  applied = borderOf(w);
  w->resize(std::max(0, r.Width() - applied.left() - applied.right()),
            std::max(0, r.Height() - applied.top() - applied.bottom()));
  w->move(r.left, r.top);  // a window's position is its border's
}

}  // namespace

bool FrameWidget::event(QEvent* e) {
  const bool result = QWidget::event(e);
  if (!frame) return result;
  TFrameWindow::Impl& impl = *frame->impl_;
  switch (e->type()) {
    case QEvent::Show:
      if (!impl.everShown) {
        impl.everShown = true;
        if (impl.pendingRect) {
          applyRect(this, *impl.pendingRect, impl.appliedBorder);
          std::weak_ptr<char> life = impl.life;
          QTimer::singleShot(kBorderSettleMs, this, [this, life] {
            if (!life.expired() && frame) frame->impl_->pendingRect.reset();
          });
        }
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // The window manager told its border only now: put the outer
      // rectangle where it was asked for.
      if (impl.everShown && impl.pendingRect && borderOf(this) != impl.appliedBorder)
        applyRect(this, *impl.pendingRect, impl.appliedBorder);
      break;
    default:
      break;
  }
  return result;
}

void FrameWidget::dropEvent(QDropEvent* e) {
  std::vector<std::string> paths = droppedPaths(e->mimeData());
  if (!frame || !acceptFiles || paths.empty()) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  std::weak_ptr<char> life = frame->impl_->life;
  TFrameWindow* target = frame;
  QTimer::singleShot(0, this, [target, life, paths = std::move(paths), this] {
    if (life.expired() || !frame) return;
    NotificationScope scope(this);
    target->EvDropFiles(paths);
  });
}

}  // namespace plat

// --- TFrameWindow ---------------------------------------------------------------------

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd)
    : TWindow(new plat::FrameWidget(parent ? parent->widget() : nullptr), parent, 0, true),
      impl_(std::make_unique<Impl>()) {
  auto* w = static_cast<plat::FrameWidget*>(widget());
  impl_->widget = w;
  w->frame = this;
  impl_->layout = new QVBoxLayout(w);
  impl_->layout->setContentsMargins(0, 0, 0, 0);
  impl_->layout->setSpacing(0);
  impl_->top = new QVBoxLayout;
  impl_->bottom = new QVBoxLayout;
  impl_->top->setSpacing(0);
  impl_->bottom->setSpacing(0);
  impl_->layout->addLayout(impl_->top);
  if (clientWnd) {
    impl_->client = clientWnd;
    clientWnd->SetParent(this);
    if (QWidget* c = clientWnd->widget()) {
      impl_->layout->addWidget(c, 1);
      c->show();
    }
  } else {
    impl_->layout->addStretch(1);
  }
  impl_->layout->addLayout(impl_->bottom);
  if (title) SetText(title);
}

TFrameWindow::~TFrameWindow() {
  if (impl_->widget) impl_->widget->frame = nullptr;
  if (impl_->translatorKey) plat::setKeyTranslator(impl_->translatorKey, {});
  impl_->menu.reset();
}

bool TFrameWindow::Create() {
  if (!impl_->created) {
    impl_->created = true;
    SetupWindow();
  }
  return true;
}

void TFrameWindow::SetupWindow() { CommandsChanged(); }

const char* TFrameWindow::GetClassName() const { return "TFrameWindow"; }

TWindow* TFrameWindow::GetClientWindow() const { return impl_->client; }

bool TFrameWindow::AssignMenu(int resourceId) {
  const plat::MenuDescription* description = plat::findMenu(resourceId);
  QWidget* w = widget();
  if (!description || !w) return false;
  if (!impl_->bar) {
    impl_->bar = new QMenuBar(w);
    impl_->layout->setMenuBar(impl_->bar);
    // A bar drawn by the desktop outside the window has no corner.
    if (!impl_->bar->isNativeMenuBar()) {
      impl_->corner = new QMenuBar(impl_->bar);
      impl_->bar->setCornerWidget(impl_->corner, Qt::TopRightCorner);
    }
  }
  impl_->menu.reset();
  std::weak_ptr<char> life = impl_->life;
  plat::MenuCallbacks callbacks;
  callbacks.command = [this, life](int id) {
    if (!life.expired()) sendCommand(id);
  };
  callbacks.opening = [this, life](QMenu* popup) {
    if (!life.expired()) menuOpening(popup);
  };
  callbacks.highlighted = [this, life](int id) {
    if (life.expired() || !impl_->trackMenuSelection) return;
    const char* hint = id ? plat::findString(static_cast<unsigned>(id)) : nullptr;
    SetHintText(hint ? hint : "");
  };
  callbacks.closing = [this, life] {
    if (!life.expired() && impl_->trackMenuSelection) SetHintText(nullptr);
  };
  impl_->menu = plat::buildMenu(resourceId, *description, impl_->bar, impl_->corner,
                                connectionContext(), callbacks);
  return true;
}

TMenu* TFrameWindow::GetMenu() const { return impl_->menu.get(); }

void TFrameWindow::menuOpening(QMenu* popup) {
  for (QAction* item : plat::commandItems(popup)) {
    TCommandEnabler ce(plat::itemCommand(item));
    EvCommandEnable(ce);
    item->setEnabled(ce.GetEnabled());
    if (ce.GetNewText()) item->setText(plat::toQString(*ce.GetNewText()));
    if (ce.GetNewCheck()) {
      item->setCheckable(true);
      item->setChecked(*ce.GetNewCheck() == TCommandEnabler::Checked);
    }
  }
}

bool TFrameWindow::LoadAccelerators(int resourceId) {
  const std::vector<plat::Accelerator>* table = plat::findAccelerators(resourceId);
  if (!table || !impl_->widget) return false;
  impl_->accelerators = *table;
  std::weak_ptr<char> life = impl_->life;
  impl_->translatorKey = impl_->widget;
  plat::setKeyTranslator(impl_->translatorKey, [this, life](QWidget* receiver, const QKeyEvent& key) {
    if (life.expired() || !impl_->accelerators) return false;
    // The bar's own keyboard navigation, a disabled frame and an open
    // pop-up keep their keys.
    for (QWidget* p = receiver; p; p = p->isWindow() ? nullptr : p->parentWidget())
      if (qobject_cast<QMenuBar*>(p)) return false;
    if (plat::inputBlocked(receiver) || QApplication::activePopupWidget()) return false;
    const int command = plat::acceleratorCommand(*impl_->accelerators, key);
    return command && translateKey(command);
  });
  return true;
}

bool TFrameWindow::translateKey(int command) {
  // On the menu and disabled: the key does nothing. Not on the menu: it goes.
  if (impl_->menu && impl_->menu->HasItem(command)) {
    TCommandEnabler ce(command);
    EvCommandEnable(ce);
    if (!ce.GetEnabled()) return true;
  }
  sendCommand(command);
  return true;
}

void TFrameWindow::sendCommand(int id) {
  std::weak_ptr<char> life = impl_->life;
  EvCommand(id);
  if (!life.expired()) CommandsChanged();
}

void TFrameWindow::SetWindowIcon(const char* iconName) {
  if (!impl_->widget || !iconName) return;
  const QPixmap picture = plat::iconPixmap(iconName);
  if (!picture.isNull()) impl_->widget->setWindowIcon(QIcon(picture));
}

void TFrameWindow::DragAcceptFiles(bool accept) {
  if (!impl_->widget) return;
  impl_->widget->acceptFiles = accept;
  impl_->widget->setAcceptDrops(accept);
}

void TFrameWindow::EvDropFiles(const std::vector<std::string>&) {}

void TFrameWindow::CloseWindow() { EvClose(); }

void TFrameWindow::SetCloseHandler(std::function<void()> handler) {
  impl_->closeHandler = std::move(handler);
}

void TFrameWindow::EvClose() {
  if (!CanClose()) return;
  if (impl_->closeHandler) {
    // The handler may end the loop or delete the frame: run it on a copy.
    std::function<void()> handler = impl_->closeHandler;
    handler();
  } else {
    Show(SW_HIDE);
  }
}

void TFrameWindow::MoveWindow(int x, int y, int width, int height, bool repaint) {
  if (!impl_->everShown) {
    // The border is not known before the window shows: keep the outer
    // rectangle and put it right at the show.
    impl_->pendingRect = TRect{x, y, x + std::max(0, width), y + std::max(0, height)};
  } else {
    impl_->pendingRect.reset();
  }
  TWindow::MoveWindow(x, y, width, height, repaint);
}

TRect TFrameWindow::GetWindowRect() const {
  if (!impl_->everShown && impl_->pendingRect) return *impl_->pendingRect;
  return TWindow::GetWindowRect();
}

void TFrameWindow::EvCommandEnable(TCommandEnabler& ce) {
  TWindow::EvCommandEnable(ce);
  if (!ce.GetHandled() && impl_->client) impl_->client->EvCommandEnable(ce);
}

void TFrameWindow::SetHintText(const char*) {}

void TFrameWindow::DefaultCommand(int id) {
  if (impl_->client) impl_->client->EvCommand(id);
}

void TFrameWindow::CommandsChanged() {}

void TFrameWindow::TrackMenuSelection(bool track) { impl_->trackMenuSelection = track; }

void TFrameWindow::insertDecoration(TWindow& decoration, bool atTop) {
  if (decoration.GetParent() != this) decoration.SetParent(this);
  QWidget* d = decoration.widget();
  if (!d) return;
  (atTop ? impl_->top : impl_->bottom)->addWidget(d);
  d->show();
}

// --- TDecoratedFrame ------------------------------------------------------------------

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd,
                                 bool trackMenuSelection)
    : TFrameWindow(parent, title, clientWnd) {
  TrackMenuSelection(trackMenuSelection);
}

TDecoratedFrame::~TDecoratedFrame() = default;

const char* TDecoratedFrame::GetClassName() const { return "TDecoratedFrame"; }

void TDecoratedFrame::Insert(TWindow& decoration, TLocation location) {
  for (TWindow* known : decorations_)
    if (known == &decoration) return;
  decorations_.push_back(&decoration);
  insertDecoration(decoration, location == Top);
}

std::vector<TWindow*> TDecoratedFrame::liveDecorations() const {
  // Someone may have deleted a decoration: only the frame's children count.
  std::vector<TWindow*> live;
  const std::vector<TWindow*> children = Children();
  for (TWindow* decoration : decorations_)
    if (std::find(children.begin(), children.end(), decoration) != children.end())
      live.push_back(decoration);
  return live;
}

TStatusBar* TDecoratedFrame::GetStatusBar() const {
  for (TWindow* decoration : liveDecorations())
    if (auto* bar = dynamic_cast<TStatusBar*>(decoration)) return bar;
  return nullptr;
}

void TDecoratedFrame::SetupWindow() { TFrameWindow::SetupWindow(); }

void TDecoratedFrame::SetHintText(const char* text) {
  if (TStatusBar* bar = GetStatusBar()) bar->SetHintText(text);
}

void TDecoratedFrame::CommandsChanged() {
  for (TWindow* decoration : liveDecorations()) {
    // A bar's enabler may delete a decoration: look again before each.
    const std::vector<TWindow*> children = Children();
    if (std::find(children.begin(), children.end(), decoration) == children.end()) continue;
    if (auto* bar = dynamic_cast<TGadgetWindow*>(decoration)) bar->CommandEnable();
  }
}
