// The text export against a plain read of the same file.
//
// The bench generates two catalogs of 32,766 tapes (32,767 records with the
// header) in a temporary directory: a collection's shape (a few hundred
// bands, their venues, the usual sources, formats and generations) and the
// worst shape (every artist and location filled to its width, the longest
// source and generation texts). Every case runs in a process of its own (the
// program started anew, the file in the page cache), several times over; the
// table shows the median time, its ratio to a 64 KiB chunked read of the
// same catalog in the same run, the bytes made and the process's peak
// resident memory.
//
// The goal (at most 2x the read) is the export pass's: the catalog read
// through one open file, every line made and written to the new file beside
// the target. The flush of that file to disk and its rename are timed apart
// and shown beside it: they are the disk's share and vary with the disk. The
// command rows time the whole export as the user runs it, from OK to the
// dialog closed (progress, flush and rename included), for information.
//
//   export_bench [--runs N] [--keep]     the table (N >= 5; --keep leaves the catalogs)
//   export_bench --case CASE FILE        one run: prints "milliseconds bytes peak-kB flush-ms"
// Cases: read (the anchor); pass-file (the pass, default columns); pass-widest
// (the pass, six Location columns, delimited, to the file and to the
// clipboard text with "CR + LF"); file and widest (the same as commands in
// the program's frame).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchframe.h"
#include "bench/benchsupport.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/tools/saveastext.h"
#include "reelbook/tools/textexport.h"

