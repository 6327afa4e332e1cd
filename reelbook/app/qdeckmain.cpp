// QdeckMain: placement, set-up, the welcome timer, drops, system commands,
// the response table with its enablers, and the shutdown.
#include "reelbook/app/qdeckmain.h"

#include <algorithm>
#include <string>

#include "platform/core/memblock.h"
#include "platform/core/profile.h"
#include "platform/core/text1252.h"
#include "platform/gui/cmdenable.h"
#include "platform/gui/font.h"
#include "platform/gui/msgbox.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/client.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/creditswin.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/placement.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/settings.h"
#include "reelbook/app/songwindow.h"
#include "reelbook/tools/filterdialog.h"
#include "reelbook/tools/jamcodes.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/printlabel.h"

namespace {

// The frame's rectangle at start-up from the edges saved at the last exit.
// A frame that was never placed gets three quarters of the screen, centred.
TRect StartupRectangle() {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Worked on a 1920 by 1080 screen: width 1440, height 810, x 240 and y 135, which gives the
  // edges 240, 135, 1680 and 945.
  const int width = screenWidth * 3 / 4;
  const int height = screenHeight * 3 / 4;
  const int x = (screenWidth - width) / 2;
  const int y = (screenHeight - height) / 2;
  // The keys W and H hold the right and bottom edges, not sizes, because WriteShutdownSettings
  // stores them that way. The fallback is therefore passed as edges too.
  return SavedPlacement({"X", "Y", "W", "H", "Maximize"}, TRect{x, y, x + width, y + height});
}

}  // namespace

void SetCatalogCaption() {
  // Before SetupWindow has set MainWindowHandle, and after the destructor has cleared it, there is
  // no frame to name and the call does nothing.
  if (!MainWindowHandle) return;
  // The path is in the file system's bytes; the caption takes the code page.
  const std::string caption = CatalogPath.empty()
                                  ? std::string("Reelbook")
                                  : "Reelbook - " + plat::utf8ToCp1252(CatalogPath) + FilterCaptionSuffix();
  MainWindowHandle->SetText(caption.c_str());
}

QdeckMain::QdeckMain(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection)
    : TDecoratedFrame(parent, title, clientWnd, trackMenuSelection) {
  LoadAccelerators(IDM_CATALOG);
  const TRect r = StartupRectangle();
  // The rectangle holds edges, while MoveWindow takes a position and a size, hence Width and
  // Height.
  MoveWindow(r.left, r.top, r.Width(), r.Height());
  SetupResponseTable();
}

QdeckMain::~QdeckMain() {
  // The table's handlers hold a pointer to this frame, so they go first, before the windows and
  // globals they work with.
  dropResponseTable();
  KillTimer(WELCOME_TIMER_ID);
  // A welcome window without a parent would outlive the frame.
  delete WelcomeWindow;
  DeleteLabelFontsWindow();
  // Each global is cleared only if it still points to this frame, so one that has since been set
  // to another frame keeps its value.
  if (MainWindowHandle == this) MainWindowHandle = nullptr;
  if (MainFrameHandle == this) MainFrameHandle = nullptr;
  if (MainFrame == this) MainFrame = nullptr;
  MainMenu = nullptr;
  // The bars and the client go with the frame.
  ControlBar = nullptr;
  StatusBar = nullptr;
}

