// The song and multi-song searches against a plain read of the same file.
//
// The bench generates a catalog of 32,766 tapes (32,767 records with the
// header) in a temporary directory: shows of a few hundred bands, 12 to 34
// songs a tape drawn from a repertoire of 500 titles, a few played almost
// every night. Every case runs in a process of its own (the program
// started anew, the frame open on the catalog, the file in the page cache),
// once per process and several times over; the table shows the median time
// of the search alone (from the command to the hits shown), its ratio to a
// 64 KiB chunked read of the same file in the same run, the rows listed and
// the process's peak resident memory.
//
//   search_bench [--runs N] [--keep]     the table (N >= 5; --keep leaves the catalog)
//   search_bench --case CASE FILE        one run: prints "milliseconds rows peak-kB"
// Cases: read (the anchor); song (a title of the repertoire played about
// one night in ten); song-many (a title contained in most slots, a few
// hundred thousand rows); multi-exact, multi-this, multi-any (three titles
// in each order mode).
#include <fcntl.h>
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
#include <set>
#include <string>
#include <vector>

#include "bench/benchframe.h"
#include "bench/benchsupport.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/gui/application.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/tools/searchruns.h"
#include "reelbook/tools/searchwindow.h"

namespace {

using bench::chunkedRead;
using bench::catalogImage;
using bench::clearTape;
using bench::Lcg;
using bench::putRecord;
using bench::writeImage;
using bench::peakKilobytes;

constexpr std::int32_t kTapes = MAX_CATALOG_RECORDS - 1;  // 32,766

const char* const kWords[] = {"Morning", "Light", "Stone", "Road", "Rain", "Song", "Fire", "Home",
                              "Wheel", "Dream", "Shadow", "Train", "Window", "Dance", "Bridge",
                              "Sugar", "Moon", "Echo", "Garden", "Storm", "Jack", "China",
                              "Ripple", "Sky", "Box", "Brown", "Eyed", "Bird", "Deal", "Wind"};
const char* const kBands[] = {"Blue River", "Copper Owls", "Silent Engine", "Velvet Harbor",
                              "Hollow Foxes", "Midnight Orchard", "Paper Signal", "Iron Pines"};

// The repertoire: 500 distinct titles of one to three words.
std::vector<std::string> repertoire() {
  Lcg g(77);
  std::set<std::string> seen;
  std::vector<std::string> titles;
  while (titles.size() < 500) {
    std::string title = kWords[g.below(30)];
    const std::uint32_t words = g.below(4);
    if (words >= 1) title += std::string(" ") + kWords[g.below(30)];
    if (words >= 2) title += std::string(" ") + kWords[g.below(30)];
    if (seen.insert(title).second) titles.push_back(title);
  }
  return titles;
}

void makeCatalog(const std::string& path) {
  const std::vector<std::string> songs = repertoire();
  std::vector<char> bytes = catalogImage(kTapes);
  TAPE t;
  Lcg g(12345);
  for (std::int32_t n = 1; n <= kTapes; ++n) {
    clearTape(t);
    plat::setFieldText(t.artist, sizeof t.artist, kBands[g.below(8)]);
    char date[16];
    std::snprintf(date, sizeof date, "19%02u%02u%02u", 66 + g.below(30), 1 + g.below(12), 1 + g.below(28));
    plat::setFieldText(t.date, sizeof t.date, date);
    const std::string location = "Music Hall " + std::to_string(g.below(4000));
    plat::setFieldText(t.location, sizeof t.location, location.c_str());
    t.formatCode[0] = 'C';
    const int count = 12 + static_cast<int>(g.below(23));
    for (int i = 0; i < count; ++i) {
      const std::string& title = songs[g.skewed(static_cast<std::uint32_t>(songs.size()))];
      plat::setFieldText(t.songs[i].title, sizeof t.songs[i].title, title.c_str());
    }
    putRecord(bytes, n, t);
  }
  writeImage(path, bytes, "search_bench");
}

// The search in the program's frame, open on the catalog: the time from
// the command to the hits shown.
double searchInFrame(const std::string& name, const std::string& path, long& rows) {
  QdeckMain* frame = bench::frameOpenOn(path);
  if (ListIndexMap.empty()) return -1;
  const std::vector<std::string> songs = repertoire();
  DarIde_SongSearchDialog* window = nullptr;
  const auto start = std::chrono::steady_clock::now();
  if (name == "song" || name == "song-many") {
    // "e" is in most titles of the repertoire; songs[40] is a middling one.
    plat::setFieldText(SearchTitle, sizeof SearchTitle, name == "song" ? songs[40].c_str() : "e");
    window = OpenSongSearch();
  } else {
    const std::int16_t order = name == "multi-exact" ? 0 : name == "multi-this" ? 1 : 2;
    // Titles played often, so that many tapes are looked at to their end.
    window = OpenMultiSongSearch(MakeTitleList({songs[0], songs[1], songs[2]}), order);
  }
  const auto end = std::chrono::steady_clock::now();
  if (!window) return -1;
  rows = static_cast<long>(window->ResultRecords().size());
  const double ms = std::chrono::duration<double, std::milli>(end - start).count();
  frame->CloseChildWindows();
  delete frame;
  return ms;
}

int runCase(const std::string& name, const std::string& path) {
  double ms = -1;
  long rows = 0;
  if (name == "read") {
    ms = chunkedRead(path);
  } else {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application("Reelbook");
    ms = searchInFrame(name, path, rows);
  }
  if (ms < 0) {
    std::fprintf(stderr, "search_bench: case %s failed on %s\n", name.c_str(), path.c_str());
    return 1;
  }
  std::printf("%.3f %ld %ld\n", ms, rows, peakKilobytes());
  return 0;
}

struct Runs {
  double ms = 0;
  long rows = 0;
  double peakMB = 0;
};

bool runOnce(const std::string& self, const std::string& name, const std::string& path, Runs& run) {
  const std::optional<std::string> out = bench::runCaseProcess(self, name, path);
  long kB = 0;
  if (!out || std::sscanf(out->c_str(), "%lf %ld %ld", &run.ms, &run.rows, &kB) != 3) return false;
  run.peakMB = kB * 1024.0 / 1e6;
  return true;
}

Runs measure(const std::string& self, const std::string& name, const std::string& path, int runs) {
  std::vector<double> times, peaks;
  Runs one;
  for (int i = 0; i < runs; ++i) {
    if (!runOnce(self, name, path, one)) {
      std::fprintf(stderr, "search_bench: the run of %s failed\n", name.c_str());
      std::exit(1);
    }
    times.push_back(one.ms);
    peaks.push_back(one.peakMB);
  }
  return {bench::median(times), one.rows, bench::median(peaks)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3]);

