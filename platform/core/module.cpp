// TModule on the dynamic loader.
#include "platform/core/module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <optional>

#include "platform/core/dirs.h"

namespace {

// Unset means the program's directories; a set but empty list means that bare names are found
// nowhere.
std::optional<std::vector<std::string>> testDirectories;

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> searchDirectories() {
  if (testDirectories) return *testDirectories;
  const std::string program = plat::programDirectory();
  // Without a known program directory there is nowhere safe to look.
  if (program.empty() || program[0] != '/') return {};
  // A program in /opt/x/bin searches /opt/x/bin, then /opt/x/bin/../lib.
  return {program, program + "/../lib"};
}

using FindResourceFunction = const void* (*)(int type, int id, std::size_t* size);

}  // namespace

namespace plat {

void setModuleDirectoriesForTesting(const std::vector<std::string>* directories) {
  if (directories)
    testDirectories = *directories;
  else
    testDirectories.reset();
}

}  // namespace plat

// Tries the candidates in order and keeps the first that loads; a regular file that dlopen refuses
// does not end the search. handle_ and path_ are set together, so a path is present only with a
// loaded library.
TModule::TModule(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (name.empty()) return;
  std::vector<std::string> candidates;
  if (name.find('/') != std::string::npos)
    candidates.push_back(name);
  else
    for (const std::string& dir : searchDirectories()) candidates.push_back(dir + "/" + name);
  for (const std::string& path : candidates) {
    // Only files: the loader would search its own path for a name it cannot
    // open, and a directory is no library.
    if (!isRegularFile(path)) continue;
    // RTLD_NOW resolves every symbol here, so a library with unresolved functions fails to load
    // instead of failing at a later call. RTLD_LOCAL keeps its symbols out of the lookups of
    // libraries loaded afterwards.
    if (void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      handle_ = handle;
      path_ = path;
      return;
    }
  }
}

TModule::~TModule() {
  if (handle_) ::dlclose(handle_);
}

void* TModule::GetProcAddress(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return ::dlsym(handle_, name);
}

bool TModule::FindResource(int type, int id, const void** data, std::size_t* size) const {
  // Cleared first, so each false return below leaves null and 0. Either pointer may be null.
  if (data) *data = nullptr;
  if (size) *size = 0;
  auto find = reinterpret_cast<FindResourceFunction>(GetProcAddress("FindModuleResource"));
  if (!find) return false;
  std::size_t n = 0;
  const void* bytes = find(type, id, &n);
  // A resource of zero length counts as not found.
  if (!bytes || n == 0) return false;
  if (data) *data = bytes;
  if (size) *size = n;
  return true;
}
