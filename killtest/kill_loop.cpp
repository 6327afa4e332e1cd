// The kill loop: each whole-file rewrite of a catalog, run again and again in
// a process of its own that is killed with SIGKILL at a random moment, must
// leave the catalog byte for byte the old file or the new one, and leave no
// temporary file beside it.
//
// The rewrites, each on a generated catalog of 30,000 tapes:
// - the upgrade of a headerless file (the oldest generation), which gains
//   its header record;
// - the upgrade of a "direr010" file (the generation before 1.00);
// - the pack of a current file with one tape in four marked deleted;
// - the sort of a current file by artist, date newest first and location.
// For each, three runs without a kill give the new file and the time the
// rewrite takes; then every run starts from the old file, kills the rewrite
// at a moment drawn evenly from that time and a tenth more, and compares.
// A leftover is any file in the catalog's folder other than the catalog; the
// table counts them right after the kill and after the next open removes
// the program's own (as opening the catalog does).
//
//   kill_loop [--runs N] [--seed S] [--named] [--keep]
//       N runs of each rewrite (50 unless given); S seeds the kill moments;
//       --named makes every temporary a named one from the start, as on a
//       file system without unnamed files; --keep leaves the catalogs.
//   kill_loop --case REWRITE FILE [named]
//       one rewrite of FILE: writes one byte to its output when it starts,
//       exits 0 when the rewrite succeeded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bench/benchsupport.h"
#include "platform/core/fieldtext.h"
#include "platform/core/tempfile.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/packfile.h"
#include "reelbook/app/sortcatalog.h"
#include "reelbook/app/upgrade.h"

extern char** environ;

