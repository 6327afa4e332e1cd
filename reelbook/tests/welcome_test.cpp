// The welcome window: its picture from the resource library, painted at the
// top left with the window colour around it, inverted on a two-colour
// screen; the window colour alone when the library is missing or broken; the
// library's life; and the frame that shows it at start-up and closes it on
// its timer's sixth tick or by the command.
#include "reelbook/app/creditswin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/module.h"
#include "platform/gui/application.h"
#include "platform/gui/pump.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/tempdir.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/tests/mainframe.h"

namespace {

using mainframe::MainFrameTest;
using plat::testing::windowPixel;

const std::string kLibrary = std::string(REELBOOK_LIB_DIR) + "/" + kResourceLibraryName;

// A pixel of the welcome picture as the library holds it, drawn on an image
// of its own.
COLORREF picturePixel(int x, int y) {
  TModule library(kLibrary.c_str());
  TDib dib(library, IDB_WELCOME);
  TMemoryDC dc(dib.Width(), dib.Height());
  dc.DrawBitmap({0, 0, dib.Width(), dib.Height()}, TBitmap(dib));
  return dc.GetPixel(x, y);
}

COLORREF inverted(COLORREF c) { return ~c & 0xFFFFFF; }

// Whether the resource library is mapped into the process now.
bool libraryMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string all{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
  return all.find(std::string("/") + kResourceLibraryName) != std::string::npos;
}

// Picture points (corners, the left reel's spindle, the counter) and points
// of a 440 x 350 window to the right of the picture and below it.
const TPoint kInPicture[] = {{0, 0}, {108, 100}, {200, 29}, {400, 318}};
const TPoint kAroundPicture[] = {{401, 0}, {439, 200}, {0, 319}, {250, 349}, {439, 349}};

class WelcomeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
  void TearDown() override {
    plat::setModuleDirectoriesForTesting(nullptr);
    plat::setScreenColorCountForTesting(0);
  }

  // A welcome window larger than the picture, set up and shown.
  std::unique_ptr<CreditsWin> open(int width = 440, int height = 350) {
    auto window = std::make_unique<CreditsWin>(nullptr, nullptr, nullptr, width, height);
    window->Create();
    window->Show(SW_SHOW);
    plat::drainMessages();
    return window;
  }
};

TEST_F(WelcomeWindowTest, ThePictureStandsAtTheTopLeftWithTheWindowColourAroundIt) {
  auto window = open();
  EXPECT_STREQ(window->GetClassName(), "CreditsWin");
  EXPECT_EQ(WelcomeOpen, 1);
  ASSERT_NE(window->welcomeBitmap, nullptr);
  EXPECT_EQ(window->pictureWidth, 401);
  EXPECT_EQ(window->pictureHeight, 319);
  ASSERT_NE(window->welcomePalette, nullptr);
  EXPECT_EQ(window->welcomePalette->GetNumEntries(), 256);
  EXPECT_EQ(window->rasterOp, SRCCOPY);
  EXPECT_EQ(window->RealizeWelcomePalette(true), 1);

  const COLORREF windowColour = GetSysColor(COLOR_WINDOW);
  for (const TPoint& p : kInPicture) {
    const COLORREF expected = picturePixel(p.x, p.y);
    EXPECT_NE(expected, windowColour);
    EXPECT_EQ(windowPixel(*window, p.x, p.y), expected) << p.x << "," << p.y;
  }
  for (const TPoint& p : kAroundPicture) EXPECT_EQ(windowPixel(*window, p.x, p.y), windowColour) << p.x << "," << p.y;
  window.reset();
  EXPECT_EQ(WelcomeOpen, 0);
}

TEST_F(WelcomeWindowTest, OnATwoColourScreenThePictureIsDrawnInverted) {
  plat::setScreenColorCountForTesting(2);
  auto window = open();
  EXPECT_EQ(window->rasterOp, NOTSRCCOPY);
  for (const TPoint& p : kInPicture)
    EXPECT_EQ(windowPixel(*window, p.x, p.y), inverted(picturePixel(p.x, p.y))) << p.x << "," << p.y;
  EXPECT_EQ(windowPixel(*window, 420, 340), GetSysColor(COLOR_WINDOW));
}