namespace {

using bench::chunkedRead;
using bench::catalogImage;
using bench::clearTape;
using bench::Lcg;
using bench::putRecord;
using bench::writeImage;
using bench::peakKilobytes;

constexpr std::int32_t kTapes = MAX_CATALOG_RECORDS - 1;  // 32,766

const char* const kBands[] = {"Blue River", "Copper Owls", "Silent Engine", "Velvet Harbor",
                              "Hollow Foxes", "Midnight Orchard", "Paper Signal", "Iron Pines"};
const char* const kVenues[] = {"Music Hall", "Ballroom", "Theatre", "Civic Center", "Arena", "Tavern"};
const char* const kFormats = "CDV8BR";

void makeCatalog(const std::string& path, bool worst) {
  std::vector<char> bytes = catalogImage(kTapes);
  TAPE t;
  Lcg g(4711);
  for (std::int32_t n = 1; n <= kTapes; ++n) {
    clearTape(t);
    char date[16];
    std::snprintf(date, sizeof date, "19%02u%02u%02u", 66 + g.below(30), 1 + g.below(12), 1 + g.below(28));
    plat::setFieldText(t.date, sizeof t.date, date);
    if (worst) {
      // Full fields: no terminator in either.
      std::memset(t.artist, 'W', sizeof t.artist);
      std::memset(t.location, 'L', sizeof t.location);
      t.sourceIndex = 7;       // "MTS Simulcast"
      t.generationIndex = 7;   // "Analog Unknown"
      t.tape1TypeIndex = 13;   // "Early Show"
      t.tape2TypeIndex = 14;   // "Late Show"
      t.tape1Time = 120;
      t.tape2Time = 120;
      t.formatCode[0] = 'C';
    } else {
      plat::setFieldText(t.artist, sizeof t.artist, kBands[g.skewed(8)]);
      const std::string location = std::string(kVenues[g.below(6)]) + " " + std::to_string(g.below(900)) +
                                   ", Springfield";
      plat::setFieldText(t.location, sizeof t.location, location.c_str());
      t.sourceIndex = static_cast<std::int16_t>(1 + g.skewed(8));
      t.generationIndex = static_cast<std::int16_t>(1 + g.below(18));
      t.formatCode[0] = kFormats[g.skewed(6)];
      t.qualityID = static_cast<std::int16_t>(g.below(15));
      t.tape1Time = 90;
    }
    putRecord(bytes, n, t);
  }
  writeImage(path, bytes, "export_bench");
}

// The export in the program's frame, open on the catalog: the time from OK
// to the dialog closed.
double exportInFrame(const std::string& name, const std::string& path, long& bytes) {
  QdeckMain* frame = bench::frameOpenOn(path);
  if (ListIndexMap.empty()) return -1;
  const std::string out = path + "." + name + ".txt";
  std::filesystem::remove(out);
  double ms = -1;
  auto previous = plat::setModalDialogHandler([&](TDialog& d) {
    d.PressButton(SaveAsTextDialog::IDC_SAVETOFILE);
    d.SetDlgItemText(SaveAsTextDialog::IDC_FILENAME, out.c_str());
    if (d.IsDlgButtonChecked(SaveAsTextDialog::IDC_RUNEDITOR) == BST_CHECKED)
      d.PressButton(SaveAsTextDialog::IDC_RUNEDITOR);
    if (name == "widest") {
      for (int j = 0; j < EXPORT_COLUMN_COUNT; ++j)
        d.ControlWithId<TComboBox>(SaveAsTextDialog::IDC_COLUMN1 + j)->SetSelIndex(EXPORT_LOCATION);
      d.PressButton(SaveAsTextDialog::IDC_DELIMITED);
      d.PressButton(SaveAsTextDialog::IDC_CLIPBOARD);
      d.PressButton(SaveAsTextDialog::IDC_CRLF);
    }
    const auto start = std::chrono::steady_clock::now();
    d.PressButton(IDOK);
    const auto end = std::chrono::steady_clock::now();
    if (d.ChildWithId(IDOK) == nullptr) ms = std::chrono::duration<double, std::milli>(end - start).count();
    return IDOK;
  });
  frame->EvCommand(CM_EXPORTTEXT);
  plat::setModalDialogHandler(std::move(previous));
  bytes = static_cast<long>(plat::fileLength(out));
  std::filesystem::remove(out);
  delete frame;
  return bytes > 0 ? ms : -1;
}

// The export pass alone, without a window: the catalog read through one
// open file, the lines made and written to a file beside the target, then
// the file flushed and renamed into place (timed apart, as the disk's part).
double exportPass(const std::string& name, const std::string& path, long& bytes, double& flushMs) {
  DateSeparator = '/';
  FILLQUALITYSTRINGS(QualityTextTable);
  TextExportOptions options;
  const bool widest = name == "pass-widest";
  if (widest) {
    for (std::int16_t& kind : options.kinds) kind = EXPORT_LOCATION;
    options.delimited = true;
    options.doubleLineEnds = true;
  }
  const std::string out = path + "." + name + ".txt";
  const auto start = std::chrono::steady_clock::now();
  CatalogReader reader;
  plat::AtomicFileWriter file;
  if (!reader.open(path) || !file.open(out)) return -1;
  std::string clipboard;
  const TextExportResult result =
      ExportCatalogText(reader, reader.records(), options, nullptr, &file, widest ? &clipboard : nullptr, {});
  const auto written = std::chrono::steady_clock::now();
  if (result.writeFailed || !file.commit()) return -1;
  const auto end = std::chrono::steady_clock::now();
  flushMs = std::chrono::duration<double, std::milli>(end - written).count();
  bytes = static_cast<long>(plat::fileLength(out)) + static_cast<long>(clipboard.size());
  std::filesystem::remove(out);
  return std::chrono::duration<double, std::milli>(written - start).count();
}

int runCase(const std::string& name, const std::string& path) {
  double ms = -1, flushMs = 0;
  long bytes = 0;
  if (name == "read") {
    ms = chunkedRead(path);
  } else if (name.rfind("pass", 0) == 0) {
    ms = exportPass(name, path, bytes, flushMs);
  } else {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application("Reelbook");
    ms = exportInFrame(name, path, bytes);
  }
  if (ms < 0) {
    std::fprintf(stderr, "export_bench: case %s failed on %s\n", name.c_str(), path.c_str());
    return 1;
  }
  std::printf("%.3f %ld %ld %.3f\n", ms, bytes, peakKilobytes(), flushMs);
  return 0;
}

struct Runs {
  double ms = 0;
  long bytes = 0;
  double peakMB = 0;
  double flushMs = 0;
};

Runs measure(const std::string& self, const std::string& name, const std::string& path, int runs) {
  std::vector<double> times, peaks, flushes;
  Runs one;
  for (int i = 0; i < runs; ++i) {
    const std::optional<std::string> out = bench::runCaseProcess(self, name, path);
    long kB = 0;
    if (!out || std::sscanf(out->c_str(), "%lf %ld %ld %lf", &one.ms, &one.bytes, &kB, &one.flushMs) != 4) {
      std::fprintf(stderr, "export_bench: the run of %s failed\n", name.c_str());
      std::exit(1);
    }
    times.push_back(one.ms);
    peaks.push_back(kB * 1024.0 / 1e6);
    flushes.push_back(one.flushMs);
  }
  return {bench::median(times), one.bytes, bench::median(peaks), bench::median(flushes)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3]);

