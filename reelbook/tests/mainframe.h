// The main frame offscreen, as the program builds it: a fresh settings
// directory, the program's state as at start, the client, the frame with its
// menu and bars, created and shown. Catalog files are written record by
// record.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/gui/font.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/frame.h"
#include "platform/gui/controls.h"
#include "platform/gui/pump.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/tempdir.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"

namespace mainframe {

// A tape with the three texts the tape list shows first.
inline TAPE makeTape(const char* artist, const char* date, const char* location) {
  TAPE tape;
  tape.ClearData();
  plat::setFieldText(tape.artist, sizeof tape.artist, artist);
  plat::setFieldText(tape.date, sizeof tape.date, date);
  plat::setFieldText(tape.location, sizeof tape.location, location);
  return tape;
}

inline TAPE makeHeader() {
  TAPE header;
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  return header;
}

// A current catalog: the header, then the tapes in order.
inline void writeCatalog(const std::string& path, const std::vector<TAPE>& tapes) {
  ASSERT_EQ(CREATENEWFILE(path.c_str()), 1);
  LABELPREFS prefs{};
  TAPE header = makeHeader();
  std::int16_t n = 0;
  ASSERT_EQ(WRITETAPE(path.c_str(), header, n, prefs), 1);
  for (const TAPE& t : tapes) {
    TAPE copy(t);
    ++n;
    ASSERT_EQ(WRITETAPE(path.c_str(), copy, n, prefs), 1);
  }
}

// The program's state as the entry function leaves it.
inline void resetProgramState() {
  ResetSharedState();
  PaneLayout = 1;
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    if (const char* home = std::getenv("REELBOOK_HOME")) savedHome_ = home;
    ::setenv("REELBOOK_HOME", home_.path().c_str(), 1);
    plat::flushProfileCache();
    resetProgramState();
  }

  void TearDown() override {
    closeFrame();
    resetProgramState();
    if (savedHome_)
      ::setenv("REELBOOK_HOME", savedHome_->c_str(), 1);
    else
      ::unsetenv("REELBOOK_HOME");
    plat::flushProfileCache();
  }

  // Builds, creates and shows the frame; opens PendingFileName when set.
  QdeckMain& startFrame() {
    QdeckMain* frame = MakeMainFrame();
    frame->Create();
    frame->Show(SW_SHOWNORMAL);
    plat::drainMessages();
    return *frame;
  }

  // A catalog of the tapes written, the frame started on it and its first
  // line clicked, so that tape is current.
  QdeckMain& startWithTapes(const std::vector<TAPE>& tapes) {
    PendingFileName = file("tapes.rbf");
    writeCatalog(PendingFileName, tapes);
    QdeckMain& frame = startFrame();
    EXPECT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 0));
    return frame;
  }

  // Deletes the frame without its close test, as the application does at
  // the end of the loop.
  void closeFrame() {
    delete MainFrame;
    MainFrame = nullptr;
    // What the close test would free, and the window pointers.
    resetProgramState();
    plat::drainMessages();
  }

  std::string settingsFile() const { return home_.file("reelbook.ini"); }
  std::string file(const std::string& name) const { return files_.file(name); }

 private:
  plat::testing::TempDir home_;
  plat::testing::TempDir files_;
  std::optional<std::string> savedHome_;
};

}  // namespace mainframe
