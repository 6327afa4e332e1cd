// The setup program: its application object, its main dialog (TDDEProgTalk,
// resource 100) and the dialog that shows the file being copied (WAITDLG,
// resource 5001), with the program-wide state they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"

inline constexpr int IDD_PROGTALK = 100;
inline constexpr int IDD_WAITDLG = 5001;
inline constexpr int IDC_SOURCEDIR = 101;  // also the source path of WAITDLG
inline constexpr int IDC_TARGETDIR = 102;  // also the target path of WAITDLG
inline constexpr int IDC_RUNAFTER = 103;
inline constexpr int IDC_INSTALL = 104;
inline constexpr int IDC_README = 105;

// Directories end in "/" once CopyFiles has run; paths are in the file
// system's bytes (the dialogs show them in the code page).
extern std::string SourceDir;
extern std::string TargetDir;
extern std::string WindowsDir;  // the settings directory
extern std::string SourcePath;
extern std::string TargetPath;
extern std::string ProgramPath;
extern std::int16_t Installed;
extern std::int16_t RunAfterInstall;

class TDDEProgTalk;
extern TDDEProgTalk* ProgTalkDialog;

void RegisterSetupResources();

class WAITDLG : public TDialog {
 public:
  explicit WAITDLG(TWindow* parent);
  ~WAITDLG() override;
  void EvInitDialog() override;
};

class TDDEProgTalk : public TDialog {
 public:
  explicit TDDEProgTalk(TWindow* parent);
  ~TDDEProgTalk() override;

  void SetupWindow() override;
  void EvInitDialog() override;

  void CmInstall();
  void CmReadme();

  // Copies every distribution file; false, after telling the user which
  // files were not installed and why, when any was not.
  bool CopyFiles();
  // 1 when the file was installed (or kept as the user's), else 0.
  int ExpandFile(const std::string& sourceName, const std::string& sourceDir,
                 const std::string& targetName, const std::string& targetDir, unsigned flags);
  void SetFileNames(const std::string& sourcePath, const std::string& targetPath);

 private:
  std::string editText(int id) const;
  std::string pathFromEdit(int id, const std::string& before) const;

  WAITDLG* waitDialog = nullptr;
  std::vector<std::string> problems;  // "<file>: <reason>", one per file not installed
};

// The end of the program: the completion box and the start of Reelbook.
void CompleteInstallation();

class TDDEApp : public TApplication {
 public:
  TDDEApp(int argc, char** argv);
  int Run() override;
};

int OwlMain(int argc, char* argv[]);
