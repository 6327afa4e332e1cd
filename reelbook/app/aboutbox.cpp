// The about box.
#include "reelbook/app/aboutbox.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/dirs.h"
#include "platform/core/file.h"

AboutReelbook::AboutReelbook(TWindow* parent, int resourceId, TApplication* module)
    : TDialog(parent, resourceId) {
  (void)module;
}

AboutReelbook::~AboutReelbook() = default;

void AboutReelbook::EvInitDialog() {
  TDialog::EvInitDialog();
  SetDlgItemText(IDC_VERSION, "1.00");
  SetDlgItemText(IDC_BUILDDATE, "Dec 23 1994");
  SetDlgItemText(IDC_BUILDTIME, "17:05:23");
  // A failed size query appears in the box as -1.
  SetDlgItemText(IDC_FILESIZE, std::to_string(GetProgramFileSize()).c_str());
}

std::int32_t GetProgramFileSize() {
  plat::File file;
  if (!file.open(plat::programFile(), plat::FileMode::Read)) return -1;
  const std::int64_t size = file.size();
  file.close();
  if (size < 0) return -1;
  // Sizes beyond 32 bits are capped: a file of 3,221,225,472 bytes reports 2,147,483,647, where a
  // bare cast would give a negative number and blur the meaning of -1.
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
}
