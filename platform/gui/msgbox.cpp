// Message boxes on QMessageBox, the test responder and the beep counter.
#include "platform/gui/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/text1252.h"
#include "platform/gui/guiinternal.h"
#include "platform/gui/window.h"

namespace {

plat::MessageBoxResponder& responder() {
  static plat::MessageBoxResponder r;
  return r;
}

std::optional<plat::MessageBoxRequest>& lastRequest() {
  static std::optional<plat::MessageBoxRequest> r;
  return r;
}

int beeps = 0;

// The buttons of a box, in the order the default-button flags count them.
std::vector<int> buttonsOf(unsigned flags) {
  switch (flags & 0x000F) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

// What Escape and closing answer; 0 where the box cannot be closed so.
int closeAnswer(const std::vector<int>& buttons) {
  for (int id : buttons)
    if (id == IDCANCEL) return IDCANCEL;
  return buttons.size() == 1 ? IDOK : 0;
}

QMessageBox::StandardButton standardButton(int id) {
  switch (id) {
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon iconOf(unsigned flags) {
  switch (flags & 0x00F0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// QMessageBox lets Escape press No or Abort; these boxes have no way out but
// their buttons.
class Box : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool closable = true;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!closable && event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!closable) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }
};

}  // namespace

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags) {
  plat::MessageBoxRequest request;
  request.text = text ? text : "";
  request.caption = caption ? caption : "Error";
  request.flags = flags;
  request.hasOwner = owner != nullptr;
  lastRequest() = request;

  if (plat::MessageBoxResponder answer = responder()) return answer(request);

  const std::vector<int> buttons = buttonsOf(flags);
  const int escape = closeAnswer(buttons);
  if (!QApplication::instance()) {
    // Nobody can be asked: say it on the terminal and take the cautious answer.
    std::fprintf(stderr, "%s: %s\n", plat::cp1252ToUtf8(request.caption).c_str(),
                 plat::cp1252ToUtf8(request.text).c_str());
    if (escape) return escape;
    return buttons.front() == IDABORT ? IDABORT : IDNO;
  }

  QWidget* parent = owner && owner->widget() ? owner->widget()->window() : nullptr;
  Box box(parent);
  box.setWindowTitle(plat::toQString(request.caption));
  box.setTextFormat(Qt::PlainText);  // user data in the text is never markup
  box.setText(plat::toQString(request.text));
  box.setIcon(iconOf(flags));
  std::vector<QPushButton*> made;
  for (int id : buttons) made.push_back(box.addButton(standardButton(id)));
  const std::size_t defaultNumber = (flags >> 8) & 0xF;
  box.setDefaultButton(made[defaultNumber < made.size() ? defaultNumber : 0]);
  box.closable = escape != 0;
  if (escape) box.setEscapeButton(made[static_cast<std::size_t>(
                  std::find(buttons.begin(), buttons.end(), escape) - buttons.begin())]);

  // The box sizes itself to its text (last, as the box lays itself out anew for its icon and
  // buttons); a long caption would be cut short.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(plat::captionWidth(&box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (std::size_t i = 0; i < made.size(); ++i)
    if (made[i] == clicked) return buttons[i];
  return escape ? escape : buttons.front();
}

void MessageBeep(unsigned) {
  ++beeps;
  if (QApplication::instance()) QApplication::beep();
}

namespace plat {

MessageBoxResponder setMessageBoxResponder(MessageBoxResponder r) {
  MessageBoxResponder previous = std::move(responder());
  responder() = std::move(r);
  return previous;
}

std::optional<MessageBoxRequest> lastMessageBox() { return lastRequest(); }

int beepCount() { return beeps; }

}  // namespace plat
