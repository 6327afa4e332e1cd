// The application object of the tests and what they do in place of the user
// (library platform_gui_testing, which only tests link).
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/filedialog.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/testing.h"
#include "platform/gui/window.h"

namespace plat {

void ensureTestApplication() {
  if (QApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "reelbook-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down from a static destructor at exit can run
  // after Qt's own statics are gone.
  new QApplication(argc, argv);
  // No test waits for a person.
  setModalDialogHandler([](TDialog& dialog) {
    ADD_FAILURE() << "Unexpected modal dialog " << dialog.GetResourceId();
    return IDCANCEL;
  });
  // Nor for a message box: one that no script expects fails the test.
  setMessageBoxResponder([](const MessageBoxRequest& box) {
    ADD_FAILURE() << "Unexpected message box \"" << box.text << "\" / \"" << box.caption << "\"";
    return IDCANCEL;
  });
  setFileDialogResponder([](const FileDialogRequest& request) -> std::optional<FileDialogResult> {
    ADD_FAILURE() << "Unexpected file dialog \"" << request.caption << "\"";
    return std::nullopt;
  });
}

namespace testing {

namespace {

QMouseEvent* mouseEvent(QWidget* w, QEvent::Type type) {
  const QPointF local(w->width() / 2.0, w->height() / 2.0);
  const QPointF global = w->mapToGlobal(local);
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  return new QMouseEvent(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
}

void sendKey(TWindow& window, int key) {
  QWidget* w = window.widget();
  if (!w) return;
  QWidget* target = w->focusWidget() ? w->focusWidget() : w;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

}  // namespace

namespace {

// Mouse events on the middle of a list line, in its viewport.
bool mouseOnLine(TListBox& list, int index, std::initializer_list<QEvent::Type> types) {
  auto* view = qobject_cast<QListView*>(list.widget());
  if (!view || !view->model() || index < 0 || index >= view->model()->rowCount()) return false;
  const QModelIndex row = view->model()->index(index, 0);
  view->scrollTo(row);
  const QRect r = view->visualRect(row);
  if (!r.isValid()) return false;
  QWidget* viewport = view->viewport();
  const QPointF local(r.left() + 4, r.center().y());
  const QPointF global = viewport->mapToGlobal(local);
  for (QEvent::Type type : types) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  }
  return true;
}

}  // namespace

bool clickLineAsUser(TListBox& list, int index) {
  return mouseOnLine(list, index, {QEvent::MouseButtonPress, QEvent::MouseButtonRelease});
}

bool doubleClickLineAsUser(TListBox& list, int index) {
  return mouseOnLine(list, index,
                     {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease});
}

void clickAsUser(TWindow& window) {
  QWidget* w = window.widget();
  if (!w) return;
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent* e = mouseEvent(w, type);
    QApplication::sendEvent(w, e);
    delete e;
  }
}

void postClickAsUser(TWindow& window) {
  QWidget* w = window.widget();
  if (!w) return;
  QApplication::postEvent(w, mouseEvent(w, QEvent::MouseButtonPress));
  QApplication::postEvent(w, mouseEvent(w, QEvent::MouseButtonRelease));
}

void pressEnterAsUser(TWindow& window) { sendKey(window, Qt::Key_Return); }

void pressEscapeAsUser(TWindow& window) { sendKey(window, Qt::Key_Escape); }

void minimizeAsUser(TWindow& window) {
  // What Qt does when the window manager reports the new state.
  if (QWidget* w = window.widget()) w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

void restoreAsUser(TWindow& window) {
  if (QWidget* w = window.widget()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

void closeAsUser(TWindow& window) {
  QWidget* w = window.widget();
  if (!w) return;
  // The window manager's close arrives as a spontaneous event.
  // (sendEvent would take the mark off again.)
  QCloseEvent e;
  QSpontaneKeyEvent::setSpontaneous(&e);
  QApplication::instance()->notify(w, &e);
}

}  // namespace testing

}  // namespace plat

// LeakSanitizer: fontconfig keeps what it parsed from its configuration files
// for the life of the process and never frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

COLORREF plat::testing::windowPixel(TWindow& window, int x, int y) {
  QWidget* w = window.widget();
  if (!w) return RGB(255, 255, 255);
  const QImage image = w->grab().toImage();
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return RGB(255, 255, 255);
  const QColor c = image.pixelColor(x, y);
  return RGB(c.red(), c.green(), c.blue());
}
