// What tests do in place of the user (library platform_gui_testing, which
// only tests link). The events go the way the user's would, through Qt's
// delivery, so a disabled window drops them as it drops the user's.
//
// plat::ensureTestApplication (application.h) also makes an unexpected modal
// dialog fail the test: until a test sets its own modal-dialog handler
// (dialog.h), Execute reports a failure and answers IDCANCEL.
#pragma once

class TWindow;

namespace plat::testing {

// A left-button click at the middle of the window, delivered now.
void clickAsUser(TWindow& window);
// The same click posted: it arrives when the message loop or a pump runs next.
void postClickAsUser(TWindow& window);
// Enter or Escape to the keyboard focus of the window (or the window itself).
void pressEnterAsUser(TWindow& window);
void pressEscapeAsUser(TWindow& window);
// The window manager minimises or closes the top-level window (its title bar).
void minimizeAsUser(TWindow& window);
void closeAsUser(TWindow& window);

}  // namespace plat::testing
