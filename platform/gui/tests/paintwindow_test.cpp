// TPaintWindow and TScroller: when Paint runs, what its context draws on,
// and how the scroller moves the picture and keeps its positions in range.
#include "platform/gui/paintwindow.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/pump.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Draws a red square at (10, 10) to (20, 20) of the picture and a blue pixel
// at its far corner, and keeps what each paint got.
class Picture : public TPaintWindow {
 public:
  Picture() : TPaintWindow(nullptr, "Picture") {}

  void Paint(TDC& dc, bool erase, TRect& rect) override {
    ++paints;
    erased = erase;
    lastRect = rect;
    mapMode = dc.GetMapMode();
    dc.FillRect({10, 10, 20, 20}, TBrush(kRed));
    dc.FillRect({farX, farY, farX + 1, farY + 1}, TBrush(RGB(0, 0, 255)));
  }

  int paints = 0;
  bool erased = false;
  TRect lastRect;
  int mapMode = 0;
  int farX = 0, farY = 0;
};

class PaintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    made = std::make_unique<Picture>();
    made->widget()->resize(120, 90);
    made->SetBkgndColor(kGrey);
    made->Show(SW_SHOW);
    plat::drainMessages();
  }

  QWidget* viewport() { return static_cast<QAbstractScrollArea*>(made->widget())->viewport(); }
  QImage picture() { return viewport()->grab().toImage(); }
  static bool is(const QImage& image, int x, int y, COLORREF c) {
    return image.pixelColor(x, y) == QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }

  std::unique_ptr<Picture> made;
};

TEST_F(PaintWindowTest, PaintDrawsOnTheFilledBackground) {
  EXPECT_EQ(made->GetScroller(), nullptr);
  const QImage image = picture();
  EXPECT_GT(made->paints, 0);
  EXPECT_TRUE(made->erased);
  EXPECT_EQ(made->mapMode, MM_TEXT);
  EXPECT_TRUE(is(image, 10, 10, kRed));
  EXPECT_TRUE(is(image, 19, 19, kRed));
  EXPECT_TRUE(is(image, 20, 20, kGrey));
  EXPECT_TRUE(is(image, 60, 40, kGrey));
  // No scroller, no scroll bars: the whole window is the viewport.
  EXPECT_EQ(viewport()->width(), 120);
  EXPECT_EQ(viewport()->height(), 90);
}

TEST_F(PaintWindowTest, InvalidatePaintsFromTheLoopAndUpdateWindowAtOnce) {
  plat::drainMessages();
  const int before = made->paints;
  made->Invalidate();
  EXPECT_EQ(made->paints, before);
  plat::drainMessages();
  EXPECT_GT(made->paints, before);

  const int drained = made->paints;
  made->Invalidate();
  made->UpdateWindow();
  EXPECT_EQ(made->paints, drained + 1);
  made->UpdateWindow();  // nothing waits: no paint
  EXPECT_EQ(made->paints, drained + 1);
}

