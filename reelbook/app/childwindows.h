// The child windows the frame acts on, reached through one registry. Each
// slot is one window's shared names (globals.h): the object its global holds
// and its open flag. Close child windows, Minimize child windows, Minimize
// all windows and the restore after it walk the slots in their order, so a
// window that comes to the program adds its slot here and nowhere else.
#pragma once

#include <cstdint>
#include <vector>

class TWindow;

struct ChildWindowSlot {
  TWindow* (*window)();     // the object of the slot's global, or null
  const std::int16_t* open;  // the slot's open flag: 1 while the window exists
  void (*close)();           // how Close child windows ends it
};

// The slots, in the order the frame walks them: the label preview, the
// label fonts dialog, the add/edit tape dialog, the multi-song search dialog, then the search result
// windows from the newest to the oldest.
const std::vector<ChildWindowSlot>& ChildWindowSlots();

// The windows of the slots whose open flag is 1, in that order.
std::vector<TWindow*> OpenChildWindows();