  const std::optional<bench::Options> options = bench::parseOptions(argc, argv, "search_bench");
  if (!options) return 2;
  const int runs = options->runs;
  const bool keep = options->keep;
  // The settings (list columns, fonts, song titles at open) come from a
  // fresh settings directory, as on a first start.
  const std::string dir = bench::makeWorkDirectory("search_bench");
  if (dir.empty()) return 1;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string catalog = dir + "/repertoire.rbf";
  makeCatalog(catalog);

  std::fprintf(stderr, "search_bench: %d runs of each case, each in its own process ...\n", runs);
  const Runs read = measure(self, "read", catalog, runs);
  std::printf("Searches of a catalog of %d tapes (%.1f MB) against a 64 KiB chunked read of the same file;\n"
              "medians of %d runs, each in its own process, the search alone timed.\n\n",
              kTapes, (kTapes + 1.0) * TAPE_RECORD_SIZE / 1e6, runs);
  std::printf("%-36s %10s %8s %9s %9s  %s\n", "case", "median ms", "x read", "rows", "peak MB", "goal");
  std::printf("%-36s %10.1f %8s %9s %9.1f  %s\n", "chunked read", read.ms, "1.00x", "", read.peakMB,
              "(anchor)");
  const struct {
    const char* name;
    const char* label;
    bool goal;
  } cases[] = {
      {"song", "song search, one title", true},
      {"song-many", "song search, \"e\" (most slots)", false},
      {"multi-exact", "multi-song search, exact order", true},
      {"multi-this", "multi-song search, this order", true},
      {"multi-any", "multi-song search, any order", true},
  };
  for (const auto& c : cases) {
    const Runs r = measure(self, c.name, catalog, runs);
    const double ratio = r.ms / read.ms;
    std::printf("%-36s %10.1f %7.2fx %9ld %9.1f  %s\n", c.label, r.ms, ratio, r.rows, r.peakMB,
                c.goal ? (ratio <= 1.5 ? "<= 1.5x: met" : "<= 1.5x: MISSED") : "(for information)");
  }
  if (keep) {
    std::printf("\ncatalog kept in %s\n", dir.c_str());
  } else {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}
