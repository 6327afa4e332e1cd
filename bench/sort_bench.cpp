// Sorting a catalog against a plain read of the same file.
//
// The bench generates two catalogs of 32,766 tapes in a temporary directory:
// - collection: as a collector keeps them: seven tapes in ten of one band,
//   the rest of a few hundred others, shows of one to three tapes on the
//   same date and at the same venue, a few thousand venues, in the order
//   they were entered;
// - worst: every tape of the same artist (a full 20-character name) on the
//   same date, so every comparison goes on to the location, and locations
//   of 41 characters that differ only in their last three, where accents
//   and case decide, in no order at all, so the rewrite reads the records
//   all over the file.
// Each run sorts a fresh copy by artist, then date newest first, then
// location, and writes it back the crash-safe way (a new file beside the
// catalog, flushed, checked and renamed over it). Every case runs in a
// process of its own; the table shows the median time, its ratio to a
// 64 KiB chunked read of the same file in the same run, the part of it
// spent before the rewrite, and the process's peak resident memory.
//
//   sort_bench [--runs N] [--keep]      the table (N >= 5; --keep leaves the catalogs)
//   sort_bench --case CASE FILE         one run: prints "milliseconds keys-ms peak-kB"
// Cases: read (the anchor) and sort.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "platform/core/fieldtext.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/sortcatalog.h"

namespace {

using bench::catalogImage;
using bench::clearTape;
using bench::Lcg;
using bench::putRecord;
using bench::writeImage;

constexpr std::int32_t kTapes = MAX_CATALOG_RECORDS - 1;  // 32,766

const char* const kFirst[] = {"Blue", "Copper", "Silent", "Velvet", "Hollow", "Midnight", "Paper",
                              "Iron", "Lantern", "Marble", "Crooked", "Golden", "Static", "Wild",
                              "Northern", "Tin", "Lucky", "Saint", "Little", "Electric"};
const char* const kSecond[] = {"River", "Owls", "Engine", "Harbor", "Foxes", "Orchard", "Signal",
                               "Pines", "Hearts", "Tide", "Comets", "Wagon", "Bells", "Mirrors",
                               "Sparrows", "Kings", "Drifters", "Lights", "Ramblers", "Crows"};
const char* const kVenues[] = {"Palladium", "Grange Hall", "Fairgrounds", "Civic Center", "Theatre",
                               "Ballroom", "Amphitheatre", "Field House", "Armory", "Music Hall"};
const char* const kTowns[] = {"Brackenford", "Eastmoor", "Lowell Bay", "Quarry Hill", "Stillwater",
                              "Ashgrove", "Northfield", "Port Amsel", "Fernhollow", "Cedar Falls"};

enum class Shape { Collection, Worst };

void makeCatalog(const std::string& path, Shape shape) {
  std::vector<char> bytes = catalogImage(kTapes);
  TAPE t;

  Lcg g(4104);
  std::string artist, date, location;
  int partsLeft = 0;
  // The last characters of the worst case's locations: letters that differ
  // only in accent or case.
  static const char kEnds[] = "eE\xE9\xC9\xE8\xEA" "aA\xE0\xC1";
  for (std::int32_t n = 1; n <= kTapes; ++n) {
    clearTape(t);
    if (shape == Shape::Worst) {
      artist = "Lantern Hollow Bandxx";
      date = "19770508";
      location = "The Grange Hall of Northfield, Quarry Hi";
      location += kEnds[g.below(sizeof kEnds - 1)];
      location += kEnds[g.below(sizeof kEnds - 1)];
    } else if (partsLeft == 0) {
      artist = g.below(10) < 7 ? "Lantern Hollow"
                               : std::string(kFirst[g.skewed(20)]) + " " + kSecond[g.below(20)];
      char text[16];
      std::snprintf(text, sizeof text, "%04u%02u%02u", 1966 + g.below(30), 1 + g.below(12),
                    1 + g.below(28));
      date = text;
      const std::uint32_t venue = g.skewed(3000);
      location = std::string(kVenues[venue % 10]) + ", " + kTowns[venue / 10 % 10] + " " +
                 std::to_string(venue / 100);
      partsLeft = 1 + static_cast<int>(g.below(3));
    }
    if (partsLeft > 0) --partsLeft;
    plat::setFieldText(t.artist, sizeof t.artist, artist.c_str());
    plat::setFieldText(t.date, sizeof t.date, date.c_str());
    plat::setFieldText(t.location, sizeof t.location, location.c_str());
    t.sourceIndex = static_cast<std::int16_t>(1 + g.below(13));
    t.tape1Time = 90;
    putRecord(bytes, n, t);
  }
  writeImage(path, bytes, "sort_bench");
}

// --- one run, in its own process ------------------------------------------------------

int runCase(const std::string& name, const std::string& path) {
  double ms = -1, keysMs = 0;
  if (name == "read") {
    ms = bench::chunkedRead(path);
  } else if (name == "sort") {
    // A fresh copy each run: a sorted file would sort faster.
    const std::string copy = path + ".work";
    std::error_code error;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    // On disk before the clock starts, so that its write-back does not
    // slow the sort's own flush.
    plat::File flushed;
    if (!error && flushed.open(copy, plat::FileMode::Read)) flushed.sync();
    flushed.close();
    if (!error) {
      SortFieldKinds[0] = 0;
      SortFieldKinds[1] = 1;
      SortFieldKinds[2] = 2;
      SortDescending[1] = 1;
      std::chrono::steady_clock::time_point rewrite;
      SortSteps steps;
      steps.rewriting = [&rewrite] { rewrite = std::chrono::steady_clock::now(); };
      const auto start = std::chrono::steady_clock::now();
      const SortResult result = SortCatalogFile(copy, steps);
      const auto end = std::chrono::steady_clock::now();
      if (result == SortResult::Sorted) {
        ms = std::chrono::duration<double, std::milli>(end - start).count();
        keysMs = std::chrono::duration<double, std::milli>(rewrite - start).count();
      }
      std::filesystem::remove(copy, error);
    }
  }
  if (ms < 0) {
    std::fprintf(stderr, "sort_bench: case %s failed on %s\n", name.c_str(), path.c_str());
    return 1;
  }
  std::printf("%.3f %.3f %ld\n", ms, keysMs, bench::peakKilobytes());
  return 0;
}

// --- the table ------------------------------------------------------------------------

struct Runs {
  double ms = 0;      // medians
  double keysMs = 0;
  double peakMB = 0;
};

Runs measure(const std::string& self, const std::string& name, const std::string& path, int runs) {
  std::vector<double> times, keys, peaks;
  for (int i = 0; i < runs; ++i) {
    const std::optional<std::string> out = bench::runCaseProcess(self, name, path);
    double ms = 0, keysMs = 0;
    long kB = 0;
    if (!out || std::sscanf(out->c_str(), "%lf %lf %ld", &ms, &keysMs, &kB) != 3) {
      std::fprintf(stderr, "sort_bench: the run of %s on %s failed\n", name.c_str(), path.c_str());
      std::exit(1);
    }
    times.push_back(ms);
    keys.push_back(keysMs);
    peaks.push_back(kB * 1024.0 / 1e6);
  }
  return {bench::median(times), bench::median(keys), bench::median(peaks)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3]);

