// TPaintWindow: a child window whose picture the code above draws itself, on
// a device context, whenever the window needs painting; and TScroller, which
// scrolls that picture under the window's scroll bars.
//
// What a paint window promises:
// - Paint runs whenever the client area must be drawn again: when it is shown
//   or uncovered, after Invalidate once the message loop or a pump runs, or
//   at once on UpdateWindow while an Invalidate waits and the window is
//   shown. It runs as a handler of the code above: it may not delete the
//   window.
// - Before Paint the area to paint is filled with the background colour (a
//   new window's is white), so Paint gets erase true.
// - The context (dc.h) draws on the window at the screen's resolution, in
//   MM_TEXT with both origins at 0. Its device origin is the top-left corner
//   of the picture, which the scroller moves: with the scroller at position
//   (x, y), device pixel (x * xUnit, y * yUnit) of the picture shows at the
//   window's top-left corner. rect is the part of the picture to be painted,
//   in the same device pixels.
// - Without a scroller the window shows no scroll bars and the picture
//   stands still.
// - Like any window without controls, disabled it takes no input (window.h).
// - A pop-up (style WS_POPUP) is a top-level window without caption or
//   border; made with a parent it is that window's owned window (window.h),
//   kept above it, without one it stands alone. It is hidden until shown.
// - Create runs SetupWindow once, the first time; the window exists from
//   its construction, Create only completes it.
//
// What a scroller promises:
// - The picture is xRange by yRange steps of xUnit by yUnit pixels. Each
//   scroll bar shows while the picture is wider (taller) than the window and
//   runs from 0 to the range less the whole steps that fit in the window, so
//   the picture's far edge can be brought into view and no further.
// - The user scrolls with the bars, the mouse wheel, the arrow keys (a step)
//   and Page Up / Page Down (a window's height) while the window has the
//   keyboard focus; every scroll repaints the window.
// - Positions set from code are kept within the bars' ranges; a change of
//   units, range or window size keeps the position where it still fits.
#pragma once

#include <memory>

#include "platform/gui/dc.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/window.h"

class TScroller;

namespace plat {
class PaintArea;
}

class TPaintWindow : public TWindow {
 public:
  // A window without a parent is a top-level window until a frame takes it
  // as its client (frame.h) or SetParent moves it.
  explicit TPaintWindow(TWindow* parent, const char* title = nullptr);
  // With WS_POPUP in the style, a pop-up (see the top); other bits are not
  // looked at.
  TPaintWindow(TWindow* parent, const char* title, unsigned style);
  ~TPaintWindow() override;

  // Runs SetupWindow the first time; true.
  virtual bool Create();
  // The window's own set-up; the base does nothing.
  virtual void SetupWindow();

  // The drawing hook; the base draws nothing.
  virtual void Paint(TDC& dc, bool erase, TRect& rect);

  // The colour the area is filled with before each Paint.
  void SetBkgndColor(COLORREF color);
  COLORREF GetBkgndColor() const;

  // The whole client area is to be painted again (erase: filled first, which
  // every paint is).
  void Invalidate(bool erase = true);
  // Paints now when an Invalidate waits, without waiting for the loop.
  void UpdateWindow();

  // The scroller, or null. A scroller made for the window belongs to it: the
  // window deletes it with itself, and a newer one replaces (and deletes) it.
  TScroller* GetScroller() const { return scroller_; }

 private:
  friend class TScroller;
  friend class plat::PaintArea;
  void attachScroller(TScroller* scroller);
  void detachScroller(TScroller* scroller);
  void scrollerChanged();
  plat::PaintArea* area() const;

  TScroller* scroller_ = nullptr;
  bool invalid_ = false;  // Invalidate has asked for a paint that has not run yet
  bool setUp_ = false;    // Create has run SetupWindow
  COLORREF background_ = RGB(255, 255, 255);
  std::shared_ptr<char> life_ = std::make_shared<char>();
};

class TScroller {
 public:
  // Units in pixels (at least 1), ranges in units (at least 0). The scroller
  // is the window's from now on and starts at position (0, 0).
  TScroller(TPaintWindow* window, int xUnit, int yUnit, long xRange, long yRange);
  ~TScroller();
  TScroller(const TScroller&) = delete;
  TScroller& operator=(const TScroller&) = delete;

  void SetUnits(int xUnit, int yUnit);
  void SetRange(long xRange, long yRange);
  void ScrollTo(long x, long y);
  void ScrollBy(long dx, long dy);

  int XUnit() const { return xUnit_; }
  int YUnit() const { return yUnit_; }
  long XRange() const { return xRange_; }
  long YRange() const { return yRange_; }
  // The position in units, as the scroll bars stand.
  long XPos() const;
  long YPos() const;
  // The highest positions the bars allow in the window's present size.
  long XMaxPos() const;
  long YMaxPos() const;

 private:
  friend class TPaintWindow;
  TPaintWindow* window_;
  int xUnit_;
  int yUnit_;
  long xRange_;
  long yRange_;
};
