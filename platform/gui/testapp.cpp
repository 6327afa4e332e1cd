// The application object of the tests (library platform_gui_testing, which
// only tests link).
#include <QApplication>

#include <cstdlib>

#include "platform/gui/application.h"

namespace plat {

void ensureTestApplication() {
  if (QApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "reelbook-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing Qt down from a static destructor at exit can run
  // after Qt's own statics are gone.
  new QApplication(argc, argv);
}

}  // namespace plat

// LeakSanitizer: fontconfig keeps what it parsed from its configuration files
// for the life of the process and never frees it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
