// The welcome window.
#include "reelbook/app/creditswin.h"

#include "platform/core/module.h"
#include "reelbook/app/globals.h"

namespace {

// The resource library while a welcome window exists.
std::unique_ptr<TModule> WelcomeResources;

}  // namespace

CreditsWin::CreditsWin(TWindow* parent, const char* title, TApplication* module, int width, int height)
    : TPaintWindow(parent, title, WS_POPUP),
      backgroundBrush(GetSysColor(COLOR_WINDOW)),
      rasterOp(ScreenColorCount() <= 2 ? NOTSRCCOPY : SRCCOPY) {
  (void)module;
  MoveWindow(0, 0, width, height);
  SetBkgndColor(backgroundBrush.GetColor());
  WelcomeOpen = 1;
  WelcomeResources = std::make_unique<TModule>(kResourceLibraryName);
}

CreditsWin::~CreditsWin() {
  // Paint reads the picture: the window goes first.
  destroyWidget();
  WelcomeOpen = 0;
  if (WelcomeWindow == this) WelcomeWindow = nullptr;
  welcomeBitmap.reset();
  welcomePalette.reset();
  welcomeDib.reset();
  WelcomeResources.reset();
}

void CreditsWin::SetupWindow() { LoadWelcomeBitmap(IDB_WELCOME); }

void CreditsWin::LoadWelcomeBitmap(int resId) {
  if (!WelcomeResources || !WelcomeResources->IsLoaded()) return;
  // The DIB copies the bytes, so the picture does not depend on the library
  // staying loaded.
  auto dib = std::make_unique<TDib>(*WelcomeResources, resId);
  if (dib->IsOK()) SetWelcomeBitmap(std::move(dib));
}

void CreditsWin::SetWelcomeBitmap(std::unique_ptr<TDib> dib) {
  if (!dib || !dib->IsOK()) return;
  welcomeDib = std::move(dib);
  welcomePalette = welcomeDib->NumColors() > 0 ? std::make_unique<TPalette>(*welcomeDib) : nullptr;
  welcomeBitmap = std::make_unique<TBitmap>(*welcomeDib, welcomePalette.get());
  pictureWidth = static_cast<std::int16_t>(welcomeDib->Width());
  pictureHeight = static_cast<std::int16_t>(welcomeDib->Height());
  RealizeWelcomePalette(true);
}

int CreditsWin::RealizeWelcomePalette(bool) { return welcomePalette ? 1 : 0; }

void CreditsWin::Paint(TDC& dc, bool, TRect&) {
  dc.SelectObject(backgroundBrush);
  const TRect client = GetClientRect();
  if (!welcomeBitmap) {
    dc.FillRect(client, backgroundBrush);
    return;
  }
  dc.BitBlt(0, 0, pictureWidth, pictureHeight, *welcomeBitmap, 0, 0, rasterOp);
  // The window colour to the right of the picture and below it.
  dc.FillRect(TRect{pictureWidth, 0, client.right, client.bottom}, backgroundBrush);
  dc.FillRect(TRect{0, pictureHeight, client.right, client.bottom}, backgroundBrush);
}
