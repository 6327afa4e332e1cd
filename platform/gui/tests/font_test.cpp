// TFont: the height rule by measurement, extents, and face resolution; the
// families a font list offers.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/collate.h"

#include "platform/gui/application.h"
#include "platform/gui/font.h"

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
  static int cell(const TFont& font) { return QFontMetrics(font.qfont()).height(); }
};

TEST_F(FontTest, HeightRule) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    for (int height : {8, 13, 20, 37, 96}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
      const TFont cellSized(face, height);
      const TFont charSized(face, -height);
      EXPECT_NEAR(cell(cellSized), height, 1);
      // A character height leaves the internal leading on top: a larger cell.
      EXPECT_GT(cell(charSized), cell(cellSized));

      TEXTMETRIC tm;
      charSized.GetTextMetrics(tm);
      EXPECT_EQ(tm.tmHeight, cell(charSized));
      EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
      EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, height, 1);  // the character height
      EXPECT_GT(tm.tmAveCharWidth, 0);
      EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    }
  }
  const TFont byDefault("Arial", 0);
  EXPECT_GT(cell(byDefault), 10);
  EXPECT_LT(cell(byDefault), 30);
}

TEST_F(FontTest, ExtentsCountBlanksAndBytes) {
  const TFont font("Arial", -16);
  const TSize x = font.GetTextExtent("x", 1);
  EXPECT_GT(x.cx, 0);
  EXPECT_EQ(x.cy, cell(font));
  EXPECT_GT(font.GetTextExtent("  x", 3).cx, x.cx);
  EXPECT_GT(font.GetTextExtent("x  ", 3).cx, x.cx);
  EXPECT_EQ(font.GetTextExtent("xxxx", 2).cx, font.GetTextExtent("xx", 2).cx);
  EXPECT_EQ(font.GetTextExtent("\xE9", 1).cx,
            QFontMetrics(font.qfont()).horizontalAdvance(QString::fromUtf8("\xC3\xA9")));
  EXPECT_EQ(font.GetTextExtent("", 0).cx, 0);
  EXPECT_EQ(font.GetTextExtent(nullptr, 5).cx, 0);
  EXPECT_EQ(font.GetTextExtent(nullptr, 5).cy, cell(font));
}

TEST_F(FontTest, PiecesOfATextAddUpToTheWidthOfTheWhole) {
  // Lists measure a line column by column: the pieces' widths, added before
  // rounding, must give what the whole line gives, and that must be the sum
  // of the byte advances Qt reports, rounded once.
  const std::string text = "Lagoon               05/08/77  Barton Hall, Ithaca \xE9\xFC~  90 min";
  for (const TFont& font : {TFont("Arial", 13), TFont("Times New Roman", -17), TFont("Courier New", 14),
                            TFont("Fixedsys", 10)}) {
    SCOPED_TRACE(font.GetFaceName());
    const QFontMetricsF fm(font.qfont());
    double advances = 0;
    for (char c : text) advances += fm.horizontalAdvance(QString::fromLatin1(&c, 1));
    const int whole = font.GetTextExtent(text.data(), static_cast<int>(text.size())).cx;
    EXPECT_EQ(whole, static_cast<int>(std::lround(advances)));
    for (std::size_t cut : {std::size_t(1), std::size_t(7), std::size_t(31), text.size() - 1}) {
      const std::int64_t pieces = font.GetTextWidth64(text.data(), static_cast<int>(cut)) +
                                  font.GetTextWidth64(text.data() + cut, static_cast<int>(text.size() - cut));
      EXPECT_EQ(pieces, font.GetTextWidth64(text.data(), static_cast<int>(text.size())));
      EXPECT_EQ(RoundedTextWidth(pieces), whole);
    }
  }
}

TEST_F(FontTest, ACopyMeasuresLikeItsOriginalAndANewFontHasItsOwnId) {
  const TFont arial("Arial", 13);
  TFont copy(arial);
  EXPECT_EQ(copy.MetricsId(), arial.MetricsId());
  const TFont courier("Courier New", 13);
  EXPECT_NE(courier.MetricsId(), arial.MetricsId());
  copy = courier;
  EXPECT_EQ(copy.MetricsId(), courier.MetricsId());
  // Made again with the same description, a font still counts as new: its
  // id tells measurements apart, not faces.
  EXPECT_NE(TFont("Arial", 13).MetricsId(), arial.MetricsId());
}

