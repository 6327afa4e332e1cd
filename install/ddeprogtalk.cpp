// The setup program's dialogs and its run (see ddeprogtalk.h).
#include "install/ddeprogtalk.h"

#include <filesystem>
#include <system_error>

#include "install/progman.h"
#include "install/setupfiles.h"
#include "platform/core/dirs.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "platform/gui/window.h"
#include "platform/setup/desktopfiles.h"

namespace fs = std::filesystem;

// EvInitDialog sets the default directories, CopyFiles replaces them with what the edits say, and
// the later steps join file names straight onto them.
std::string SourceDir;
std::string TargetDir;
std::string WindowsDir;
std::string SourcePath;
std::string TargetPath;
std::string ProgramPath;
// Both are set in the last step of CmInstall and read by CompleteInstallation after the dialog is
// destroyed, which is why they are not members of it.
std::int16_t Installed = 0;
std::int16_t RunAfterInstall = 0;
// Set from SetupWindow until the destructor of the same dialog, otherwise null.
TDDEProgTalk* ProgTalkDialog = nullptr;

namespace {

// Both dialogs stand 15 pixels above the middle of the screen.
void centreAboveMiddle(TWindow& dialog) {
  const TRect r = dialog.GetWindowRect();
  const int width = r.Width();
  const int height = r.Height();
  // On a 1024 by 768 screen a dialog of 300 by 200 goes to x = 512 - 150 = 362 and y = 384 - 100 -
  // 15 = 269.
  dialog.MoveWindow(GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2,
                    GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2 - 15, width, height);
}

// For display only: characters outside the code page are lost, so the result must not be used as a
// path.
std::string shown(const std::string& path) { return plat::utf8ToCp1252(path); }

// An empty name becomes "/", which CopyFiles relies on to notice a missing target.
void endWithSlash(std::string& dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
}

}  // namespace

// --- WAITDLG ----------------------------------------------------------------------------

WAITDLG::WAITDLG(TWindow* parent) : TDialog(parent, IDD_WAITDLG) {}
WAITDLG::~WAITDLG() = default;

void WAITDLG::EvInitDialog() { centreAboveMiddle(*this); }

// --- TDDEProgTalk -----------------------------------------------------------------------

TDDEProgTalk::TDDEProgTalk(TWindow* parent) : TDialog(parent, IDD_PROGTALK) {
  OnCommand(IDC_INSTALL, [this] { CmInstall(); });
  OnCommand(IDC_README, [this] { CmReadme(); });
}

TDDEProgTalk::~TDDEProgTalk() {
  // Null except while CopyFiles is at work, since it resets the pointer after each delete.
  delete waitDialog;
  if (ProgTalkDialog == this) ProgTalkDialog = nullptr;
}

void TDDEProgTalk::SetupWindow() {
  // Set before the base class runs, so code called from there already finds the dialog.
  ProgTalkDialog = this;
  TDialog::SetupWindow();
}

void TDDEProgTalk::EvInitDialog() {
  centreAboveMiddle(*this);
  SetWindowIcon("AAA");
  // The error_code form does not throw; if the current directory cannot be had, the source edit
  // starts out empty.
  std::error_code ec;
  SourceDir = fs::current_path(ec).string();
  TargetDir = plat::xdgDataHome() + "/reelbook";
  SetDlgItemText(IDC_SOURCEDIR, shown(SourceDir).c_str());
  SetDlgItemText(IDC_TARGETDIR, shown(TargetDir).c_str());
  WindowsDir = plat::settingsDirectory();
  CheckDlgButton(IDC_RUNAFTER, BST_CHECKED);
}

// Gives UTF-8, or an empty string when the dialog has no such control.
std::string TDDEProgTalk::editText(int id) const {
  TWindow* edit = ChildWithId(id);
  if (!edit) return {};
  return plat::cp1252ToUtf8(edit->GetTextString());
}

// The edits show paths in the code page; a path they cannot show whole (a
// name in another script) is taken as it was when it stands unchanged.
std::string TDDEProgTalk::pathFromEdit(int id, const std::string& before) const {
  const std::string typed = editText(id);
  // After a first try the stored directory ends in "/" while the edit still shows it without one;
  // stripping it lets the two match again. A lone "/" is kept.
  std::string path = before;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Both sides have been through the code page, so a name that lost characters there still
  // compares equal and the full path is returned. Any other text counts as the user's own entry.
  return !path.empty() && typed == plat::cp1252ToUtf8(shown(path)) ? path : typed;
}

