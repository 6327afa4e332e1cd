// TPaintWindow on a scroll area whose viewport paints through Paint, and
// TScroller on its two scroll bars.
#include "platform/gui/paintwindow.h"

#include <QAbstractScrollArea>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "platform/gui/guiinternal.h"

namespace plat {

namespace {

// A COLORREF keeps red in its lowest byte, so 0x0000FF gives QColor(255, 0, 0).
QColor colourOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Scroll bars hold int: a negative value becomes 0 and one above INT_MAX stops there instead of
// wrapping.
int toBarValue(long v) { return static_cast<int>(std::clamp<long>(v, 0, INT_MAX)); }

}  // namespace

// The widget behind a TPaintWindow. It keeps a plain pointer to its owner and follows it only
// after alive() has agreed, since Qt may still deliver events while the owner is going away.
class PaintArea : public QAbstractScrollArea {
 public:
  PaintArea(QWidget* parent, TPaintWindow* owner, std::weak_ptr<char> life)
      : QAbstractScrollArea(parent), owner_(owner), life_(std::move(life)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the background itself, in the owner's colour.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    updateBars();
  }

  // Scroll bars as the owner's scroller (if any) and the viewport's size say.
  void updateBars() {
    const TScroller* s = alive() ? owner_->GetScroller() : nullptr;
    auto set = [](QScrollBar* bar, long range, int unit, int room) {
      // Only whole units count as fitting: 200 pixels at 16 a unit give 12, so a range of 100 ends
      // at 88 and a page is 12 steps. A range that fits entirely ends at 0, which hides the bar.
      const long fit = room / std::max(1, unit);
      bar->setRange(0, toBarValue(std::max(0L, range - fit)));
      bar->setSingleStep(1);
      bar->setPageStep(std::max(1, toBarValue(fit)));
    };
    if (!s) {
      horizontalScrollBar()->setRange(0, 0);
      verticalScrollBar()->setRange(0, 0);
      return;
    }
    set(horizontalScrollBar(), s->XRange(), s->XUnit(), viewport()->width());
    set(verticalScrollBar(), s->YRange(), s->YUnit(), viewport()->height());
  }

  // The picture's pixel at the viewport's top-left corner.
  QPoint offset() const {
    const TScroller* s = alive() ? owner_->GetScroller() : nullptr;
    if (!s) return {};
    return {horizontalScrollBar()->value() * s->XUnit(), verticalScrollBar()->value() * s->YUnit()};
  }

  void forget() { owner_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter painter(viewport());
    if (!alive()) return;
    // The fill is in viewport coordinates, so it has to come before the painter is translated.
    painter.fillRect(e->rect(), colourOf(owner_->GetBkgndColor()));
    const QPoint origin = offset();
    // At position 3 with a unit of 16 the picture moves 48 pixels left or up, and the exposed
    // rectangle shifts by +48 to match.
    painter.translate(-origin.x(), -origin.y());
    const QRect r = e->rect().translated(origin);
    // Right and bottom are exclusive here; QRect::right() would be one pixel less.
    TRect rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    TDC dc(painter);
    // Cleared before Paint, so that an Invalidate made inside Paint stays pending.
    owner_->invalid_ = false;
    NotificationScope scope(this);
    owner_->Paint(dc, true, rect);
  }

  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    // How many units fit depends on the viewport's size, so the ranges are worked out again before
    // the owner hears of the new size.
    updateBars();
    if (!alive()) return;
    const unsigned type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    NotificationScope scope(this);
    owner_->EvSize(type, TSize{width(), height()});
  }

 private:
  bool alive() const { return owner_ && !life_.expired(); }

  TPaintWindow* owner_;
  std::weak_ptr<char> life_;
};

}  // namespace plat

TPaintWindow::TPaintWindow(TWindow* parent, const char* title)
    : TWindow(static_cast<QWidget*>(nullptr), parent, 0, true) {
  // The members are initialised before this body runs, so life_ and the null scroller_ are ready
  // when PaintArea's constructor reads them.
  attachWidget(new plat::PaintArea(parent ? parent->widget() : nullptr, this, life_), true);
  if (title) SetText(title);
}

TPaintWindow::TPaintWindow(TWindow* parent, const char* title, unsigned style)
    : TWindow(static_cast<QWidget*>(nullptr), parent, 0, true) {
  auto* area = new plat::PaintArea(parent ? parent->widget() : nullptr, this, life_);
  // A window before the layer's hooks see it: they treat top-level windows
  // apart.
  if (style & WS_POPUP) area->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  attachWidget(area, true);
  if (title) SetText(title);
}

bool TPaintWindow::Create() {
  if (!setUp_) {
    // Set first, so a Create called from within SetupWindow does not run it again.
    setUp_ = true;
    SetupWindow();
  }
  return true;
}

