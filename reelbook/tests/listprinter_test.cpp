// LISTPRINTER on "PDF file" and on printers that are not there: the pages of
// a job, the abort procedure between pages, paper size and setup, the
// printer combo, and what a failure shows and leaves on disk.
#include "reelbook/tools/listprinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/pump.h"
#include "platform/gui/window.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/pdfprinter.h"
#include "platform/testsupport/tempdir.h"

namespace {

using plat::testing::MessageBoxScript;
using plat::testing::TempDir;

// The MediaBox of every page of a PDF file, in points.
std::vector<std::pair<double, double>> pdfPageSizes(const std::string& path) {
  const std::string text = plat::testing::readText(path);
  // The newline right after "/Page" keeps the page tree's "/Type /Pages" node from matching. The
  // lazy line group then skips to the nearest MediaBox, and since the box must start at 0 0, the
  // two captured numbers are width and height. It matches raw file text, so page dictionaries have
  // to be uncompressed, with one entry per line.
  const std::regex page(R"(/Type /Page\n(?:[^\n]*\n)*?/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
  std::vector<std::pair<double, double>> sizes;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), page); it != std::sregex_iterator();
       ++it)
    sizes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  return sizes;
}

bool isEmptyDir(const std::string& dir) { return std::filesystem::is_empty(dir); }

// Each test gets its own sandbox and printer, starting from Letter paper, so tests that expect
// another size must call choosePaper first.
class ListPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { choosePaper(DMPAPER_LETTER); }

  // The page setup as the user would answer it, through PrinterSetup.
  void choosePaper(int paper) {
    int asked = 0;
    plat::setPageSetupHandler([&](const std::string& name, plat::PageSetup& setup) {
      ++asked;
      setup.paperSize = paper;
      return true;
    });
    printer.PrinterSetup(nullptr, "PDF file");
    // The handler captures this call's locals by reference, so it has to be removed before the
    // function returns.
    plat::setPageSetupHandler({});
    // Without this check, a setup that never reached the handler would leave the old paper in
    // place, and later size checks would fail for no visible reason.
    EXPECT_EQ(asked, 1);
  }

  // Must stay ahead of the three references below, which bind to its members; members are
  // initialised in declaration order. It also outlives the printer, which is destroyed first.
  plat::testing::PdfPrinterSandbox pdf{"tapes.pdf"};
  TempDir& dir = pdf.dir;
  std::string& target = pdf.target;
  std::vector<std::string>& titles = pdf.titles;
  LISTPRINTER printer;
};

TEST_F(ListPrinterTest, TwoPageJobMakesATwoPagePdf) {
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  EXPECT_STREQ(printer.LookUpPrinter("PDF file"), "FILE:");
  // The two spaces in the title are deliberate: the check on titles below shows that it arrives
  // unaltered.
  ASSERT_EQ(printer.StartJob("Band  5/8/77", nullptr), 0);
  EXPECT_EQ(printer.abortProc, &PRNABORTPROC);
  for (int page = 0; page < 2; ++page) {
    printer.StartPrintPage();
    EXPECT_EQ(printer.hdc->GetMapMode(), MM_LOENGLISH);
    // MM_LOENGLISH counts hundredths of an inch with y growing upwards, so positions down the page
    // are negative. This box runs from 0.5 to 8 inches across and from 0.5 to 10.5 inches down,
    // inside a Letter page.
    printer.hdc->Rectangle(50, -50, 800, -1050);
    // Drawing code may leave another mode behind; the next page starts over.
    printer.hdc->SetMapMode(MM_TEXT);
    EXPECT_GT(printer.EndPrintPage(), 0);
  }
  EXPECT_EQ(printer.EndJob(), 1);
  EXPECT_EQ(printer.hdc, nullptr);

  EXPECT_EQ(titles, std::vector<std::string>{"Band  5/8/77"});
  const auto sizes = pdfPageSizes(target);
  ASSERT_EQ(sizes.size(), 2u);
  for (const auto& [w, h] : sizes) {
    // PDF points are 1/72 inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_NEAR(w, 612, 1);
    EXPECT_NEAR(h, 792, 1);
  }
}

TEST_F(ListPrinterTest, EveryWaitingMessageIsDispatchedBetweenPages) {
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  ASSERT_EQ(printer.StartJob("pumped", nullptr), 0);
  TWindow window(nullptr);
  int ticks = 0;
  window.SetTimer(1, 1, [&] { ++ticks; });
  printer.StartPrintPage();
  // Ten milliseconds is well past the 1 ms timer period, so a tick is due when the pump runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  plat::pumpOneMessage();
  // Taken after the pump, so that a tick delivered there can't satisfy the comparison at the end.
  const int before = ticks;
  // Long enough for the timer to fall due again.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Within the one-message pump's budget: only the abort procedure's full
  // dispatch delivers the timer now.
  EXPECT_GT(printer.EndPrintPage(), 0);
  EXPECT_GT(ticks, before);
  EXPECT_EQ(printer.EndJob(), 1);
}

