// Frames: set-up, commands and enablers routed to the client, dropped files,
// placement without creep, the maximised and minimised states, and the
// system-command and restore-from-icon hooks.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/cmdenable.h"
#include "platform/gui/controls.h"
#include "platform/gui/frame.h"
#include "platform/gui/pump.h"
#include "platform/gui/testing.h"

// Rectangles in failure messages as their edges.
static void PrintTo(const TRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
};

class RecordingFrame : public TFrameWindow {
 public:
  using TFrameWindow::TFrameWindow;

  void SetupWindow() override {
    ++setups;
    TFrameWindow::SetupWindow();
  }
  void EvDropFiles(const std::vector<std::string>& paths) override { drops.push_back(paths); }
  bool EvSysCommand(unsigned command) override {
    commands.push_back(command);
    if (!busy || (command != SC_MAXIMIZE && command != SC_RESTORE)) return false;
    // While busy the frame puts itself where it was asked and stays disabled.
    Show(command == SC_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    EnableWindow(false);
    return true;
  }
  bool EvQueryOpen() override {
    ++queryOpens;
    return mayOpen;
  }

  int setups = 0;
  std::vector<std::vector<std::string>> drops;
  std::vector<unsigned> commands;
  bool busy = false;
  int queryOpens = 0;
  bool mayOpen = true;
};

TEST_F(FrameTest, SetupRunsOnceAndCommandsAndEnablersFallBackToTheClient) {
  auto* client = new TWindow(nullptr);
  RecordingFrame frame(nullptr, "Reelbook", client);
  char title[16];
  frame.GetText(title, sizeof title);
  EXPECT_STREQ(title, "Reelbook");
  EXPECT_TRUE(frame.Create());
  EXPECT_TRUE(frame.Create());
  EXPECT_EQ(frame.setups, 1);
  EXPECT_FALSE(frame.IsWindowVisible());  // shown only when asked

  std::vector<std::string> ran;
  frame.OnCommand(5, [&] { ran.push_back("frame 5"); });
  client->OnCommand(5, [&] { ran.push_back("client 5"); });
  client->OnCommand(6, [&] { ran.push_back("client 6"); });
  client->OnCommandEnable(6, [](TCommandEnabler& ce) { ce.Enable(false); });
  frame.EvCommand(5);
  frame.EvCommand(6);
  frame.EvCommand(7);  // nobody's: nothing
  EXPECT_EQ(ran, (std::vector<std::string>{"frame 5", "client 6"}));

  struct Case {
    int id;
    bool handled;
    bool enabled;
  } cases[] = {{5, true, true}, {6, true, false}, {7, false, false}};
  for (const Case& c : cases) {
    TCommandEnabler ce(c.id);
    frame.EvCommandEnable(ce);
    EXPECT_EQ(ce.GetHandled(), c.handled) << c.id;
    EXPECT_EQ(ce.GetEnabled(), c.enabled) << c.id;
  }
}

// A drag and drop as the window system delivers it: to the frame's window,
// which finds the widget under the point.
void dropOn(TFrameWindow& frame, const QList<QUrl>& urls, bool* accepted = nullptr) {
  QWindow* window = frame.widget()->windowHandle();
  ASSERT_NE(window, nullptr);
  auto* data = new QMimeData;
  data->setUrls(urls);
  const QPoint point = frame.GetClientWindow()->widget()->geometry().center();
  QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  if (accepted) *accepted = enter.isAccepted();
  QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  delete data;
}

TEST_F(FrameTest, DroppedFilesReachTheHookOnceAccepted) {
  auto* client = new TWindow(nullptr);
  new TListBox(client, 101, 0, 0, 200, 100);  // what lies under the pointer
  RecordingFrame frame(nullptr, "Frame", client);
  frame.MoveWindow(0, 0, 400, 300);
  frame.Show(SW_SHOW);

  const std::string longName = "/tmp/" + std::string(300, 'x') + ".rbf";
  const QList<QUrl> files = {QUrl::fromLocalFile(QString::fromStdString(longName)),
                             QUrl::fromLocalFile(QString::fromUtf8("/tmp/Caf\xC3\xA9 tapes.rbf")),
                             QUrl("https://example.com/remote.rbf")};
  bool accepted = true;
  dropOn(frame, files, &accepted);
  plat::drainMessages();
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(frame.drops.empty());  // not told to accept files yet

  frame.DragAcceptFiles(true);
  dropOn(frame, files, &accepted);
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(frame.drops.empty());  // the hook runs from the loop, after the drop
  plat::drainMessages();
  ASSERT_EQ(frame.drops.size(), 1u);
  // Paths keep the file system's bytes (UTF-8), so every name can be opened.
  EXPECT_EQ(frame.drops[0], (std::vector<std::string>{longName, "/tmp/Caf\xC3\xA9 tapes.rbf"}));

  dropOn(frame, {QUrl("https://example.com/remote.rbf")}, &accepted);  // nothing local
  plat::drainMessages();
  EXPECT_FALSE(accepted);
  frame.DragAcceptFiles(false);
  dropOn(frame, files, &accepted);
  plat::drainMessages();
  EXPECT_FALSE(accepted);
  EXPECT_EQ(frame.drops.size(), 1u);
}

TEST_F(FrameTest, APlacementReadBackAndRestoredDoesNotCreep) {
  // Placed before its first show, when the border is not known yet.
  RecordingFrame first(nullptr, "First", new TWindow(nullptr));
  first.MoveWindow(40, 30, 300, 200);
  EXPECT_EQ(first.GetWindowRect(), (TRect{40, 30, 340, 230}));
  first.Show(SW_SHOW);
  const TRect saved = first.GetWindowRect();
  EXPECT_EQ(saved, (TRect{40, 30, 340, 230}));
  EXPECT_LT(first.GetClientRect().Width(), 300);  // the border is inside the rectangle

  // What was read, restored in a new frame and in the same one, comes back unchanged.
  RecordingFrame second(nullptr, "Second", new TWindow(nullptr));
  second.MoveWindow(saved.left, saved.top, saved.Width(), saved.Height());
  second.Show(SW_SHOW);
  EXPECT_EQ(second.GetWindowRect(), saved);
  for (int round = 0; round < 3; ++round) {
    const TRect r = second.GetWindowRect();
    second.MoveWindow(r.left, r.top, r.Width(), r.Height());
  }
  EXPECT_EQ(second.GetWindowRect(), saved);

  // The screen and the height of a row of icons.
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYICONSPACING), 75);  // 96 dots per inch offscreen

  second.Show(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(second.IsZoomed());
  EXPECT_FALSE(second.IsIconic());
  second.Show(SW_SHOWMINIMIZED);
  EXPECT_TRUE(second.IsIconic());
}

