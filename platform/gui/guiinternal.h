// Helpers shared by the layer's own sources; the code above never includes this.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace plat {

// Windows-1252 <-> Qt text. Characters the code page cannot hold become '?'.
QString toQString(std::string_view cp1252);
std::string fromQString(const QString& text);

// The old platform's rule for reading a text into a caller's buffer: at most
// maxChars - 1 bytes and a terminator; returns the bytes copied. Nothing is
// written when the buffer is null or maxChars is below 1.
int copyText(std::string_view text, char* buffer, int maxChars);

// Marks a notification being delivered to the code above. A window destroyed
// by its handler keeps its widget (hidden, disconnected) until control is back
// in the event loop, because Qt is still inside that widget's signal.
class NotificationScope {
 public:
  NotificationScope();
  ~NotificationScope();
  NotificationScope(const NotificationScope&) = delete;
  NotificationScope& operator=(const NotificationScope&) = delete;
};
bool deliveringNotification();

}  // namespace plat
