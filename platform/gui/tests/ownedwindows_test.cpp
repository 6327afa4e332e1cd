// Owned windows: above their owner as its transient, gone while the owner is
// minimised and back with it, minimised on their own from code; a window
// that takes no input gives way to its blocker; modal dialogs and message
// boxes over their owner, wide enough for their captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/frame.h"
#include "platform/gui/guiinternal.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "platform/gui/testing.h"

namespace {

constexpr int kOwnedDialog = 9301;
constexpr int kLongCaptionDialog = 9302;

class OwnedWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    plat::registerDialogTemplate({kOwnedDialog, "Owned", WS_POPUP | WS_CAPTION | WS_SYSMENU, {0, 0, 80, 40}, {}});
    plat::registerDialogTemplate({kLongCaptionDialog,
                                  "Reelbook - A Caption Much Wider Than The Dialog Under It",
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  {0, 0, 40, 20},
                                  {}});
    owner = std::make_unique<TFrameWindow>(nullptr, "Owner");
    owner->Create();
    owner->Show(SW_SHOWNORMAL);
    frame = new TFrameWindow(owner.get(), "Owned frame");  // the owner deletes it
    frame->Create();
    frame->Show(SW_SHOWNORMAL);
    dialog = new TDialog(owner.get(), kOwnedDialog);
    ASSERT_TRUE(dialog->Create());
    dialog->Show(SW_SHOW);
    plat::drainMessages();
  }

  void TearDown() override {
    owner.reset();
    plat::drainMessages();
  }

  std::unique_ptr<TFrameWindow> owner;
  TFrameWindow* frame = nullptr;
  TDialog* dialog = nullptr;
};

TEST_F(OwnedWindowsTest, AFrameWithAParentIsItsOwnersTransient) {
  ASSERT_NE(frame->widget()->windowHandle(), nullptr);
  EXPECT_EQ(frame->widget()->windowHandle()->transientParent(), owner->widget()->windowHandle());
  // X window managers keep only dialog-type windows above their owner.
  EXPECT_EQ(frame->widget()->windowType(), Qt::Dialog);
  EXPECT_TRUE(frame->widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(TFrameWindow(nullptr, "Alone").widget()->windowType(), Qt::Window);
}

// From code and by the user alike; a window minimised on its own stays so.
TEST_F(OwnedWindowsTest, OwnedWindowsGoWhileTheOwnerIsMinimisedAndComeBackWithIt) {
  for (const bool asUser : {false, true}) {
    SCOPED_TRACE(asUser ? "as the user" : "from code");
    frame->Show(SW_MINIMIZE);
    if (asUser)
      plat::testing::minimizeAsUser(*owner);
    else
      owner->Show(SW_MINIMIZE);
    EXPECT_TRUE(owner->IsIconic());
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_FALSE(dialog->IsWindowVisible());
    if (asUser)
      plat::testing::restoreAsUser(*owner);
    else
      owner->Show(SW_RESTORE);
    EXPECT_FALSE(owner->IsIconic());
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->IsIconic());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsIconic());
    frame->Show(SW_RESTORE);
    EXPECT_FALSE(frame->IsIconic());
  }
}

TEST_F(OwnedWindowsTest, AnOwnedWindowMinimisesAloneAndIsRestoredAboveItsOwner) {
  dialog->Show(SW_MINIMIZE);
  frame->Show(SW_MINIMIZE);
  EXPECT_TRUE(dialog->IsIconic());
  EXPECT_TRUE(frame->IsIconic());
  EXPECT_FALSE(owner->IsIconic());
  EXPECT_TRUE(owner->IsWindowVisible());
  dialog->Show(SW_RESTORE);
  frame->Show(SW_RESTORE);
  for (TWindow* w : {static_cast<TWindow*>(dialog), static_cast<TWindow*>(frame)}) {
    EXPECT_FALSE(w->IsIconic());
    EXPECT_TRUE(w->IsWindowVisible());
    EXPECT_EQ(w->widget()->windowHandle()->transientParent(), owner->widget()->windowHandle());
  }
  // The dialog has no minimise button of its own, before or after.
  EXPECT_FALSE(dialog->widget()->windowHandle()->flags() & Qt::WindowMinimizeButtonHint);
}

// The window manager raises and activates a window clicked; a disabled one
// hands the activation back to the window that was active before it.
TEST_F(OwnedWindowsTest, ADisabledWindowClickedGivesWayToTheWindowActiveBefore) {
  dialog->SetFocus();
  plat::drainMessages();
  ASSERT_EQ(QApplication::activeWindow(), dialog->widget());
  owner->EnableWindow(false);
  owner->widget()->activateWindow();
  plat::drainMessages();
  EXPECT_EQ(QApplication::activeWindow(), dialog->widget());
  owner->EnableWindow(true);
}

TEST_F(OwnedWindowsTest, AModalDialogIsModalToItsOwnerAndItsTransient) {
  bool seen = false;
  const plat::ModalDialogHandler previous = plat::setModalDialogHandler([&](TDialog& modal) {
    seen = true;
    EXPECT_EQ(modal.widget()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(modal.widget()->windowHandle()->transientParent(), frame->widget()->windowHandle());
    return IDOK;
  });
  TDialog modal(frame, kOwnedDialog);
  EXPECT_EQ(modal.Execute(), IDOK);
  EXPECT_TRUE(seen);
  plat::setModalDialogHandler(previous);
}

TEST_F(OwnedWindowsTest, MessageBoxesAndDialogsAreWideEnoughForTheirCaptions) {
  const char* caption = "Reelbook - Data Change Alert: a caption wider than its text";
  const plat::MessageBoxResponder previous = plat::setMessageBoxResponder({});
  int width = 0, needed = 0;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    width = box->width();
    needed = plat::captionWidth(box, box->windowTitle());
    static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
  });
  MessageBox(owner.get(), "OK?", caption, MB_OK);
  plat::setMessageBoxResponder(previous);
  EXPECT_GT(needed, 0);
  EXPECT_GE(width, needed);

  TDialog small(owner.get(), kLongCaptionDialog);
  ASSERT_TRUE(small.Create());
  EXPECT_GE(small.widget()->width(), plat::captionWidth(small.widget(), small.widget()->windowTitle()));
}

}  // namespace
