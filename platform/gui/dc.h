// TDC: device contexts, with the pens and brushes drawn on them, and
// TMemoryDC, a context on an image of its own. Points and rectangles
// (geometry.h) are in the context's logical units here.
//
// A context draws in logical units:
// - MM_TEXT: one unit is one device pixel, y points down.
// - MM_LOENGLISH: one unit is a hundredth of an inch, y points up; logical
//   (x, y) lands on device ((x - wx) * dpiX / 100, -(y - wy) * dpiY / 100) plus
//   the viewport origin, where (wx, wy) is the window origin. Device positions
//   are rounded to whole pixels.
// Pen widths and font heights are logical units too, so what is drawn at 300
// dpi is three times what is drawn at 100 dpi, in pixels, and the same size on
// paper.
//
// What the drawing keeps from the old platform:
// - A line covers its first point but not its last; LineTo moves the current
//   position to its end.
// - Rectangle, Ellipse and FillRect cover the device pixels from the top-left
//   corner up to, not including, the bottom-right one; the pen's outline lies
//   on the outermost pixels of that area (a wider pen is centred on it), the
//   brush fills the inside. Without a pen the filled area is one pixel less
//   in width and height. The corners may come in any order.
// - Pens of more than one pixel have round joins, and round ends when solid.
//   Dashes and dots keep their length on paper whatever the device and the
//   pen's width (a dash is 3/16 inch).
// - A font's height is in the context's logical units: a positive height is the
//   cell height, a negative one the character height (the cell less its
//   internal leading), 0 a default of 12 points. It is turned into a pixel size
//   at the device's resolution; extents and metrics come back in logical units,
//   rounded; text laid out on a context is measured through it, not through
//   TFont, whose extents are screen pixels. Faces resolve as TFont's do (the classic faces to their installed
//   metric-compatible substitutes, a missing face to a similar one).
//   Symbol faces draw symbols: a face that resolves to an installed symbol
//   font, or is asked with SYMBOL_CHARSET, gets the bytes as they are; where
//   "Symbol" or "Wingdings" is not installed, its bytes are drawn as the
//   Unicode symbols they stand for, from an installed font that has them (all
//   of the Symbol font, the common Wingdings symbols; see dcfont.cpp), and a
//   byte without a symbol as its Windows-1252 character.
// - Text is placed by SetTextAlign: left, centre or right of the reference
//   point, and its cell's top, baseline or bottom on it, all in the direction
//   of the font's escapement (tenths of a degree, counter-clockwise), so
//   left- and top-aligned text with escapement 1800 runs to the left and hangs
//   upside down above the point.
//   On an OPAQUE background the text's cell is filled with the background
//   colour first.
// - Objects are selected by value: the context keeps its own copy, so the
//   caller may delete its pen, brush or font at once. SelectObject returns the
//   object it replaced, to be selected again later.
// - SaveDC / RestoreDC save and restore the whole state: mapping mode, origins,
//   pen, brush, font, alignment, colours, background mode, current position.
//
// A new context has MM_TEXT, both origins at 0, the black pen of width 0 (the
// thinnest line the device draws), the white brush, the system font, left- and
// top-aligned black text on an opaque white background.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gui/font.h"
#include "platform/gui/geometry.h"

class QImage;
class QPainter;
class TBitmap;

namespace plat {
struct DCCall;
}

// Colours: 0x00bbggrr.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOENGLISH = 4;

// Pen styles; another value draws solid.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_NULL = 5;

// Brush styles.
inline constexpr int BS_SOLID = 0;
inline constexpr int BS_NULL = 1;
inline constexpr int BS_HOLLOW = BS_NULL;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;

// Text alignment: one horizontal and one vertical flag.
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

// ExtTextOut options.
inline constexpr unsigned ETO_CLIPPED = 4;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Raster operations of BitBlt: the source as it is, or inverted.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
inline constexpr std::uint32_t NOTSRCCOPY = 0x00330008;

// System colours.
inline constexpr int COLOR_WINDOW = 5;  // the background of windows
// The desktop's colour of that kind; black for an index it does not know.
COLORREF GetSysColor(int index);

// The colours the screen shows at once (NUMCOLORS of a screen context): 2 on
// a monochrome screen, 2 to the power of its depth up to 2^24 for true colour.
int ScreenColorCount();

namespace plat {
// For tests: the screen's colour count as ScreenColorCount answers it; 0 goes
// back to the screen's own.
void setScreenColorCountForTesting(int count);
}  // namespace plat

// GetDeviceCaps indices.
inline constexpr int HORZSIZE = 4;  // millimetres
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;  // pixels
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;  // pixels per inch
inline constexpr int LOGPIXELSY = 90;

class TPen {
 public:
  // The width is in logical units of the context the pen is drawn on; 0 (or
  // less) is the thinnest line the device draws.
  explicit TPen(COLORREF color, int width = 1, int style = PS_SOLID);

  COLORREF GetColor() const { return color_; }
  int GetWidth() const { return width_; }
  int GetStyle() const { return style_; }

 private:
  COLORREF color_;
  int width_;
  int style_;
};

