// Opening a catalog against a plain read of the same file.
//
// The bench generates three catalogs in a temporary directory:
// - repertoire: 32,766 tapes as a collector of one band keeps them: most
//   tapes of that band, the rest of a few hundred others, shows that fill
//   one to three tapes, a few thousand venues, and titles drawn from a
//   repertoire of 500 songs, a few played almost every night;
// - worst: the same tapes with 34 titles on each that no other tape has
//   (1.1 million distinct titles);
// - worst-100k: the worst shape with 2,942 tapes (100,028 titles), so the
//   cost per title can be compared at two sizes.
// Every case runs in a process of its own (the program started anew, the
// file in the page cache), once per process and several times over; the
// table shows the median time, its ratio to a 64 KiB chunked read of the
// same file in the same run, and the process's peak resident memory.
//
//   open_bench [--runs N] [--keep]      the table (N >= 5; --keep leaves the catalogs)
//   open_bench --case CASE FILE         one run: prints "milliseconds peak-kB"
// Cases: read (the anchor), pass-off and pass-on (the open pass with song
// titles off and on, without a frame), frame (the whole Open command in the
// program's frame, with the settings' default of song titles on) and empty
// (the frame with no catalog: the program's own memory).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/window.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/openpass.h"
#include "reelbook/app/songtitles.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/tools/jamcodes.h"
#include "reelbook/tools/tapefilter.h"

