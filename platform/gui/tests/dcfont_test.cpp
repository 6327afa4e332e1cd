// Fonts realised for devices: the height rule at device sizes, the cache, the
// characters the symbol faces draw, and large text drawn from the glyph cache.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/dcfont.h"
#include "platform/gui/glyphcache.h"
#include "platform/gui/tests/dctesting.h"

namespace {

class DCFontTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
};

TEST_F(DCFontTest, HeightRuleAtDevicePixelSizes) {
  struct Case {
    const char* face;
    int pixels;
  } cases[] = {{"Arial", 300}, {"Arial", -300}, {"Courier New", 1200}, {"No Such Face Anywhere", 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.pixels));
    const plat::RealizedFont font = plat::realizeFont(TFont(c.face, 20), c.pixels);
    EXPECT_FALSE(QFontInfo(font.font).family().isEmpty());
    if (c.pixels > 0)
      EXPECT_NEAR(QFontMetrics(font.font).height(), c.pixels, 1);
    else
      EXPECT_EQ(font.em, -c.pixels);
  }
  // Sizes from damaged records stay drawable.
  EXPECT_EQ(plat::realizeFont(TFont("Arial", 20), -(1 << 24)).em, 16384);
  EXPECT_EQ(plat::realizeFont(TFont("Arial", 20), 0).em, 1);
}

TEST_F(DCFontTest, DrawingManyLinesResolvesTheFaceOnce) {
  const TFont font("Arial", 37);
  TMemoryDC dc(100, 100, 300, 300);
  dc.SetMapMode(MM_LOENGLISH);
  const std::size_t before = plat::realizedFontCount();
  for (int line = 0; line < 200; ++line) {
    dc.SelectObject(font);  // as label code does: a fresh selection per line
    dc.TextOut(0, -line, "Dark Star");
  }
  EXPECT_LE(plat::realizedFontCount(), before + 1);
}

TEST_F(DCFontTest, SymbolTablesGiveTheSymbolsOfTheirBytes) {
  struct Case {
    plat::GlyphMap map;
    const char* bytes;
    const char* utf8;
  } cases[] = {
      {plat::GlyphMap::Symbol, "a", "\u03B1"},
      {plat::GlyphMap::Symbol, "p\xA5\xAE", "\u03C0\u221E\u2192"},
      {plat::GlyphMap::Symbol, "1+", "1+"},  // the same in ASCII
      {plat::GlyphMap::Wingdings, "J", "\u263A"},
      {plat::GlyphMap::Wingdings, "\xFC\x81", "\u2713\u2460"},
      {plat::GlyphMap::Wingdings, "K\xE9", "K\u00E9"},  // not in the table: the character itself
      {plat::GlyphMap::Text1252, "\x80\xE9", "\u20AC\u00E9"},
      {plat::GlyphMap::Bytes, "\x80\xE9", "\u0080\u00E9"},  // the font's own codes
  };
  for (const Case& c : cases) {
    plat::RealizedFont font;
    font.map = c.map;
    EXPECT_EQ(plat::fontText(font, c.bytes).toStdString(), c.utf8) << c.bytes;
  }

  EXPECT_EQ(plat::realizeFont(TFont("Arial", 20), 40).map, plat::GlyphMap::Text1252);
  const TFont symbolCharSet("Arial", 20, FW_NORMAL, false, false, 0, SYMBOL_CHARSET);
  EXPECT_EQ(plat::realizeFont(symbolCharSet, 40).map, plat::GlyphMap::Bytes);
}

// Whether the face is installed, substituted by a symbol font or by an
// ordinary one: a symbol shows, and is not a letter.
TEST_F(DCFontTest, SymbolFacesDrawSymbols) {
  auto inkOf = [](const char* face, const char* text) {
    TMemoryDC dc(200, 100);
    dc.SelectObject(TFont(face, 60));
    dc.TextOut(10, 10, text);
    return dctest::inkOf(dc.image());
  };
  EXPECT_GT(inkOf("Wingdings", "J").width(), 2 * inkOf("Arial", "J").width());  // a face, not a J
  for (const char* face : {"Symbol", "WINGDINGS"})
    for (const char* text : {"a", "\xA5", "\xAB", "\xFC"}) EXPECT_TRUE(inkOf(face, text).any()) << face << text;
}

// Large text: drawn from the glyph cache, as the ink of its outlines.

struct LargeText {
  const char* face;
  int em;  // pixels
  int weight = FW_NORMAL;
  bool italic = false;
  int escapement = 0;
};

std::string nameOf(const LargeText& t) {
  return std::string(t.face) + " " + std::to_string(t.em) + "px weight " + std::to_string(t.weight) +
         (t.italic ? " italic" : "") + " escapement " + std::to_string(t.escapement);
}

constexpr int kWidth = 1100, kHeight = 700;
constexpr char kSample[] = "Hg Qy";