namespace {

using Bytes = std::vector<char>;
using bench::Lcg;

constexpr int kTapes = 30000;
constexpr char kCatalogName[] = "catalog.rbf";

const char* const kFirst[] = {"Blue", "Copper", "Silent", "Velvet", "Hollow", "Midnight", "Paper",
                              "Iron", "Lantern", "Marble", "Crooked", "Golden", "Static", "Wild"};
const char* const kSecond[] = {"River", "Owls", "Engine", "Harbor", "Foxes", "Orchard", "Signal",
                               "Pines", "Hearts", "Tide", "Comets", "Wagon", "Bells", "Mirrors"};
const char* const kVenues[] = {"Palladium", "Grange Hall", "Fairgrounds", "Civic Center", "Theatre",
                               "Ballroom", "Amphitheatre", "Field House", "Armory", "Music Hall"};
const char* const kTowns[] = {"Brackenford", "Eastmoor", "Lowell Bay", "Quarry Hill", "Stillwater",
                              "Ashgrove", "Northfield", "Port Amsel", "Fernhollow", "Cedar Falls"};
const char* const kSongs[] = {"Morning Dew", "Ramble On", "Lantern Song", "Drifting", "Quarry Blues",
                              "Northern Line", "Tin Roof", "Paper Moon Jam", "Cedar Waltz", "Iron Horse"};

// --- the catalogs ------------------------------------------------------------------

enum class Generation { Headerless, Direr010, Current };

TAPE clearedTape() {
  TAPE t;
  bench::clearTape(t);
  return t;
}

// A collector's tape; the older generations carry what their versions left
// in the fields they did not have yet.
TAPE makeTape(Lcg& g, Generation generation) {
  TAPE t = clearedTape();
  const std::string artist = g.below(10) < 6 ? "Lantern Hollow"
                                             : std::string(kFirst[g.skewed(14)]) + " " + kSecond[g.below(14)];
  char date[16];
  std::snprintf(date, sizeof date, "%04u%02u%02u", 1966 + g.below(30), 1 + g.below(12), 1 + g.below(28));
  const std::uint32_t venue = g.skewed(3000);
  const std::string location =
      std::string(kVenues[venue % 10]) + ", " + kTowns[venue / 10 % 10] + " " + std::to_string(venue / 100);
  plat::setFieldText(t.artist, sizeof t.artist, artist.c_str());
  plat::setFieldText(t.date, sizeof t.date, date);
  plat::setFieldText(t.location, sizeof t.location, location.c_str());
  t.sourceIndex = static_cast<std::int16_t>(1 + g.below(13));
  t.tape1Time = 90;
  const int songs = 6 + static_cast<int>(g.below(20));
  for (int s = 0; s < songs; ++s) {
    plat::setFieldText(t.songs[s].title, sizeof t.songs[s].title, kSongs[g.below(10)]);
    t.songs[s].jamCode = static_cast<std::int16_t>(g.below(4) == 0 ? 1 + g.below(5) : 0);
  }
  if (generation == Generation::Current) return t;

  // Undefined bytes before 1.00.
  t.tape1Time = static_cast<std::int16_t>(0x5A5A);
  t.tape2Time = static_cast<std::int16_t>(0x5A5A);
  t.deleted = static_cast<std::int16_t>(0x5A5A);
  std::memset(t.spare4, 0x5A, sizeof t.spare4);
  std::memset(t.artistSortKey, 0x5A, sizeof t.artistSortKey);
  if (generation == Generation::Headerless) {
    static const char kLetters[] = "SAFB";
    t.oldSourceLetter = kLetters[g.below(4)];
    t.sourceIndex = 0;
    t.arrangement = static_cast<std::int16_t>(g.below(5));
    t.qualityID = static_cast<std::int16_t>(0x5A5A);
    for (TAPESONG& song : t.songs) song.jamCode = static_cast<std::int16_t>(g.below(7));
  }
  return t;
}

// A catalog of kTapes tapes: a headerless one is tapes only, the others have
// their header in front. For the pack one tape in four is marked deleted.
Bytes makeCatalog(Generation generation, bool marked, std::uint32_t seed) {
  const bool headerless = generation == Generation::Headerless;
  // A headerless file is tapes only: its first tape takes the header's place.
  Bytes bytes = bench::catalogImage(headerless ? kTapes - 1 : kTapes);
  if (!headerless) {
    TAPE header = clearedTape();
    plat::setFieldText(header.date, sizeof header.date,
                       generation == Generation::Direr010 ? VERSION_TAG_GEN2 : CURRENT_VERSION_TAG);
    plat::setFieldText(header.songs[PERSONAL_NAME].title, sizeof header.songs[PERSONAL_NAME].title,
                       "Wendell Quarrie");
    plat::setFieldText(header.location, sizeof header.location, "14 Lanternfish Row");
    bench::putRecord(bytes, 0, header);
  }
  Lcg g(seed);
  for (int n = 0; n < kTapes; ++n) {
    TAPE t = makeTape(g, generation);
    if (marked && g.below(4) == 0) t.deleted = 1;
    bench::putRecord(bytes, headerless ? n : n + 1, t);
  }
  return bytes;
}

struct Rewrite {
  const char* name;   // the --case name
  const char* shown;  // its line in the table
  Generation generation;
  bool marked;
};

const Rewrite kRewrites[] = {
    {"upgrade-headerless", "upgrade, headerless file", Generation::Headerless, false},
    {"upgrade-direr010", "upgrade, direr010 file", Generation::Direr010, false},
    {"pack", "pack, 1 tape in 4 marked", Generation::Current, true},
    {"sort", "sort, artist/date/location", Generation::Current, false},
};

// --- one rewrite, in the child ------------------------------------------------------

int runCase(const std::string& name, const std::string& path, bool named) {
  if (named) plat::setUnnamedTemporariesForTesting(false);
  bool ok = false;
  // The parent counts the time from this byte on.
  const char started = 's';
  if (::write(STDOUT_FILENO, &started, 1) != 1) return 2;
  if (name == "upgrade-headerless") {
    ok = RebuildHeaderlessCatalog(path, {}).status == UpgradeStatus::Converted;
  } else if (name == "upgrade-direr010") {
    ok = ConvertCatalogTo100(path, {}).status == UpgradeStatus::Converted;
  } else if (name == "pack") {
    ok = PackCatalog(path, {}) == PackResult::Packed;
  } else if (name == "sort") {
    SortFieldKinds[0] = 0;
    SortFieldKinds[1] = 1;
    SortFieldKinds[2] = 2;
    SortDescending[1] = 1;
    ok = SortCatalogFile(path) == SortResult::Sorted;
  } else {
    std::fprintf(stderr, "kill_loop: no rewrite named %s\n", name.c_str());
    return 2;
  }
  if (!ok) std::fprintf(stderr, "kill_loop: %s of %s failed\n", name.c_str(), path.c_str());
  return ok ? 0 : 1;
}

// --- the loop, in the parent ---------------------------------------------------------

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in the folder other than the catalog.
int othersIn(const std::string& folder) {
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != kCatalogName) ++count;
  return count;
}