namespace {

using bench::chunkedRead;
using bench::catalogImage;
using bench::clearTape;
using bench::Lcg;
using bench::putRecord;
using bench::writeImage;
using bench::peakKilobytes;

constexpr std::int32_t kFullTapes = MAX_CATALOG_RECORDS - 1;  // 32,766
constexpr std::int32_t kSmallTapes = 2942;                    // 34 titles each: 100,028
constexpr int kSlots = 34;

const char* const kFirst[] = {"Blue", "Copper", "Silent", "Velvet", "Hollow", "Midnight", "Paper",
                              "Iron", "Lantern", "Marble", "Crooked", "Golden", "Static", "Wild",
                              "Northern", "Tin", "Lucky", "Saint", "Little", "Electric"};
const char* const kSecond[] = {"River", "Owls", "Engine", "Harbor", "Foxes", "Orchard", "Signal",
                               "Pines", "Hearts", "Tide", "Comets", "Wagon", "Bells", "Mirrors",
                               "Sparrows", "Kings", "Drifters", "Lights", "Ramblers", "Crows"};
const char* const kVenues[] = {"Palladium", "Grange Hall", "Fairgrounds", "Civic Center", "Theatre",
                               "Ballroom", "Amphitheatre", "Field House", "Armory", "Music Hall",
                               "Coliseum", "Auditorium", "Opera House", "Arena", "Gardens",
                               "Stadium", "Pavilion", "Fieldhouse", "Winterland", "Bowl"};
const char* const kTowns[] = {"Brackenford", "Eastmoor", "Lowell Bay", "Quarry Hill", "Stillwater",
                              "Ashgrove", "Northfield", "Port Amsel", "Fernhollow", "Cedar Falls",
                              "Mill Creek", "Harrowgate", "Kestrel", "Summerlea", "Tamsin",
                              "Greyport", "Oakbridge", "Ravensby", "Westhaven", "Larkspur"};
const char* const kStates[] = {"NY", "CA", "OR", "TX", "IL", "MA", "CO", "GA", "WA", "MN",
                               "PA", "OH", "MI", "NJ", "VA", "FL", "AZ", "WI", "MO", "NC"};
const char* const kWords[] = {"Morning", "Light", "Stone", "Road", "Rain", "Song", "Fire", "Home",
                              "Wheel", "Dream", "Shadow", "Train", "Window", "Dance", "Bridge",
                              "Sugar", "Moon", "Echo", "Garden", "Storm", "Jack", "China",
                              "Ripple", "Sky", "Box", "Brown", "Eyed", "Bird", "Deal", "Wind"};

template <std::size_t N>
const char* pick(Lcg& g, const char* const (&pool)[N]) {
  return pool[g.below(N)];
}

// The band's repertoire: 500 titles of one to three words, each once.
std::vector<std::string> repertoire() {
  Lcg g(77);
  std::set<std::string> seen;
  std::vector<std::string> titles;
  while (titles.size() < 500) {
    std::string title = pick(g, kWords);
    const std::uint32_t words = g.below(4);
    if (words >= 1) title += std::string(" ") + pick(g, kWords);
    if (words >= 2) title += std::string(g.below(2) ? " " : " Of The ") + pick(g, kWords);
    title.resize(std::min<std::size_t>(title.size(), 31));
    if (seen.insert(title).second) titles.push_back(title);
  }
  return titles;
}

enum class Shape { Repertoire, Worst };

struct Show {
  std::string artist, date, location;
  int tapes;
};

Show inventedShow(Lcg& g, const std::vector<std::string>& others) {
  Show show;
  // Seven tapes in ten are of the band the collector follows.
  show.artist = g.below(10) < 7 ? "Lantern Hollow" : others[g.skewed(others.size())];
  const unsigned year = 1966 + g.below(30), month = 1 + g.below(12), day = 1 + g.below(28);
  char date[16];
  if (g.below(40) == 0)
    std::snprintf(date, sizeof date, "%04u%02u??", year, month);
  else
    std::snprintf(date, sizeof date, "%04u%02u%02u", year, month, day);
  show.date = date;
  // About 8,000 venues, the big rooms played far more often than the rest.
  const std::uint32_t venue = g.skewed(8000);
  show.location = std::string(kVenues[venue % 20]) + ", " + kTowns[venue / 20 % 20] + ", " +
                  kStates[venue / 400 % 20];
  show.tapes = 1 + static_cast<int>(g.below(3));
  return show;
}

void fillTape(TAPE& t, Lcg& g, const Show& show, int part) {
  clearTape(t);
  plat::setFieldText(t.artist, sizeof t.artist, show.artist.c_str());
  plat::setFieldText(t.date, sizeof t.date, show.date.c_str());
  plat::setFieldText(t.location, sizeof t.location, show.location.c_str());
  t.sourceIndex = static_cast<std::int16_t>(1 + g.below(13));
  t.generationIndex = static_cast<std::int16_t>(1 + g.below(18));
  t.qualityID = static_cast<std::int16_t>(g.below(QUALITY_GRADES));
  static const char kFormats[] = "CCCCCCDDDVR8";
  t.formatCode[0] = kFormats[g.below(sizeof kFormats - 1)];
  t.formatCode[1] = '\0';
  static const std::int16_t kSets[] = {4, 5, 20};  // 1st Set, 2nd Set, Encores
  t.tape1TypeIndex = show.tapes > 1 ? kSets[part % 3] : 0;
  t.tape2TypeIndex = static_cast<std::int16_t>(g.below(4) == 0 ? 20 : 0);
  static const std::int16_t kTimes[] = {60, 90, 90, 100, 110, 120};
  t.tape1Time = kTimes[g.below(6)];
  t.tape2Time = g.below(2) ? kTimes[g.below(6)] : 0;
  t.deleted = g.below(100) == 0 ? 1 : 0;
}

// Writes the catalog in one go; the runs read it from the page cache.
void makeCatalog(const std::string& path, Shape shape, std::int32_t tapes) {
  const std::vector<std::string> songs = repertoire();
  std::vector<std::string> others;
  for (const char* a : kFirst)
    for (const char* b : kSecond) others.push_back(std::string(a) + " " + b);

  std::vector<char> bytes = catalogImage(tapes);
  TAPE t;

  Lcg g(12345);
  std::uint32_t unique = 0;
  Show show;
  int part = 0;
  for (std::int32_t n = 1; n <= tapes; ++n) {
    if (part == 0) show = inventedShow(g, others);
    fillTape(t, g, show, part);
    part = part + 1 < show.tapes ? part + 1 : 0;
    const int count = shape == Shape::Worst ? kSlots : 12 + static_cast<int>(g.below(kSlots - 11));
    for (int i = 0; i < count; ++i) {
      std::string title;
      if (shape == Shape::Worst) {
        // Never the same twice, in no particular order.
        title = std::string(pick(g, kWords)) + " " + pick(g, kWords) + " " + std::to_string(unique++);
      } else {
        title = songs[g.skewed(static_cast<std::uint32_t>(songs.size()))];
      }
      plat::setFieldText(t.songs[i].title, sizeof t.songs[i].title, title.c_str());
      t.songs[i].jamCode = static_cast<std::int16_t>(g.below(7) == 0 ? 1 + g.below(5) : 0);
    }
    putRecord(bytes, n, t);
  }
  writeImage(path, bytes, "open_bench");
}

// --- one run, in its own process ------------------------------------------------------

// The open pass as the frame sets it up, without the frame around it.
double openPass(const std::string& path, bool songs) {
  TWindow window(nullptr, "Reelbook");
  auto* list = new TListBox(&window, IDC_TAPELIST, 15, 15, 585, 300, LBS_NOTIFY);
  auto* songList = new TListBox(&window, IDC_SONGLIST, 15, 15, 585, 300, LBS_NOTIFY | LBS_SORT);
  // The program's list font and columns as a fresh settings file gives them.
  TFont font("Fixedsys", 10, FW_DONTCARE);
  list->SetFont(font);
  LISTDATA columns[LIST_COLUMNS_MAX] = {};
  FILLALISTSTRUCTURE(columns, 0);
  plat::BlockHandle quality = nullptr;
  FILLQUALITYSTRINGS(quality);
  LoadJamCodes();
  TAPEFILTER filter;
  SongTitles titles;

  OpenPassSetup setup;
  setup.list = list;
  setup.font = &font;
  setup.columns = columns;
  setup.qualityTable = quality;
  setup.filter = &filter;
  setup.prefs = LabelPrefs;
  if (songs) {
    setup.songTitles = &titles;
    setup.jamCodes = JamCodeTable;
    setup.jamCodeCount = LabelPrefs.jamCodeCount;
  }

  const auto start = std::chrono::steady_clock::now();
  list->SetRedraw(false);
  songList->SetRedraw(false);
  OpenPass pass(setup);
  if (!pass.Open(path)) return -1;
  pass.ListAll();
  // The open loads the song list from the titles in one go.
  if (songs) {
    const std::vector<std::string_view> sorted = titles.TakeSorted();
    songList->LoadStrings(titles.TakeText(), sorted);
  }
  titles.clear();
  list->SetHorizontalExtent(pass.Result().widestLine);
  list->SetRedraw(true);
  songList->SetRedraw(true);
  const auto end = std::chrono::steady_clock::now();
  if (list->GetCount() == 0) return -1;
  quality = plat::freeBlock(quality);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double openInFrame(const std::string& path, bool open) {
  QdeckMain* frame = MakeMainFrame();
  frame->Create();
  frame->Show(SW_SHOWNORMAL);
  double ms = 0;
  if (open) {
    const auto start = std::chrono::steady_clock::now();
    PendingFileName = path;
    frame->OpenCatalogFile();
    const auto end = std::chrono::steady_clock::now();
    ms = ListIndexMap.empty() ? -1 : std::chrono::duration<double, std::milli>(end - start).count();
  }
  delete frame;
  return ms;
}

int runCase(const std::string& name, const std::string& path) {
  double ms = -1;
  if (name == "read") {
    ms = chunkedRead(path);
  } else {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application("Reelbook");
    if (name == "pass-off" || name == "pass-on")
      ms = openPass(path, name == "pass-on");
    else if (name == "frame" || name == "empty")
      ms = openInFrame(path, name == "frame");
  }
  if (ms < 0) {
    std::fprintf(stderr, "open_bench: case %s failed on %s\n", name.c_str(), path.c_str());
    return 1;
  }
  std::printf("%.3f %ld\n", ms, peakKilobytes());
  return 0;
}

// --- the table ------------------------------------------------------------------------

struct Runs {
  double ms = 0;      // median
  double peakMB = 0;  // median
};

bool runOnce(const std::string& self, const std::string& name, const std::string& path, double& ms,
             double& peakMB) {
  const std::optional<std::string> out = bench::runCaseProcess(self, name, path);
  long kB = 0;
  if (!out || std::sscanf(out->c_str(), "%lf %ld", &ms, &kB) != 2) return false;
  peakMB = kB * 1024.0 / 1e6;
  return true;
}

Runs measure(const std::string& self, const std::string& name, const std::string& path, int runs) {
  std::vector<double> times, peaks;
  for (int i = 0; i < runs; ++i) {
    double ms = 0, peak = 0;
    if (!runOnce(self, name, path, ms, peak)) {
      std::fprintf(stderr, "open_bench: the run of %s on %s failed\n", name.c_str(), path.c_str());
      std::exit(1);
    }
    times.push_back(ms);
    peaks.push_back(peak);
  }
  return {bench::median(times), bench::median(peaks)};
}

std::string verdict(bool met) { return met ? "met" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3]);

