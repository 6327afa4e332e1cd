// The application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/gui/application.h"
#include "platform/gui/frame.h"
#include "platform/gui/window.h"

// Runs TApplication against the process-wide Qt application, first as a bare wrapper and then with
// a main window that agrees or refuses to close. Each test makes sure a Qt application exists,
// builds its TApplication and queues a zero-delay timer, whose callback acts once Run is turning
// the event loop. The frame reports through a flag owned by the test, which can therefore still be
// read after the frame is gone.
TEST(Application, WrapsTheRunningApplication) {
  plat::ensureTestApplication();
  QCoreApplication* qt = QApplication::instance();
  ASSERT_NE(qt, nullptr);
  {
    TApplication app("Reelbook \xE9");
    EXPECT_STREQ(app.GetName(), "Reelbook \xE9");
    EXPECT_EQ(QCoreApplication::applicationName(), QString::fromUtf8("Reelbook \xC3\xA9"));
    // Queued before Run because QCoreApplication::exit has no effect until a loop is running; the
    // 3 must come back as Run's result.
    QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(app.Run(), 3);
  }
  EXPECT_EQ(QApplication::instance(), qt);  // a wrapped application outlives the wrapper
  plat::ensureTestApplication();
  EXPECT_EQ(QApplication::instance(), qt);
}

namespace {

// A frame that counts its close tests and says whether it may go.
class CountingFrame : public TFrameWindow {
 public:
  CountingFrame(bool* alive, bool mayClose) : TFrameWindow(nullptr, "Main"), alive_(alive), mayClose_(mayClose) {
    *alive_ = true;
  }
  // Writes through the test's pointer, so the flag must outlive the frame; the tests declare it
  // before the application.
  ~CountingFrame() override { *alive_ = false; }
  bool CanClose() override {
    ++closeTests;
    return mayClose_;
  }
  void SetupWindow() override {
    ++setups;
    TFrameWindow::SetupWindow();
  }
  int closeTests = 0;
  int setups = 0;

 private:
  bool* alive_;
  bool mayClose_;
};

class MainWindowApp : public TApplication {
 public:
  MainWindowApp(bool* alive, bool mayClose) : TApplication("Main"), alive_(alive), mayClose_(mayClose) {}
  CountingFrame* frame = nullptr;

 protected:
  void InitMainWindow() override {
    // This pointer isn't reset when the frame is deleted, so the tests use it only inside timer
    // callbacks, before Run returns.
    frame = new CountingFrame(alive_, mayClose_);
    SetMainWindow(frame);
  }

 private:
  bool* alive_;
  bool mayClose_;
};

}  // namespace

TEST(Application, TheMainWindowsCloseEndsTheLoopAndDeletesIt) {
  plat::ensureTestApplication();
  bool alive = false;
  MainWindowApp app(&alive, true);
  bool shownDuringLoop = false;
  QTimer::singleShot(0, [&] {
    shownDuringLoop = app.frame->IsWindowVisible() && app.frame->setups == 1;
    app.frame->CloseWindow();
  });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(shownDuringLoop);
  EXPECT_FALSE(alive);
  EXPECT_EQ(app.GetMainWindow(), nullptr);
}

TEST(Application, AMainWindowThatRefusesToCloseKeepsTheLoopRunning) {
  plat::ensureTestApplication();
  bool alive = false;
  MainWindowApp app(&alive, false);
  int testsBeforeExit = -1;
  bool visibleAfterRefusal = false;
  QTimer::singleShot(0, [&] {
    app.frame->CloseWindow();
    // The wait gives a wrongly accepted close 20 ms to take effect. The count is copied before
    // exit(7), as the frame no longer exists after Run.
    QTimer::singleShot(20, [&] {
      testsBeforeExit = app.frame->closeTests;
      visibleAfterRefusal = app.frame->IsWindowVisible();
      QCoreApplication::exit(7);
    });
  });
  EXPECT_EQ(app.Run(), 7);
  EXPECT_EQ(testsBeforeExit, 1);
  EXPECT_TRUE(visibleAfterRefusal);
  EXPECT_FALSE(alive);  // deleted when the loop ended all the same
}