// Copies the files, registers the file type and makes the program group, in that order. A failure
// in any step returns with Installed unset and the dialog open, so the user can try again.
void TDDEProgTalk::CmInstall() {
  bool copied = false;
  {
    // The block ends the wait cursor before the message boxes of the later steps.
    plat::WaitCursor wait;
    copied = CopyFiles();
  }
  // CopyFiles adds the closing slash even when it fails, so the name can be joined directly.
  ProgramPath = TargetDir + "bin/reelbook";
  if (!copied) return;  // the dialog stays: the user can mend the cause and install again

  std::string error;
  if (!WriteAssociation(TargetDir, &error)) {
    MessageBox(this, ("Cannot register catalog files (.rbf) for Reelbook:\n" + shown(error)).c_str(),
               "Reelbook Installation", MB_OK | MB_ICONSTOP);
    return;
  }
  if (!CreateProgramGroup(TargetDir, &error)) {
    MessageBox(this,
               ("Cannot create the program group \"" + std::string(GroupName) + "\":\n" + shown(error))
                   .c_str(),
               "Reelbook Installation", MB_OK | MB_ICONSTOP);
    return;
  }
  RunAfterInstall = IsDlgButtonChecked(IDC_RUNAFTER) == BST_CHECKED ? 1 : 0;
  Installed = 1;
  CloseWindow(IDOK);
}

bool TDDEProgTalk::CopyFiles() {
  // Entries from an earlier try would make this one fail as well.
  problems.clear();
  delete waitDialog;
  waitDialog = new WAITDLG(this);
  waitDialog->Create();
  waitDialog->Show(SW_SHOW);
  // Lets the wait dialog paint, as the copying below does not go back to the message loop.
  plat::drainMessages();

  TargetDir = pathFromEdit(IDC_TARGETDIR, TargetDir);
  SourceDir = pathFromEdit(IDC_SOURCEDIR, SourceDir);
  std::error_code ec;
  // Desktop entries need whole paths; a relative one is taken from here.
  if (!TargetDir.empty()) TargetDir = fs::absolute(TargetDir, ec).lexically_normal().string();
  // With /media/disc as the current directory, "a/../files" becomes /media/disc/files. An empty
  // name is left alone here.
  if (!SourceDir.empty()) SourceDir = fs::absolute(SourceDir, ec).lexically_normal().string();
  endWithSlash(SourceDir);
  endWithSlash(TargetDir);
  endWithSlash(WindowsDir);

  // The target directory is made with its parents when missing (the
  // default lies in the XDG data directory, which a new account may lack).
  std::string failure;
  // The source is checked first, so a wrong one does not leave a new target directory behind.
  if (!fs::is_directory(SourceDir, ec)) {
    failure = "Cannot find the directory " + SourceDir.substr(0, SourceDir.size() - 1);
  } else if (TargetDir == "/") {
    failure = "The target directory is missing.";
  } else if (!fs::is_directory(TargetDir, ec)) {
    fs::create_directories(TargetDir, ec);
    // The return value of create_directories only tells whether a directory was made; failure
    // shows in ec.
    if (ec)
      failure = "Cannot create the directory " + TargetDir.substr(0, TargetDir.size() - 1) + ": " +
                ec.message();
  }
  if (failure.empty() && !plat::ensureSettingsDirectory())
    failure = "Cannot create the settings directory " + WindowsDir;
  if (!failure.empty()) {
    // The wait dialog goes before the box appears, and the null pointer keeps SetFileNames and the
    // destructor off it.
    waitDialog->CloseWindow(IDCANCEL);
    delete waitDialog;
    waitDialog = nullptr;
    MessageBox(this, shown(failure).c_str(), "Reelbook - Install", MB_OK | MB_ICONSTOP);
    return false;
  }

  // A file that fails does not stop the loop, so the closing message can list all the problems at
  // once.
  for (const DistributionFile& file : DistributionFiles()) {
    const std::string& into = file.intoSettings ? WindowsDir : TargetDir;
    if (!(file.flags & FolderOfFiles)) {
      ExpandFile(file.source, SourceDir, file.installedAs, into, file.flags);
      continue;
    }
    const std::string folder = SourceDir + file.source + "/";
    const std::vector<std::string> names = FilesInFolder(folder);
    if (names.empty()) {
      MessageBeep(0);
      MessageBox(this, shown(folder).c_str(), "Cannot Find File:", MB_OK | MB_ICONEXCLAMATION);
      // An empty or absent folder counts as one problem, and the loop below then has nothing to
      // do.
      problems.push_back(std::string(file.source) + "/: not found");
    }
    for (const std::string& name : names)
      ExpandFile(name, folder, InstalledNameInFolder(folder + name),
                 into + file.installedAs + "/", file.flags);
  }

  waitDialog->CloseWindow(IDCANCEL);
  delete waitDialog;
  waitDialog = nullptr;

  // One problem fails the whole installation even though other files have been copied; the next
  // try goes through the full list again.
  if (problems.empty()) return true;
  std::string text = "Reelbook was not installed. These files are missing or could not be installed:\n";
  for (const std::string& p : problems) text += "\n" + p;
  MessageBox(this, shown(text).c_str(), "Reelbook - Install", MB_OK | MB_ICONSTOP);
  return false;
}