  const std::optional<bench::Options> options = bench::parseOptions(argc, argv, "open_bench");
  if (!options) return 2;
  const int runs = options->runs;
  const bool keep = options->keep;
  // The settings (list columns, fonts, song titles at open) come from a
  // fresh settings directory, as on a first start.
  const std::string dir = bench::makeWorkDirectory("open_bench");
  if (dir.empty()) return 1;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string repertoireFile = dir + "/repertoire.rbf";
  const std::string worstFile = dir + "/worst.rbf";
  const std::string smallFile = dir + "/worst-100k.rbf";
  makeCatalog(repertoireFile, Shape::Repertoire, kFullTapes);
  makeCatalog(worstFile, Shape::Worst, kFullTapes);
  makeCatalog(smallFile, Shape::Worst, kSmallTapes);
  const double fileMB = static_cast<double>(kFullTapes + 1) * TAPE_RECORD_SIZE / 1e6;
  const double worstTitles = static_cast<double>(kFullTapes) * kSlots;
  const double smallTitles = static_cast<double>(kSmallTapes) * kSlots;

  std::fprintf(stderr, "open_bench: %d runs of each case, each in its own process ...\n", runs);
  std::fflush(stderr);
  const Runs readRep = measure(self, "read", repertoireFile, runs);
  const Runs readWorst = measure(self, "read", worstFile, runs);
  const Runs readSmall = measure(self, "read", smallFile, runs);
  const Runs passOff = measure(self, "pass-off", repertoireFile, runs);
  const Runs passOn = measure(self, "pass-on", repertoireFile, runs);
  const Runs passWorst = measure(self, "pass-on", worstFile, runs);
  const Runs passSmall = measure(self, "pass-on", smallFile, runs);
  const Runs empty = measure(self, "empty", repertoireFile, runs);
  const Runs frameRep = measure(self, "frame", repertoireFile, runs);
  const Runs frameWorst = measure(self, "frame", worstFile, runs);

