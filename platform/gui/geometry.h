// TPoint and TRect: points and rectangles in pixels.
//
// A rectangle is given by its edges; right and bottom lie just outside it, as
// in the old system (a rectangle 0, 0, 10, 5 is 10 pixels wide and 5 high).
#pragma once

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
};

struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};
