// The control bar and the status bar: a row of widgets in a frame.
#include "platform/gui/gadgets.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gui/cmdenable.h"
#include "platform/gui/frame.h"
#include "platform/gui/frameinternal.h"
#include "platform/gui/guiinternal.h"
#include "platform/gui/strings.h"

namespace {

// Builds rows of small widgets inside a QFrame and connects them to the window that owns the bar.
// Insert has a gadget create its own widget, then placeGadget picks the slot in the row. Button
// widgets report pointer and click events to the bar by command id; the bar passes a click to its
// parent's EvCommand and a hint to the parent if that is a frame window. A timer and each handled
// click run CommandEnable, which asks the parent whether a button is enabled. Handlers may destroy
// the bar or a gadget midway, so callbacks hold weak life tokens and test them before touching
// either.
constexpr int kIconSize = 16;
// How often the buttons follow their enablers while the bar is shown: often
// enough to look immediate, rare enough to cost nothing.
constexpr int kEnableIntervalMs = 200;

// None also lands in the default branch; its shadow has no effect because styleArea gives that
// style no frame shape.
QFrame::Shadow shadowOf(TGadget::TBorderStyle style) {
  switch (style) {
    case TGadget::Raised:
      return QFrame::Raised;
    case TGadget::Recessed:
      return QFrame::Sunken;
    default:
      return QFrame::Plain;
  }
}

void styleArea(QFrame* area, TGadget::TBorderStyle style) {
  area->setFrameShape(style == TGadget::None ? QFrame::NoFrame : QFrame::StyledPanel);
  area->setFrameShadow(shadowOf(style));
}

// The theme's icon wins over a registered one of the same name. If neither exists the result is a
// null QIcon, and the button stays without a picture.
QIcon iconNamed(const std::string& name) {
  const QString themeName = QString::fromStdString(name);
  if (!name.empty() && QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
  const QPixmap registered = plat::iconPixmap(name);
  return registered.isNull() ? QIcon() : QIcon(registered);
}

// A button's widget: tells its bar when the pointer comes and goes and when
// it is held down.
class ButtonWidget : public QToolButton {
 public:
  ButtonWidget(QWidget* parent, TGadgetWindow* bar, int id, std::weak_ptr<char> gadgetLife)
      : QToolButton(parent), bar_(bar), id_(id), gadgetLife_(std::move(gadgetLife)) {}

 protected:
  // The widget can outlive its gadget when deletion is put off until handlers return, so the bar
  // pointer is used only while the gadget's token holds. Enter and Leave are passed on for a
  // greyed button too, so EnterHints works there. Presses need the isEnabled() test because this
  // override runs before Qt's own handling drops mouse input for a disabled widget.
  bool event(QEvent* e) override {
    TGadgetWindow* bar = gadgetLife_.expired() ? nullptr : bar_;
    switch (e->type()) {
      case QEvent::Enter:
        if (bar) bar->buttonEntered(id_, true);
        break;
      case QEvent::Leave:
        if (bar) bar->buttonEntered(id_, false);
        break;
      case QEvent::MouseButtonPress:
        if (bar && isEnabled()) bar->buttonPressed(id_, true);
        break;
      case QEvent::MouseButtonRelease:
        if (bar && isEnabled()) bar->buttonPressed(id_, false);
        break;
      default:
        break;
    }
    return QToolButton::event(e);
  }

 private:
  // Not owned. The bar deletes its gadgets in its destructor, so a live gadget token also means
  // that this pointer is valid.
  TGadgetWindow* bar_;
  int id_;
  std::weak_ptr<char> gadgetLife_;
};

QWidget* hostOf(TWindow* parent) { return parent ? parent->widget() : nullptr; }

}  // namespace

// --- gadgets ---------------------------------------------------------------------------

struct TGadget::Impl {
  // Becomes null by itself if Qt destroys the widget first, for instance together with its parent
  // widget; the destructor then has nothing to delete.
  QPointer<QWidget> widget;
  std::shared_ptr<char> life = std::make_shared<char>();
};

TGadget::TGadget(int id) : id_(id), impl_(std::make_unique<Impl>()) {}

TGadget::~TGadget() {
  QWidget* w = impl_->widget;
  // The token must expire before the widget goes, so that events arriving during its deletion, or
  // while the deletion is put off, no longer reach the bar.
  impl_->life.reset();
  if (!w) return;
  if (plat::deliveringNotification())
    plat::deleteAfterHandlers(w);  // its own click may be running
  else
    delete w;
}

QWidget* TGadget::widget() const { return impl_->widget; }

std::weak_ptr<char> TGadget::lifeToken() const { return impl_->life; }

TButtonGadget::TButtonGadget(const char* iconName, int commandId)
    : TGadget(commandId), iconName_(iconName ? iconName : "") {}

// Without a widget the answer is true. Qt's isEnabled() is also false while a widget above the
// button is disabled.
bool TButtonGadget::GetEnabled() const { return !widget() || widget()->isEnabled(); }

QWidget* TButtonGadget::createWidget(TGadgetWindow& window, QWidget* parent) {
  auto* button = new ButtonWidget(parent, &window, GetId(), lifeToken());
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);  // a click leaves the focus where it was
  button->setIconSize(QSize(kIconSize, kIconSize));
  button->setIcon(iconNamed(iconName_));
  const int id = GetId();
  TGadgetWindow* bar = &window;
  std::weak_ptr<char> life = lifeToken();
  // The token is captured weakly; a strong copy would keep it from expiring when the gadget is
  // destroyed.
  QObject::connect(button, &QToolButton::clicked, button, [bar, id, life] {
    if (!life.expired()) bar->buttonClicked(id);
  });
  return button;
}

