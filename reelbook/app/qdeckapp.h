// The program's entry and its application object QdeckApp.
//
// OwlMain takes the command line (the first argument is the catalog to open
// at start), runs QdeckApp and returns its result as the exit code. The
// application's main-window hook builds the client window and the main
// frame and decorates the frame with its menu, control bar and status bar;
// the frame's own set-up (app/qdeckmain.h) reads the rest of the settings
// and opens the start-up file.
#pragma once

#include "platform/gui/application.h"

class QdeckMain;
class TControlBar;
class TStatusBar;

class QdeckApp : public TApplication {
 public:
  QdeckApp(const char* name, int argc, char** argv);

  TControlBar* controlBar = nullptr;
  TStatusBar* statusBar = nullptr;

 protected:
  void InitMainWindow() override;
};

int OwlMain(int argc, char* argv[]);

// The main-window hook's steps without the application: the shared
// settings names, Cool3D, the client, the frame (kept in MainFrame) with
// menu 413, the control bar with its 19 buttons and the status bar. The
// frame is not created yet (Create runs its set-up). Registers the
// program's resources first.
QdeckMain* MakeMainFrame();
