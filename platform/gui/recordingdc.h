// plat::RecordingDC: a device context for tests that draws nothing and logs
// every call made on it, with its logical coordinates and the state it was
// made in.
//
// It measures as a device of its resolution would (fonts realised at that
// resolution, extents and metrics in logical units), so code that lays text
// out by its extents takes the same decisions as on a printer of that
// resolution. Its device is a letter page (8.5 by 11 inches).
#pragma once

#include <string>
#include <vector>

#include "platform/gui/dc.h"

namespace plat {

enum class DCOp {
  SetMapMode,
  SetWindowOrg,
  SetViewportOrg,
  SelectPen,
  SelectBrush,
  SelectFont,
  SetTextAlign,
  SetTextColor,
  SetBkColor,
  SetBkMode,
  SaveDC,
  RestoreDC,
  MoveTo,
  LineTo,
  Polyline,
  Rectangle,
  Ellipse,
  FillRect,
  TextOut,
  DrawBitmap,
  BitBlt,
};

struct DCFont {
  std::string face;
  int height = 0;  // as asked, in logical units
  int weight = 0;
  bool italic = false;
  bool underline = false;
  int escapement = 0;
  int charSet = 0;
};

struct DCPen {
  int style = PS_SOLID;
  int width = 0;  // logical units
  COLORREF color = 0;
};

struct DCBrush {
  int style = BS_SOLID;
  COLORREF color = 0;
};

// One call. The state fields are the context's state after the call; brush is
// the brush the call fills with (FillRect's own brush, else the selected one).
struct DCCall {
  DCOp op = DCOp::MoveTo;
  // Logical coordinates: MoveTo, TextOut and the origins one point; LineTo
  // from and to; Rectangle, Ellipse, FillRect and DrawBitmap two corners as
  // given; BitBlt the destination's corners; Polyline all its points.
  // ExtTextOut is logged as TextOut, its clipping rectangle's two corners
  // following the point when it clips.
  std::vector<TPoint> points;
  std::string text;  // TextOut: the bytes drawn
  // The value set: mode, alignment, colour, stock object index (-1 for an
  // object of the caller's), SaveDC's new level, RestoreDC's argument,
  // BitBlt's raster operation; ExtTextOut's options.
  int value = 0;
  // False for a refused mode or RestoreDC level. (A refused stock index changes
  // nothing and is not logged.)
  bool succeeded = true;

  int mapMode = MM_TEXT;
  DCFont font;
  DCPen pen;
  DCBrush brush;
  unsigned textAlign = 0;
  COLORREF textColor = 0;
  COLORREF bkColor = 0;
  int bkMode = OPAQUE;
};

class RecordingDC : public TDC {
 public:
  explicit RecordingDC(int dpiX = 300, int dpiY = 300);

  const std::vector<DCCall>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<DCCall> calls(DCOp op) const;
  // The texts of the TextOut calls, in order.
  std::vector<std::string> texts() const;
  void clear() { calls_.clear(); }

 private:
  std::vector<DCCall> calls_;
};

}  // namespace plat