// The id 0 is shared by all separators. A negative size becomes 0, which gives a gap of no width.
TSeparatorGadget::TSeparatorGadget(int size) : TGadget(0), size_(std::max(0, size)) {}

QWidget* TSeparatorGadget::createWidget(TGadgetWindow&, QWidget* parent) {
  auto* gap = new QWidget(parent);
  gap->setFixedWidth(size_ * 2);
  return gap;
}

// --- gadget windows --------------------------------------------------------------------

TGadgetWindow::TGadgetWindow(TWindow* parent, const TFont* font)
    : TWindow(new QFrame(hostOf(parent)), parent, 0, true) {
  auto* area = static_cast<QFrame*>(widget());
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  if (font) SetFont(*font);
  // The timer is a child of the frame, so Qt deletes it along with the frame.
  auto* timer = new QTimer(area);
  timer->setInterval(kEnableIntervalMs);
  std::weak_ptr<char> life = life_;
  QObject::connect(timer, &QTimer::timeout, connectionContext(), [this, life] {
    if (!life.expired() && IsWindowVisible()) CommandEnable();
  });
  timer->start();
}

// The token goes first, so a timer tick or a CommandEnable still on the stack sees that the bar is
// gone. The gadgets are deleted here, before the base class destructor runs, and each removes its
// own widget.
TGadgetWindow::~TGadgetWindow() {
  life_.reset();
  dropResponseTable();
  for (TGadget* gadget : gadgets_) delete gadget;
  gadgets_.clear();
}

QWidget* TGadgetWindow::gadgetArea() const { return widget(); }

void TGadgetWindow::placeGadget(QWidget* gadget) {
  if (QWidget* area = gadgetArea()) area->layout()->addWidget(gadget);
}

// A gadget that already has a window is left alone, so inserting it twice neither duplicates it
// nor gives it two owners. If the bar has no widget, the gadget is still owned and listed but gets
// no widget, and CommandEnable skips it.
void TGadgetWindow::Insert(TGadget& gadget) {
  if (gadget.window_) return;  // it belongs to a window already
  gadget.window_ = this;
  gadgets_.push_back(&gadget);
  QWidget* area = gadgetArea();
  if (!area) return;
  QWidget* w = gadget.createWidget(*this, area);
  gadget.impl_->widget = w;
  placeGadget(w);
}

TGadget* TGadgetWindow::GadgetWithId(int id) const {
  for (TGadget* gadget : gadgets_)
    if (gadget->GetId() == id) return gadget;
  return nullptr;
}

