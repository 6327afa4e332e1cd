// The application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/gui/application.h"

TEST(Application, WrapsTheRunningApplication) {
  plat::ensureTestApplication();
  QCoreApplication* qt = QApplication::instance();
  ASSERT_NE(qt, nullptr);
  {
    TApplication app("Reelbook \xE9");
    EXPECT_STREQ(app.GetName(), "Reelbook \xE9");
    EXPECT_EQ(QCoreApplication::applicationName(), QString::fromUtf8("Reelbook \xC3\xA9"));
    QTimer::singleShot(0, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(app.Run(), 3);
  }
  EXPECT_EQ(QApplication::instance(), qt);  // a wrapped application outlives the wrapper
  plat::ensureTestApplication();
  EXPECT_EQ(QApplication::instance(), qt);
}