// The baseline origin: upside-down text runs left from the right side,
// upright text up from the bottom.
QPoint originOf(const LargeText& t) {
  return t.escapement == 1800 ? QPoint(kWidth - 50, 250) : t.escapement == 900 ? QPoint(550, 650) : QPoint(50, 450);
}

TFont fontOf(const LargeText& t) { return TFont(t.face, -t.em, t.weight, t.italic, false, t.escapement); }

dctest::Ink drawnInk(const LargeText& t) {
  TMemoryDC dc(kWidth, kHeight, 300, 300);
  dc.SelectObject(fontOf(t));
  dc.SetTextAlign(TA_LEFT | TA_BASELINE);
  const QPoint at = originOf(t);
  dc.TextOut(at.x(), at.y(), kSample);
  return dctest::inkOf(dc.image());
}

// The text filled from its outlines, as Qt draws what it does not cache.
dctest::Ink outlineInk(const LargeText& t) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(originOf(t));
  painter.rotate(-t.escapement / 10.0);
  QPainterPath path;
  path.addText(0, 0, plat::realizeFont(fontOf(t), -t.em).font, QString::fromLatin1(kSample));
  painter.fillPath(path, Qt::black);
  painter.end();
  return dctest::inkOf(image);
}

void expectWithinAPixel(const dctest::Ink& drawn, const dctest::Ink& outline) {
  ASSERT_TRUE(drawn.any());
  EXPECT_NEAR(drawn.left, outline.left, 1);
  EXPECT_NEAR(drawn.top, outline.top, 1);
  EXPECT_NEAR(drawn.right, outline.right, 1);
  EXPECT_NEAR(drawn.bottom, outline.bottom, 1);
}

TEST_F(DCFontTest, LargeTextInksWhereItsOutlinesDo) {
  const LargeText cases[] = {
      {"Arial", 70},
      {"Times New Roman", 150},
      {"Courier New", 250},
      {"Arial", 180, FW_BOLD},
      {"Times New Roman", 110, FW_NORMAL, true},
      {"Arial", 120, FW_NORMAL, false, 1800},
      {"Times New Roman", 200, FW_BOLD, false, 1800},
      {"Arial", 90, FW_NORMAL, false, 900},
  };
  plat::clearGlyphCache();
  std::size_t cached = 0;
  for (int round = 0; round < 2; ++round) {
    for (const LargeText& t : cases) {
      SCOPED_TRACE(nameOf(t) + " round " + std::to_string(round));
      expectWithinAPixel(drawnInk(t), outlineInk(t));
    }
    // The first round filled the cache; the second drew from it alone.
    if (round == 0) cached = plat::cachedGlyphCount();
    EXPECT_GE(cached, std::size(cases) * 4);
    EXPECT_EQ(plat::cachedGlyphCount(), cached);
  }
}

TEST_F(DCFontTest, EachFontAndSizeDrawsItsOwnGlyphs) {
  // Neighbours that a cache keyed too coarsely would mix up, drawn in turns.
  const LargeText variants[] = {
      {"Arial", 100},
      {"Arial", 104},
      {"Arial", 100, FW_BOLD},
      {"Arial", 100, FW_NORMAL, true},
      {"Liberation Serif", 100},
      {"Arial", 100, FW_NORMAL, false, 1800},
  };
  std::vector<dctest::Ink> outlines;
  for (const LargeText& t : variants) outlines.push_back(outlineInk(t));
  // Each variant inks differently from the others, so a mix-up shows.
  for (std::size_t i = 0; i < outlines.size(); ++i)
    for (std::size_t j = i + 1; j < outlines.size(); ++j) {
      const dctest::Ink &a = outlines[i], &b = outlines[j];
      EXPECT_GT(std::max({std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right),
                          std::abs(a.bottom - b.bottom)}),
                2)
          << nameOf(variants[i]) << " / " << nameOf(variants[j]);
    }
  for (int round = 0; round < 3; ++round)
    for (std::size_t i = 0; i < outlines.size(); ++i) {
      SCOPED_TRACE(nameOf(variants[i]) + " round " + std::to_string(round));
      expectWithinAPixel(drawnInk(variants[i]), outlines[i]);
    }

  // The same glyphs in another colour are glyphs of that colour.
  TMemoryDC dc(kWidth, kHeight, 300, 300);
  dc.SelectObject(fontOf(variants[0]));
  dc.SetTextAlign(TA_LEFT | TA_BASELINE);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.TextOut(50, 450, kSample);
  int red = 0, other = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const QColor c = dc.image().pixelColor(x, y);
      if (c == QColor(Qt::red)) ++red;
      else if (c != QColor(Qt::white) && (c.green() != c.blue() || c.red() < c.green())) ++other;
    }
  EXPECT_GT(red, 1000);
  EXPECT_EQ(other, 0) << "pixels neither red, white nor a shade between them";
}

}  // namespace
