// Accelerator tables: keys that send commands, registered by resource id as
// the old resource file held them; a frame loads one
// (TFrameWindow::LoadAccelerators, platform/gui/frame.h).
//
// An entry is a virtual key with modifiers (FVIRTKEY, with FSHIFT, FCONTROL,
// FALT: the modifiers must be exactly those held) or a character (no
// FVIRTKEY: the key is the Windows-1252 character typed, such as '?' or '!',
// whatever Shift it took; Control or Alt held do not match it). The
// character 13 is Enter, from either Enter key. The first entry that matches
// counts.
//
// The frame's rule, as on the old system: a key whose command is on the
// frame's current menu goes only when the command's enabler has it enabled
// (else the key does nothing); a key whose command is on no item of the
// current menu always goes, and the handler decides. Accelerators act while
// the keyboard focus is anywhere in the frame (its client, a list box, the
// bars) and come before the focused control's own use of the key, so
// Insert, Delete and Enter in the frame's list are the frame's. They do not
// act in other windows (dialogs), while a menu is open or the bar has the
// keyboard, or while the frame is disabled.
#pragma once

#include <vector>

// Flags of an entry.
inline constexpr unsigned FVIRTKEY = 0x01;
inline constexpr unsigned FSHIFT = 0x04;
inline constexpr unsigned FCONTROL = 0x08;
inline constexpr unsigned FALT = 0x10;

// Virtual keys. Letters and digits are their upper-case characters ('A', '0').
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;  // Page Up
inline constexpr int VK_NEXT = 0x22;   // Page Down
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F12
inline constexpr int VK_F12 = 0x7B;

namespace plat {

struct Accelerator {
  unsigned flags = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
  int key = 0;         // a virtual key, or the character
  int command = 0;
};

// Registers (or replaces) the table of a resource id.
void registerAccelerators(int id, std::vector<Accelerator> table);
// The table of an id, or null when none is registered.
const std::vector<Accelerator>* findAccelerators(int id);

}  // namespace plat
