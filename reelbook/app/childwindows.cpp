// The child windows' registry: one slot per window, by its shared names.
#include "reelbook/app/childwindows.h"

#include "reelbook/app/addtapedlg.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/preview.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/multisearch.h"
#include "reelbook/tools/searchwindow.h"

namespace {

// The search result window at place I of SearchWindows; closing it lets one
// waiting message through before the next window goes.
template <int I>
TWindow* searchWindow() {
  return I < SearchWindowCount ? SearchWindows[I] : nullptr;
}
template <int I>
void closeSearchWindow() {
  CloseSearchWindow(I);
}

}  // namespace

const std::vector<ChildWindowSlot>& ChildWindowSlots() {
  static const std::vector<ChildWindowSlot> slots = {
      {[]() -> TWindow* { return PreviewWindow; }, &PreviewOpen, CloseLabelPreview},
      // Closing only hides the label fonts dialog.
      {[]() -> TWindow* { return LabelFontsWindow; }, &LabelFontsOpen, HideLabelFontsWindow},
      {[]() -> TWindow* { return AddTapeWindow; }, &AddTapeOpen, CloseAddTapeWindow},
      {[]() -> TWindow* { return MultiSearchWindow; }, &MultiSearchOpen, CloseMultiSearchDialog},
      // The search result windows, the newest first.
      {searchWindow<9>, &SearchWindowOpen[9], closeSearchWindow<9>},
      {searchWindow<8>, &SearchWindowOpen[8], closeSearchWindow<8>},
      {searchWindow<7>, &SearchWindowOpen[7], closeSearchWindow<7>},
      {searchWindow<6>, &SearchWindowOpen[6], closeSearchWindow<6>},
      {searchWindow<5>, &SearchWindowOpen[5], closeSearchWindow<5>},
      {searchWindow<4>, &SearchWindowOpen[4], closeSearchWindow<4>},
      {searchWindow<3>, &SearchWindowOpen[3], closeSearchWindow<3>},
      {searchWindow<2>, &SearchWindowOpen[2], closeSearchWindow<2>},
      {searchWindow<1>, &SearchWindowOpen[1], closeSearchWindow<1>},
      {searchWindow<0>, &SearchWindowOpen[0], closeSearchWindow<0>},
  };
  static_assert(MAX_SEARCH_WINDOWS == 10, "one slot per place of SearchWindows");
  return slots;
}

std::vector<TWindow*> OpenChildWindows() {
  std::vector<TWindow*> open;
  for (const ChildWindowSlot& slot : ChildWindowSlots())
    if (*slot.open)
      if (TWindow* window = slot.window()) open.push_back(window);
  return open;
}