// Shows both paths in the wait dialog, then leaves the work to InstallOneFile. CopyFiles ignores
// the return value and goes by problems, so a failure has to be entered there.
int TDDEProgTalk::ExpandFile(const std::string& sourceName, const std::string& sourceDir,
                             const std::string& targetName, const std::string& targetDir,
                             unsigned flags) {
  SourcePath = sourceDir + sourceName;
  TargetPath = targetDir + targetName;
  SetFileNames(SourcePath, TargetPath);
  std::string error;
  switch (InstallOneFile(SourcePath, TargetPath, flags, &error)) {
    case ExpandResult::Copied:
    case ExpandResult::Kept:
      return 1;
    case ExpandResult::Missing:
      MessageBeep(0);
      MessageBox(this, shown(SourcePath).c_str(), "Cannot Find File:", MB_OK | MB_ICONEXCLAMATION);
      problems.push_back(sourceName + ": not found");
      return 0;
    case ExpandResult::Failed:
      // No box here, unlike for a missing file: the reason appears in the closing list of
      // CopyFiles.
      MessageBeep(0);
      problems.push_back(sourceName + ": " + error);
      return 0;
  }
  return 0;
}

void TDDEProgTalk::SetFileNames(const std::string& sourcePath, const std::string& targetPath) {
  if (!waitDialog) return;
  waitDialog->SetDlgItemText(IDC_SOURCEDIR, shown(sourcePath).c_str());
  waitDialog->SetDlgItemText(IDC_TARGETDIR, shown(targetPath).c_str());
  // Paints the new names now, while the copying holds up the message loop.
  plat::drainMessages();
}

void TDDEProgTalk::CmReadme() {
  // [Extensions] txt of win.ini names the text editor; the program is its
  // text up to the first blank.
  std::string editor = plat::readProfileString("Extensions", "txt", "xdg-open", "win.ini");
  if (const std::size_t blank = editor.find(' '); blank != std::string::npos) editor.resize(blank);
  // A local copy, so reading the text does not alter SourceDir before an installation.
  std::string dir = pathFromEdit(IDC_SOURCEDIR, SourceDir);
  endWithSlash(dir);
  // A setting that begins with a blank leaves no editor name and goes straight to the message. The
  // path is an argument of its own, so blanks in it do no harm.
  if (editor.empty() || !plat::startProgram({editor, dir + "readme.txt"}))
    MessageBox(this, "Cannot Run Editor", "Reelbook Install Error", MB_OK | MB_ICONEXCLAMATION);
}

// --- The end of the program -----------------------------------------------------------

void CompleteInstallation() {
  // Still 0 when the dialog was closed without a completed installation.
  if (!Installed) return;
  std::string text = "Installation completed successfully.";
  if (RunAfterInstall) text += " Press OK to run Reelbook.";
  MessageBox(nullptr, text.c_str(), "Reelbook - Install", MB_OK | MB_ICONINFORMATION);
  if (!RunAfterInstall) return;
  plat::WaitCursor wait;
  if (!plat::startProgram({ProgramPath}))
    MessageBox(nullptr, ("Cannot run " + shown(ProgramPath)).c_str(), "Reelbook - Install",
               MB_OK | MB_ICONEXCLAMATION);
}

TDDEApp::TDDEApp(int argc, char** argv) : TApplication(nullptr, argc, argv) {}

int TDDEApp::Run() {
  // The dialog is created from a resource number, so the resources are registered first.
  RegisterSetupResources();
  {
    // The inner block destroys the dialog before the completion box, which has no parent window,
    // comes up.
    TDDEProgTalk dialog(nullptr);
    dialog.Execute();
  }
  CompleteInstallation();
  return 0;
}

int OwlMain(int argc, char* argv[]) {
  TDDEApp* app = new TDDEApp(argc, argv);
  const int result = app->Run();
  delete app;
  return result;
}