TEST_F(FontTest, ClassicFacesResolveToMetricCompatibleFonts) {
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(QFontInfo(TFont(c.face, 20).qfont()).family().startsWith(c.family))
        << c.face << " -> " << QFontInfo(TFont(c.face, 20).qfont()).family().toStdString();

  const TFont missing("No Such Face Anywhere", 20);
  EXPECT_FALSE(QFontInfo(missing.qfont()).family().isEmpty());
  EXPECT_NEAR(cell(missing), 20, 1);
  EXPECT_GT(missing.GetTextExtent("x", 1).cx, 0);
}

TEST_F(FontTest, StyleReachesTheFont) {
  const TFont font("Arial", 20, FW_BOLD, true, true, 1800, SYMBOL_CHARSET);
  EXPECT_TRUE(QFontInfo(font.qfont()).bold());
  EXPECT_TRUE(QFontInfo(font.qfont()).italic());
  EXPECT_TRUE(font.qfont().underline());
  EXPECT_EQ(font.GetEscapement(), 1800);
  EXPECT_EQ(font.GetCharSet(), SYMBOL_CHARSET);
  EXPECT_FALSE(QFontInfo(TFont("Arial", 20, FW_DONTCARE).qfont()).bold());

  const TFont copy = font;
  EXPECT_STREQ(copy.GetFaceName(), "Arial");
  EXPECT_EQ(copy.GetHeight(), 20);
  EXPECT_EQ(copy.qfont(), font.qfont());
}

TEST_F(FontTest, FaceIsReadWithinItsField) {
  struct {
    char face[LF_FACESIZE];
    char after[8];
  } record;
  std::fill(std::begin(record.face), std::end(record.face), 'A');  // no terminator
  std::fill(std::begin(record.after), std::end(record.after), 'Z');
  const TFont font(record.face, 12);
  EXPECT_EQ(std::string(font.GetFaceName()), std::string(LF_FACESIZE, 'A'));
}

// The old screen faces came in one size: a list set in "Fixedsys" 10 showed
// 15-pixel lines; every other face takes the height asked.
TEST_F(FontTest, SingleSizeScreenFacesKeepTheirOneSize) {
  const int small = TFont("Fixedsys", 10).GetTextExtent("X", 1).cy;
  EXPECT_NEAR(small, 15, 1);
  EXPECT_EQ(TFont("fixedsys", 30).GetTextExtent("X", 1).cy, small);
  EXPECT_EQ(TFont("Fixedsys", 10).GetHeight(), 10);  // as asked
  EXPECT_NEAR(TFont("Courier New", 10).GetTextExtent("X", 1).cy, 10, 1);
}

TEST_F(FontTest, FamiliesOfferTheClassicFacesWhereMetricCompatibleFontsAreInstalled) {
  const std::vector<std::string> families = plat::installedFontFamilies();
  auto listed = [&](const std::string& face) {
    return std::find(families.begin(), families.end(), face) != families.end();
  };
  struct Case {
    const char* classic;
    const char* substitute;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
  };
  for (const Case& c : cases) {
    if (!QFontDatabase::hasFamily(QString::fromLatin1(c.substitute))) continue;
    EXPECT_TRUE(listed(c.classic)) << c.classic;
    EXPECT_TRUE(listed(c.substitute)) << c.substitute;
  }
  // A classic face that nothing stands in for is not offered.
  if (!QFontDatabase::hasFamily(QStringLiteral("Wingdings"))) {
    EXPECT_FALSE(listed("Wingdings"));
  }

  ASSERT_FALSE(families.empty());
  for (std::size_t i = 0; i < families.size(); ++i) {
    const std::string& face = families[i];
    SCOPED_TRACE(face);
    EXPECT_LT(face.size(), static_cast<std::size_t>(LF_FACESIZE));
    EXPECT_EQ(face.find('['), std::string::npos);  // no foundry
    EXPECT_NE(face, "Sans Serif");                  // fontconfig's generic names are no fonts
    EXPECT_NE(face, "Monospace");
    // Sorted as a sorted list sorts, each name once.
    if (i > 0) {
      EXPECT_LT(plat::compareCollatedNoCase(families[i - 1].c_str(), face.c_str()), 0);
    }
  }
}
