// Where the main frame and the label preview open: the outer edges saved in
// [Reelbook] at their last close.
#pragma once

#include "platform/gui/geometry.h"

struct PlacementKeys {
  const char* left;
  const char* top;
  const char* right;
  const char* bottom;
  const char* state;  // 0 normal, 1 maximised, 2 minimised
};

// Edges that lie off the desktop (every screen together) set the state key
// to 1 first. A maximised or minimised window opens over the primary screen
// less one row of icons, not in the maximised state; one never placed (no
// width or height saved) gets neverPlaced; any other gets its edges.
TRect SavedPlacement(const PlacementKeys& keys, const TRect& neverPlaced);