class TBrush {
 public:
  // BS_NULL (hollow) fills nothing.
  explicit TBrush(COLORREF color, int style = BS_SOLID);

  COLORREF GetColor() const { return color_; }
  int GetStyle() const { return style_; }

 private:
  COLORREF color_;
  int style_;
};

class TDC {
 public:
  // For the platform layer: a context that draws through a painter already
  // active on a window, image, printer or PDF page, at that device's
  // resolution, in the painter's coordinates as it has them. The painter must
  // outlive the context, which leaves the painter's state as it found it. On
  // a painter that is not active the context only measures (at 96 dpi).
  explicit TDC(QPainter& painter);
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  // LOGPIXELSX/Y, HORZRES/VERTRES, HORZSIZE/VERTSIZE; 0 for any other index.
  int GetDeviceCaps(int index) const;

  // Returns the previous mode; a mode other than MM_TEXT and MM_LOENGLISH is
  // refused with 0.
  int SetMapMode(int mode);
  int GetMapMode() const;
  // Both return the previous origin. The window origin is in logical units,
  // the viewport origin in device pixels.
  TPoint SetWindowOrg(int x, int y);
  TPoint SetViewportOrg(int x, int y);
  TPoint GetWindowOrg() const;
  TPoint GetViewportOrg() const;
  // Convert count points in place, logical to device and back.
  bool LPtoDP(TPoint* points, int count = 1) const;
  bool DPtoLP(TPoint* points, int count = 1) const;

  TPen SelectObject(const TPen& pen);
  TBrush SelectObject(const TBrush& brush);
  TFont SelectObject(const TFont& font);
  // The stock pens, brushes and SYSTEM_FONT; false (nothing selected) for
  // another index.
  bool SelectStockObject(int index);

  // Each returns the previous value. A background mode other than TRANSPARENT
  // and OPAQUE is refused with 0.
  unsigned SetTextAlign(unsigned flags);
  unsigned GetTextAlign() const;
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;

  // SaveDC returns the new save level (1 for the first save). RestoreDC(-n)
  // goes back n saves, RestoreDC(n) for n > 0 to the state that save level n
  // saved; the saves above it are dropped. A level that does not exist is
  // refused with false.
  int SaveDC();
  bool RestoreDC(int saved = -1);

  bool MoveTo(int x, int y);
  TPoint GetCurrentPosition() const;
  bool LineTo(int x, int y);
  // Lines from point to point; the last point is not drawn. The current
  // position is neither used nor moved.
  bool Polyline(const TPoint* points, int count);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const TRect& rect);
  bool Ellipse(int left, int top, int right, int bottom);
  bool Ellipse(const TRect& rect);
  // Fills with the given brush; the pen is not used.
  bool FillRect(const TRect& rect, const TBrush& brush);
  // The first len bytes of a Windows-1252 text, or up to its terminator when
  // len is negative.
  bool TextOut(int x, int y, const char* text, int len = -1);
  // TextOut, and with ETO_CLIPPED and a rectangle (logical units, corners in
  // any order) no ink falls outside that rectangle; other options are ignored.
  bool ExtTextOut(int x, int y, unsigned options, const TRect* rect, const char* text, int len = -1);
  // The whole bitmap, stretched to the rectangle.
  bool DrawBitmap(const TRect& dest, const TBitmap& bitmap);
  // Copies the bitmap's pixels from (srcX, srcY), width by height of them,
  // to the rectangle of that size at (x, y): unscaled where a logical unit is
  // a pixel (MM_TEXT), else stretched to the rectangle's device size. SRCCOPY
  // copies them as they are, NOTSRCCOPY inverted; another operation is
  // refused with false. Only the part that lies inside the bitmap is drawn.
  bool BitBlt(int x, int y, int width, int height, const TBitmap& bitmap, int srcX, int srcY,
              std::uint32_t rop);

  // Width and cell height of the first len bytes of a text in the selected
  // font, leading and trailing blanks counted.
  TSize GetTextExtent(const char* text, int len) const;
  bool GetTextMetrics(TEXTMETRIC& tm) const;

 protected:
  // A context that only measures, at a resolution and device size of its own,
  // until a painter is attached.
  TDC(int dpiX, int dpiY, int width, int height);
  // Kinds of context attach the painter they own (and detach it before it
  // goes), or keep a log of every call.
  void attachPainter(QPainter* painter);
  void detachPainter();
  void recordInto(std::vector<plat::DCCall>* log);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A context on an image of its own, white at first: the test image, an
// off-screen picture.
class TMemoryDC : public TDC {
 public:
  TMemoryDC(int width, int height, int dpiX = 96, int dpiY = 96);
  ~TMemoryDC() override;

  // For the platform layer and the tests: what has been drawn so far.
  const QImage& image() const;
  // The colour of one pixel (device coordinates), for code outside the layer;
  // white outside the image. Pending drawing is included.
  COLORREF GetPixel(int x, int y) const;
  int ImageWidth() const;
  int ImageHeight() const;

 private:
  struct Surface;
  std::unique_ptr<Surface> surface_;
};
