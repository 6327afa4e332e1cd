// The glyph cache: masks per font and glyph, and text put together from them.
#include "platform/gui/glyphcache.h"

#include <QColor>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/gui/dcfont.h"

namespace {

// Past this many bytes of masks the cache starts again: the glyphs of VHS
// labels at 600 dpi, in all the positions they take, come to about 20 MB.
constexpr qsizetype kCacheBytes = qsizetype(64) << 20;
// Positions per pixel, each way: a glyph lands within an eighth of a pixel of
// where its outline would.
constexpr int kPhases = 4;
// Wider than any line of text: the line never breaks.
constexpr qreal kLineWidth = 1 << 24;

struct Mask {
  QImage image;   // premultiplied, in the text's colour; null for a glyph without ink
  QPoint offset;  // of its top-left pixel from the pixel the glyph's origin lies in
};

// Everything that makes a glyph's pixels differ, but the glyph and its
// position: face, style, size, turn, colour, antialiasing.
using FontKey = std::tuple<QString, QString, qreal, int, int, int, double, QRgb, bool>;

struct Cache {
  std::map<FontKey, QHash<quint64, Mask>> fonts;
  qsizetype bytes = 0;
  std::size_t glyphs = 0;
};

Cache& cache() {
  static Cache masks;
  return masks;
}

// The glyph filled from its outline, as Qt's raster engine fills the glyphs it
// does not cache, with its origin at phase in the pixel (0, 0).
Mask renderMask(const QRawFont& font, quint32 glyph, double angle, QPointF phase, const QColor& colour,
                bool antialias) {
  QPainterPath path = font.pathForGlyph(glyph);
  if (path.isEmpty()) return {};
  QTransform place;
  place.translate(phase.x(), phase.y());
  place.rotate(angle);
  path = place.map(path);
  // A pixel of room round the outline for the shading of its edges.
  const QRectF box = path.boundingRect();
  const int left = static_cast<int>(std::floor(box.left())) - 1;
  const int top = static_cast<int>(std::floor(box.top())) - 1;
  const int right = static_cast<int>(std::ceil(box.right())) + 1;
  const int bottom = static_cast<int>(std::ceil(box.bottom())) + 1;
  Mask mask;
  mask.offset = QPoint(left, top);
  mask.image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
  if (mask.image.isNull()) return {};
  mask.image.fill(Qt::transparent);
  QPainter painter(&mask.image);
  painter.setRenderHint(QPainter::Antialiasing, antialias);
  painter.translate(-left, -top);
  painter.fillPath(path, colour);
  return mask;
}

bool lineBreakIn(const QString& chars) {
  for (QChar c : chars)
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return true;
  return false;
}

}  // namespace

namespace plat {

struct GlyphCacheText::Layout {
  Layout(const QString& chars, const QFont& font, QPaintDevice* device) : text(chars, font, device) {}
  QTextLayout text;
  QTextLine line;
  bool antialias = false;
};

GlyphCacheText::GlyphCacheText(QPainter& painter, const RealizedFont& font, const QString& chars) {
  // Device pixels on a raster device only: a mask drawn anywhere else would
  // be scaled, or would put pixels into a PDF.
  const QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = painter.device();
  if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devicePixelRatioF() != 1 ||
      painter.worldTransform().type() > QTransform::TxTranslate)
    return;
  const QFont& qfont = font.font;
  const int pixels = qfont.pixelSize();
  if (pixels < kFirstCachedGlyphPixels || pixels > kLastCachedGlyphPixels || qfont.underline() ||
      qfont.strikeOut() || qfont.overline() || lineBreakIn(chars))
    return;

  auto layout = std::make_unique<Layout>(chars, qfont, device);
  QTextLayout& text = layout->text;
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(painter.layoutDirection());
  text.setTextOption(option);
  text.beginLayout();
  QTextLine line = text.createLine();
  if (line.isValid()) line.setLineWidth(kLineWidth);
  text.endLayout();
  if (!line.isValid() || line.textStart() != 0 || line.textLength() < chars.size()) return;
  layout->line = line;
  layout->antialias =
      painter.testRenderHint(QPainter::TextAntialiasing) && !(qfont.styleStrategy() & QFont::NoAntialias);
  layout_ = std::move(layout);
}

GlyphCacheText::~GlyphCacheText() = default;

bool GlyphCacheText::ready() const { return layout_ != nullptr; }

double GlyphCacheText::width() const { return layout_ ? layout_->line.horizontalAdvance() : 0; }

void GlyphCacheText::draw(QPainter& painter, const QPointF& origin, double angle, const QPointF& runStart,
                          const QColor& colour) const {
  if (!layout_) return;
  const QTextLine& line = layout_->line;
  const bool antialias = layout_->antialias;
  Cache& masks = cache();
  if (masks.bytes > kCacheBytes) masks = Cache();
  const QTransform base = painter.worldTransform();
  QTransform toDevice;
  toDevice.translate(origin.x(), origin.y());
  toDevice.rotate(angle);
  toDevice *= base;
  // Glyph positions are on the line's baseline, one ascent below its top.
  const QPointF start = runStart - QPointF(0, line.ascent());

  painter.setWorldTransform(QTransform());
  for (const QGlyphRun& run : line.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const FontKey key{raw.familyName(), raw.styleName(), raw.pixelSize(), raw.weight(), int(raw.style()),
                      int(raw.hintingPreference()), angle, colour.rgba(), antialias};
    QHash<quint64, Mask>& glyphs = masks.fonts[key];
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
      const QPointF at = toDevice.map(start + positions[i]);
      double x = std::floor(at.x()), y = std::floor(at.y());
      int phaseX = static_cast<int>(std::lround((at.x() - x) * kPhases));
      int phaseY = static_cast<int>(std::lround((at.y() - y) * kPhases));
      if (phaseX == kPhases) phaseX = 0, x += 1;
      if (phaseY == kPhases) phaseY = 0, y += 1;
      const quint64 glyphKey = (quint64(indexes[i]) << 8) | (phaseX << 4) | phaseY;
      auto found = glyphs.constFind(glyphKey);
      if (found == glyphs.constEnd()) {
        Mask mask = renderMask(raw, indexes[i], angle, QPointF(double(phaseX) / kPhases, double(phaseY) / kPhases),
                               colour, antialias);
        masks.bytes += mask.image.sizeInBytes();
        ++masks.glyphs;
        found = glyphs.insert(glyphKey, std::move(mask));
      }
      if (!found->image.isNull())
        painter.drawImage(QPoint(static_cast<int>(x) + found->offset.x(), static_cast<int>(y) + found->offset.y()),
                          found->image);
    }
  }
  painter.setWorldTransform(base);
}

std::size_t cachedGlyphCount() { return cache().glyphs; }

void clearGlyphCache() { cache() = Cache(); }

}  // namespace plat
