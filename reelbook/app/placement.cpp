// The saved placement of a window.
#include "reelbook/app/placement.h"

#include <algorithm>

#include "platform/core/profile.h"
#include "platform/gui/window.h"
#include "reelbook/app/globals.h"

TRect SavedPlacement(const PlacementKeys& keys, const TRect& neverPlaced) {
  auto read = [](const char* key) { return plat::readProfileInt(IniSection, key, 0, IniFileName); };
  const int left = read(keys.left);
  const int top = read(keys.top);
  const int right = read(keys.right);
  const int bottom = read(keys.bottom);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Tested against the whole desktop, so a window left on a second screen
  // stays there; on one screen this is the screen itself.
  const int deskLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int deskTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int deskRight = deskLeft + std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), screenWidth);
  const int deskBottom = deskTop + std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), screenHeight);
  if (left < deskLeft || top < deskTop || right > deskRight || bottom > deskBottom)
    plat::writeProfileString(IniSection, keys.state, "1", IniFileName);
  const int state = read(keys.state);
  if (state == 1 || state == 2)
    return TRect{0, 0, screenWidth, screenHeight - GetSystemMetrics(SM_CYICONSPACING)};
  if (right - left <= 0 || bottom - top <= 0) return neverPlaced;
  return TRect{left, top, right, bottom};
}
