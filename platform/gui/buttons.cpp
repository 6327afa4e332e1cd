// Push buttons, check boxes, radio buttons and group boxes on Qt's buttons.
#include "platform/gui/buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gui/guiinternal.h"

namespace {

QWidget* hostOf(TWindow* parent) { return parent ? parent->widget() : nullptr; }

// The old check boxes and radio buttons took a click anywhere in their
// rectangle; Qt's take it only on the box and the text.
template <class Button>
class WholeAreaButton : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

}  // namespace

// --- TButton ----------------------------------------------------------------------

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                 bool isDefault)
    : TButton(new QPushButton(hostOf(parent)), parent, id, text, x, y, w, h) {
  static_cast<QPushButton*>(button())->setDefault(isDefault);
}

TButton::TButton(QAbstractButton* widget, TWindow* parent, int id, const char* text, int x, int y,
                 int w, int h)
    : TControl(widget, parent, id, x, y, w, h, 0) {
  if (text) writeText(text);
  QObject::connect(widget, &QAbstractButton::clicked, connectionContext(),
                   [this] { SendNotify(BN_CLICKED); });
}

QAbstractButton* TButton::button() const { return static_cast<QAbstractButton*>(widget()); }

bool TButton::Click() {
  QAbstractButton* b = button();
  if (!b || !b->isEnabled()) return false;
  b->click();
  return true;
}

bool TButton::IsDefault() const {
  auto* push = qobject_cast<QPushButton*>(button());
  return push && push->isDefault();
}

std::string TButton::readText() const {
  return button() ? plat::fromQString(button()->text()) : std::string();
}

void TButton::writeText(const std::string& text) {
  if (button()) button()->setText(plat::toQString(text));
}

// --- TCheckBox, TRadioButton -------------------------------------------------------

TCheckBox::TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TCheckBox(new WholeAreaButton<QCheckBox>(hostOf(parent)), parent, id, text, x, y, w, h) {}

TCheckBox::TCheckBox(QAbstractButton* widget, TWindow* parent, int id, const char* text, int x,
                     int y, int w, int h)
    : TButton(widget, parent, id, text, x, y, w, h) {}

void TCheckBox::SetCheck(int state) {
  QAbstractButton* b = button();
  if (!b) return;
  const bool checked = state == BST_CHECKED;
  // An exclusive group does not let its checked button go unchecked.
  QButtonGroup* group = b->group();
  const bool exclusive = group && group->exclusive() && !checked;
  if (exclusive) group->setExclusive(false);
  b->setChecked(checked);
  if (exclusive) group->setExclusive(true);
}

int TCheckBox::GetCheck() const {
  return button() && button()->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h,
                           bool startsGroup)
    : TCheckBox(new WholeAreaButton<QRadioButton>(hostOf(parent)), parent, id, text, x, y, w, h) {
  QAbstractButton* self = button();
  self->setAutoExclusive(false);  // Qt's would make every radio of the parent one group
  QButtonGroup* group = nullptr;
  if (!startsGroup && parent) {
    const std::vector<TWindow*> siblings = parent->Children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
      auto* radio = dynamic_cast<TRadioButton*>(*it);
      if (radio && radio != this) {
        group = radio->button() ? radio->button()->group() : nullptr;
        break;
      }
    }
  }
  if (!group)
    group = new QButtonGroup(hostOf(parent) ? static_cast<QObject*>(hostOf(parent)) : self);
  group->setExclusive(true);
  group->addButton(self);
}

// --- TGroupBox ---------------------------------------------------------------------

TGroupBox::TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(new QGroupBox(hostOf(parent)), parent, id, x, y, w, h, 0) {
  if (text) writeText(text);
}

std::string TGroupBox::readText() const {
  auto* box = static_cast<QGroupBox*>(widget());
  return box ? plat::fromQString(box->title()) : std::string();
}

void TGroupBox::writeText(const std::string& text) {
  if (auto* box = static_cast<QGroupBox*>(widget())) box->setTitle(plat::toQString(text));
}
