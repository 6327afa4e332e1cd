// TFont on Qt fonts: the height rule, extents and metrics.
#include "platform/gui/font.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gui/guiinternal.h"

namespace {

// Character height (em) for height 0: 12 points at 96 dots per inch.
constexpr int kDefaultEm = 16;
// Heights come from 16-bit records; this also keeps negation in range.
constexpr int kMaxHeight = 32767;

}  // namespace

namespace plat {

namespace {

int cellHeight(QFont font, int em) {
  font.setPixelSize(em);
  return QFontMetrics(font).height();
}

}  // namespace

// The ratio is taken at a large size, where hinting does not round it, then
// the neighbours are measured at the real size.
int emForCell(const QFont& font, int cell, int maxPixels) {
  constexpr int kProbe = 200;
  QFont probe = font;
  probe.setPixelSize(kProbe);
  const QFontMetricsF fm(probe);
  const double ratio = (fm.ascent() + fm.descent()) / kProbe;
  const int guess = std::clamp(static_cast<int>(std::lround(cell / (ratio > 0 ? ratio : 1.0))), 1, maxPixels);
  int best = guess;
  int bestError = std::abs(cellHeight(font, guess) - cell);
  for (int em : {guess - 1, guess + 1}) {
    if (em < 1 || em > maxPixels) continue;
    const int error = std::abs(cellHeight(font, em) - cell);
    if (error < bestError) {
      best = em;
      bestError = error;
    }
  }
  return best;
}

}  // namespace plat

struct TFont::Impl {
  std::string face;
  int height = 0;
  int escapement = 0;
  int charSet = DEFAULT_CHARSET;
  int em = kDefaultEm;
  QFont font;
};

TFont::TFont(const char* faceName, int height, int weight, bool italic, bool underline,
             int escapement, int charSet)
    : impl_(std::make_unique<Impl>()) {
  if (faceName) impl_->face.assign(faceName, ::strnlen(faceName, LF_FACESIZE));
  height = std::clamp(height, -kMaxHeight, kMaxHeight);
  impl_->height = height;
  impl_->escapement = escapement;
  impl_->charSet = charSet;

  QFont& f = impl_->font;
  if (!impl_->face.empty()) f.setFamily(plat::toQString(impl_->face));
  f.setWeight(static_cast<QFont::Weight>(weight <= FW_DONTCARE ? FW_NORMAL : std::min(weight, 1000)));
  f.setItalic(italic);
  f.setUnderline(underline);
  impl_->em = height < 0 ? -height : height == 0 ? kDefaultEm : plat::emForCell(f, height);
  f.setPixelSize(impl_->em);
}

TFont::TFont(const TFont& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

TFont& TFont::operator=(const TFont& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

TFont::~TFont() = default;

const char* TFont::GetFaceName() const { return impl_->face.c_str(); }
int TFont::GetHeight() const { return impl_->height; }
int TFont::GetEscapement() const { return impl_->escapement; }
int TFont::GetCharSet() const { return impl_->charSet; }
const QFont& TFont::qfont() const { return impl_->font; }

TSize TFont::GetTextExtent(const char* text, int len) const {
  const QFontMetrics fm(impl_->font);
  TSize size;
  size.cy = fm.height();
  if (text && len > 0)
    size.cx = fm.horizontalAdvance(plat::toQString(std::string_view(text, static_cast<std::size_t>(len))));
  return size;
}

void TFont::GetTextMetrics(TEXTMETRIC& tm) const {
  const QFontMetrics fm(impl_->font);
  // A substitute that has no size as asked (a bitmap face) reports its own.
  const int em = QFontInfo(impl_->font).pixelSize();
  tm.tmHeight = fm.height();
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmInternalLeading = std::max(0, fm.height() - em);
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
}
