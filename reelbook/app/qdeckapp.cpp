// QdeckApp and OwlMain: start-up.
#include "reelbook/app/qdeckapp.h"

#include "platform/gui/font.h"
#include "platform/gui/gadgets.h"
#include "reelbook/app/client.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/settings.h"
#include "reelbook/resources/controlbar.h"
#include "reelbook/resources/dialogs.h"
#include "reelbook/resources/frameresources.h"

namespace {

// The control bar's buttons, left to right.
constexpr int kBarButtons[] = {
    CM_FILEOPEN,    CM_FILENEW,    CM_PRINTLABEL,  CM_CUT,    CM_COPY,       CM_PASTE,    CM_EDITTAPE,
    CM_PREVIEWLABEL, CM_SONGWINDOW, CM_LABELFONTS, CM_JAMCODES, CM_ADDTAPE, CM_DELETETAPE, CM_SORTLIST,
    CM_PACK,        CM_DATASEARCH, CM_FILTER,      CM_MULTISEARCH, CM_HELPINDEX,
};

}  // namespace

// Builds the main window from the inside out: resources are registered first, then the client is
// made, the frame around it, and last the two bars, which take the frame as parent. The results
// stay in globals such as MainFrame and ControlBar, and InitMainWindow copies the bar pointers
// into the application object.
QdeckMain* MakeMainFrame() {
  RegisterFrameResources();
  RegisterDialogResources();
  RegisterControlBarIcons();

  MainListFont = nullptr;
  SongListFont = nullptr;
  // The settings section and file are named before ReadCool3D runs.
  IniSection = "Reelbook";
  IniFileName = "reelbook.ini";
  ReadCool3D();

  ClientWindow = new rb32client(nullptr);
  MainFrame = new QdeckMain(nullptr, "Reelbook", ClientWindow, true);
  MainFrame->SetWindowIcon("AAA");
  MainFrame->AssignMenu(IDM_NOCATALOG);

  const TGadgetWindowFont font(10);
  ControlBar = new TControlBar(MainFrame, &font);
  StatusBar = new TStatusBar(MainFrame, TGadget::Recessed,
                             TStatusBar::CapsLock | TStatusBar::NumLock | TStatusBar::Overtype, &font);
  MainFrame->Insert(*ControlBar, TDecoratedFrame::Top);
  MainFrame->Insert(*StatusBar, TDecoratedFrame::Bottom);

  bool first = true;
  for (const int id : kBarButtons) {
    // Separators go only between buttons: the 19 buttons get 18.
    if (!first) ControlBar->Insert(*new TSeparatorGadget(2));
    first = false;
    ControlBar->Insert(*new TButtonGadget(ControlBarIconName(id), id));
  }
  ControlBar->SetHintMode(TGadgetWindow::EnterHints);
  return MainFrame;
}

QdeckApp::QdeckApp(const char* name, int argc, char** argv) : TApplication(name, argc, argv) {}

void QdeckApp::InitMainWindow() {
  // AppInstance is set before the frame is built, so code run while building it can already use
  // the application object.
  AppInstance = this;
  SetMainWindow(MakeMainFrame());
  controlBar = ControlBar;
  statusBar = StatusBar;
}

int OwlMain(int argc, char* argv[]) {
  PaneLayout = 1;
  // The name is settled before Run starts; without an argument it stays empty.
  PendingFileName.clear();
  // The first argument names the catalog to open; the rest are ignored.
  if (argc > 1 && argv[1]) PendingFileName = argv[1];
  int result;
  {
    // The inner scope destroys the application object before AppInstance is cleared, so its
    // destructor still finds the pointer set.
    QdeckApp app("Rerorazo32", argc, argv);
    result = app.Run();
  }
  AppInstance = nullptr;
  return result;
}