TEST_F(FrameTest, ABusyFramePutsItselfBackFromItsIconAndRestoringAsksQueryOpen) {
  RecordingFrame frame(nullptr, "Frame", new TWindow(nullptr));
  frame.Show(SW_SHOW);

  // While busy: the hook shows the frame itself and refuses; the state it set stays.
  frame.busy = true;
  plat::testing::minimizeAsUser(frame);
  ASSERT_TRUE(frame.IsIconic());
  QWidget* w = frame.widget();
  w->setWindowState(Qt::WindowMaximized);  // the user maximises it from its icon
  EXPECT_TRUE(frame.IsZoomed());
  EXPECT_FALSE(frame.IsIconic());
  EXPECT_FALSE(frame.IsWindowEnabled());
  EXPECT_EQ(frame.queryOpens, 0);  // refused: the frame did not open by the default way
  frame.EnableWindow(true);
  frame.busy = false;

  // Not busy: restoring from the icon asks EvQueryOpen; false keeps the icon.
  frame.commands.clear();
  plat::testing::minimizeAsUser(frame);
  frame.mayOpen = false;
  w->setWindowState(Qt::WindowNoState);
  EXPECT_TRUE(frame.IsIconic());
  EXPECT_EQ(frame.queryOpens, 1);
  frame.mayOpen = true;
  w->setWindowState(Qt::WindowNoState);
  EXPECT_FALSE(frame.IsIconic());
  EXPECT_EQ(frame.queryOpens, 2);
  EXPECT_EQ(frame.commands, (std::vector<unsigned>{SC_MINIMIZE, SC_RESTORE, SC_RESTORE}));

  // Changes made from code ask nothing.
  frame.Show(SW_MINIMIZE);
  frame.Show(SW_RESTORE);
  EXPECT_EQ(frame.queryOpens, 2);
}

}  // namespace
