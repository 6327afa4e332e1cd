// What the user types into an edit field stays within the code page: a
// character it cannot hold shows as '?' at once, in edits and in the edit
// fields of combo boxes, and limits stay limits in bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/edit.h"

namespace {

// Key presses that carry the characters, as a keyboard layout with them sends them.
void typeInto(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

std::string textOf(const TWindow& w) {
  char buffer[64];
  w.GetText(buffer, sizeof buffer);
  return buffer;
}

class TypedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    window_ = std::make_unique<TWindow>(nullptr, "Typing");
    window_->widget()->resize(300, 200);
  }
  std::unique_ptr<TWindow> window_;
};

// "Łódź ok €": Ł and ź are not in the code page, ó and € are.
const QString kTyped = QString::fromUtf8(
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA ok \xE2\x82\xAC");

TEST_F(TypedTextTest, AnEditShowsWhatItWillStore) {
  auto* edit = new TEdit(window_.get(), 10, "", 5, 5, 200, 24, 8);
  auto* line = static_cast<QLineEdit*>(edit->widget());
  window_->Show(SW_SHOW);
  typeInto(line, kTyped);
  EXPECT_EQ(line->text(), QString::fromUtf8("?\xC3\xB3"
                                            "d? ok "));
  EXPECT_EQ(textOf(*edit),
            "?\xF3"
            "d? ok ");  // the limit of 8 bytes left no room for the euro

  // Pasted text: an emoji (two UTF-16 units) is one '?'.
  line->clear();
  QApplication::clipboard()->setText(QString::fromUtf8("a\xF0\x9F\x8E\xB8z"));
  line->paste();
  EXPECT_EQ(textOf(*edit), "a?z");
  QApplication::clipboard()->clear();
}

TEST_F(TypedTextTest, AComboBoxEditFieldKeepsToTheCodePageToo) {
  auto* combo = new TComboBox(window_.get(), 11, 5, 40, 200, 100, CBS_DROPDOWN);
  window_->Show(SW_SHOW);
  QLineEdit* line = static_cast<QComboBox*>(combo->widget())->lineEdit();
  typeInto(line, kTyped);
  EXPECT_EQ(line->text(), QString::fromUtf8("?\xC3\xB3"
                                            "d? ok \xE2\x82\xAC"));
  EXPECT_EQ(textOf(*combo),
            "?\xF3"
            "d? ok \x80");
}

}  // namespace
