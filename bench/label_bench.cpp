// One tape label drawn onto an image at print resolution.
//
// For each label kind (cassette, DAT, VHS, 8mm, VHS-C) and for 300 and 600
// dpi, the one label of a tape that fills every field and all 34 song slots
// with long titles (in the layout the print dialog chooses for them) is drawn
// at the printing zoom (100 %) onto an image of the label's size, as a
// printed page or a zoomed preview gets it. Each run draws a few different
// tapes in turn, so what is measured is drawing new texts, not drawing one
// text again; the table gives the median over the runs (at least 5) of the
// time per label.
//
//   label_bench [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "rblabel/rblabel.h"

namespace {

constexpr int kTapes = 8;
constexpr int kMinRuns = 5;
constexpr int kLabelsPerRun = 16;

struct Kind {
  const char* name;
  const char* format;
};
constexpr Kind kKinds[] = {
    {"cassette", "C"}, {"DAT", "D"}, {"VHS", "V"}, {"8mm", "8"}, {"VHS-C", "H"},
};
constexpr int kDpis[] = {300, 600};

// A small deterministic generator, so every run draws the same labels.
struct Lcg {
  std::uint32_t state = 4711;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }
};

const char* const kWords[] = {"Morning", "Light",  "Stone",  "Road",   "Rain",  "Song",  "Fire",
                              "Home",    "Wheel",  "Dream",  "Shadow", "Train", "Window", "Dance",
                              "Bridge",  "Sugar",  "Moon",   "Echo",   "Garden", "Storm", "Quiet",
                              "Jumping", "Violet", "Kingdom", "Yellow", "Waltz", "Xylophone"};

std::string words(Lcg& g, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[g.below(sizeof kWords / sizeof *kWords)];
  }
  return text;
}

template <std::size_t N>
void set(char (&field)[N], const std::string& text) {
  plat::setFieldText(field, N, text.c_str());
}

TAPE benchTape(const char* format, Lcg& g) {
  TAPE t;
  t.ClearData();
  set(t.formatCode, format);
  const char* faces[7] = {"Times New Roman", "Arial", "Arial", "Times New Roman", "Arial", "Arial", "Arial"};
  const int heights[7] = {20, 24, 18, 16, 14, 26, 16};
  for (int i = 0; i < 7; ++i) {
    plat::setFieldText(t.fonts[i].lfFaceName, sizeof t.fonts[i].lfFaceName, faces[i]);
    t.fonts[i].lfHeight = static_cast<std::int16_t>(heights[i]);
  }
  t.locationSpineSize = 16;
  t.dateSetFrontSize = 20;
  set(t.artist, words(g, 2) + " Band");
  set(t.date, "19770508");
  set(t.location, words(g, 2) + " Hall, Ithaca, NY");
  set(t.comment1, "Soundboard, " + words(g, 4));
  set(t.comment2, "Traded " + words(g, 3));
  for (auto& song : t.songs) set(song.title, words(g, 3 + static_cast<int>(g.below(2))));
  t.arrangement = ARRANGEMENT_ONE_LONG_TAPE;
  t.tape1SideB = 17;
  t.sourceIndex = 1;
  t.generationIndex = 3;
  t.noiseReductionIndex = 1;
  t.tape1TypeIndex = 2;
  return t;
}

LABELPREFS benchPrefs() {
  LABELPREFS p{};
  p.outlineType = p.foldLineType = p.otherLineType = 1;
  p.printGeneration = p.printComments = 1;
  p.defaultSongFormat = 3;  // automatic: a long tape runs its titles on as a paragraph
  p.dateSeparator = '/';
  return p;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median time per label, ms.
double measure(const Kind& kind, int dpi, int runs) {
  Lcg g;
  std::vector<TAPE> tapes;
  for (int i = 0; i < kTapes; ++i) tapes.push_back(benchTape(kind.format, g));
  // The image holds the label with the margin before it.
  RBLABELDATA data(tapes[0], 1.0f);
  const int width = (data.outline.right + 50) * dpi / 100;
  const int height = (data.outline.bottom + 50) * dpi / 100;
  TMemoryDC dc(width, height, dpi, dpi);
  // The jam-code table of a catalog without codes: record 0 and the end.
  plat::BlockHandle table = plat::allocBlock(2 * sizeof(JAMCODE));
  auto* none = reinterpret_cast<JAMCODE*>(plat::lockBlock(table));
  plat::setFieldText(none->symbolFace, sizeof none->symbolFace, "Times New Roman");
  plat::unlockBlock(table);
  LABELPREFS prefs = benchPrefs();
  prefs.songFormat = static_cast<std::int16_t>(tapes[0].GetSongFormat(prefs));
  std::int16_t code = 0;
  float zoom = 1.0f;
  int next = 0;
  auto drawOne = [&] {
    TAPE tape = tapes[static_cast<std::size_t>(next++ % kTapes)];
    SHOWTAPE("", dc, code, tape, zoom, table, prefs);
  };

  // Each tape once before the runs: what is measured is drawing labels, not
  // starting to.
  while (next < kTapes) drawOne();
  std::vector<double> perLabel;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLabelsPerRun; ++i) drawOne();
    perLabel.push_back(millisecondsSince(start) / kLabelsPerRun);
  }
  // Read a pixel, so the drawing cannot be left out.
  if (dc.GetPixel(width / 2, height / 2) == RGB(1, 2, 3)) std::printf(" ");
  plat::freeBlock(table);
  return median(perLabel);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
      runs = std::max(kMinRuns, std::atoi(argv[++i]));
    } else if (std::string(argv[i]) == "--keep") {
      // The open benchmark's option; no catalogs are made here.
    } else {
      std::fprintf(stderr, "usage: label_bench [--runs N]\n");
      return 2;
    }
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication application("Reelbook");

  std::printf("One label drawn onto an image, ms per label: the median of %d runs of %d labels each.\n\n", runs,
              kLabelsPerRun);
  std::printf("%-10s %9s %9s\n", "label", "300 dpi", "600 dpi");
  for (const Kind& kind : kKinds) {
    std::printf("%-10s", kind.name);
    for (int dpi : kDpis) std::printf(" %9.2f", measure(kind, dpi, runs));
    std::printf("\n");
  }
  return 0;
}
