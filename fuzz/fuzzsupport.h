// What every fuzz target shares: a settings directory of its own for the
// process, files written from the input, and the offscreen application for
// the targets whose readers fill list boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// A directory made once per process and set as REELBOOK_HOME, so that the
// settings file, the filter file and the font groups file all live there.
// Removed at exit.
const std::string& home();

// Writes the bytes to the file (replacing it) and returns its path.
std::string writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string writeFile(const std::string& path, std::string_view bytes);

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

// Makes the offscreen application object once; an unexpected message box or
// modal dialog aborts (a reader of outside bytes must not ask the user
// anything but through its callers).
void ensureApplication();

// A broken promise of the code under test: prints and aborts, which the
// fuzzer records as a finding.
[[noreturn]] void fail(const char* what, const std::string& detail = {});

inline void check(bool condition, const char* what, const std::string& detail = {}) {
  if (!condition) fail(what, detail);
}

}  // namespace fuzz