  const std::optional<bench::Options> options = bench::parseOptions(argc, argv, "export_bench");
  if (!options) return 2;
  const int runs = options->runs;
  const std::string dir = bench::makeWorkDirectory("export_bench");
  if (dir.empty()) return 1;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const struct {
    const char* file;
    const char* label;
    bool worst;
  } shapes[] = {{"collection.rbf", "collection", false}, {"worst.rbf", "worst shape", true}};

  std::fprintf(stderr, "export_bench: %d runs of each case, each in its own process ...\n", runs);
  std::printf("Export as text of catalogs of %d tapes (%.1f MB) against a 64 KiB chunked read of the same\n"
              "file; medians of %d runs, each in its own process. The pass: the catalog read, the lines\n"
              "made and written beside the target; the flush to disk and the rename are timed apart (the\n"
              "disk's share). The command: from OK to the dialog closed, progress, flush and rename included.\n\n",
              kTapes, (kTapes + 1.0) * TAPE_RECORD_SIZE / 1e6, runs);
  std::printf("%-46s %9s %8s %9s %8s %8s  %s\n", "case", "median ms", "x read", "flush ms", "MB out", "peak MB",
              "goal");
  for (const auto& shape : shapes) {
    const std::string catalog = dir + "/" + shape.file;
    makeCatalog(catalog, shape.worst);
    const Runs read = measure(self, "read", catalog, runs);
    std::printf("%-46s %9.1f %8s %9s %8s %8.1f  %s\n", (std::string(shape.label) + ": chunked read").c_str(),
                read.ms, "1.00x", "", "", read.peakMB, "(anchor)");
    const struct {
      const char* name;
      const char* label;
      bool goal;
    } cases[] = {{"pass-file", "pass, default columns", true},
                 {"pass-widest", "pass, 6 x Location, file + clipboard", false},
                 {"file", "command, default columns", false},
                 {"widest", "command, 6 x Location, file + clipboard", false}};
    for (const auto& c : cases) {
      const Runs r = measure(self, c.name, catalog, runs);
      const double ratio = r.ms / read.ms;
      char flush[32] = "";
      if (std::strncmp(c.name, "pass", 4) == 0) std::snprintf(flush, sizeof flush, "%.1f", r.flushMs);
      std::printf("%-46s %9.1f %7.2fx %9s %8.1f %8.1f  %s\n", (std::string(shape.label) + ": " + c.label).c_str(),
                  r.ms, ratio, flush, r.bytes / 1e6, r.peakMB,
                  !c.goal ? "(for information)" : ratio <= 2.0 ? "<= 2x: met" : "<= 2x: MISSED");
    }
  }
  if (options->keep) {
    std::printf("\ncatalogs kept in %s\n", dir.c_str());
  } else {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}
