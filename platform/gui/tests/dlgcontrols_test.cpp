// Edits, check boxes, static texts and icons: texts, limits, notifications.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/dlgtemplate.h"
#include "platform/gui/edit.h"
#include "platform/gui/static.h"
#include "platform/gui/testing.h"

namespace {

// The controls get this window as their parent and are made with plain new; the tests do not
// delete them.
class DialogControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    window_ = std::make_unique<TWindow>(nullptr, "Controls");
    window_->widget()->resize(300, 200);
  }

  // Records the notifications that reach the window's table.
  void listen(int id, std::initializer_list<int> codes) {
    // Each code gets its own entry, which holds a copy of it, so the notes show which
    // notifications came and in which order.
    for (int code : codes) window_->OnNotify(id, code, [this, code] { notes_.push_back(code); });
  }

  // The buffer cuts longer texts at 255 characters, so very long ones are checked by their length
  // instead.
  static std::string textOf(const TWindow& w) {
    char buffer[256];
    w.GetText(buffer, sizeof buffer);
    return buffer;
  }

  std::unique_ptr<TWindow> window_;
  std::vector<int> notes_;
};

TEST_F(DialogControlTest, EditSendsItsChangeAlsoWhenSetFromCode) {
  auto* edit = new TEdit(window_.get(), 10, "first", 5, 5, 100, 24);
  listen(10, {EN_CHANGE});
  window_->Show(SW_SHOW);
  EXPECT_EQ(textOf(*edit), "first");
  EXPECT_TRUE(notes_.empty());  // the first text is no change

  edit->SetText("second");
  edit->SetText("second");  // the same text again: still a change, as before
  EXPECT_EQ(notes_, (std::vector<int>{EN_CHANGE, EN_CHANGE}));
  notes_.clear();
  edit->SetFocus();
  // Each typed key is a change of its own, so two keys give two notifications; the letters go in
  // at the end of the text.
  QTest::keyClicks(edit->widget(), "ab");
  EXPECT_EQ(notes_, (std::vector<int>{EN_CHANGE, EN_CHANGE}));
  EXPECT_EQ(textOf(*edit), "secondab");
}

TEST_F(DialogControlTest, EditLimitCountsBytes) {
  // The last argument is the limit, 5 bytes.
  auto* edit = new TEdit(window_.get(), 10, "", 5, 5, 100, 24, 5);
  window_->Show(SW_SHOW);
  // Seven keys are typed and the last two are refused.
  QTest::keyClicks(edit->widget(), "abcdefg");
  EXPECT_EQ(textOf(*edit), "abcde");
  edit->SetText("Caf\xE9 au lait");  // from code it is cut to the limit too
  // In Windows-1252 the accented letter is one byte, so C, a, f, the letter and the space make up
  // the 5. In UTF-8 it would take two and the space would be lost.
  EXPECT_EQ(textOf(*edit), "Caf\xE9 ");
  EXPECT_EQ(edit->GetTextLen(), 5);
  // Room for two characters and the closing zero.
  char small[3];
  EXPECT_EQ(edit->GetText(small, sizeof small), 2);  // the reader's limit cuts again
  EXPECT_STREQ(small, "Ca");
  // Zero does not mean that nothing fits: it brings back the largest limit, 32767, which cuts the
  // 40000 characters below.
  edit->SetTextLimit(0);
  edit->SetText(std::string(40000, 'x').c_str());
  EXPECT_EQ(edit->GetTextLen(), 32767);
}

TEST_F(DialogControlTest, EditSelectionInBytes) {
  auto* line = new TEdit(window_.get(), 10, "abcdef", 5, 5, 100, 24);
  // Starting from -1 makes the test fail if GetSelection leaves the variables untouched.
  int start = -1, end = -1;
  // The end is exclusive: 1 to 3 covers the second and third characters, "bc".
  line->SetSelection(1, 3);
  line->GetSelection(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(static_cast<QLineEdit*>(line->widget())->selectedText(), "bc");
  // From 0 to -1 selects the whole text.
  line->SetSelection(0, -1);
  EXPECT_EQ(static_cast<QLineEdit*>(line->widget())->selectedText(), "abcdef");
  // Equal ends select nothing and just place the caret.
  line->SetSelection(4, 4);
  line->GetSelection(start, end);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 4);
}