  const std::optional<bench::Options> options = bench::parseOptions(argc, argv, "sort_bench");
  if (!options) return 2;
  const std::string dir = bench::makeWorkDirectory("sort_bench");
  if (dir.empty()) return 1;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string collectionFile = dir + "/collection.rbf";
  const std::string worstFile = dir + "/worst.rbf";
  makeCatalog(collectionFile, Shape::Collection);
  makeCatalog(worstFile, Shape::Worst);
  const double fileMB = static_cast<double>(kTapes + 1) * TAPE_RECORD_SIZE / 1e6;

  std::fprintf(stderr, "sort_bench: %d runs of each case, each in its own process ...\n",
               options->runs);
  std::fflush(stderr);
  const Runs readCollection = measure(self, "read", collectionFile, options->runs);
  const Runs sortCollection = measure(self, "sort", collectionFile, options->runs);
  const Runs readWorst = measure(self, "read", worstFile, options->runs);
  const Runs sortWorst = measure(self, "sort", worstFile, options->runs);

  std::printf("Sort of a catalog of %d tapes (%.1f MB) by artist, date newest first and location,\n"
              "with the crash-safe rewrite, against a 64 KiB chunked read of the same file;\n"
              "medians of %d runs, each in its own process; keys+order = the time before the\n"
              "rewrite; peak = the process's peak resident memory.\n\n",
              kTapes, fileMB, options->runs);
  std::printf("%-34s %10s %8s %15s %9s  %s\n", "case", "median ms", "x read", "keys+order ms",
              "peak MB", "goal");
  auto row = [](const char* name, const Runs& r, const Runs& anchor, bool sort) {
    char keys[32] = "", goal[32] = "(anchor)";
    if (sort) {
      std::snprintf(keys, sizeof keys, "%.1f", r.keysMs);
      std::snprintf(goal, sizeof goal, "<= 3x: %s", r.ms <= 3 * anchor.ms ? "met" : "MISSED");
    }
    std::printf("%-34s %10.1f %7.2fx %15s %9.1f  %s\n", name, r.ms, r.ms / anchor.ms, keys,
                r.peakMB, goal);
  };
  row("chunked read, collection", readCollection, readCollection, false);
  row("sort and rewrite, collection", sortCollection, readCollection, true);
  row("chunked read, worst case", readWorst, readWorst, false);
  row("sort and rewrite, worst case", sortWorst, readWorst, true);

  std::error_code error;
  if (options->keep) {
    std::printf("\ncatalogs kept in %s\n", dir.c_str());
  } else {
    std::filesystem::remove_all(dir, error);
  }
  return 0;
}
