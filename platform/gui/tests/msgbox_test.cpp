// Message boxes: the real box's buttons and answers, the responder, the test
// script and beeps.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/gui/application.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/window.h"
#include "platform/testsupport/msgbox_script.h"

namespace {

// Checks MessageBox from both ends: real Qt boxes driven by key presses and closing, and a
// responder or script that answers in place of a box. The responder is one shared setting, so the
// fixture takes it out before a test and puts it back afterwards. The real-box tests go through
// answerReal; the script tests keep a MessageBoxScript for one scope, whose end also checks for
// boxes that never came.
class MessageBoxTest : public ::testing::Test {
 protected:
  // The real box: no responder (the test application's fails unexpected boxes).
  void SetUp() override {
    plat::ensureTestApplication();
    previous_ = plat::setMessageBoxResponder({});
  }
  void TearDown() override { plat::setMessageBoxResponder(std::move(previous_)); }

 private:
  plat::MessageBoxResponder previous_;
};

enum class Act { Escape, Enter, Close };

// Shows a real box and acts on it once it is up; the box must answer after
// the acts (a box that stays open is answered with Enter, so the test ends).
int answerReal(unsigned flags, std::vector<Act> acts, bool* stayedOpen = nullptr,
               QString* shownText = nullptr) {
  // MessageBox below blocks until the box is answered, so the acts are queued first and run from
  // the box's own event loop. The copied pointers stay good, as the caller's variables outlive
  // that call.
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (shownText) *shownText = box->text();
    for (Act act : acts) {
      if (act == Act::Escape) QTest::keyClick(box, Qt::Key_Escape);
      if (act == Act::Enter) QTest::keyClick(box, Qt::Key_Return);
      if (act == Act::Close) box->close();
      // A box that has gone has answered: the acts left are skipped and stayedOpen keeps the
      // caller's false.
      if (!box->isVisible()) return;
    }
    if (stayedOpen) *stayedOpen = true;
    QTest::keyClick(box, Qt::Key_Return);
  });
  return MessageBox(nullptr, "Caf\xE9?", "Reelbook", flags);
}

// With MB_DEFBUTTON2 or MB_DEFBUTTON3, Enter presses that button, counted in the order of the
// flag's name: for Yes, No, Cancel the second gives IDNO and the third IDCANCEL. Escape and
// closing give Cancel where there is one, and OK on a box with OK alone.
TEST_F(MessageBoxTest, RealBoxAnswersWithTheButtonPressed) {
  struct Case {
    unsigned flags;
    std::vector<Act> acts;
    int expected;
  } cases[] = {
      {MB_OK, {Act::Escape}, IDOK},
      {MB_OK | MB_ICONSTOP, {Act::Close}, IDOK},
      {MB_OKCANCEL, {Act::Escape}, IDCANCEL},
      {MB_OKCANCEL, {Act::Enter}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {Act::Enter}, IDCANCEL},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {Act::Close}, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, {Act::Enter}, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {Act::Enter}, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, {Act::Enter}, IDNO},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {Act::Enter}, IDIGNORE},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, {Act::Enter}, IDRETRY},
      {MB_RETRYCANCEL, {Act::Escape}, IDCANCEL},
  };
  const int beeps = plat::beepCount();
  for (const Case& c : cases) {
    bool stayedOpen = false;
    EXPECT_EQ(answerReal(c.flags, c.acts, &stayedOpen), c.expected) << std::hex << c.flags;
    EXPECT_FALSE(stayedOpen) << std::hex << c.flags;
  }
  EXPECT_EQ(plat::beepCount(), beeps);  // boxes make no sound of their own
}

TEST_F(MessageBoxTest, BoxesWithoutCancelCannotBeClosed) {
  for (unsigned flags : {MB_YESNO, MB_ABORTRETRYIGNORE}) {
    bool stayedOpen = false;
    QString shown;
    const int answer = answerReal(flags, {Act::Escape, Act::Close}, &stayedOpen, &shown);
    EXPECT_TRUE(stayedOpen) << flags;
    EXPECT_EQ(answer, flags == MB_YESNO ? IDYES : IDABORT);  // then Enter: the first button
    EXPECT_EQ(shown, QString::fromUtf8("Caf\xC3\xA9?"));
  }
}

TEST_F(MessageBoxTest, ResponderAnswersAndEveryBoxIsRecorded) {
  plat::MessageBoxRequest seen;
  // The returned responder is the empty one from SetUp; it goes back in at the end because this
  // lambda refers to the local seen.
  auto previous = plat::setMessageBoxResponder([&](const plat::MessageBoxRequest& r) {
    seen = r;
    return IDNO;
  });
  TWindow owner(nullptr);
  EXPECT_EQ(MessageBox(&owner, "Save changes to Caf\xE9?", "Reelbook - Data Change Alert:",
                       MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(seen.text, "Save changes to Caf\xE9?");
  EXPECT_EQ(seen.caption, "Reelbook - Data Change Alert:");
  EXPECT_EQ(seen.flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(seen.hasOwner);

  MessageBox(nullptr, "Font Dialog Failed", nullptr, MB_OK);
  ASSERT_TRUE(plat::lastMessageBox());
  EXPECT_EQ(plat::lastMessageBox()->text, "Font Dialog Failed");
  EXPECT_EQ(plat::lastMessageBox()->caption, "Error");
  EXPECT_FALSE(plat::lastMessageBox()->hasOwner);
  plat::setMessageBoxResponder(std::move(previous));
}

TEST_F(MessageBoxTest, ScriptAnswersInOrder) {
  plat::testing::MessageBoxScript boxes;
  // A fragment may match the text or the caption: the first is found in its box's text, the second
  // in its box's caption.
  boxes.expect("Save changes", IDYES).expect("Reelbook Error", IDOK);
  EXPECT_EQ(MessageBox(nullptr, "Save changes to x?", "Alert", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBox(nullptr, "Cannot load editor", "Reelbook Error", MB_OK), IDOK);
}

TEST_F(MessageBoxTest, ScriptFailsOnAnUnexpectedBox) {
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(
      {
        plat::testing::MessageBoxScript boxes;
        answer = MessageBox(nullptr, "Unable to print", "Reelbook", MB_OKCANCEL);
      },
      "Unexpected message box: \"Unable to print\"");
  EXPECT_EQ(answer, IDCANCEL);

  // The macro wants exactly one failure. The early box fails without using up an expectation, so
  // the two after it match in order and nothing is left over when the scope ends.
  EXPECT_NONFATAL_FAILURE(
      {
        plat::testing::MessageBoxScript boxes;
        boxes.expect("second", IDOK).expect("first", IDOK);
        MessageBox(nullptr, "first", "", MB_OK);  // out of order: fails
        MessageBox(nullptr, "second", "", MB_OK);
        MessageBox(nullptr, "first", "", MB_OK);
      },
      "expected next: \"second\"");
}

TEST_F(MessageBoxTest, ScriptFailsOnAnExpectedBoxThatNeverCame) {
  // The script reports the leftover as it is destroyed, so it must end inside this block for the
  // failure to be caught.
  EXPECT_NONFATAL_FAILURE(
      {
        plat::testing::MessageBoxScript boxes;
        boxes.expect("Clipboard does", IDOK);
      },
      "Expected message box did not appear: \"Clipboard does\"");
}

TEST_F(MessageBoxTest, BeepsAreCounted) {
  // The count is not reset between tests, so only the difference is compared.
  const int before = plat::beepCount();
  MessageBeep(0);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(plat::beepCount(), before + 2);
}

}  // namespace
