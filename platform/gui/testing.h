// What tests do in place of the user (library platform_gui_testing, which
// only tests link). The events go the way the user's would, through Qt's
// delivery, so a disabled window drops them as it drops the user's.
//
// plat::ensureTestApplication (application.h) also makes an unexpected modal
// dialog, message box or file dialog fail the test: until a test sets its
// own modal-dialog handler (dialog.h), message-box responder (msgbox.h) or
// file-dialog responder (filedialog.h), they report a failure and answer
// Cancel.
#pragma once

#include "platform/gui/dc.h"

class TWindow;
class TListBox;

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
// The window manager brings the minimised window back (its icon clicked).
void restoreAsUser(TWindow& window);
void closeAsUser(TWindow& window);

// A click on a line of a shown list box (scrolled into view first), or a
// double-click, as the user's mouse would do them. False when the list has
// no such line.
bool clickLineAsUser(TListBox& list, int index);
bool doubleClickLineAsUser(TListBox& list, int index);

// The colour of a pixel of the window's client area as the window paints it
// now (client coordinates); white outside the window.
COLORREF windowPixel(TWindow& window, int x, int y);

}  // namespace plat::testing
