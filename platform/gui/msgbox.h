// Message boxes and beeps.
//
// MessageBox shows a modal box with the old button sets and returns the
// button pressed. Escape and the close button answer IDCANCEL where the box
// has a Cancel button and IDOK for a box with OK alone; the other boxes
// (Yes/No, Abort/Retry/Ignore) cannot be closed without a button. A box makes
// no sound of its own: a beep comes only from MessageBeep.
//
// Without a person: when a responder is set, no box is shown and the
// responder's answer is returned. Every box asked for is recorded.
#pragma once

#include <functional>
#include <optional>
#include <string>

class TWindow;

// Buttons.
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_RETRYCANCEL = 0x0005;
// Icons.
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
// Which button Enter presses, counted in the order of the button set above.
inline constexpr unsigned MB_DEFBUTTON1 = 0x0000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Texts are Windows-1252; a null caption shows "Error", as the old system did.
// The box is modal to the owner's window, or to the application without one.
int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags);

// Sounds the desktop's bell (the type is the old sound choice; all sound alike).
void MessageBeep(unsigned type);

namespace plat {

struct MessageBoxRequest {
  std::string text;     // Windows-1252, as asked
  std::string caption;  // Windows-1252, as shown
  unsigned flags = 0;
  bool hasOwner = false;
};

using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;

// Installs a responder (an empty one: real boxes again); returns the previous one.
MessageBoxResponder setMessageBoxResponder(MessageBoxResponder responder);

// The last box asked for, shown or answered by a responder.
std::optional<MessageBoxRequest> lastMessageBox();

// How many times MessageBeep was called in this process.
int beepCount();

}  // namespace plat