TEST_F(PaintWindowTest, TheScrollerMovesThePictureWithinItsRange) {
  // A picture of 30 by 20 steps of 10 pixels, larger than the made->
  auto* scroller = new TScroller(made.get(), 10, 10, 30, 20);
  EXPECT_EQ(made->GetScroller(), scroller);
  made->farX = 299;
  made->farY = 199;
  plat::drainMessages();
  const int shownX = viewport()->width() / 10;
  const int shownY = viewport()->height() / 10;
  ASSERT_LT(shownX, 30);
  ASSERT_LT(shownY, 20);
  EXPECT_EQ(scroller->XMaxPos(), 30 - shownX);
  EXPECT_EQ(scroller->YMaxPos(), 20 - shownY);

  scroller->ScrollTo(1, 1);
  EXPECT_EQ(scroller->XPos(), 1);
  EXPECT_EQ(scroller->YPos(), 1);
  made->Invalidate();
  made->UpdateWindow();
  QImage image = picture();
  // The square's picture pixels (10, 10) to (20, 20) now lie at the corner.
  EXPECT_TRUE(is(image, 0, 0, kRed));
  EXPECT_TRUE(is(image, 9, 9, kRed));
  EXPECT_FALSE(is(image, 10, 9, kRed));
  EXPECT_FALSE(is(image, 9, 10, kRed));
  EXPECT_EQ(made->lastRect.left, 10);
  EXPECT_EQ(made->lastRect.top, 10);

  // As far as it goes: the picture's far corner comes into view, no further.
  scroller->ScrollTo(1000, 1000);
  EXPECT_EQ(scroller->XPos(), scroller->XMaxPos());
  EXPECT_EQ(scroller->YPos(), scroller->YMaxPos());
  made->Invalidate();
  made->UpdateWindow();
  image = picture();
  const int cornerX = 299 - int(scroller->XPos()) * 10;
  const int cornerY = 199 - int(scroller->YPos()) * 10;
  ASSERT_LT(cornerX, viewport()->width());
  ASSERT_LT(cornerY, viewport()->height());
  EXPECT_TRUE(is(image, cornerX, cornerY, RGB(0, 0, 255)));
  EXPECT_GE(cornerX, viewport()->width() - 10);

  scroller->ScrollBy(-3, -1000);
  EXPECT_EQ(scroller->XPos(), scroller->XMaxPos() - 3);
  EXPECT_EQ(scroller->YPos(), 0);

  // A smaller range keeps the position where it still fits.
  scroller->SetRange(shownX + 2, 20);
  EXPECT_EQ(scroller->XMaxPos(), 2);
  EXPECT_EQ(scroller->XPos(), 2);
  // A picture that fits has no range to scroll.
  scroller->SetRange(2, 2);
  EXPECT_EQ(scroller->XMaxPos(), 0);
  EXPECT_EQ(scroller->YMaxPos(), 0);
  EXPECT_EQ(scroller->XPos(), 0);
}

TEST_F(PaintWindowTest, KeysScrollByAStepOrAPage) {
  auto* scroller = new TScroller(made.get(), 5, 5, 100, 100);
  plat::drainMessages();
  made->SetFocus();
  QTest::keyClick(made->widget(), Qt::Key_Down);
  QTest::keyClick(made->widget(), Qt::Key_Right);
  EXPECT_EQ(scroller->YPos(), 1);
  EXPECT_EQ(scroller->XPos(), 1);
  QTest::keyClick(made->widget(), Qt::Key_PageDown);
  EXPECT_EQ(scroller->YPos(), 1 + viewport()->height() / 5);
  // A new scroller replaces the old one, which the window deletes.
  auto* other = new TScroller(made.get(), 15, 15, 500, 500);
  EXPECT_EQ(made->GetScroller(), other);
  delete other;
  EXPECT_EQ(made->GetScroller(), nullptr);
}

}  // namespace

namespace {

class SetUpCounter : public TPaintWindow {
 public:
  SetUpCounter(TWindow* parent, unsigned style) : TPaintWindow(parent, "Pop-up", style) {}
  void SetupWindow() override { ++setUps; }
  int setUps = 0;
};

// A pop-up is a window of its own, without frame, owned by its parent; the
// plain kind stays a child area. Create sets either up once.
TEST(PaintWindowPopup, APopUpIsAFramelessWindowOwnedByItsParent) {
  plat::ensureTestApplication();
  TWindow owner(nullptr, "Owner");
  auto* popup = new SetUpCounter(&owner, WS_POPUP);
  auto* child = new SetUpCounter(&owner, 0);
  QWidget* w = popup->widget();
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->parentWidget(), owner.widget());
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_FALSE(child->widget()->isWindow());

  EXPECT_TRUE(popup->Create());
  EXPECT_TRUE(popup->Create());
  EXPECT_EQ(popup->setUps, 1);
  popup->Show(SW_SHOW);
  EXPECT_TRUE(popup->IsWindowVisible());
  // Its owner deletes it with itself (the owner's destructor).
}

}  // namespace
