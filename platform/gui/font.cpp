// TFont on Qt fonts: the height rule, extents and metrics.
#include "platform/gui/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/collate.h"
#include "platform/core/text1252.h"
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

int singleSizeCell(std::string_view face) {
  if (!QGuiApplication::instance()) return 0;  // no screen: device contexts alone
  struct Single {
    const char* face;
    int cell;  // pixels at 96 dots per inch
  };
  static constexpr Single kFaces[] = {{"Fixedsys", 15}, {"System", 16}};
  for (const Single& s : kFaces) {
    if (face.size() != std::strlen(s.face)) continue;
    bool same = true;
    for (std::size_t i = 0; i < face.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(face[i])) == std::tolower(static_cast<unsigned char>(s.face[i]));
    if (!same) continue;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return static_cast<int>(std::lround(s.cell * dpi / 96.0));
  }
  return 0;
}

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

namespace {

// A family as Qt lists it when several foundries have it: "Nimbus Sans [urw]".
QString withoutFoundry(const QString& family) {
  const qsizetype bracket = family.indexOf(QLatin1String(" ["));
  return bracket < 0 || !family.endsWith(QLatin1Char(']')) ? family : family.left(bracket);
}

// The classic faces the program stores, and the families with the same
// character widths that may stand in for them (the metric aliases fontconfig
// knows; Arial has the widths of Helvetica, Times New Roman those of Times,
// Courier New those of Courier).
struct ClassicFace {
  const char* face;
  std::vector<const char*> compatible;
};

const std::vector<ClassicFace>& classicFaces() {
  static const std::vector<ClassicFace> faces = {
      {"Arial",
       {"Liberation Sans", "Arimo", "Albany", "Albany AMT", "Helvetica", "Nimbus Sans",
        "Nimbus Sans L", "TeX Gyre Heros"}},
      {"Times New Roman",
       {"Liberation Serif", "Tinos", "Thorndale", "Thorndale AMT", "Times", "Nimbus Roman",
        "Nimbus Roman No9 L", "TeX Gyre Termes"}},
      {"Courier New",
       {"Liberation Mono", "Cousine", "Cumberland", "Cumberland AMT", "Courier", "Nimbus Mono PS",
        "Nimbus Mono L", "TeX Gyre Cursor"}},
      {"Symbol", {"SymbolNeu", "Standard Symbols PS", "Standard Symbols L"}},
  };
  return faces;
}

// Whether drawing in the classic face would use a font with its widths.
bool standsIn(const ClassicFace& classic) {
  const QString resolved = withoutFoundry(QFontInfo(QFont(QLatin1String(classic.face))).family());
  return std::any_of(classic.compatible.begin(), classic.compatible.end(), [&](const char* family) {
    return resolved.compare(QLatin1String(family), Qt::CaseInsensitive) == 0;
  });
}

}  // namespace

std::vector<std::string> installedFontFamilies() {
  std::vector<std::string> names;
  if (!QGuiApplication::instance()) return names;

  auto add = [&names](const QString& family) {
    const std::string utf8 = family.toStdString();
    if (utf8.empty() || !fitsCp1252(utf8)) return;
    std::string face = utf8ToCp1252(utf8);
    if (face.size() > static_cast<std::size_t>(LF_FACESIZE - 1)) return;
    names.push_back(std::move(face));
  };
  // Qt lists fontconfig's generic names as families; they are no fonts.
  static const QStringList kGeneric = {QStringLiteral("Serif"), QStringLiteral("Sans Serif"),
                                       QStringLiteral("Monospace")};
  for (const QString& listed : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(listed)) continue;
    const QString family = withoutFoundry(listed);
    if (kGeneric.contains(family, Qt::CaseInsensitive)) continue;
    add(family);
  }
  for (const ClassicFace& classic : classicFaces())
    if (standsIn(classic)) add(QLatin1String(classic.face));

  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return compareCollatedNoCase(a.c_str(), b.c_str()) < 0;
  });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) {
                            return compareCollatedNoCase(a.c_str(), b.c_str()) == 0;
                          }),
              names.end());
  return names;
}

}  // namespace plat

struct TFont::Impl {
  std::string face;
  int height = 0;
  int escapement = 0;
  int charSet = DEFAULT_CHARSET;
  int em = kDefaultEm;
  QFont font;
  std::uint64_t metricsId = 0;
  // GetTextExtent's table, made on first use. Qt's advances are whole 64ths
  // of a pixel, so integer sums are exact and do not depend on their order.
  mutable bool haveAdvances = false;
  mutable std::int32_t advances64[256] = {};
  mutable int cellHeight = 0;

  void makeAdvances() const {
    const QFontMetricsF fm(font);
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      advances64[b] = static_cast<std::int32_t>(
          std::lround(fm.horizontalAdvance(plat::toQString(std::string_view(&c, 1))) * 64));
    }
    cellHeight = QFontMetrics(font).height();
    haveAdvances = true;
  }
};

namespace {
std::uint64_t nextMetricsId = 0;
}  // namespace

TFont::TFont(const char* faceName, int height, int weight, bool italic, bool underline,
             int escapement, int charSet)
    : impl_(std::make_unique<Impl>()) {
  impl_->metricsId = ++nextMetricsId;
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
  // The old screen faces Fixedsys and System were bitmaps of one size: any
  // height asked of them gave that size, so lists set in "Fixedsys" 10
  // showed a readable 15-pixel line, not a 10-pixel one.
  if (const int cell = plat::singleSizeCell(impl_->face); cell > 0) impl_->em = plat::emForCell(f, cell);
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

// Lists measure every line they hold, so extents come from a table of the
// 256 byte advances made once per font: shaping each line in Qt costs many
// times more. Like the old extents, this applies no kerning.
TSize TFont::GetTextExtent(const char* text, int len) const {
  TSize size;
  size.cx = RoundedTextWidth(GetTextWidth64(text, len));
  size.cy = impl_->cellHeight;
  return size;
}

std::int64_t TFont::GetTextWidth64(const char* text, int len) const {
  if (!impl_->haveAdvances) impl_->makeAdvances();
  std::int64_t width = 0;
  for (int i = 0; text && i < len; ++i) width += impl_->advances64[static_cast<unsigned char>(text[i])];
  return width;
}

std::uint64_t TFont::MetricsId() const { return impl_->metricsId; }

int RoundedTextWidth(std::int64_t width64) {
  return static_cast<int>(std::lround(static_cast<double>(width64) / 64));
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