void QdeckMain::SetupWindow() {
  ResetCatalogState();
  // A starting value only: ReadFrameSettings below replaces it with the stored percentage.
  PreviewZoomFactor = 1.0f;
  childrenHidden = 0;

  // Set before the timer starts, because CLOSECREDPROC stops the timer through this global.
  MainWindowHandle = this;
  // ReadFrameSettings reads the same key again with the same default. This earlier read gives the
  // global its value before the welcome and label font windows are created.
  MainWindowAsParent = plat::readProfileInt(IniSection, "MainWindowAsParent", 1, IniFileName);

  OpenWelcome();
  // CLOSECREDPROC acts on the sixth tick, so the window closes after about 6 * 900 ms = 5.4
  // seconds. ToggleWelcome does not start the timer again: a welcome window opened from the menu
  // after that tick stays until something else closes it.
  SetTimer(WELCOME_TIMER_ID, WELCOME_TIMER_MS, [] { CLOSECREDPROC(); });
  // Hidden until its command shows it.
  CreateLabelFontsWindow(this);

  TDecoratedFrame::SetupWindow();
  Show(SW_HIDE);

  ReadFrameSettings();
  DragAcceptFiles(true);
  FILLQUALITYSTRINGS(QualityTextTable);
  CurrentFilter.ResetFilterRecord();
  LoadJamCodes();
  FILLALISTSTRUCTURE(MainListColumns, 0);
  FILLALISTSTRUCTURE(SongSearchColumns, 1);
  FILLALISTSTRUCTURE(MultiSearchColumns, 2);
  FILLALISTSTRUCTURE(DataSearchColumns, 3);
  if (TapeListPane) TapeListPane->CreateMainListFont();
  if (SongPane) SongPane->SetSongListFont();

  // PendingFileName carries the path to OpenCatalogFile, just as it does for a dropped file. This
  // step is last so that the settings, jam codes, column tables and fonts are in place before a
  // catalog is loaded.
  if (!PendingFileName.empty()) OpenCatalogFile();
}

// --- welcome window ---------------------------------------------------------------

void QdeckMain::OpenWelcome() {
  MainFrameHandle = this;
  // Never two: the one open goes first.
  if (WelcomeWindow) CloseWelcome();
  constexpr int width = 401, height = 319;
  // With a catalog open the window gets no parent, so the frame's end would not take it along; the
  // destructor and CanClose therefore close it explicitly.
  WelcomeWindow = new CreditsWin(CatalogOpen ? nullptr : this, nullptr, AppInstance, width, height);
  WelcomeWindow->Create();
  // Centres the window on the screen with integer halves: at 1920 by 1080 it lands at 960 - 200 =
  // 760 and 540 - 159 = 381.
  WelcomeWindow->MoveWindow(GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
                            GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, width, height, false);
  WelcomeWindow->Invalidate();
  WelcomeWindow->Show(SW_SHOW);
  // SetupWindow carries on with its own work after this call instead of returning to the message
  // loop, so a message is pumped here.
  PumpOneMessage(0);
}

void QdeckMain::CloseWelcome() {
  // Its destructor clears WelcomeOpen and WelcomeWindow.
  delete WelcomeWindow;
  WelcomeWindow = nullptr;
  WelcomeOpen = 0;
}

void QdeckMain::ToggleWelcome() {
  // The item's text is changed at once, if there is a menu. The enabler in SetupResponseTable sets
  // the same two texts from WelcomeOpen, so a change of wording must be made in both places.
  TMenu* menu = GetMenu();
  if (WelcomeOpen) {
    if (menu) menu->SetMenuItemText(CM_WELCOMESCREEN, "&Welcome Screen...");
    CloseWelcome();
  } else {
    if (menu) menu->SetMenuItemText(CM_WELCOMESCREEN, "Close &Welcome Screen");
    OpenWelcome();
  }
}

int CLOSECREDPROC() {
  // Counts ticks, not open windows: if the user closes the welcome window early, the count still
  // runs to six, and the timer is then stopped and the count reset all the same.
  ++WelcomeTicks;
  if (WelcomeTicks < 6) return 0;
  if (WelcomeOpen && MainFrame) MainFrame->CloseWelcome();
  if (MainWindowHandle) MainWindowHandle->KillTimer(WELCOME_TIMER_ID);
  WelcomeTicks = 0;
  return 0;
}

// --- messages ---------------------------------------------------------------------

