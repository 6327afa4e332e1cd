// The child windows' registry: one slot per window, by its shared names.
#include "reelbook/app/childwindows.h"

#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"

const std::vector<ChildWindowSlot>& ChildWindowSlots() {
  static const std::vector<ChildWindowSlot> slots = {
      {[]() -> TWindow* { return PreviewWindow; }, &PreviewOpen, CloseLabelPreview},
      {[]() -> TWindow* { return AddTapeWindow; }, &AddTapeOpen, CloseAddTapeWindow},
  };
  return slots;
}

std::vector<TWindow*> OpenChildWindows() {
  std::vector<TWindow*> open;
  for (const ChildWindowSlot& slot : ChildWindowSlots())
    if (*slot.open)
      if (TWindow* window = slot.window()) open.push_back(window);
  return open;
}