struct Child {
  pid_t pid = -1;
  int output = -1;  // the read end of the child's output
};

Child startCase(const std::string& self, const Rewrite& rewrite, const std::string& path,
                const std::string& messages, bool named) {
  Child child;
  int fds[2];
  if (::pipe(fds) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, messages.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> args = {self, "--case", rewrite.name, path};
  if (named) args.push_back("named");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = ::posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    child.pid = -1;
    return child;
  }
  child.output = fds[0];
  return child;
}

// Waits for the child's start byte; false when it ended without one.
bool waitForStart(Child& child) {
  char byte = 0;
  const bool started = ::read(child.output, &byte, 1) == 1;
  ::close(child.output);
  child.output = -1;
  return started;
}

// The child's end: true when it was killed, false when it exited (ok tells
// whether its rewrite succeeded).
bool waitForEnd(const Child& child, bool& ok) {
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

struct Tally {
  int runs = 0, killed = 0, finished = 0, oldFile = 0, newFile = 0, damaged = 0;
  int leftAfterKill = 0, leftAfterOpen = 0;
  double rewriteMs = 0;
};

[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "kill_loop: %s\n", text.c_str());
  std::exit(1);
}

Tally loop(const std::string& self, const Rewrite& rewrite, const std::string& folder,
           const std::string& messages, int runs, bool named, Lcg& moments) {
  const std::string path = folder + "/" + kCatalogName;
  const Bytes oldBytes = makeCatalog(rewrite.generation, rewrite.marked, 4104);

  // Runs without a kill: the new file, and how long the rewrite takes.
  Bytes newBytes;
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    bench::writeImage(path, oldBytes, "kill_loop");
    Child child = startCase(self, rewrite, path, messages, named);
    if (child.pid < 0 || !waitForStart(child)) fail(std::string("cannot start the ") + rewrite.name);
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    waitForEnd(child, ok);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!ok) fail(std::string("the ") + rewrite.name + " failed without a kill; see " + messages);
    Bytes made = readFile(path);
    if (made == oldBytes) fail(std::string("the ") + rewrite.name + " changed nothing");
    if (i > 0 && made != newBytes) fail(std::string("the ") + rewrite.name + " is not the same twice");
    newBytes = std::move(made);
    if (othersIn(folder) != 0) fail(std::string("the ") + rewrite.name + " left a file without a kill");
  }

  Tally tally;
  tally.rewriteMs = bench::median(times);
  const double window = tally.rewriteMs * 1.1;
  for (int run = 0; run < runs; ++run) {
    bench::writeImage(path, oldBytes, "kill_loop");
    const auto delay = std::chrono::microseconds(
        static_cast<long>(window * 1000.0 * (moments.next() & 0xFFFFFF) / double(0x1000000)));
    Child child = startCase(self, rewrite, path, messages, named);
    if (child.pid < 0 || !waitForStart(child)) fail(std::string("cannot start the ") + rewrite.name);
    std::this_thread::sleep_for(delay);
    ::kill(child.pid, SIGKILL);
    bool ok = false;
    const bool killed = waitForEnd(child, ok);
    ++tally.runs;
    if (killed) {
      ++tally.killed;
    } else if (ok) {
      ++tally.finished;
    } else {
      fail(std::string("the ") + rewrite.name + " failed; see " + messages);
    }
    const Bytes after = readFile(path);
    if (after == oldBytes) {
      ++tally.oldFile;
    } else if (after == newBytes) {
      ++tally.newFile;
    } else {
      ++tally.damaged;
      std::error_code error;
      std::filesystem::copy_file(path, folder + "-damaged-" + std::to_string(run) + ".rbf", error);
    }
    const int left = othersIn(folder);
    tally.leftAfterKill += left;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename() != kCatalogName)
        std::fprintf(stderr, "kill_loop: run %d of the %s left %s (%ju bytes)\n", run + 1, rewrite.name,
                     e.path().filename().c_str(), static_cast<std::uintmax_t>(std::filesystem::file_size(e.path())));
    // The next open removes the program's own leftovers.
    plat::removeRewriteLeftovers(path);
    const int stays = othersIn(folder);
    tally.leftAfterOpen += stays;
    // Whatever stayed would count again in the next run.
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename() != kCatalogName) std::filesystem::remove_all(e.path());
  }
  return tally;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--case") == 0)
    return runCase(argv[2], argv[3], argc >= 5 && std::strcmp(argv[4], "named") == 0);

  int runs = 50;
  std::uint32_t seed = 28;
  bool named = false, keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--named") {
      named = true;
    } else if (arg == "--keep") {
      keep = true;
    } else {
      std::fprintf(stderr, "usage: kill_loop [--runs N] [--seed S] [--named] [--keep] | --case REWRITE FILE [named]\n");
      return 2;
    }
  }
  const std::string dir = bench::makeWorkDirectory("kill_loop");
  if (dir.empty()) return 1;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string messages = dir + "/messages.txt";

  std::fprintf(stderr, "kill_loop: %d runs of each rewrite, killed at random moments (seed %u) ...\n", runs, seed);
  Lcg moments(seed);
  std::vector<Tally> tallies;
  for (const Rewrite& rewrite : kRewrites) {
    const std::string folder = dir + "/" + rewrite.name;
    std::filesystem::create_directory(folder);
    tallies.push_back(loop(self, rewrite, folder, messages, runs, named, moments));
    std::fprintf(stderr, "kill_loop: %s done\n", rewrite.name);
  }

  std::printf("Rewrites of a catalog of %d tapes, each in its own process, killed with SIGKILL at a\n"
              "moment drawn evenly from the rewrite's time and a tenth more (seed %u); %s temporaries.\n"
              "killed = the kill came while the rewrite ran; finished = it had ended before.\n"
              "left = files beside the catalog: right after the kill / after the next open.\n\n",
              kTapes, seed, named ? "named" : "unnamed (named only at the commit)");
  std::printf("%-28s %9s %5s %7s %9s %4s %4s %8s %13s\n", "rewrite", "rewrite ms", "runs", "killed",
              "finished", "old", "new", "damaged", "left kill/open");
  Tally total;
  for (std::size_t i = 0; i < tallies.size(); ++i) {
    const Tally& t = tallies[i];
    std::printf("%-28s %9.0f %5d %7d %9d %4d %4d %8d %8d / %d\n", kRewrites[i].shown, t.rewriteMs, t.runs,
                t.killed, t.finished, t.oldFile, t.newFile, t.damaged, t.leftAfterKill, t.leftAfterOpen);
    total.runs += t.runs;
    total.killed += t.killed;
    total.finished += t.finished;
    total.oldFile += t.oldFile;
    total.newFile += t.newFile;
    total.damaged += t.damaged;
    total.leftAfterKill += t.leftAfterKill;
    total.leftAfterOpen += t.leftAfterOpen;
  }
  std::printf("%-28s %9s %5d %7d %9d %4d %4d %8d %8d / %d\n", "all", "", total.runs, total.killed,
              total.finished, total.oldFile, total.newFile, total.damaged, total.leftAfterKill,
              total.leftAfterOpen);
  const bool passed = total.damaged == 0 && total.leftAfterOpen == 0;
  std::printf("\n%s\n", passed ? "passed: every catalog whole, nothing left" : "FAILED");

  if (keep) {
    std::printf("catalogs kept in %s\n", dir.c_str());
  } else if (total.damaged == 0) {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  } else {
    std::printf("the damaged catalogs are kept in %s\n", dir.c_str());
  }
  return passed ? 0 : 1;
}