void QdeckMain::EvDropFiles(const std::vector<std::string>& paths) {
  if (BusyFlag || paths.empty()) return;
  // Only the first of several dropped files is opened; the rest are ignored.
  PendingFileName = paths.front();
  if (DragWarning) {
    const std::string shown = plat::utf8ToCp1252(PendingFileName);
    if (MessageBox(this, shown.c_str(), "Open File ?", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // A path left in PendingFileName means a file is waiting to be opened, so a refused one has
      // to be removed.
      PendingFileName.clear();
      return;
    }
  }
  OpenCatalogFile();
}

bool QdeckMain::EvSysCommand(unsigned command) {
  // Windows uses the low four bits of a system command itself, so they are masked off before
  // comparing: a double click on the caption sends 0xF032, which becomes 0xF030, SC_MAXIMIZE. The
  // base class still gets the command unmasked.
  const unsigned kind = command & 0xFFF0;
  if (BusyFlag && (kind == SC_MAXIMIZE || kind == SC_RESTORE)) {
    // A long operation keeps its frame disabled, also when it comes back
    // from an icon.
    Show(kind == SC_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    EnableWindow(false);
    return true;
  }
  return TDecoratedFrame::EvSysCommand(command);
}

bool QdeckMain::EvQueryOpen() {
  // Only state 3 brings the child windows back. Moving on to 1 keeps the next restore of the frame
  // from doing it a second time.
  if (childrenHidden == 3) {
    RestoreChildren();
    childrenHidden = 1;
  }
  SetCatalogCaption();
  return true;
}

// --- shutdown ---------------------------------------------------------------------

bool QdeckMain::CanClose() {
  // Both refusals, busy and the user's No, come before anything is closed or freed, so a refused
  // close leaves the program as it was. Past them the method always answers true.
  if (BusyFlag) {
    if (UseBeeps) MessageBeep(0);
    MessageBox(this, "Cannot exit Reelbook: Still Processing Data.", "Reelbook", MB_ICONEXCLAMATION | MB_OK);
    return false;
  }
  if (ExitWarning && MessageBox(this, "Exit Reelbook?", "Reelbook", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  // A label print counts as busy above, so its dialog is idle here.
  delete PrintLabelWindow;
  PrintLabelWindow = nullptr;
  CloseChildWindows();
  if (WelcomeOpen) CloseWelcome();

  const TRect r = GetWindowRect();
  // Iconic is tested before zoomed, so a minimised frame is stored as 2 whatever it was before.
  const int state = IsIconic() ? 2 : IsZoomed() ? 1 : 0;
  // A failed write is reported but does not stop the exit.
  if (!WriteShutdownSettings(r.left, r.top, r.right, r.bottom, state))
    MessageBox(this,
               "Reelbook could not save its window position and settings. Check that the settings "
               "folder can be written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);

  // From here on the shared lists, tables and fonts are gone. SetupWindow loaded the jam codes and
  // quality texts and nothing here loads them again, so code that runs after a granted close must
  // not count on them.
  ListIndexMap.clear();
  DeletedList.clear();
  DeletedCount = 0;
  JamCodeTable = plat::freeBlock(JamCodeTable);
  QualityTextTable = plat::freeBlock(QualityTextTable);
  ArtistList.clear();
  LocationList.clear();
  delete MainListFont;
  MainListFont = nullptr;
  delete SongListFont;
  SongListFont = nullptr;
  return true;
}

// --- response table ---------------------------------------------------------------

bool QdeckMain::CatalogReady() { return CatalogOpen && !BusyFlag; }
// RecordCount is one more than the number of tapes, since record 0 is not a tape: two tapes give a
// count of 3, one tape a count of 2.
bool QdeckMain::HasTwoTapes() { return CatalogReady() && RecordCount >= 3; }
bool QdeckMain::HasOneTape() { return CatalogReady() && RecordCount >= 2; }
bool QdeckMain::CanPack() { return DeletedCount != 0; }
bool QdeckMain::TapeSelected() {
  // With RecordCount 3 the valid tapes are 1 and 2; 0 and 3 are rejected.
  return CatalogReady() && SelectionKind != 2 && CurrentRecord > 0 && CurrentRecord < RecordCount;
}

void QdeckMain::SetupResponseTable() {
  // A rule is a plain function pointer, which is why the rules are static and read only globals.
  // It is captured by value because the enabler runs long after this method has returned.
  auto enableWhen = [this](int id, bool (*rule)()) {
    OnCommandEnable(id, [rule](TCommandEnabler& ce) { ce.Enable(rule()); });
  };
  OnCommand(CM_FILEOPEN, [this] { OpenCatalogFile(); });
  OnCommand(CM_FILENEW, [this] { NewCatalogFile(); });
  OnCommand(CM_FILTER, [this] { FilterList(); });
  enableWhen(CM_FILTER, HasTwoTapes);
  OnCommand(CM_ABOUT, [this] { ShowAbout(); });
  OnCommand(CM_HELPINDEX, [this] { ShowHelpIndex(); });
  OnCommand(CM_README, [this] { RunReadme(); });
  OnCommand(CM_EXITAPP, [this] { ExitProgram(); });
  OnCommand(CM_ADDTAPE, [this] { AddTape(); });
  enableWhen(CM_ADDTAPE, CatalogReady);
  OnCommand(CM_PRINTLABEL, [this] { PrintTapeLabel(); });
  enableWhen(CM_PRINTLABEL, TapeSelected);
  OnCommand(CM_DELETETAPE, [this] { DeleteTape(); });
  enableWhen(CM_DELETETAPE, TapeSelected);
  OnCommand(CM_PREVIEWLABEL, [this] { PreviewTapeLabel(); });
  enableWhen(CM_PREVIEWLABEL, TapeSelected);
  OnCommand(CM_FORMEDITOR, [] {});
  OnCommandEnable(CM_FORMEDITOR, [](TCommandEnabler& ce) { ce.Enable(DOESFILEEXIST("rbforms.exe") != 0); });
  OnCommand(CM_SORTLIST, [this] { SortCatalog(); });
  enableWhen(CM_SORTLIST, HasTwoTapes);
  OnCommand(CM_PACK, [this] { PackFile(); });
  OnCommandEnable(CM_PACK, [](TCommandEnabler& ce) { ce.Enable(CanPack()); });
  OnCommand(CM_SORTQUIET, [this] { SortCatalog(); });
  OnCommand(CM_EDITTAPE, [this] { EditTape(CM_EDITTAPE); });
  enableWhen(CM_EDITTAPE, TapeSelected);
  OnCommand(CM_NEWINSTANCE, [this] { RunAnotherInstance(); });
  OnCommand(CM_LABELFONTS, [this] { SelectLabelFonts(); });
  enableWhen(CM_LABELFONTS, TapeSelected);
  OnCommand(CM_EXPORTTEXT, [this] { ExportText(); });
  OnCommand(CM_SONGWINDOW, [this] { ToggleSongWindow(); });
  enableWhen(CM_SONGWINDOW, HasOneTape);
  OnCommand(CM_CUT, [this] { CutTape(); });
  enableWhen(CM_CUT, TapeSelected);
  OnCommand(CM_COPY, [this] { CopyTape(); });
  enableWhen(CM_COPY, TapeSelected);
  OnCommand(CM_PASTE, [this] { PasteTape(); });
  enableWhen(CM_PASTE, CatalogReady);
  OnCommand(CM_JAMCODES, [this] { EditJamCodes(); });
  enableWhen(CM_JAMCODES, CatalogReady);
  OnCommand(CM_NOTHING, [] {});
  OnCommand(CM_PRINTLIST, [this] { PrintTapeList(); });
  OnCommand(CM_PREFERENCES, [this] { EditPreferences(); });
  OnCommand(CM_PERSONALDATA, [this] { EditPersonalData(); });
  OnCommand(CM_CLOSECHILDREN, [this] { CloseChildWindows(); });
  OnCommand(CM_MINIMIZECHILDREN, [this] { MinimizeChildren(); });
  OnCommand(CM_MINIMIZEALL, [this] { MinimizeAll(); });
  OnCommand(CM_WELCOMESCREEN, [this] { ToggleWelcome(); });
  // The item names what it does next, also in a menu assigned while the
  // welcome window shows.
  OnCommandEnable(CM_WELCOMESCREEN, [](TCommandEnabler& ce) {
    ce.SetText(WelcomeOpen ? "Close &Welcome Screen" : "&Welcome Screen...");
  });
  OnCommand(CM_REFRESHSONGS, [this] { RefreshSongWindow(); });
  OnCommand(CM_MULTISEARCH, [this] { MultiSongSearch(); });
  enableWhen(CM_MULTISEARCH, HasTwoTapes);
  OnCommand(CM_IMPORTQDECK, [this] { ImportNotAvailable(); });
  OnCommand(CM_IMPORTSPOOLBOX, [this] { ImportNotAvailable(); });
  OnCommand(CM_DATASEARCH, [this] { DataSearch(); });
  enableWhen(CM_DATASEARCH, HasTwoTapes);
}
