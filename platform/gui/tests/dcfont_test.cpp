// Fonts realised for devices: the height rule at device sizes, the cache, and
// the characters the symbol faces draw.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include <string>

#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/dcfont.h"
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

}  // namespace
