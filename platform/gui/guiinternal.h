// Helpers shared by the layer's own sources; the code above never includes this.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QObject;
class QPixmap;
class QValidator;
class QWidget;
class TWindow;

namespace plat {

// Windows-1252 <-> Qt text. Characters the code page cannot hold become '?'.
QString toQString(std::string_view cp1252);
std::string fromQString(const QString& text);

// For the edit fields of edits and combo boxes: what the user types or
// pastes stays within the code page. A character it cannot hold turns into
// '?' in the field at once, so the field shows what the code above reads.
QValidator* codePageValidator(QObject* parent);

// A label's text as the old statics showed it: "&x" shows x (the mnemonic
// marker), "&&" shows one ampersand.
QString withoutMnemonics(std::string_view cp1252);

// The old platform's rule for reading a text into a caller's buffer: at most
// maxChars - 1 bytes and a terminator; returns the bytes copied. Nothing is
// written when the buffer is null or maxChars is below 1.
int copyText(std::string_view text, char* buffer, int maxChars);

// Marks a handler of the code above running: a command, a notification, a
// timer, a system command. The source is the object Qt is delivering from
// (the widget whose signal or event it is), if any.
//
// An object handed to deleteAfterHandlers while a handler runs is hidden at
// once (a widget) and deleted from the event loop once every handler that
// was running then has returned, and it is no longer the source, or an
// ancestor of the source, of a running handler: Qt may still be inside it.
class NotificationScope {
 public:
  explicit NotificationScope(QObject* source = nullptr);
  ~NotificationScope();
  NotificationScope(const NotificationScope&) = delete;
  NotificationScope& operator=(const NotificationScope&) = delete;
};
bool deliveringNotification();
void deleteAfterHandlers(QObject* object);

// Input blocking for disabled windows (see window.h): a blocked widget and
// every non-window widget inside it get no mouse or keyboard input.
void setInputBlocked(QWidget* widget, bool blocked);
bool inputBlocked(const QWidget* widget);
// From the first top-level window on: a window that is blocked (disabled, or
// by a modal window) and activated brings its blocker back above it.
void watchActivation();

// The width a window needs for the window manager to show its whole
// caption: the text in a bold title font and room for the title bar's icon
// and buttons.
int captionWidth(const QWidget* window, const QString& caption);

// Timers of a window end with its widget.
void killWindowTimers(const TWindow* window);

// The pixmap of a registered icon (a null pixmap for an unknown name).
QPixmap iconPixmap(std::string_view name);

// The em size (pixel size) of a font whose cell height comes nearest `cell`
// pixels, at most maxPixels.
int emForCell(const QFont& font, int cell, int maxPixels = 32767);
// The one cell height (screen pixels) of an old single-size screen face
// (Fixedsys, System), 0 for any other face.
int singleSizeCell(std::string_view face);

}  // namespace plat