// Enablers are the parent's code and may insert gadgets or destroy the bar. The loop therefore
// uses an index, which stays valid when the vector grows, tests the token after each call before
// reading any member, and checks that the slot still holds the same button before changing it.
void TGadgetWindow::CommandEnable() {
  TWindow* target = GetParent();
  if (!target) return;
  std::weak_ptr<char> life = life_;
  for (std::size_t i = 0; i < gadgets_.size(); ++i) {
    auto* button = dynamic_cast<TButtonGadget*>(gadgets_[i]);
    if (!button || !button->widget()) continue;
    TCommandEnabler ce(button->GetId());
    target->EvCommandEnable(ce);
    if (life.expired()) return;  // an enabler took the bar away
    if (i < gadgets_.size() && gadgets_[i] == button && button->widget())
      button->widget()->setEnabled(ce.GetEnabled());
  }
}

// In PressHints mode entering does nothing, but leaving still ends a hint that a press put up.
void TGadgetWindow::buttonEntered(int id, bool entered) {
  if (hintMode_ != EnterHints) {
    if (!entered) endHint();
    return;
  }
  if (entered)
    showHint(id);
  else
    endHint();
}

void TGadgetWindow::buttonPressed(int id, bool pressed) {
  if (hintMode_ != PressHints) return;
  if (pressed)
    showHint(id);
  else
    endHint();
}

void TGadgetWindow::buttonClicked(int id) {
  TWindow* target = GetParent();
  if (!target) return;
  // The command may close the window and the bar with it, so the token is taken before the call.
  // If the bar survives, the buttons are refreshed at once instead of at the next timer tick.
  std::weak_ptr<char> life = life_;
  target->EvCommand(id);
  if (!life.expired()) CommandEnable();
}

void TGadgetWindow::showHint(int id) {
  auto* frame = dynamic_cast<TFrameWindow*>(GetParent());
  if (!frame) return;
  const char* hint = plat::findString(static_cast<unsigned>(id));
  hinting_ = true;
  // A command without a string gives an empty hint, not null, because null means that the hint
  // ends.
  frame->SetHintText(hint ? hint : "");
}

void TGadgetWindow::endHint() {
  // The flag keeps a pointer merely passing over the buttons from clearing a hint that this bar
  // did not set.
  if (!hinting_) return;
  hinting_ = false;
  if (auto* frame = dynamic_cast<TFrameWindow*>(GetParent())) frame->SetHintText(nullptr);
}

// --- control bar -------------------------------------------------------------------------

TControlBar::TControlBar(TWindow* parent, const TFont* font) : TGadgetWindow(parent, font) {
  // The buttons stand at the left; the stretch after them takes the rest.
  static_cast<QHBoxLayout*>(gadgetArea()->layout())->addStretch(1);
  static_cast<QFrame*>(widget())->setFrameShape(QFrame::NoFrame);
}

void TControlBar::placeGadget(QWidget* gadget) {
  auto* row = static_cast<QHBoxLayout*>(gadgetArea()->layout());
  // The stretch stays last: with it alone count() is 1 and the first gadget goes to index 0, the
  // second to index 1.
  row->insertWidget(row->count() - 1, gadget);  // before the stretch
}

// --- status bar --------------------------------------------------------------------------

struct TStatusBar::Impl {
  std::string message;              // Windows-1252
  // An unset value means no hint; an empty string is a hint that blanks the area.
  std::optional<std::string> hint;  // stands in the area while set
  QLabel* area = nullptr;
  unsigned indicators = 0;
  struct Indicator {
    TModeIndicator mode;
    const char* text;
    QLabel* label = nullptr;
  };
  std::vector<Indicator> shown;
  // 0 means that no listener was registered, and the destructor then removes none.
  int listener = 0;
};

