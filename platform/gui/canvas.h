// plat::Canvas: a picture drawn into a window's client area with a few simple
// calls, kept as the list of those calls and painted again whenever the
// window repaints (the old code drew straight into the window; keeping the
// calls means an uncovered window shows the same picture).
//
// The canvas lies over the whole client area, below the window's controls,
// with a transparent background; the mouse goes through it. Coordinates are
// client pixels. The shapes follow the old drawing rules:
// - Rectangle (left, top, right, bottom) fills left..right-1 by top..bottom-1
//   with the brush colour and outlines that area's edge pixels with the pen.
// - A line or polyline ends short of its last point.
// - Text is drawn in the dialog font, its top at the given y.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/geometry.h"

class QWidget;
class TWindow;

namespace plat {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One drawing call, as the canvas keeps it.
struct CanvasCall {
  enum class Kind { Rectangle, Polyline, CenteredText };
  Kind kind;
  std::vector<TPoint> points;  // Rectangle: left-top and right-bottom
  Rgb pen;
  Rgb brush;         // Rectangle only
  std::string text;  // CenteredText: Windows-1252; points[0] is the top centre
};

class Canvas {
 public:
  explicit Canvas(TWindow& window);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Forgets the picture (the area shows what lies below again).
  void Clear();

  void Rectangle(const TRect& rect, Rgb pen, Rgb brush);
  void Line(TPoint from, TPoint to, Rgb pen);
  void Polyline(const std::vector<TPoint>& points, Rgb pen);
  // The text centred on x, its top at y; the background stays as it is.
  void CenteredText(int x, int y, const std::string& text, Rgb colour);

  const std::vector<CanvasCall>& Calls() const;

  // For the platform layer: the widget that paints, or null once the window is gone.
  QWidget* widget() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
