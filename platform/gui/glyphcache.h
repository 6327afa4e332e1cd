// Large text on images and windows, drawn from a cache of rendered glyphs
// (layer-internal; dc.cpp draws through it).
//
// Label text at print resolution is large: at 300 dpi a VHS label's artist is
// about 120 pixels to the em, at 600 dpi 240. Qt's raster engine keeps
// rendered glyphs only up to 64 pixels and fills larger ones from their
// outlines on every call, which made one label cost tens of milliseconds.
// Here each such glyph is filled from its outline once, the way Qt fills it,
// into a mask kept per face, style, pixel size, turn, colour, glyph and
// quarter-pixel position; the text is then put together from the masks. So
// the ink falls where Qt's own drawing puts it, within a fraction of a pixel.
//
// Only raster painters in device pixels take this way; PDF pages and
// printers, smaller and much larger text, and underlined or struck-out fonts
// go through Qt as before, so PDF text stays text.
#pragma once

#include <cstddef>
#include <memory>

class QColor;
class QPainter;
class QPointF;
class QString;

namespace plat {

struct RealizedFont;

// Sizes (pixels to the em) drawn from the cache: above Qt's own limit, up to
// where one glyph's mask would pass about a megabyte.
inline constexpr int kFirstCachedGlyphPixels = 65;
inline constexpr int kLastCachedGlyphPixels = 512;

// A text laid out for the glyph cache, in the glyphs and positions that
// QPainter::drawText would give it (with the fonts that stand in for
// characters the face lacks).
class GlyphCacheText {
 public:
  // Ready when the painter, as it is now, and the font take the cache: a
  // raster painter in device pixels, a size of the cache's range, no
  // decoration, one line. Otherwise the caller draws the text through Qt.
  GlyphCacheText(QPainter& painter, const RealizedFont& font, const QString& chars);
  ~GlyphCacheText();
  GlyphCacheText(const GlyphCacheText&) = delete;
  GlyphCacheText& operator=(const GlyphCacheText&) = delete;

  bool ready() const;
  // The advance in pixels, leading and trailing blanks counted, as
  // QFontMetricsF::horizontalAdvance measures it.
  double width() const;
  // Draws the text with its baseline's left end at runStart, in the
  // coordinates of a text run that starts at origin (painter coordinates)
  // and turns by angle degrees (clockwise on the device, as QPainter::rotate).
  // The painter must be as it was when the text was laid out.
  void draw(QPainter& painter, const QPointF& origin, double angle, const QPointF& runStart,
            const QColor& colour) const;

 private:
  struct Layout;
  std::unique_ptr<Layout> layout_;
};

// For tests: how many glyph masks the cache holds, and emptying it.
std::size_t cachedGlyphCount();
void clearGlyphCache();

}  // namespace plat
