// plat::Canvas: where its rectangles, lines and texts put their pixels.
#include "platform/gui/canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/window.h"

namespace {

// Draws on a plat::Canvas attached to a shown 80 x 60 window, then grabs the window as an image
// and checks single pixels. The fixture makes a new window for each test, so no drawing carries
// over. Checks just inside and just outside a shape pin down which edge pixels belong to it.
const plat::Rgb kRed{255, 0, 0};
const plat::Rgb kGreen{0, 255, 0};
const plat::Rgb kBlue{0, 0, 255};

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    window_ = std::make_unique<TWindow>(nullptr, "Canvas");
    window_->widget()->resize(80, 60);
    window_->Show(SW_SHOW);
  }
  // The grab makes the widget render itself, so a drawing has to survive a repaint to be seen
  // here.
  QImage picture() { return window_->widget()->grab().toImage(); }
  // An exact match with no tolerance, so it suits solid shapes but not the blended edges of text.
  static bool is(const QImage& image, int x, int y, plat::Rgb c) {
    return image.pixelColor(x, y) == QColor(c.red, c.green, c.blue);
  }

  std::unique_ptr<TWindow> window_;
};

TEST_F(CanvasTest, RectangleCoversUpToButNotItsRightAndBottomEdges) {
  plat::Canvas canvas(*window_);
  // Left 2, top 3, right 10, bottom 8: the outline runs over columns 2 to 9 and rows 3 to 7, the
  // fill over 3 to 8 and 4 to 6.
  canvas.Rectangle({2, 3, 10, 8}, kRed, kGreen);
  const QImage image = picture();
  EXPECT_TRUE(is(image, 2, 3, kRed));  // the outline on the outermost pixels
  EXPECT_TRUE(is(image, 9, 7, kRed));
  EXPECT_TRUE(is(image, 5, 3, kRed));
  EXPECT_TRUE(is(image, 5, 5, kGreen));  // the inside
  EXPECT_TRUE(is(image, 8, 6, kGreen));
  EXPECT_FALSE(is(image, 10, 5, kRed));  // right and bottom stay outside
  EXPECT_FALSE(is(image, 5, 8, kRed));
  EXPECT_FALSE(is(image, 1, 3, kRed));
}

TEST_F(CanvasTest, LinesEndShortOfTheirLastPoint) {
  plat::Canvas canvas(*window_);
  canvas.Line({5, 20}, {10, 20}, kRed);                    // rightwards
  // The first segment stops at (30, 26) and the second starts on the corner, so only the final
  // point (20, 25) stays undrawn.
  canvas.Polyline({{30, 30}, {30, 25}, {20, 25}}, kBlue);  // up, then leftwards
  canvas.Line({40, 40}, {44, 44}, kGreen);                 // diagonal
  const QImage image = picture();
  EXPECT_TRUE(is(image, 5, 20, kRed));
  EXPECT_TRUE(is(image, 9, 20, kRed));
  EXPECT_FALSE(is(image, 10, 20, kRed));
  EXPECT_TRUE(is(image, 30, 30, kBlue));
  EXPECT_TRUE(is(image, 30, 26, kBlue));
  EXPECT_TRUE(is(image, 30, 25, kBlue));  // the corner: drawn by the second segment
  EXPECT_TRUE(is(image, 21, 25, kBlue));
  EXPECT_FALSE(is(image, 20, 25, kBlue));
  EXPECT_TRUE(is(image, 43, 43, kGreen));
  EXPECT_FALSE(is(image, 44, 44, kGreen));
}

TEST_F(CanvasTest, TextIsCentredAndClearForgetsThePicture) {
  plat::Canvas canvas(*window_);
  canvas.CenteredText(40, 10, "88%", kBlue);
  ASSERT_EQ(canvas.Calls().size(), 1u);
  EXPECT_EQ(canvas.Calls()[0].text, "88%");
  QImage image = picture();
  // The start values lie outside the image or at its far side, so any hit replaces them; right
  // stays -1 if no pixel is blue enough. The loose colour limits let in softened glyph edges.
  int left = 80, right = -1, top = 60;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      if (image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
      }
  ASSERT_GE(right, 0) << "no text drawn";
  // Glyphs rarely fill their cells evenly, hence the 3 pixels of slack around the asked centre.
  EXPECT_NEAR((left + right) / 2.0, 40, 3);
  EXPECT_GE(top, 10);

  // Both the recorded calls and the next grab must be empty of the text.
  canvas.Clear();
  EXPECT_TRUE(canvas.Calls().empty());
  image = picture();
  for (int x = 0; x < 80; ++x) EXPECT_FALSE(is(image, x, 15, kBlue));
}

}  // namespace
