// TDialog on QDialog, built from the registered templates.
#include "platform/gui/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "platform/gui/guiinternal.h"
#include "platform/gui/static.h"

namespace plat {

namespace {
ModalDialogHandler& modalHandler() {
  static ModalDialogHandler handler;
  return handler;
}
}  // namespace

ModalDialogHandler setModalDialogHandler(ModalDialogHandler handler) {
  ModalDialogHandler previous = std::move(modalHandler());
  modalHandler() = std::move(handler);
  return previous;
}

// The dialog's window. Enter, Escape and Qt's own accept and reject become the
// old commands; the dialog closes only through Destroy.
class DialogWidget : public QDialog {
 public:
  DialogWidget(QWidget* parent, Qt::WindowFlags flags, bool framed)
      : QDialog(parent, flags), framed_(framed) {}

  TDialog* owner = nullptr;  // null once the object has let go of the window

  void accept() override { command(IDOK); }
  void reject() override { command(IDCANCEL); }

  // Ends the modal loop (Destroy of a modal dialog).
  void finish(int result) { QDialog::done(result); }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
      QDialog::keyPressEvent(e);
      return;
    }
    switch (e->key()) {
      case Qt::Key_Escape:
        command(IDCANCEL);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        enter();
        return;
      default:
        QDialog::keyPressEvent(e);
    }
  }

  void paintEvent(QPaintEvent* e) override {
    QDialog::paintEvent(e);
    if (!framed_) return;
    // A window without a title bar may get no frame from the window manager.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
  }

 private:
  void command(int id) {
    if (owner) owner->EvCommand(id);
  }

  void enter() {
    QPushButton* target = qobject_cast<QPushButton*>(focusWidget());
    if (target && target->isEnabled() && target->isVisible()) {
      target->click();
      return;
    }
    // The default button; one that is disabled or hidden takes Enter and
    // does nothing with it, as the old dialogs did (only a dialog without a
    // default button hears IDOK).
    bool hasDefault = false;
    for (QPushButton* button : findChildren<QPushButton*>()) {
      if (!button->isDefault()) continue;
      hasDefault = true;
      if (button->isEnabled() && button->isVisible()) {
        button->click();
        return;
      }
    }
    if (hasDefault)
      QApplication::beep();
    else
      command(IDOK);
  }

  bool framed_;
};

}  // namespace plat

