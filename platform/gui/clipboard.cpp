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
  // The cast gives null both before an application object exists and for a plain QCoreApplication,
  // so callers test the result first.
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
  // text() returns an empty string for missing text too, so hasText() is what tells no text from
  // an empty one.
  if (!data || !data->hasText()) return std::nullopt;
  return fromQString(data->text());
}

bool setClipboardData(std::string_view mimeType, std::string_view bytes, std::string_view cp1252Text) {
  QClipboard* board = clipboard();
  if (!board) return false;
  auto* data = new QMimeData;
  // The explicit sizes keep NUL bytes and need no terminator; QByteArray copies the bytes, so the
  // caller's buffer may go afterwards.
  data->setData(QString::fromLatin1(mimeType.data(), static_cast<qsizetype>(mimeType.size())),
                QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Both formats go into one QMimeData, because a separate setText on the clipboard would replace
  // the bytes.
  if (!cp1252Text.empty()) data->setText(toQString(cp1252Text));
  board->setMimeData(data);  // the clipboard owns it
  return true;
}

std::optional<std::string> clipboardData(std::string_view mimeType) {
  QClipboard* board = clipboard();
  if (!board) return std::nullopt;
  const QMimeData* data = board->mimeData();
  const QString type = QString::fromLatin1(mimeType.data(), static_cast<qsizetype>(mimeType.size()));
  if (!data || !data->hasFormat(type)) return std::nullopt;
  const QByteArray bytes = data->data(type);
  // Built with the size, the bytes 'a', 0, 'b' come back as three, not one.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace plat