TEST_F(ListPrinterTest, PaperSizeFollowsTheSetup) {
  EXPECT_EQ(printer.GetPaperSize(nullptr, "PDF file"), DMPAPER_LETTER);
  choosePaper(DMPAPER_LEGAL);
  EXPECT_EQ(printer.GetPaperSize(nullptr, "PDF file"), DMPAPER_LEGAL);
  choosePaper(DMPAPER_A4);
  EXPECT_EQ(printer.GetPaperSize(nullptr, "PDF file"), DMPAPER_A4);
  // Zero stands for "no paper size known", for an empty name as well as for an unlisted printer,
  // and no message box is expected.
  EXPECT_EQ(printer.GetPaperSize(nullptr, ""), 0);
  EXPECT_EQ(printer.GetPaperSize(nullptr, "No Such Printer"), 0);

  choosePaper(DMPAPER_LEGAL);
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  ASSERT_EQ(printer.StartJob("legal", nullptr), 0);
  printer.StartPrintPage();
  printer.EndPrintPage();
  ASSERT_EQ(printer.EndJob(), 1);
  const auto sizes = pdfPageSizes(target);
  ASSERT_EQ(sizes.size(), 1u);
  // Legal is 14 inches high, 14 x 72 = 1008. It is as wide as Letter, so only the height tells
  // them apart.
  EXPECT_NEAR(sizes[0].second, 1008, 1);
}

TEST_F(ListPrinterTest, NoPrinterShowsTheErrorAndStartsNoJob) {
  // "Office" is listed, but the printer system has no such queue.
  plat::setTestPrinterQueues(std::vector<std::string>{"Office"}, "Office");
  // A null and an empty name share one text, as there is no name to quote; the other cases must
  // name the printer.
  struct Case {
    const char* name;
    const char* shown;
  } cases[] = {
      {nullptr, "no printer is selected"},
      {"", "no printer is selected"},
      {"No Such Printer", "\"No Such Printer\" is not available"},
      {"Office", "\"Office\" is not available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    {
      // The script's scope ends with this one call, so the job calls further down run with no box
      // expected.
      MessageBoxScript boxes;
      boxes.expect(c.shown, IDOK);
      EXPECT_EQ(printer.CreatePrinterDC(c.name), nullptr);
    }
    EXPECT_EQ(plat::lastMessageBox()->caption, "Reelbook - Print Error");
    EXPECT_EQ(printer.hdc, nullptr);
    // Nothing after it prints, nor claims to; no further box.
    EXPECT_EQ(printer.StartJob("nowhere", nullptr), -1);
    // Called with a null hdc, which it has to tolerate; the failure shows only in the negative
    // result of EndPrintPage.
    printer.StartPrintPage();
    EXPECT_LT(printer.EndPrintPage(), 0);
    EXPECT_EQ(printer.EndJob(), -1);
    EXPECT_EQ(printer.AbortJob(), -1);
    {
      MessageBoxScript boxes;
      boxes.expect(c.shown, IDOK);
      printer.PrinterSetup(nullptr, c.name);
    }
  }
  EXPECT_TRUE(titles.empty());
  EXPECT_TRUE(isEmptyDir(dir.path()));
}

TEST_F(ListPrinterTest, LongPrinterNameRoundTrips) {
  // 6 + 200 + 4 = 210 characters, to expose any shorter fixed buffer on the way through the combo
  // and back.
  const std::string name = "Queue-" + std::string(200, 'q') + "-end";
  // Listed first, a longer name that begins with the default's.
  plat::setTestPrinterQueues(std::vector<std::string>{name + " (duplex)", name}, name);
  TWindow dialog(nullptr);
  auto* combo = new TComboBox(&dialog, 1000, 0, 0, 200, 120, CBS_DROPDOWN);
  combo->AddString("earlier");
  printer.FillPrinterList(&dialog, 1000);
  ASSERT_EQ(combo->GetCount(), 4);
  // Entries are appended: "earlier" is 0, the "(duplex)" queue 1 and the default 2. Selecting by
  // prefix would stop at 1.
  EXPECT_EQ(combo->GetSelIndex(), 2);
  std::string shown(512, '\0');
  shown.resize(combo->GetText(shown.data(), static_cast<int>(shown.size())));
  EXPECT_EQ(shown, name);

  ASSERT_NE(printer.LookUpPrinter(shown.c_str()), nullptr);
  // A queue's port is its own name, whereas "PDF file" has the port "FILE:".
  EXPECT_EQ(printer.portName, name);
  MessageBoxScript boxes;
  boxes.expect("\"" + name + "\" is not available.", IDOK);
  EXPECT_EQ(printer.CreatePrinterDC(shown.c_str()), nullptr);
}

