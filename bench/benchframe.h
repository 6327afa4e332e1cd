// The program's frame for the benchmarks that time a command in it.
#pragma once

#include <string>

#include "platform/gui/pump.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"

namespace bench {

// The frame as the program builds it, created, shown and open on the
// catalog, with the messages of the open handled. The caller deletes it.
inline QdeckMain* frameOpenOn(const std::string& path) {
  QdeckMain* frame = MakeMainFrame();
  frame->Create();
  frame->Show(SW_SHOWNORMAL);
  PendingFileName = path;
  frame->OpenCatalogFile();
  plat::drainMessages();
  return frame;
}

}  // namespace bench
