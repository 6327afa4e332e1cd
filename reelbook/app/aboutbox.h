// AboutReelbook: the about box, a modal dialog with the program's title, its
// version, build date and time and the size of its program file; and
// GetProgramFileSize.
#pragma once

#include <cstdint>

#include "platform/gui/dialog.h"

class TApplication;

inline constexpr int IDD_ABOUT = 412;

class AboutReelbook : public TDialog {
 public:
  static constexpr int IDC_VERSION = 413;
  static constexpr int IDC_BUILDDATE = 412;
  static constexpr int IDC_BUILDTIME = 415;
  static constexpr int IDC_FILESIZE = 414;

  // module is the program (AppInstance).
  AboutReelbook(TWindow* parent, int resourceId, TApplication* module);
  ~AboutReelbook() override;

  // The version, the build date and time of this build, and the program
  // file's size.
  void EvInitDialog() override;
  const char* GetClassName() const override { return "AboutReelbook"; }
  bool CanClose() override { return true; }
};

// The size in bytes of the running program's own file, read without asking
// for write access (a running program's file cannot be written); -1 when it
// cannot be examined.
std::int32_t GetProgramFileSize();
