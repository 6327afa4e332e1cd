// The clipboard's plain text on QClipboard.
#include "platform/gui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/gui/guiinternal.h"

namespace plat {

namespace {
// Only an application with a GUI has one.
QClipboard* clipboard() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  return QGuiApplication::clipboard();
}
}  // namespace

bool setClipboardText(std::string_view cp1252) {
  QClipboard* board = clipboard();
  if (!board) return false;
  board->setText(toQString(cp1252));
  return true;
}

std::optional<std::string> clipboardText() {
  QClipboard* board = clipboard();
  if (!board) return std::nullopt;
  const QMimeData* data = board->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return fromQString(data->text());
}

}  // namespace plat
