// The shared pieces of the fuzz targets.
#include "fuzz/fuzzsupport.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/msgbox.h"

namespace fuzz {

namespace {

struct Home {
  std::string path;
  Home() {
    // In memory where the system has it: every rewrite of these files is
    // flushed to disk, and a disk would set the pace of the whole run.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "reelbook-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail("cannot make the settings directory");
    path = pattern;
    ::setenv("REELBOOK_HOME", path.c_str(), 1);
  }
  ~Home() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& home() {
  static Home made;
  return made.path;
}

std::string writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write the input file", path);
  }
  // The settings engine compares file times to the nanosecond; a rewrite
  // within one tick of the clock must not look like the file it parsed.
  plat::flushProfileCache();
  return path;
}

std::string writeFile(const std::string& path, std::string_view bytes) {
  return writeFile(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ensureApplication() {
  static bool made = false;
  if (made) return;
  made = true;
  plat::ensureTestApplication();
  plat::setModalDialogHandler([](TDialog& dialog) -> int {
    fail("unexpected modal dialog", std::to_string(dialog.GetResourceId()));
  });
  plat::setMessageBoxResponder([](const plat::MessageBoxRequest& box) -> int {
    fail("unexpected message box", box.text);
  });
}

void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz finding: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

}  // namespace fuzz
