// TWindow and the layer's shared text helpers.
#include "platform/gui/window.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/text1252.h"
#include "platform/gui/font.h"
#include "platform/gui/guiinternal.h"

namespace plat {

QString toQString(std::string_view cp1252) {
  return QString::fromStdString(cp1252ToUtf8(cp1252));
}

std::string fromQString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

int copyText(std::string_view text, char* buffer, int maxChars) {
  if (!buffer || maxChars < 1) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxChars - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

namespace {
int notificationDepth = 0;
}

NotificationScope::NotificationScope() { ++notificationDepth; }
NotificationScope::~NotificationScope() { --notificationDepth; }
bool deliveringNotification() { return notificationDepth > 0; }

}  // namespace plat

struct TWindow::Impl {
  QPointer<QWidget> widget;
  bool ownsWidget = true;
  TWindow* parent = nullptr;
  std::vector<TWindow*> children;
  int id = 0;
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
};

TWindow::TWindow(TWindow* parent, const char* title)
    : TWindow(new QWidget(parent ? parent->widget() : nullptr), parent, 0, true) {
  if (title) SetText(title);
}

TWindow::TWindow(QWidget* widget, TWindow* parent, int id, bool ownsWidget)
    : impl_(std::make_unique<Impl>()) {
  impl_->widget = widget;
  impl_->ownsWidget = ownsWidget;
  impl_->parent = parent;
  impl_->id = id;
  if (parent) parent->impl_->children.push_back(this);
}

TWindow::~TWindow() {
  // Children go first, while the widgets they live in still exist; each one
  // takes itself off this list.
  while (!impl_->children.empty()) delete impl_->children.back();
  if (impl_->parent) {
    auto& siblings = impl_->parent->impl_->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  destroyWidget();
}

void TWindow::destroyWidget() {
  impl_->context.reset();  // ends every connection made for this object
  QWidget* w = impl_->widget;
  impl_->widget = nullptr;
  if (!w || !impl_->ownsWidget) return;
  if (plat::deliveringNotification()) {
    w->hide();
    w->deleteLater();
  } else {
    delete w;
  }
}

QObject* TWindow::connectionContext() const { return impl_->context.get(); }

QWidget* TWindow::widget() const { return impl_->widget; }

TWindow* TWindow::GetParent() const { return impl_->parent; }

int TWindow::GetId() const { return impl_->id; }

TWindow* TWindow::ChildWithId(int id) const {
  for (TWindow* child : impl_->children)
    if (child->GetId() == id) return child;
  return nullptr;
}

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

void TWindow::Show(int cmdShow) {
  if (!impl_->widget) return;
  if (cmdShow == SW_HIDE)
    impl_->widget->hide();
  else
    impl_->widget->show();
}

bool TWindow::IsWindowVisible() const { return impl_->widget && impl_->widget->isVisible(); }

void TWindow::EnableWindow(bool enable) {
  if (impl_->widget) impl_->widget->setEnabled(enable);
}

bool TWindow::IsWindowEnabled() const {
  return impl_->widget && !impl_->widget->testAttribute(Qt::WA_ForceDisabled);
}

void TWindow::SetFocus() {
  if (impl_->widget) impl_->widget->setFocus(Qt::OtherFocusReason);
}

void TWindow::SetFont(const TFont& font) {
  if (impl_->widget) impl_->widget->setFont(font.qfont());
}