// Whatever is wrong with the library, the window opens, stays and is painted
// in the window colour; nothing is shown to the user.
TEST_F(WelcomeWindowTest, WithoutAUsablePictureTheWindowIsPaintedInTheWindowColour) {
  plat::testing::TempDir empty;
  plat::testing::TempDir text;
  std::ofstream(text.file(kResourceLibraryName)) << "not a library\n";
  const std::string modules = REELBOOK_TEST_MODULES;
  const struct {
    const char* what;
    std::string directory;
  } cases[] = {
      {"no library", empty.path()},
      {"a text file by its name", text.path()},
      {"a library without resources", modules + "/none"},
      {"the picture cut short", modules + "/cut"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> dirs{c.directory};
    plat::setModuleDirectoriesForTesting(&dirs);
    auto window = open();
    EXPECT_EQ(WelcomeOpen, 1);
    EXPECT_EQ(window->welcomeBitmap, nullptr);
    EXPECT_EQ(window->pictureWidth, 0);
    EXPECT_EQ(window->RealizeWelcomePalette(true), 0);
    EXPECT_TRUE(window->IsWindowVisible());
    for (const TPoint& p : kInPicture) EXPECT_EQ(windowPixel(*window, p.x, p.y), GetSysColor(COLOR_WINDOW));
    for (const TPoint& p : kAroundPicture) EXPECT_EQ(windowPixel(*window, p.x, p.y), GetSysColor(COLOR_WINDOW));
    window.reset();
    EXPECT_EQ(WelcomeOpen, 0);
  }
}

TEST_F(WelcomeWindowTest, TheLibraryIsLoadedForTheWindowsLifeAndAgainForTheNext) {
  ASSERT_FALSE(libraryMapped());
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    auto window = open();
    EXPECT_TRUE(libraryMapped());
    EXPECT_NE(window->welcomeBitmap, nullptr);
    window.reset();
    EXPECT_FALSE(libraryMapped());
  }
}

// --- in the frame ---------------------------------------------------------------------

TEST_F(MainFrameTest, AtStartTheWelcomeWindowShowsCentredOverTheFrame) {
  QdeckMain& frame = startFrame();
  ASSERT_NE(WelcomeWindow, nullptr);
  EXPECT_EQ(WelcomeOpen, 1);
  EXPECT_TRUE(WelcomeWindow->IsWindowVisible());
  EXPECT_EQ(WelcomeWindow->GetParent(), &frame);  // no catalog is open yet
  const TRect r = WelcomeWindow->GetWindowRect();
  EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 200);
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 159);
  EXPECT_EQ(r.Width(), 401);
  EXPECT_EQ(r.Height(), 319);
  EXPECT_NE(WelcomeWindow->welcomeBitmap, nullptr);

  // The shutdown closes it.
  ExitWarning = 0;
  EXPECT_TRUE(frame.CanClose());
  EXPECT_EQ(WelcomeWindow, nullptr);
  EXPECT_EQ(WelcomeOpen, 0);
}

// 900 ms a tick: the window stays for five ticks and goes at the sixth.
TEST_F(MainFrameTest, TheWelcomeWindowClosesOnTheSixthTickOfItsTimer) {
  QdeckMain& frame = startFrame();
  ASSERT_NE(WelcomeWindow, nullptr);
  const auto start = std::chrono::steady_clock::now();
  while (WelcomeWindow && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
    plat::pumpOneMessage();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(WelcomeWindow, nullptr);
  EXPECT_EQ(WelcomeOpen, 0);
  EXPECT_EQ(WelcomeTicks, 0);
  EXPECT_GE(elapsed, std::chrono::milliseconds(4800));
  EXPECT_FALSE(frame.KillTimer(WELCOME_TIMER_ID));  // stopped with it
}

// With a catalog open the command's window has no parent; the command closes
// it again, and the shutdown finds none.
TEST_F(MainFrameTest, TheWelcomeCommandClosesTheWindowAndOpensANewOne) {
  QdeckMain& frame = startWithTapes({mainframe::makeTape("Cream", "19680310", "Winterland")});
  frame.EvCommand(CM_WELCOMESCREEN);
  EXPECT_EQ(WelcomeWindow, nullptr);
  EXPECT_EQ(WelcomeOpen, 0);
  frame.EvCommand(CM_WELCOMESCREEN);
  ASSERT_NE(WelcomeWindow, nullptr);
  EXPECT_EQ(WelcomeWindow->GetParent(), nullptr);
  EXPECT_TRUE(WelcomeWindow->IsWindowVisible());
  EXPECT_NE(WelcomeWindow->welcomeBitmap, nullptr);
  frame.EvCommand(CM_WELCOMESCREEN);
  EXPECT_EQ(WelcomeWindow, nullptr);
  ExitWarning = 0;
  EXPECT_TRUE(frame.CanClose());
}

// The program without its resource library starts as it does with it: the
// frame, the catalog and a welcome window in the window colour, no box.
TEST_F(MainFrameTest, WithoutTheResourceLibraryTheProgramStartsAsWell) {
  plat::testing::TempDir empty;
  const std::vector<std::string> dirs{empty.path()};
  plat::setModuleDirectoriesForTesting(&dirs);
  QdeckMain& frame = startWithTapes({mainframe::makeTape("Cream", "19680310", "Winterland"),
                                     mainframe::makeTape("Traffic", "19700712", "Fillmore East")});
  EXPECT_TRUE(frame.IsWindowVisible());
  EXPECT_EQ(CatalogOpen, 1);
  EXPECT_EQ(TapeListBox->GetCount(), 2);
  ASSERT_NE(WelcomeWindow, nullptr);
  EXPECT_EQ(WelcomeWindow->welcomeBitmap, nullptr);
  EXPECT_EQ(windowPixel(*WelcomeWindow, 200, 160), GetSysColor(COLOR_WINDOW));
  frame.EvCommand(CM_WELCOMESCREEN);
  EXPECT_EQ(WelcomeWindow, nullptr);
  plat::setModuleDirectoriesForTesting(nullptr);
}

}  // namespace
