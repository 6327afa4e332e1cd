// Menus: descriptions registered by resource id, and TMenu, the menu a frame
// shows (platform/gui/frame.h, TFrameWindow::AssignMenu).
//
// A description is what the old resource file held for a menu: a row of
// pop-ups ("&File"), each with items (a command id and a text) and
// separators. Texts are Windows-1252. '&' marks the mnemonic ("&&" shows one
// ampersand); a tab divides an item's text from its shortcut text, which
// stands right-aligned in the pop-up ("&Open File...\tCtrl+O"). The shortcut
// text is only a text: the keys are the frame's accelerators
// (platform/gui/accel.h).
//
// A pop-up flagged atRight is the old right-justified Help menu. It comes
// after the others; where the menu bar is drawn in the window it stands at
// the bar's right end (a menu bar drawn by the desktop, outside the window,
// shows it last).
//
// An entry with a command id is no pop-up but an item on the bar itself
// ("E&xit !"): choosing it sends the command at once. Its items are not used;
// TMenu addresses it by its id like any other item.
//
// TMenu addresses items by command id; an id that stands on several items
// changes them all. Enabling, checking and texts set here hold until the
// command's enabler says otherwise: enablers run when a pop-up opens.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Flags of ModifyMenu, EnableMenuItem, CheckMenuItem and GetMenuState.
inline constexpr unsigned MF_BYCOMMAND = 0x0000;
inline constexpr unsigned MF_STRING = 0x0000;
inline constexpr unsigned MF_ENABLED = 0x0000;
inline constexpr unsigned MF_UNCHECKED = 0x0000;
inline constexpr unsigned MF_GRAYED = 0x0001;
inline constexpr unsigned MF_DISABLED = 0x0002;
inline constexpr unsigned MF_CHECKED = 0x0008;
inline constexpr unsigned MF_BYPOSITION = 0x0400;  // not supported: items go by command
// GetMenuState's answer for an id that is on no item.
inline constexpr unsigned MENU_ITEM_NOT_FOUND = 0xFFFFFFFF;

namespace plat {

struct MenuItemDescription {
  int id = 0;        // 0 with an empty text: a separator
  std::string text;  // Windows-1252: "&Open File...\tCtrl+O"
};

// A separator line between items.
inline const MenuItemDescription MenuSeparator{};

struct PopupDescription {
  std::string text;  // "&File"
  std::vector<MenuItemDescription> items;
  bool atRight = false;  // the right-justified pop-up (Help)
  int command = 0;       // non-zero: an item on the bar that sends this command
};

using MenuDescription = std::vector<PopupDescription>;

// Registers (or replaces) the menu of a resource id.
void registerMenu(int id, MenuDescription description);
// The description of an id, or null when none is registered.
const MenuDescription* findMenu(int id);

}  // namespace plat

class TMenu {
 public:
  ~TMenu();
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;

  // The resource id it was built from.
  int GetResourceId() const;

  // True when an item has the command id.
  bool HasItem(int id) const;

  // Changes the item with command id `item` (MF_BYCOMMAND): its id becomes
  // newId and its text `text` (null keeps the text); MF_GRAYED or
  // MF_DISABLED disables it, MF_CHECKED checks it. False when no item has the
  // id, or for MF_BYPOSITION.
  bool ModifyMenu(int item, unsigned flags, int newId, const char* text);
  // The text alone; false when no item has the id.
  bool SetMenuItemText(int id, const char* text);
  // The item's text with its shortcut part, at most maxChars - 1 bytes and a
  // terminator; returns the bytes copied (0 when no item has the id).
  int GetMenuString(int id, char* buffer, int maxChars) const;

  // Return the previous state (MF_ENABLED or MF_GRAYED; MF_UNCHECKED or
  // MF_CHECKED), or -1 when no item has the id.
  int EnableMenuItem(int id, unsigned flags);
  int CheckMenuItem(int id, unsigned flags);
  // MF_GRAYED and MF_CHECKED as they stand, or MENU_ITEM_NOT_FOUND.
  unsigned GetMenuState(int id, unsigned flags = MF_BYCOMMAND) const;

  // For the platform layer.
  struct Impl;
  explicit TMenu(std::unique_ptr<Impl> impl);
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};