TStatusBar::TStatusBar(TWindow* parent, TGadget::TBorderStyle borderStyle, unsigned modeIndicators,
                       const TFont* font)
    : TGadgetWindow(parent, font), impl_(std::make_unique<Impl>()) {
  auto* bar = static_cast<QFrame*>(widget());
  bar->setFrameShape(QFrame::NoFrame);
  auto* row = static_cast<QHBoxLayout*>(bar->layout());
  row->setSpacing(2);
  impl_->area = new QLabel(bar);
  impl_->area->setTextFormat(Qt::PlainText);
  impl_->area->setMinimumWidth(1);  // a long message is cut, not widening the frame
  styleArea(impl_->area, borderStyle);
  row->addWidget(impl_->area, 1);
  impl_->indicators = modeIndicators;
  const Impl::Indicator all[] = {{CapsLock, "CAPS"}, {NumLock, "NUM"}, {Overtype, "OVR"}};
  for (Impl::Indicator indicator : all) {
    // With modeIndicators 5 (0x1 | 0x4) CAPS and OVR get labels and NUM is skipped.
    if (!(modeIndicators & indicator.mode)) continue;
    indicator.label = new QLabel(bar);
    indicator.label->setAlignment(Qt::AlignCenter);
    styleArea(indicator.label, borderStyle);
    // As wide as its text, shown or not, so the bar does not shift.
    const int margin = 2 * indicator.label->frameWidth() + 8;
    // The frame style must be set before this, since frameWidth() depends on it. A text 30 pixels
    // wide in a 1-pixel frame gives 30 + 2 + 8 = 40.
    indicator.label->setFixedWidth(
        indicator.label->fontMetrics().horizontalAdvance(QString::fromLatin1(indicator.text)) +
        margin);
    row->addWidget(indicator.label);
    impl_->shown.push_back(indicator);
  }
  if (!impl_->shown.empty()) {
    QPointer<QWidget> guard(bar);
    impl_->listener = plat::addModeListener([this, guard] {
      if (guard) showModes();
    });
  }
  showModes();
}

TStatusBar::~TStatusBar() {
  // The listener captures this, so it has to be removed before impl_ and the labels go.
  if (impl_->listener) plat::removeModeListener(impl_->listener);
}

void TStatusBar::placeGadget(QWidget* gadget) {
  auto* row = static_cast<QHBoxLayout*>(gadgetArea()->layout());
  // After the message area and the gadgets before it, ahead of the indicators.
  const int at = impl_->shown.empty() ? row->count() : row->indexOf(impl_->shown.front().label);
  // With two indicators the row starts as area 0, CAPS 1, NUM 2; the first gadget goes to 1, the
  // next to 2, so gadgets keep their order of insertion.
  row->insertWidget(at, gadget);
}

// The message is left untouched, so ending the hint can bring it back.
void TStatusBar::SetHintText(const char* text) {
  if (text)
    impl_->hint = text;
  else
    impl_->hint.reset();
  impl_->area->setText(plat::toQString(impl_->hint ? *impl_->hint : impl_->message));
}

// Returns the program's message even while a hint covers it.
std::string TStatusBar::readText() const { return impl_->message; }

void TStatusBar::writeText(const std::string& text) {
  impl_->message = text;
  impl_->hint.reset();  // the program's message comes before a hint
  if (impl_->area) impl_->area->setText(plat::toQString(text));
}

// Reads the state back from the label's text, which showModes leaves empty while the mode is off.
// An indicator that was not asked for in the constructor gives false.
bool TStatusBar::GetModeIndicator(TModeIndicator indicator) const {
  for (const Impl::Indicator& shown : impl_->shown)
    if (shown.mode == indicator) return !shown.label->text().isEmpty();
  return false;
}

void TStatusBar::showModes() {
  const plat::KeyboardModes& modes = plat::keyboardModes();
  for (const Impl::Indicator& indicator : impl_->shown) {
    const bool on = indicator.mode == CapsLock  ? modes.capsLock
                    : indicator.mode == NumLock ? modes.numLock
                                                : modes.overtype;
    indicator.label->setText(on ? QString::fromLatin1(indicator.text) : QString());
  }
}

// --- font --------------------------------------------------------------------------------

namespace {

// A point is 1/72 inch: 10 points at 96 dpi are 13.33, rounded to 13 pixels. Without a screen 96
// dpi is assumed.
int pixelsForPoints(int points) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(std::lround(points * dpi / 72.0));
}

// The application font needs an application object; a font made before there is one falls back to
// Arial.
std::string interfaceFace() {
  return QCoreApplication::instance() ? plat::fromQString(QApplication::font().family())
                                      : std::string("Arial");
}

}  // namespace

// A negative height is the character height: the size in points, in pixels.
TGadgetWindowFont::TGadgetWindowFont(int pointSize)
    : TFont(interfaceFace().c_str(), -pixelsForPoints(pointSize)) {}
