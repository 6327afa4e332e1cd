// The settings and program directories.
#include "platform/core/dirs.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>
#include <pwd.h>

namespace plat {

// The first source that yields a value wins, and an empty variable counts as unset. REELBOOK_HOME
// is returned unchanged, while the HOME and password database paths get "/.config/reelbook"
// appended.
std::string settingsDirectory() {
  if (const char* home = std::getenv("REELBOOK_HOME"); home && *home) return home;
  // A relative XDG_CONFIG_HOME is skipped, so the search goes on to HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::string(xdg) + "/reelbook";
  const char* home = std::getenv("HOME");
  std::string base;
  if (home && *home) {
    base = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    base = pw->pw_dir;
  } else {
    base = "/tmp";
  }
  return base + "/.config/reelbook";
}

bool ensureSettingsDirectory() {
  std::error_code ec;
  const std::string dir = settingsDirectory();
  // The result is ignored because create_directories also returns false for a directory that
  // already exists; the check below decides.
  std::filesystem::create_directories(dir, ec);
  return std::filesystem::is_directory(dir, ec);
}

std::string settingsFilePath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return settingsDirectory() + "/" + name;
}

std::string programDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // TModule's directory search rejects this relative answer.
  if (ec) return ".";
  return exe.parent_path().string();
}

namespace {
std::optional<std::string> testProgramFile;
}  // namespace

// The link opens the running file even after it was renamed or deleted.
std::string programFile() { return testProgramFile ? *testProgramFile : std::string("/proc/self/exe"); }

void setProgramFileForTesting(const char* path) {
  if (path)
    testProgramFile = path;
  else
    testProgramFile.reset();
}

}  // namespace plat
