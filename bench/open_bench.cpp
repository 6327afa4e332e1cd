// The open pass against a raw read of the same catalog.
//
// A catalog of 32,767 records (a header and 32,766 invented tapes with
// varied artists, locations and songs) is generated in a temporary
// directory. RawSequentialRead reads it in 1,819-byte records and does
// nothing with them; OpenPass reads it as an open does: every record read,
// the filter tested, the distinct artists and locations collected, every
// line built and added to a list box and measured in the list font. The
// ratio of the two, measured in this run, is printed at the end. OpenInFrame
// runs the whole Open command in the program's frame, for information.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/tools/tapefilter.h"

namespace {

constexpr std::int32_t kRecords = MAX_CATALOG_RECORDS;

std::string g_dir;
std::string g_catalog;

// A small deterministic generator, so every run measures the same file.
struct Lcg {
  std::uint32_t state = 12345;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

const char* const kFirst[] = {"Blue", "Copper", "Silent", "Velvet", "Hollow", "Midnight", "Paper",
                              "Iron", "Lantern", "Marble", "Crooked", "Golden", "Static", "Wild"};
const char* const kSecond[] = {"River", "Owls", "Engine", "Harbor", "Foxes", "Orchard", "Signal",
                               "Pines", "Hearts", "Tide", "Comets", "Wagon", "Bells", "Mirrors"};
const char* const kVenues[] = {"Palladium", "Grange Hall", "Fairgrounds", "Civic Center", "Theatre",
                               "Ballroom", "Amphitheatre", "Field House", "Armory", "Music Hall"};
const char* const kTowns[] = {"Brackenford", "Eastmoor", "Lowell Bay", "Quarry Hill", "Stillwater",
                              "Ashgrove", "Northfield", "Port Amsel", "Fernhollow", "Cedar Falls",
                              "Mill Creek", "Harrowgate", "Kestrel", "Summerlea", "Tamsin"};
const char* const kStates[] = {"NY", "CA", "OR", "TX", "IL", "MA", "CO", "GA", "WA", "MN"};
const char* const kWords[] = {"Morning", "Light", "Stone", "Road", "Rain", "Song", "Fire", "Home",
                              "Wheel", "Dream", "Shadow", "Train", "Window", "Dance", "Bridge",
                              "Sugar", "Moon", "Echo", "Garden", "Storm"};
const char kFormats[] = "CDV8BR";

template <std::size_t N>
const char* pick(Lcg& g, const char* const (&pool)[N]) {
  return pool[g.below(N)];
}

TAPE inventedTape(Lcg& g) {
  TAPE t;
  std::memset(static_cast<void*>(&t), 0, sizeof t);
  t.ClearData();
  // About 1,500 artists and 4,500 locations, so the distinct lists are busy.
  const std::string artist = std::string(pick(g, kFirst)) + " " + pick(g, kSecond) +
                             (g.below(8) ? " " + std::to_string(g.below(8)) : std::string());
  plat::setFieldText(t.artist, sizeof t.artist, artist.c_str());
  char date[16];
  std::snprintf(date, sizeof date, "19%02u%02u%02u", 60 + g.below(40), 1 + g.below(12),
                1 + g.below(28));
  plat::setFieldText(t.date, sizeof t.date, date);
  const std::string location = std::string(pick(g, kVenues)) + ", " + pick(g, kTowns) + ", " +
                               pick(g, kStates);
  plat::setFieldText(t.location, sizeof t.location, location.c_str());
  t.sourceIndex = static_cast<std::int16_t>(g.below(10));
  t.tape1TypeIndex = static_cast<std::int16_t>(g.below(10));
  t.tape2TypeIndex = static_cast<std::int16_t>(g.below(3));
  t.generationIndex = static_cast<std::int16_t>(g.below(6));
  t.qualityID = static_cast<std::int16_t>(g.below(QUALITY_GRADES));
  t.tape1Time = static_cast<std::int16_t>(30 + g.below(90));
  t.formatCode[0] = kFormats[g.below(sizeof kFormats - 1)];
  t.formatCode[1] = '\0';
  const int songs = 6 + static_cast<int>(g.below(20));
  for (int i = 0; i < songs; ++i) {
    const std::string title = std::string(pick(g, kWords)) + " " + pick(g, kWords);
    plat::setFieldText(t.songs[i].title, sizeof t.songs[i].title, title.c_str());
    t.songs[i].jamCode = static_cast<std::int16_t>(g.below(4) == 0 ? 1 + g.below(5) : 0);
  }
  t.deleted = g.below(100) == 0 ? 1 : 0;
  return t;
}

// Writes the catalog in one go; the open reads it from the page cache, as
// the raw read does.
void makeCatalog(const std::string& path) {
  std::vector<char> bytes(static_cast<std::size_t>(kRecords) * TAPE_RECORD_SIZE);
  TAPE header;
  std::memset(static_cast<void*>(&header), 0, sizeof header);
  header.ClearData();
  plat::setFieldText(header.date, sizeof header.date, CURRENT_VERSION_TAG);
  std::memcpy(bytes.data(), &header, sizeof header);
  Lcg g;
  for (std::int32_t n = 1; n < kRecords; ++n) {
    const TAPE t = inventedTape(g);
    std::memcpy(bytes.data() + static_cast<std::size_t>(n) * TAPE_RECORD_SIZE, &t, sizeof t);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "open_bench: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void RawSequentialRead(benchmark::State& state) {
  unsigned char record[TAPE_RECORD_SIZE];
  for (auto _ : state) {
    plat::File file;
    if (!file.open(g_catalog, plat::FileMode::Read)) {
      state.SkipWithError("cannot open the catalog");
      return;
    }
    std::int64_t total = 0;
    while (file.read(record, sizeof record) == TAPE_RECORD_SIZE) {
      benchmark::DoNotOptimize(record);
      total += TAPE_RECORD_SIZE;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kRecords) * TAPE_RECORD_SIZE);
}

void OpenPassBench(benchmark::State& state) {
  TWindow window(nullptr, "Reelbook");
  auto* list = new TListBox(&window, IDC_TAPELIST, 15, 15, 585, 300, LBS_NOTIFY);
  // The program's list font and columns as a fresh settings file gives them.
  TFont font("Fixedsys", 10, FW_DONTCARE);
  list->SetFont(font);
  LISTDATA columns[LIST_COLUMNS_MAX] = {};
  FILLALISTSTRUCTURE(columns, 0);
  plat::BlockHandle quality = nullptr;
  FILLQUALITYSTRINGS(quality);
  TAPEFILTER filter;

  OpenPassSetup setup;
  setup.list = list;
  setup.font = &font;
  setup.columns = columns;
  setup.qualityTable = quality;
  setup.filter = &filter;

  std::size_t lines = 0, artists = 0, locations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    list->ClearList();
    state.ResumeTiming();

    list->SetRedraw(false);
    OpenPass pass(setup);
    if (!pass.Open(g_catalog)) {
      state.SkipWithError("cannot open the catalog");
      break;
    }
    pass.ListAll();
    list->SetHorizontalExtent(pass.Result().widestLine);
    list->SetRedraw(true);
    lines = pass.Result().listIndexMap.size();
    artists = pass.Result().artists.size();
    locations = pass.Result().locations.size();
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["artists"] = static_cast<double>(artists);
  state.counters["locations"] = static_cast<double>(locations);
  quality = plat::freeBlock(quality);
}

// The whole Open command in the program's frame: the checks, the progress
// dialog, a pump after every record, the song titles when the settings ask
// for them. For information: the goal is the pass's.
void OpenInFrameBench(benchmark::State& state) {
  QdeckMain* frame = MakeMainFrame();
  frame->Create();
  frame->Show(SW_SHOWNORMAL);
  std::size_t lines = 0;
  for (auto _ : state) {
    PendingFileName = g_catalog;
    frame->OpenCatalogFile();
    lines = ListIndexMap.size();
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["songs"] = SongPaneListBox ? SongPaneListBox->GetCount() : 0;
  delete frame;
}

BENCHMARK(RawSequentialRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPassBench)->Name("OpenPass")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInFrameBench)->Name("OpenInFrame")->Unit(benchmark::kMillisecond);

// Keeps the time of each run for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(reports);
  }
  // The fastest repetition of each: the least disturbed by the machine.
  double best(const std::string& name) const {
    auto it = times.find(name);
    if (it == times.end() || it->second.empty()) return 0;
    double b = it->second.front();
    for (double t : it->second) b = t < b ? t : b;
    return b;
  }
  std::map<std::string, std::vector<double>> times;
};

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reelbook-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("open_bench: mkdtemp");
    return 1;
  }
  g_dir = pattern;
  g_catalog = g_dir + "/bench.rbf";
  // The settings (list columns) come from a fresh settings directory.
  ::setenv("REELBOOK_HOME", g_dir.c_str(), 1);
  makeCatalog(g_catalog);
  // The program's application object, on the offscreen platform unless told otherwise.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application("Reelbook");

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double raw = reporter.best("RawSequentialRead");
  const double open = reporter.best("OpenPass");
  const double inFrame = reporter.best("OpenInFrame");
  if (raw > 0 && open > 0)
    std::printf("open pass / raw read of %d records: %.2fx (%.2f ms / %.2f ms)\n", kRecords,
                open / raw, open, raw);
  if (raw > 0 && inFrame > 0)
    std::printf("Open command in the frame / raw read: %.2fx (%.2f ms)\n", inFrame / raw, inFrame);

  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
  return 0;
}
