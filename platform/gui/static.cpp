// Static texts and icons on QLabel.
#include "platform/gui/static.h"

#include <QLabel>
#include <QPixmap>

#include "platform/gui/guiinternal.h"

namespace {
// Both controls wrap a QLabel and keep the text or icon name as given, apart from what the label
// shows. A setter stores the value first and then updates the label if the widget exists, so
// reading back never asks the label.
QWidget* hostOf(TWindow* parent) { return parent ? parent->widget() : nullptr; }

Qt::Alignment alignmentOf(unsigned style) {
  // Only the low two bits choose; the value 3, which has no style, falls to left.
  switch (style & 0x3) {
    case SS_CENTER:
      return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT:
      return Qt::AlignRight | Qt::AlignTop;
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}
}  // namespace

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 unsigned style)
    : TControl(new QLabel(hostOf(parent)), parent, id, x, y, w, h, style) {
  auto* label = static_cast<QLabel*>(widget());
  label->setTextFormat(Qt::PlainText);  // user data in a text is never markup
  label->setAlignment(alignmentOf(style));
  label->setWordWrap(true);
  if (text) writeText(text);
}

std::string TStatic::readText() const { return text_; }

void TStatic::writeText(const std::string& text) {
  text_ = text;
  if (auto* label = static_cast<QLabel*>(widget())) label->setText(plat::withoutMnemonics(text));
}

namespace plat {

IconControl::IconControl(TWindow* parent, int id, const char* iconName, int x, int y)
    : TControl(new QLabel(hostOf(parent)), parent, id, x, y, 0, 0, 0) {
  SetIcon(iconName);
}

void IconControl::SetIcon(const char* iconName) {
  name_ = iconName ? iconName : "";
  auto* label = static_cast<QLabel*>(widget());
  if (!label) return;
  const QPixmap pixmap = iconPixmap(name_);
  label->setPixmap(pixmap);
  // The constructor passes a size of 0 by 0, so the control gets its size here; a null pixmap
  // shrinks it back to nothing.
  label->resize(pixmap.isNull() ? QSize(0, 0) : pixmap.size());
}

}  // namespace plat
