// CreditsWin: the welcome window, a pop-up without caption or border that
// shows the welcome picture at its top-left corner and the window colour
// around it.
//
// The picture is bitmap 1256 of the resource library rbresrcs, which is
// loaded by file name when the window is made and unloaded when it goes, so
// a second opening loads it again. While the window exists WelcomeOpen is 1.
// A missing library, or one without a readable picture, leaves the window
// painted in the window colour; the program goes on as before.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gui/bitmap.h"
#include "platform/gui/paintwindow.h"

class TApplication;

inline constexpr int IDB_WELCOME = 1256;
// The resource library's file, beside the program's libraries.
inline constexpr char kResourceLibraryName[] = "rbresrcs.so";

class CreditsWin : public TPaintWindow {
 public:
  // A pop-up of the given size, hidden; loads the resource library.
  CreditsWin(TWindow* parent, const char* title, TApplication* module, int width, int height);
  ~CreditsWin() override;

  // Loads the welcome picture.
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  const char* GetClassName() const override { return "CreditsWin"; }

  // Takes the DIB resource from the resource library to SetWelcomeBitmap;
  // nothing when the library or the resource is missing.
  void LoadWelcomeBitmap(int resId);
  // Holds a readable DIB with its palette and device bitmap and notes its
  // size; a DIB that cannot be read leaves the window without a picture.
  void SetWelcomeBitmap(std::unique_ptr<TDib> dib);
  // 1 with a palette, 0 without. The screen is a true-colour one: realising
  // the palette changes no system colour, so nothing is repainted.
  int RealizeWelcomePalette(bool repaint);

  std::unique_ptr<TDib> welcomeDib;
  std::unique_ptr<TPalette> welcomePalette;
  std::unique_ptr<TBitmap> welcomeBitmap;
  TBrush backgroundBrush;
  // SRCCOPY, or NOTSRCCOPY on a screen of at most two colours.
  std::uint32_t rasterOp;
  std::int16_t pictureWidth = 0;
  std::int16_t pictureHeight = 0;
};