  const double perTitleWorst = passWorst.ms * 1e3 / worstTitles;
  const double perTitleSmall = passSmall.ms * 1e3 / smallTitles;
  // How much more a title costs at 1.1 million titles than at 100,000.
  const double growth = (perTitleWorst / perTitleSmall - 1) * 100;
  const double memoryLimit = 2 * fileMB + empty.peakMB;

  char goal[160];
  std::printf("Open of a catalog of %d tapes (%.1f MB) against a 64 KiB chunked read of the same file;\n"
              "medians of %d runs, each in its own process; peak = the process's peak resident memory.\n\n",
              kFullTapes, fileMB, runs);
  std::printf("%-50s %10s %8s %9s %10s  %s\n", "case", "median ms", "x read", "peak MB", "us/title",
              "goal");
  auto row = [](const char* name, const Runs& r, const Runs* anchor, const char* perTitle,
                const std::string& goalText) {
    char ratio[16] = "";
    if (anchor) std::snprintf(ratio, sizeof ratio, "%.2fx", r.ms / anchor->ms);
    std::printf("%-50s %10.1f %8s %9.1f %10s  %s\n", name, r.ms, ratio, r.peakMB, perTitle,
                goalText.c_str());
  };
  char perWorst[32], perSmall[32];
  std::snprintf(perWorst, sizeof perWorst, "%.3f", perTitleWorst);
  std::snprintf(perSmall, sizeof perSmall, "%.3f", perTitleSmall);

  row("chunked read, repertoire", readRep, &readRep, "", "(anchor)");
  row("chunked read, worst case", readWorst, &readWorst, "", "(anchor)");
  row("chunked read, worst case, 2,942 tapes", readSmall, &readSmall, "", "(anchor)");
  std::snprintf(goal, sizeof goal, "<= 3x: %s", verdict(passOff.ms <= 3 * readRep.ms).c_str());
  row("open pass, song titles off, repertoire", passOff, &readRep, "", goal);
  std::snprintf(goal, sizeof goal, "<= 3x: %s", verdict(passOn.ms <= 3 * readRep.ms).c_str());
  row("open pass, song titles on, repertoire", passOn, &readRep, "", goal);
  std::snprintf(goal, sizeof goal, "<= 15x: %s", verdict(passWorst.ms <= 15 * readWorst.ms).c_str());
  row("open pass, song titles on, worst (1.1M titles)", passWorst, &readWorst, perWorst, goal);
  std::snprintf(goal, sizeof goal, "per title, 1.1M vs 100k: %+.0f%% (within 20%%): %s", growth,
                verdict(std::abs(growth) <= 20).c_str());
  row("open pass, song titles on, worst (100,028 titles)", passSmall, &readSmall, perSmall, goal);
  row("empty program (frame, no catalog)", empty, nullptr, "", "(its own memory)");
  row("Open command in the frame, repertoire", frameRep, &readRep, "", "(for information)");
  std::snprintf(goal, sizeof goal, "peak <= 2 x %.1f + %.1f = %.1f MB: %s", fileMB, empty.peakMB,
                memoryLimit, verdict(frameWorst.peakMB <= memoryLimit).c_str());
  row("Open command in the frame, worst", frameWorst, &readWorst, "", goal);

  if (keep) {
    std::printf("\ncatalogs kept in %s\n", dir.c_str());
  } else {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}
