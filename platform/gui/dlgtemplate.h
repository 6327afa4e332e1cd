// Dialog templates, the registry of templates and icons, and dialog units.
//
// A dialog template is what the old resource file held for a dialog: its id,
// caption, style, size and controls, all measured in dialog units. The
// program keeps its templates in C++ tables and registers them at start-up;
// TDialog (platform/gui/dialog.h) builds its window from the template of its
// resource id.
//
// Dialog units follow the dialog font: a horizontal unit is a quarter of the
// font's average character width, a vertical one an eighth of its character
// height, so the layout grows with the font and texts keep their room. The
// dialog font is the application's own user-interface font, which reads well
// on the desktop it runs on.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/geometry.h"

// Dialog styles.
inline constexpr unsigned WS_POPUP = 0x0001;        // a pop-up window
inline constexpr unsigned WS_CAPTION = 0x0002;      // a title bar
inline constexpr unsigned WS_SYSMENU = 0x0004;      // the window menu and the close button
inline constexpr unsigned WS_MINIMIZEBOX = 0x0008;  // a minimise button
inline constexpr unsigned DS_MODALFRAME = 0x0010;   // a dialog frame (every dialog has one)
inline constexpr unsigned WS_VISIBLE = 0x0020;      // shown as soon as it is created

namespace plat {

// A rectangle in dialog units: position and size.
struct DialogUnits {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

enum class ControlKind {
  PushButton,
  DefPushButton,  // pressed by Enter
  CheckBox,
  AutoRadioButton,  // a group begins at a control with ControlGroup
  GroupBox,
  LeftText,
  CenteredText,
  RightText,
  Edit,      // style: ES_MULTILINE, ES_READONLY (edit.h); limit: its text limit
  ListBox,   // style: LBS_NOTIFY, LBS_SORT (controls.h)
  ComboBox,  // style: CBS_DROPDOWN or CBS_DROPDOWNLIST, CBS_SORT (controls.h)
  Icon,      // text: the name of a registered icon
};

// Flags of every kind of control, above the kinds' own style bits.
inline constexpr unsigned ControlHidden = 0x10000;
inline constexpr unsigned ControlDisabled = 0x20000;
inline constexpr unsigned ControlGroup = 0x40000;  // begins a group of radio buttons

struct DialogControl {
  int id = -1;  // -1 for a text nobody addresses
  ControlKind kind = ControlKind::LeftText;
  std::string text;  // Windows-1252
  DialogUnits rect;
  unsigned style = 0;  // the kind's styles and the flags above
  int limit = 0;       // an edit's text limit in bytes (0: none)
};

struct DialogTemplate {
  int id = 0;
  std::string caption;  // Windows-1252
  unsigned style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DialogUnits rect;  // the client area's size; the position is not used (see dialog.h)
  std::vector<DialogControl> controls;
};

// Registers (or replaces) the template of its id.
void registerDialogTemplate(const DialogTemplate& dialog);
// The template of an id, or null when none is registered.
const DialogTemplate* findDialogTemplate(int id);

// Registers (or replaces) a named icon: an XPM image as the C array that an
// .xpm file holds. The array must outlive the program's use of the icon.
void registerIcon(const char* name, const char* const* xpm);
bool iconRegistered(const char* name);

// Dialog units to pixels for the given base units (cx: average character
// width, cy: character height), rounded to the nearest pixel: x and cx are
// multiplied by cx / 4, y and cy by cy / 8. The rectangle is left, top,
// left + width, top + height.
TRect dialogUnitsToPixels(const DialogUnits& units, TSize baseUnits);

// The base units of the dialog font.
TSize dialogBaseUnits();

}  // namespace plat