namespace {

Qt::WindowFlags flagsOf(unsigned style) {
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (style & WS_CAPTION)
    flags |= Qt::WindowTitleHint;
  else
    flags |= Qt::FramelessWindowHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

plat::DialogWidget* dialogWidget(const TWindow& w) {
  return static_cast<plat::DialogWidget*>(w.widget());
}

// The control object of one template line, made in the dialog.
TControl* makeControl(TDialog* dialog, const plat::DialogControl& c, TSize base, bool startsGroup) {
  using plat::ControlKind;
  const TRect r = plat::dialogUnitsToPixels(c.rect, base);
  const int x = r.left, y = r.top, w = r.Width(), h = r.Height();
  const char* text = c.text.c_str();
  const unsigned style = c.style & 0xFFFF;
  switch (c.kind) {
    case ControlKind::PushButton:
      return new TButton(dialog, c.id, text, x, y, w, h, false);
    case ControlKind::DefPushButton:
      return new TButton(dialog, c.id, text, x, y, w, h, true);
    case ControlKind::CheckBox:
      return new TCheckBox(dialog, c.id, text, x, y, w, h);
    case ControlKind::AutoRadioButton:
      return new TRadioButton(dialog, c.id, text, x, y, w, h, startsGroup);
    case ControlKind::GroupBox:
      return new TGroupBox(dialog, c.id, text, x, y, w, h);
    case ControlKind::LeftText:
      return new TStatic(dialog, c.id, text, x, y, w, h, SS_LEFT);
    case ControlKind::CenteredText:
      return new TStatic(dialog, c.id, text, x, y, w, h, SS_CENTER);
    case ControlKind::RightText:
      return new TStatic(dialog, c.id, text, x, y, w, h, SS_RIGHT);
    case ControlKind::Edit:
      return new TEdit(dialog, c.id, text, x, y, w, h, c.limit, style);
    case ControlKind::ListBox:
      return new TListBox(dialog, c.id, x, y, w, h, style);
    case ControlKind::ComboBox:
      return new TComboBox(dialog, c.id, x, y, w, h, style);
    case ControlKind::Icon:
      return new plat::IconControl(dialog, c.id, text, x, y);
  }
  return nullptr;
}

}  // namespace

TDialog::TDialog(TWindow* parent, int resourceId)
    : TWindow(static_cast<QWidget*>(nullptr), parent, 0, true), resourceId_(resourceId) {}

TDialog::~TDialog() {
  dropResponseTable();
  if (auto* w = dialogWidget(*this)) w->owner = nullptr;
  // The controls go with the window, before the widget they live in.
  for (TWindow* child : Children())
    if (dynamic_cast<TControl*>(child)) delete child;
  destroyWidget();
}

bool TDialog::buildWindow() {
  if (widget()) return true;
  const plat::DialogTemplate* t = plat::findDialogTemplate(resourceId_);
  if (!t) return false;

  QWidget* owner = GetParent() ? GetParent()->widget() : nullptr;
  auto* w = new plat::DialogWidget(owner, flagsOf(t->style), !(t->style & WS_CAPTION));
  w->owner = this;
  w->setWindowTitle(plat::toQString(t->caption));
  const TSize base = plat::dialogBaseUnits();
  const TRect size = plat::dialogUnitsToPixels({0, 0, t->rect.cx, t->rect.cy}, base);
  // Wide enough for the caption too: the extra room stays at the right.
  const int width = (t->style & WS_CAPTION) ? std::max(size.Width(), plat::captionWidth(w, w->windowTitle()))
                                            : size.Width();
  w->setFixedSize(width, size.Height());
  attachWidget(w, true);

  // A radio button begins a group after any control that begins one.
  bool groupPending = true;
  for (const plat::DialogControl& c : t->controls) {
    if (c.style & plat::ControlGroup) groupPending = true;
    const bool startsGroup = c.kind == plat::ControlKind::AutoRadioButton && groupPending;
    if (c.kind == plat::ControlKind::AutoRadioButton) groupPending = false;
    TControl* control = makeControl(this, c, base, startsGroup);
    if (!control) continue;
    if (c.style & plat::ControlHidden) control->Show(SW_HIDE);
    if (c.style & plat::ControlDisabled) control->EnableWindow(false);
  }

  std::weak_ptr<char> life = life_;
  SetupWindow();
  if (life.expired() || !widget()) return !life.expired();
  EvInitDialog();
  return true;
}

bool TDialog::Create() {
  if (widget()) return true;
  if (!buildWindow()) return false;
  const plat::DialogTemplate* t = plat::findDialogTemplate(resourceId_);
  if (widget() && t && (t->style & WS_VISIBLE)) Show(SW_SHOW);
  return true;
}

int TDialog::Execute() {
  if (widget()) return -1;  // already open modeless
  modal_ = true;
  result_ = IDCANCEL;
  std::weak_ptr<char> life = life_;
  if (!buildWindow()) {
    if (!life.expired()) modal_ = false;
    return -1;
  }
  if (life.expired()) return IDCANCEL;
  if (!widget()) {  // it closed itself while it was set up
    modal_ = false;
    return result_;
  }

  // Modal to its owner (and the windows that own that), or to the whole
  // program; the window manager keeps it above the windows it blocks.
  if (auto* w = dialogWidget(*this)) w->setWindowModality(GetParent() ? Qt::WindowModal : Qt::ApplicationModal);
  plat::ModalDialogHandler handler = plat::modalHandler();
  if (handler) {
    Show(SW_SHOW);
    const int answer = handler(*this);
    if (life.expired()) return answer;
    if (widget()) Destroy(answer);
  } else if (auto* w = dialogWidget(*this)) {
    inModalLoop_ = true;
    QPointer<plat::DialogWidget> guard(w);
    w->exec();
    if (life.expired()) return IDCANCEL;
    if (inModalLoop_) {
      // The loop ended without Destroy (the window was closed under it).
      inModalLoop_ = false;
      if (guard && widget()) Destroy(result_);
    } else {
      destroyWidget();  // Destroy ended the loop and left the window to us
    }
  }
  modal_ = false;
  return result_;
}

void TDialog::SetWindowIcon(const char* iconName) {
  QWidget* w = widget();
  if (!w || !iconName) return;
  const QPixmap picture = plat::iconPixmap(iconName);
  if (!picture.isNull()) w->setWindowIcon(QIcon(picture));
}

void TDialog::CloseWindow(int result) {
  if (!widget()) return;
  std::weak_ptr<char> life = life_;
  if (CanClose() && !life.expired()) Destroy(result);
}

void TDialog::Destroy(int result) {
  auto* w = dialogWidget(*this);
  if (!w) return;
  result_ = result;
  for (TWindow* child : Children())
    if (dynamic_cast<TControl*>(child)) delete child;
  w->owner = nullptr;
  if (inModalLoop_) {
    // Execute destroys the window once its loop has ended.
    inModalLoop_ = false;
    w->hide();
    w->finish(result);
    return;
  }
  destroyWidget();
}

void TDialog::SetupWindow() {}

void TDialog::EvInitDialog() {}

const char* TDialog::GetClassName() const { return "TDialog"; }

int TDialog::GetDlgItemText(int id, char* buffer, int maxChars) const {
  TWindow* control = ChildWithId(id);
  if (!control) {
    plat::copyText({}, buffer, maxChars);
    return 0;
  }
  return control->GetText(buffer, maxChars);
}

void TDialog::SetDlgItemText(int id, const char* text) {
  if (TWindow* control = ChildWithId(id)) control->SetText(text);
}

void TDialog::CheckDlgButton(int id, int state) {
  if (auto* box = ControlWithId<TCheckBox>(id)) box->SetCheck(state);
}

int TDialog::IsDlgButtonChecked(int id) const {
  auto* box = ControlWithId<TCheckBox>(id);
  return box ? box->GetCheck() : BST_UNCHECKED;
}

bool TDialog::PressButton(int id) {
  if (auto* button = ControlWithId<TButton>(id)) return button->Click();
  if ((id == IDOK || id == IDCANCEL) && widget()) {
    EvCommand(id);
    return true;
  }
  return false;
}

void TDialog::DefaultCommand(int id) {
  if (id == IDOK)
    CmOk();
  else if (id == IDCANCEL)
    CmCancel();
}

void TDialog::CmOk() { CloseWindow(IDOK); }

void TDialog::CmCancel() { CloseWindow(IDCANCEL); }

void TDialog::EvClose() { EvCommand(IDCANCEL); }
