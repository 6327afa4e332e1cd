// Where ink falls on a test image.
#pragma once

#include <QImage>

#include <algorithm>
#include <climits>
#include <vector>

namespace dctest {

inline bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The bounding box of the dark pixels, inclusive; empty when there are none.
struct Ink {
  int left = INT_MAX;
  int top = INT_MAX;
  int right = -1;
  int bottom = -1;
  bool any() const { return right >= 0; }
  int width() const { return any() ? right - left + 1 : 0; }
  int height() const { return any() ? bottom - top + 1 : 0; }
};

inline Ink inkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (dark(image, x, y)) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

// Dark pixels in one row, and the lengths of its runs of them.
inline int darkInRow(const QImage& image, int y) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x) n += dark(image, x, y);
  return n;
}

inline std::vector<int> runsInRow(const QImage& image, int y) {
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x <= image.width(); ++x) {
    if (x < image.width() && dark(image, x, y)) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

}  // namespace dctest
