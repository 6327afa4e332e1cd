// The tape-list print against a plain read of the same file.
//
// The bench generates a full catalog (32,767 records: the header and 32,766
// tapes of a few bands in a few thousand halls) in a temporary directory.
// Every case runs in a process of its own, several times over; the table
// shows the median time, its ratio to a 64 KiB chunked read of the same file
// in the same run, the pages printed and the process's peak resident memory.
// The print case is the whole run of the dialog's Print with the default
// columns and "Auto" size to "PDF file": reading the catalog once, the size
// search, the column widths and every page, to the PDF written on disk.
//
//   listprint_bench [--runs N] [--keep]   the table (N >= 5; --keep leaves the files)
//   listprint_bench --case CASE FILE      one run: prints "milliseconds pages peak-kB"
// Cases: read (the anchor); print.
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
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/printer.h"
#include "platform/gui/pump.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/qdeckapp.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/tools/printlist.h"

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
const char* const kTowns[] = {"Ithaca", "Dayton", "Portland", "Austin", "Boulder", "Madison"};

void makeCatalog(const std::string& path) {
  std::vector<char> bytes = catalogImage(kTapes);
  TAPE t;
  Lcg g(4242);
  for (std::int32_t n = 1; n <= kTapes; ++n) {
    clearTape(t);
    plat::setFieldText(t.artist, sizeof t.artist, kBands[g.below(8)]);
    char date[16];
    std::snprintf(date, sizeof date, "19%02u%02u%02u", 66 + g.below(30), 1 + g.below(12), 1 + g.below(28));
    plat::setFieldText(t.date, sizeof t.date, date);
    const std::string location = "Music Hall " + std::to_string(g.below(4000)) + ", " + kTowns[g.below(6)];
    plat::setFieldText(t.location, sizeof t.location, location.c_str());
    t.formatCode[0] = "CDVR"[g.below(4)];
    t.sourceIndex = static_cast<std::int16_t>(g.below(6));
    t.generationIndex = static_cast<std::int16_t>(g.below(12));
    putRecord(bytes, n, t);
  }
  writeImage(path, bytes, "listprint_bench");
}

// Pages of a PDF file: its page objects.
long pdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  long pages = 0;
  for (std::size_t at = 0; (at = text.find("/Type /Page\n", at)) != std::string::npos; ++at) ++pages;
  return pages;
}

// Print in the program's frame, open on the catalog: the time from Print to
// the PDF written.
double printInFrame(const std::string& path, long& pages) {
  QdeckMain* frame = bench::frameOpenOn(path);
  if (ListIndexMap.empty()) return -1;
  const std::string pdf = path + ".pdf";
  plat::setTestPrinterQueues(std::vector<std::string>{});
  plat::setPdfFileChooser([&pdf](const std::string&) { return pdf; });
  plat::setPageSetupHandler([](const std::string&, plat::PageSetup& setup) {
    setup.paperSize = DMPAPER_LETTER;
    return true;
  });
  plat::printerPageSetup(nullptr, plat::kPdfPrinterName);
  double ms = -1;
  plat::setModalDialogHandler([&ms](TDialog& dialog) {
    const auto start = std::chrono::steady_clock::now();
    dialog.PressButton(IDOK);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return IDOK;
  });
  frame->EvCommand(CM_PRINTLIST);
  plat::setModalDialogHandler({});
  pages = pdfPages(pdf);
  delete frame;
  std::filesystem::remove(pdf);
  return pages > 0 ? ms : -1;
}

int runCase(const std::string& name, const std::string& path) {
  double ms = -1;
  long pages = 0;
  if (name == "read") {
    ms = chunkedRead(path);
  } else {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application("Reelbook");
    ms = printInFrame(path, pages);
  }
  if (ms < 0) {
    std::fprintf(stderr, "listprint_bench: case %s failed on %s\n", name.c_str(), path.c_str());
    return 1;
  }
  std::printf("%.3f %ld %ld\n", ms, pages, peakKilobytes());
  return 0;
}

struct Runs {
  double ms = 0;
  long pages = 0;
  double peakMB = 0;
};

Runs measure(const std::string& self, const std::string& name, const std::string& path, int runs) {
  std::vector<double> times, peaks;
  Runs one;
  for (int i = 0; i < runs; ++i) {
    const std::optional<std::string> out = bench::runCaseProcess(self, name, path);
    long kB = 0;
    if (!out || std::sscanf(out->c_str(), "%lf %ld %ld", &one.ms, &one.pages, &kB) != 3) {
      std::fprintf(stderr, "listprint_bench: the run of %s failed\n", name.c_str());
      std::exit(1);
    }
    times.push_back(one.ms);
    peaks.push_back(kB * 1024.0 / 1e6);
  }
  return {bench::median(times), one.pages, bench::median(peaks)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) return runCase(argv[2], argv[3]);

  const std::optional<bench::Options> options = bench::parseOptions(argc, argv, "listprint_bench");
  if (!options) return 2;
  const std::string dir = bench::makeWorkDirectory("listprint_bench");
  if (dir.empty()) return 1;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string catalog = dir + "/tapes.rbf";
  makeCatalog(catalog);

  std::fprintf(stderr, "listprint_bench: %d runs of each case, each in its own process ...\n", options->runs);
  const Runs read = measure(self, "read", catalog, options->runs);
  const Runs print = measure(self, "print", catalog, options->runs);
  std::printf("The tape-list print of a catalog of %d tapes (%.1f MB) to \"PDF file\", Auto size, against a\n"
              "64 KiB chunked read of the same file; medians of %d runs, each in its own process.\n\n",
              kTapes, (kTapes + 1.0) * TAPE_RECORD_SIZE / 1e6, options->runs);
  std::printf("%-40s %10s %9s %7s %9s\n", "case", "median ms", "x read", "pages", "peak MB");
  std::printf("%-40s %10.1f %9s %7s %9.1f\n", "chunked read", read.ms, "1.00x", "", read.peakMB);
  std::printf("%-40s %10.1f %8.0fx %7ld %9.1f\n", "list print, Auto size, to PDF", print.ms, print.ms / read.ms,
              print.pages, print.peakMB);
  if (options->keep) {
    std::printf("\nfiles kept in %s\n", dir.c_str());
  } else {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return 0;
}