TEST_F(DialogControlTest, MultiLineEditKeepsCrLfInTextLimitAndSelection) {
  // Here the limit argument is 0 and ES_MULTILINE makes the control use a QPlainTextEdit, which
  // the casts below depend on.
  auto* area = new TEdit(window_.get(), 11, "", 5, 5, 200, 80, 0, ES_MULTILINE);
  listen(11, {EN_CHANGE});
  area->SetText("one\r\ntwo");
  EXPECT_EQ(textOf(*area), "one\r\ntwo");
  EXPECT_EQ(area->GetTextLen(), 8);
  // The widget keeps a line break as one character while the callers see two, so texts and
  // positions are converted both ways: 8 bytes outside, 7 characters inside.
  EXPECT_EQ(static_cast<QPlainTextEdit*>(area->widget())->toPlainText(), "one\ntwo");
  EXPECT_EQ(notes_.size(), 1u);

  // "two" begins after the five bytes "one\r\n".
  area->SetSelection(5, 8);
  int start = -1, end = -1;
  area->GetSelection(start, end);
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(static_cast<QPlainTextEdit*>(area->widget())->textCursor().selectedText(), "two");

  // The break counts as two bytes toward the limit: a, b, CR, LF, c and d fill the 6.
  area->SetTextLimit(6);
  area->SetText("ab\r\ncdef");
  EXPECT_EQ(textOf(*area), "ab\r\ncd");
  window_->Show(SW_SHOW);
  // The caret goes to the end of the text, so the key below would have to append a seventh byte.
  area->SetSelection(6, 6);
  QTest::keyClicks(area->widget(), "x");  // beyond the limit: refused
  EXPECT_EQ(textOf(*area), "ab\r\ncd");
}

TEST_F(DialogControlTest, EditsAndCombosTellWhenTheFocusComesAndGoes) {
  auto* first = new TEdit(window_.get(), 10, "", 5, 5, 100, 24);
  auto* combo = new TComboBox(window_.get(), 12, 5, 40, 100, 100, CBS_DROPDOWN);
  listen(10, {EN_SETFOCUS, EN_KILLFOCUS});
  listen(12, {CBN_SETFOCUS, CBN_KILLFOCUS});
  window_->Show(SW_SHOW);
  QApplication::setActiveWindow(window_->widget());
  // Focus events come only in an active window, and activation may take a moment, so the test
  // waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_->widget()));
  first->SetFocus();
  combo->SetFocus();
  first->SetFocus();
  // The control that loses the focus reports before the one that gains it, also between an edit
  // and a combo box.
  EXPECT_EQ(notes_, (std::vector<int>{EN_SETFOCUS, EN_KILLFOCUS, CBN_SETFOCUS, CBN_KILLFOCUS,
                                      EN_SETFOCUS}));
}

TEST_F(DialogControlTest, CheckBoxTogglesWhenPressedAndStaysQuietWhenSet) {
  auto* box = new TCheckBox(window_.get(), 20, "&Box", 5, 5, 100, 20);
  listen(20, {BN_CLICKED});
  window_->Show(SW_SHOW);
  plat::testing::clickAsUser(*box);
  EXPECT_EQ(box->GetCheck(), BST_CHECKED);
  // Click acts like the user's press: it toggles the box back and notifies.
  EXPECT_TRUE(box->Click());
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
  box->Check();
  box->Uncheck();
  // One entry comes from the mouse and one from Click; Check and Uncheck add none.
  EXPECT_EQ(notes_, (std::vector<int>{BN_CLICKED, BN_CLICKED}));
  // GetText returns the text as it was given, with the mnemonic mark.
  EXPECT_EQ(textOf(*box), "&Box");
  box->EnableWindow(false);
  // A disabled box refuses the press, says so by returning false and keeps its state.
  EXPECT_FALSE(box->Click());
  EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
}

TEST_F(DialogControlTest, StaticShowsMnemonicsAsTheOldStaticsDid) {
  auto* label = new TStatic(window_.get(), 30, "&Name && Co", 5, 5, 100, 20, SS_RIGHT);
  auto* shown = static_cast<QLabel*>(label->widget());
  // A single ampersand marks the mnemonic and disappears, a doubled one stands for one ampersand.
  EXPECT_EQ(shown->text(), "Name & Co");
  EXPECT_EQ(textOf(*label), "&Name && Co");
  // The alignment also carries a vertical part, so the flag is tested by itself.
  EXPECT_TRUE(shown->alignment() & Qt::AlignRight);
  label->SetText("<b>Caf\xE9</b>");  // never markup
  // QLabel would otherwise guess from the tags that the text is rich text and show it in bold.
  EXPECT_EQ(shown->textFormat(), Qt::PlainText);
  EXPECT_EQ(shown->text(), QString::fromUtf8("<b>Caf\xC3\xA9</b>"));
}

TEST_F(DialogControlTest, IconTakesItsImagesSize) {
  // The header gives width 2, height 3, one colour and one character per pixel.
  static const char* const kTwoByThree[] = {"2 3 1 1", ". c #00FF00", "..", "..", ".."};
  plat::registerIcon("TwoByThree", kTwoByThree);
  auto* icon = new plat::IconControl(window_.get(), 40, "TwoByThree", 7, 9);
  EXPECT_EQ(icon->widget()->geometry(), QRect(7, 9, 2, 3));
  // An unknown name shrinks the control to nothing, but the name is still kept and can be read
  // back.
  icon->SetIcon("NoSuchIcon");
  EXPECT_EQ(icon->widget()->size(), QSize(0, 0));
  EXPECT_EQ(icon->GetIconName(), "NoSuchIcon");
}

}  // namespace