void TPaintWindow::SetupWindow() {}

// The order matters: the area forgets its owner before anything is torn down, and the scroller
// loses its window_ before deletion so that its destructor does not call back into detachScroller.
TPaintWindow::~TPaintWindow() {
  if (plat::PaintArea* a = area()) a->forget();
  life_.reset();
  if (scroller_) {
    scroller_->window_ = nullptr;
    delete scroller_;
    scroller_ = nullptr;
  }
  destroyWidget();
}

// The cast holds because both constructors attach a PaintArea; a null widget stays null.
plat::PaintArea* TPaintWindow::area() const { return static_cast<plat::PaintArea*>(widget()); }

void TPaintWindow::Paint(TDC&, bool, TRect&) {}

void TPaintWindow::SetBkgndColor(COLORREF color) {
  background_ = color;
  Invalidate(true);
}

COLORREF TPaintWindow::GetBkgndColor() const { return background_; }

void TPaintWindow::Invalidate(bool) {
  plat::PaintArea* a = area();
  if (!a) return;
  invalid_ = true;
  a->viewport()->update();
}

void TPaintWindow::UpdateWindow() {
  plat::PaintArea* a = area();
  // repaint() runs paintEvent at once, which clears invalid_, so a second call without a new
  // Invalidate does nothing.
  if (a && invalid_ && a->isVisible()) a->viewport()->repaint();
}

// Takes ownership, so the scroller must come from new. The new one is stored before the old one is
// deleted, and the old one is cut loose first.
void TPaintWindow::attachScroller(TScroller* scroller) {
  if (scroller_ == scroller) return;
  TScroller* old = scroller_;
  scroller_ = scroller;
  if (old) {
    old->window_ = nullptr;
    delete old;
  }
  scrollerChanged();
}

void TPaintWindow::detachScroller(TScroller* scroller) {
  // A scroller that is not the current one must not clear its successor.
  if (scroller_ != scroller) return;
  scroller_ = nullptr;
  scrollerChanged();
}

void TPaintWindow::scrollerChanged() {
  if (plat::PaintArea* a = area()) {
    a->updateBars();
    // A change of units moves the picture even where the bar values stay: position 3 goes from
    // pixel 48 to 60 when the unit grows from 16 to 20.
    a->viewport()->update();
  }
}

TScroller::TScroller(TPaintWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : window_(window),
      xUnit_(std::max(1, xUnit)),
      yUnit_(std::max(1, yUnit)),
      xRange_(std::max(0L, xRange)),
      yRange_(std::max(0L, yRange)) {
  // Comes last, as attaching makes the window read the units and ranges at once.
  if (window_) window_->attachScroller(this);
}

TScroller::~TScroller() {
  // window_ is null here when the window itself is deleting the scroller.
  if (window_) window_->detachScroller(this);
}

void TScroller::SetUnits(int xUnit, int yUnit) {
  xUnit_ = std::max(1, xUnit);
  yUnit_ = std::max(1, yUnit);
  if (window_) window_->scrollerChanged();
}

void TScroller::SetRange(long xRange, long yRange) {
  xRange_ = std::max(0L, xRange);
  yRange_ = std::max(0L, yRange);
  if (window_) window_->scrollerChanged();
}

// Does nothing without a window. With bars ending at 88, ScrollTo(500, -5) lands on (88, 0).
void TScroller::ScrollTo(long x, long y) {
  plat::PaintArea* a = window_ ? window_->area() : nullptr;
  if (!a) return;
  // The bars keep the values within their ranges and repaint on a change.
  a->horizontalScrollBar()->setValue(plat::toBarValue(x));
  a->verticalScrollBar()->setValue(plat::toBarValue(y));
}

void TScroller::ScrollBy(long dx, long dy) { ScrollTo(XPos() + dx, YPos() + dy); }

// The scroller stores no position of its own; the bar's value is the only copy, and without a
// window the answer is 0.
long TScroller::XPos() const {
  plat::PaintArea* a = window_ ? window_->area() : nullptr;
  return a ? a->horizontalScrollBar()->value() : 0;
}

long TScroller::YPos() const {
  plat::PaintArea* a = window_ ? window_->area() : nullptr;
  return a ? a->verticalScrollBar()->value() : 0;
}

// The maximum is the one updateBars last set, so it changes with the window's size as well as with
// range and units.
long TScroller::XMaxPos() const {
  plat::PaintArea* a = window_ ? window_->area() : nullptr;
  return a ? a->horizontalScrollBar()->maximum() : 0;
}

long TScroller::YMaxPos() const {
  plat::PaintArea* a = window_ ? window_->area() : nullptr;
  return a ? a->verticalScrollBar()->maximum() : 0;
}