TEST_F(ListPrinterTest, ComboGetsEveryPrinterAndTheDefaultSelected) {
  TWindow dialog(nullptr);
  auto* combo = new TComboBox(&dialog, 1000, 0, 0, 200, 120, CBS_DROPDOWNLIST);
  printer.FillPrinterList(&dialog, 1000);
  ASSERT_EQ(combo->GetCount(), 1);
  EXPECT_EQ(combo->GetSelIndex(), 0);

  plat::setTestPrinterQueues(std::vector<std::string>{"Office", "Laser"}, "Gone");
  // FillPrinterList adds to what is already there, so the old entry must go first or the count
  // would be 4.
  combo->ClearList();
  printer.FillPrinterList(&dialog, 1000);
  EXPECT_EQ(combo->GetCount(), 3);
  // An unlisted default gives way to "PDF file".
  EXPECT_EQ(combo->GetSelIndex(), 2);
}

TEST_F(ListPrinterTest, AbortedJobWritesNothing) {
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  ASSERT_EQ(printer.StartJob("stopped", nullptr), 0);
  printer.StartPrintPage();
  printer.hdc->TextOut(100, -100, "page 1");
  printer.EndPrintPage();
  // A page is already finished here, so the abort has real output to discard.
  EXPECT_EQ(printer.AbortJob(), 1);
  EXPECT_EQ(printer.hdc, nullptr);
  EXPECT_TRUE(isEmptyDir(dir.path()));
}

TEST_F(ListPrinterTest, LostOutputIsReportedAndNothingIsLeft) {
  const std::string folder = dir.file("gone");
  std::filesystem::create_directory(folder);
  // The file name is 244 characters, near the usual limit of 255, so a temporary name built by
  // adding a long suffix to it would not fit.
  target = folder + "/" + std::string(240, 'p') + ".pdf";
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  ASSERT_EQ(printer.StartJob("lost", nullptr), 0);
  printer.StartPrintPage();
  printer.EndPrintPage();
  // Removing the folder while the job is open makes the failure surface in EndJob, after the page
  // calls.
  std::filesystem::remove_all(folder);
  {
    MessageBoxScript boxes;
    boxes.expect("Printing to \"PDF file\" failed.", IDOK);
    EXPECT_EQ(printer.EndJob(), -1);
  }
  // Unlike a successful EndJob, a failed one keeps the device context.
  EXPECT_NE(printer.hdc, nullptr);
  EXPECT_TRUE(isEmptyDir(dir.path()));

  // No file for it at all: the job cannot start.
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  // The target still points into the removed folder, so this time StartJob itself fails. One box
  // is scripted for both calls: EndJob only returns -1.
  MessageBoxScript boxes;
  boxes.expect("Cannot start printing to \"PDF file\".", IDOK);
  EXPECT_EQ(printer.StartJob("lost", nullptr), -1);
  EXPECT_EQ(printer.EndJob(), -1);

  // Cancelled in the file dialog: the user's choice, no box.
  target.clear();
  ASSERT_NE(printer.CreatePrinterDC("PDF file"), nullptr);
  EXPECT_EQ(printer.StartJob("cancelled", nullptr), -1);
}

TEST_F(ListPrinterTest, DefaultAndDeviceContexts) {
  ASSERT_NE(printer.CreateDefaultPrinterDC(), nullptr);
  EXPECT_EQ(printer.deviceName, "PDF file");
  EXPECT_EQ(printer.portName, "FILE:");
  // A new default context is still in MM_TEXT, while CreateDeviceDC below hands its context over
  // already in MM_LOENGLISH.
  EXPECT_EQ(printer.hdc->GetMapMode(), MM_TEXT);

  std::unique_ptr<TPrintDC> other;
  ASSERT_NE(printer.CreateDeviceDC(other, "PDF file", "PDF", "FILE:"), nullptr);
  EXPECT_EQ(other->GetMapMode(), MM_LOENGLISH);
  MessageBoxScript boxes;
  boxes.expect("\"Nowhere\" is not available", IDOK);
  EXPECT_EQ(printer.CreateDeviceDC(other, "Nowhere", "PDF", "FILE:"), nullptr);
  // The pointer held a working context before the call; a failure clears it, so callers can't go
  // on using the previous printer.
  EXPECT_EQ(other, nullptr);
}

}  // namespace
