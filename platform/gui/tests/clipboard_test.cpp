// The clipboard's plain text: Windows-1252 in and out, text from other
// programs in the code page, and a clipboard without text.
#include "platform/gui/clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/gui/application.h"

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ClipboardTest, TextGoesOutAsUnicodeAndComesBackAsItWas) {
  ASSERT_TRUE(plat::setClipboardText("Caf\xE9 \x80 Jam"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC Jam"));
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("Caf\xE9 \x80 Jam"));

  ASSERT_TRUE(plat::setClipboardText(""));
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>(""));
}

TEST_F(ClipboardTest, ForeignCharactersArriveAsQuestionMarks) {
  // Another program's text: a Polish letter and an emoji have no place in the code page.
  QGuiApplication::clipboard()->setText(
      QString::fromUtf8("\xC5\x81\xC3\xB3"
                        "d\xC5\xBA \xF0\x9F\x8E\xB8"));
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("?\xF3"
                                                              "d? ?"));
}

TEST_F(ClipboardTest, AClipboardWithoutTextGivesNothing) {
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(plat::clipboardText(), std::nullopt);
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(picture);
  EXPECT_EQ(plat::clipboardText(), std::nullopt);
  // Setting text replaces the picture.
  ASSERT_TRUE(plat::setClipboardText("Dark Star"));
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("Dark Star"));
}

// A block of the program's own: every byte back as put (NULs and bytes
// above 0x7F included), its text beside it, and gone once a text replaces it.
TEST_F(ClipboardTest, AnOwnTypeCarriesItsBytesUntilReplaced) {
  constexpr char kType[] = "application/x-test-block";
  const std::string bytes("\x00\xFF\x80 a\x00\x01", 7);
  ASSERT_TRUE(plat::setClipboardData(kType, bytes, "Caf\xE9"));
  EXPECT_EQ(plat::clipboardData(kType), std::optional<std::string>(bytes));
  EXPECT_EQ(plat::clipboardText(), std::optional<std::string>("Caf\xE9"));
  EXPECT_EQ(plat::clipboardData("application/x-other-block"), std::nullopt);

  ASSERT_TRUE(plat::setClipboardText("Dark Star"));
  EXPECT_EQ(plat::clipboardData(kType), std::nullopt);
  // Without a text the block goes alone.
  ASSERT_TRUE(plat::setClipboardData(kType, bytes));
  EXPECT_EQ(plat::clipboardText(), std::nullopt);
}

}  // namespace
