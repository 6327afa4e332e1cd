// What the benchmarks share: the deterministic generator of their catalogs
// and the catalog image they fill, the chunked read every figure is compared
// with, the median, the peak memory of a process, and running one case in a
// process of its own.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"

extern char** environ;

namespace bench {

inline constexpr std::size_t kChunk = 64 * 1024;

// A small deterministic generator, so every run measures the same files.
struct Lcg {
  std::uint32_t state;
  explicit Lcg(std::uint32_t seed) : state(seed) {}
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
  // Skewed towards 0: a few values come up far more often than the rest.
  std::uint32_t skewed(std::uint32_t n) {
    const double u = (next() & 0xFFFF) / 65536.0;
    return static_cast<std::uint32_t>(u * u * u * n);
  }
};

// The process's peak resident memory so far, in kB.
inline long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// The plain way to read the file: 64 KiB at a time. Milliseconds; -1 when
// the file cannot be opened.
inline double chunkedRead(const std::string& path) {
  std::vector<char> chunk(kChunk);
  const auto start = std::chrono::steady_clock::now();
  plat::File file;
  if (!file.open(path, plat::FileMode::Read)) return -1;
  std::int64_t total = 0, got = 0;
  while ((got = file.read(chunk.data(), chunk.size())) > 0) total += got;
  const auto end = std::chrono::steady_clock::now();
  // So the reads cannot be left out.
  if (total < 0) std::puts("");
  return std::chrono::duration<double, std::milli>(end - start).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Starts this program (self) as `self --case name path` and returns what it
// printed; nothing when it could not start or did not end well. Its
// messages go to a file beside the catalog, shown when the run fails.
inline std::optional<std::string> runCaseProcess(const std::string& self, const std::string& name,
                                                 const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const std::string messages = std::filesystem::path(path).parent_path() / "run-messages.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> args = {self, "--case", name, path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buffer[256];
  ssize_t got;
  while (spawned == 0 && (got = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
  ::close(fds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream shown(messages);
    std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(shown), {}).c_str());
    return std::nullopt;
  }
  return out;
}

// The options every benchmark takes: --runs N (at least 5) and --keep.
struct Options {
  int runs = 5;
  bool keep = false;
};

inline std::optional<Options> parseOptions(int argc, char** argv, const char* program) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
      options.runs = std::max(5, std::atoi(argv[++i]));
    } else if (std::string(argv[i]) == "--keep") {
      options.keep = true;
    } else {
      std::fprintf(stderr, "usage: %s [--runs N] [--keep] | --case CASE FILE\n", program);
      return std::nullopt;
    }
  }
  return options;
}

// A fresh folder for the catalogs and, through REELBOOK_HOME, the settings
// of a first start; empty when it cannot be made.
inline std::string makeWorkDirectory(const char* program) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reelbook-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "%s: cannot make a folder for the catalogs\n", program);
    return {};
  }
  ::setenv("REELBOOK_HOME", pattern.c_str(), 1);
  return pattern;
}

// A record of zeros cleared as a new tape: where every generated tape starts.
inline void clearTape(TAPE& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  t.ClearData();
}

// The bytes of a current catalog of that many tapes: the header record in
// place, every tape record zero until putRecord fills it.
inline std::vector<char> catalogImage(std::int32_t tapes) {
  std::vector<char> image(static_cast<std::size_t>(tapes + 1) * TAPE_RECORD_SIZE);
  TAPE header;
  clearTape(header);
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  std::memcpy(image.data(), &header, sizeof header);
  return image;
}

inline void putRecord(std::vector<char>& image, std::int32_t n, const TAPE& t) {
  std::memcpy(image.data() + static_cast<std::size_t>(n) * TAPE_RECORD_SIZE, &t, sizeof t);
}

// Writes the image as the file; a benchmark that cannot stops.
inline void writeImage(const std::string& path, const std::vector<char>& image, const char* program) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", program, path.c_str());
    std::exit(1);
  }
}

}  // namespace bench
