// Printers: the list, opening by name, page setup, and jobs on "PDF file":
// the pages and their paper, where drawing lands, and what an abort or a
// failure leaves on disk.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRegularExpression>

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/printer.h"
#include "platform/gui/window.h"
#include "platform/testsupport/pdfprinter.h"
#include "platform/testsupport/tempdir.h"

namespace {

using plat::testing::TempDir;

// What a PDF file says of its pages: the MediaBox of each (points) and the
// drawing operators of each content stream, inflated.
struct PdfPages {
  std::vector<std::pair<double, double>> sizes;
  std::vector<std::string> contents;
};

// Finds pages and streams by pattern rather than with a PDF parser, so it depends on the line
// layout the writer produces. The sizes come one per page, but contents takes each matching Flate
// stream, embedded fonts included, so the two lists need not have the same length.
PdfPages readPdf(const std::string& path) {
  const std::string text = plat::testing::readText(path);
  const QByteArray data = QByteArray::fromStdString(text);
  PdfPages pdf;
  // The newline straight after /Page keeps the page tree's "/Type /Pages" from matching. The lazy
  // group then skips whole lines up to the nearest MediaBox.
  const QRegularExpression page(
      R"(/Type /Page\n(?:[^\n]*\n)*?/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
  for (auto it = page.globalMatch(QString::fromLatin1(data)); it.hasNext();) {
    const auto m = it.next();
    pdf.sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  const QRegularExpression stream(R"(/FlateDecode\n>>\nstream\n)");
  // Latin-1 turns each byte into one character, so a match position in the string is also a byte
  // offset in data. UTF-8 decoding would shift the offsets once binary stream bytes came before
  // them.
  for (auto it = stream.globalMatch(QString::fromLatin1(data)); it.hasNext();) {
    const auto m = it.next();
    const qsizetype from = m.capturedEnd();
    const qsizetype to = data.indexOf("endstream", from);
    // qUncompress wants the size first; it grows the buffer as it needs.
    QByteArray zipped("\0\0\0\1", 4);
    zipped += data.mid(from, to - from);
    pdf.contents.push_back(qUncompress(zipped).toStdString());
  }
  return pdf;
}

// Files of a directory, leftovers included.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  // Directory order is unspecified, so compare the result with a single name or with an empty
  // list, or sort it first. Subdirectories are named but not entered.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

// Page setup outlives a test, so SetUp puts the PDF printer back on Letter, portrait, before each
// one. The sandbox is a member and therefore exists before SetUp runs.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { setPdfPaper(DMPAPER_LETTER); }

  // Sets the paper the way a user would: a handler answers the page setup with OK and these
  // values. It returns void because the ASSERT macros need that.
  static void setPdfPaper(int paper, bool landscape = false) {
    plat::setPageSetupHandler([=](const std::string&, plat::PageSetup& setup) {
      setup.paperSize = paper;
      setup.landscape = landscape;
      return true;
    });
    ASSERT_TRUE(plat::printerPageSetup(nullptr, plat::kPdfPrinterName));
    // Taken away again so that a later page setup in the test is not answered with these values.
    plat::setPageSetupHandler({});
  }

  plat::testing::PdfPrinterSandbox pdf{"out.pdf"};
  // These three are references into pdf and must stay declared after it, since members are
  // initialised in order of declaration. Assigning to target changes the path of the next job.
  TempDir& dir = pdf.dir;
  std::string& target = pdf.target;
  std::vector<std::string>& titles = pdf.titles;
};

TEST_F(PrinterTest, ListEndsWithThePdfPrinterAndHoldsTheDefault) {
  // The system's default counts only if it is in the list; "Gone" falls back to "PDF file". A
  // queue that has the PDF printer's own name is not listed twice: {"PDF file", "Office"} gives
  // {"Office", "PDF file"}.
  struct Case {
    std::vector<std::string> queues;
    std::string systemDefault;
    std::vector<std::string> names;
    std::string defaultName;
  } cases[] = {
      {{}, "", {"PDF file"}, "PDF file"},
      {{"Office", "Laser"}, "Laser", {"Office", "Laser", "PDF file"}, "Laser"},
      {{"Office"}, "", {"Office", "PDF file"}, "PDF file"},
      {{"Office"}, "Gone", {"Office", "PDF file"}, "PDF file"},
      {{"PDF file", "Office"}, "", {"Office", "PDF file"}, "PDF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.systemDefault);
    plat::setTestPrinterQueues(c.queues, c.systemDefault);
    EXPECT_EQ(plat::printerNames(), c.names);
    EXPECT_EQ(plat::defaultPrinterName(), c.defaultName);
  }
  // The printer system's own list too.
  plat::setTestPrinterQueues(std::nullopt);
  // The real queues differ from machine to machine, so only what holds on each is checked: the PDF
  // printer is last and the default is one of the names.
  const std::vector<std::string> names = plat::printerNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "PDF file");
  EXPECT_NE(std::find(names.begin(), names.end(), plat::defaultPrinterName()), names.end());
}

TEST_F(PrinterTest, OnlyAListedPrinterOpens) {
  plat::setTestPrinterQueues(std::vector<std::string>{"Office"}, "Office");
  // "pdf file" and "PDF file " differ from the real name only in case and in a trailing space:
  // names must match exactly.
  for (const char* name : {"", "No Such Printer", "pdf file", "PDF file ", "Office"}) {
    SCOPED_TRACE(name);
    // "Office" is listed, but the printer system has no such queue.
    EXPECT_EQ(TPrintDC::Open(name), nullptr);
    EXPECT_EQ(plat::printerPaperSize(name), 0);
    EXPECT_FALSE(plat::printerPageSetup(nullptr, name));
  }
  EXPECT_FALSE(plat::findPrinter(""));
  EXPECT_FALSE(plat::findPrinter("No Such Printer"));
  // findPrinter goes by the list alone, so it finds "Office" although opening it failed above. A
  // queue's port is its own name; the PDF printer's is "FILE:".
  const auto office = plat::findPrinter("Office");
  ASSERT_TRUE(office);
  EXPECT_EQ(office->port, "Office");
  const auto pdf = plat::findPrinter("PDF file");
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->port, "FILE:");

  const auto dc = TPrintDC::Open("PDF file");
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->GetPrinterName(), "PDF file");
}

TEST_F(PrinterTest, PagesAreWholeSheetsOfTheChosenPaper) {
  // A point is 1/72 inch, so Letter at 8.5 by 11 inches is 612 by 792. Landscape swaps the sides:
  // A4, 595 by 842 upright, becomes 842 by 595.
  struct Case {
    int paper;
    bool landscape;
    double width, height;  // points
  } cases[] = {
      {DMPAPER_LETTER, false, 612, 792},
      {DMPAPER_LEGAL, false, 612, 1008},
      {DMPAPER_A4, true, 842, 595},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper);
    setPdfPaper(c.paper, c.landscape);
    EXPECT_EQ(plat::printerPaperSize("PDF file"), c.paper);
    const auto dc = TPrintDC::Open("PDF file");
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetPaperSize(), c.paper);
    // Before the job the context measures on the sheet it will print.
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 1200);
    // Points to device pixels at 1200 dpi: 612 / 72 * 1200 = 10200.
    EXPECT_NEAR(dc->GetDeviceCaps(HORZRES), c.width / 72 * 1200, 1);
    // One point is 1200 / 72 = 16.7 pixels, so 17 allows for a height that was rounded to whole
    // points.
    EXPECT_NEAR(dc->GetDeviceCaps(VERTRES), c.height / 72 * 1200, 17);
    EXPECT_EQ(dc->GetMapMode(), MM_TEXT);

    ASSERT_GT(dc->StartDoc("Band  5/8/77"), 0);
    // Two pages, so that the second sheet is shown to have the chosen size as well as the first.
    for (int page = 0; page < 2; ++page) {
      ASSERT_GT(dc->StartPage(), 0);
      // The y is negative because StartPage puts the page in MM_LOENGLISH, where y grows upwards
      // from the top edge; a positive y would lie above the sheet.
      dc->TextOut(100, -100, "page");
      ASSERT_GT(dc->EndPage(), 0);
    }
    ASSERT_GT(dc->EndDoc(), 0);
    EXPECT_FALSE(dc->InDocument());

    const PdfPages pdf = readPdf(target);
    ASSERT_EQ(pdf.sizes.size(), 2u);
    for (const auto& [w, h] : pdf.sizes) {
      EXPECT_NEAR(w, c.width, 1);
      EXPECT_NEAR(h, c.height, 1);
    }
    // Each round prints to the same path, so a finished job replaces the earlier file and leaves
    // no temporary beside it.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.pdf"});
  }
  EXPECT_EQ(titles.back(), "Band  5/8/77");
  // A new file as any other: not the temporary's private permissions.
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // umask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
  // 022 the file should have mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(PrinterTest, OneInchSquareAtTheOriginCoversTheSheetsTopLeftInch) {
  const auto dc = TPrintDC::Open("PDF file");
  ASSERT_GT(dc->StartDoc("square"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  // In hundredths of an inch with y upwards: 100 units are one inch, or 1200 pixels, and -100 is
  // one inch down, which in device pixels is +1200.
  TPoint corners[] = {{0, 0}, {100, -100}};
  dc->LPtoDP(corners, 2);
  EXPECT_EQ(corners[0], (TPoint{0, 0}));
  EXPECT_EQ(corners[1], (TPoint{1200, 1200}));
  dc->SelectStockObject(BLACK_BRUSH);
  // Without a pen only the fill is drawn, so no outline adds to the operators or to the size of
  // the square.
  dc->SelectStockObject(NULL_PEN);
  dc->Rectangle(0, 0, 100, -100);
  dc->EndPage();
  ASSERT_GT(dc->EndDoc(), 0);

  // The page maps its pixels onto points from the sheet's top-left corner;
  // the square is filled from pixel 0 up to, not including, pixel 1200.
  const PdfPages pdf = readPdf(target);
  // No text is drawn, so there is no embedded font and the page's own stream is the only one.
  ASSERT_EQ(pdf.contents.size(), 1u);
  const std::string& ops = pdf.contents[0];
  // The operands of cm are the x scale, two zeros for no rotation or skew, the y scale, and then
  // the x and y offsets.
  const QRegularExpression cm(R"(([-0-9.]+) 0 0 ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) cm)");
  const auto m = cm.match(QString::fromStdString(ops));
  ASSERT_TRUE(m.hasMatch()) << ops;
  EXPECT_NEAR(m.captured(1).toDouble(), 72.0 / 1200, 1e-6);
  // PDF measures y upwards from the bottom edge while pixels count downwards. The negative scale
  // flips the axis, and the offset of 792 points, the height of Letter, puts pixel row 0 at the
  // top.
  EXPECT_NEAR(m.captured(2).toDouble(), -72.0 / 1200, 1e-6);
  EXPECT_EQ(m.captured(3).toDouble(), 0);
  EXPECT_NEAR(m.captured(4).toDouble(), 792, 1e-6);
  EXPECT_NE(ops.find("0 0 1199 1199 re\nf"), std::string::npos) << ops;
}

TEST_F(PrinterTest, LabelSizedTextStaysTextInThePdf) {
  // At 1200 dpi these are 120 to 480 pixels to the em, the sizes an image
  // draws from its glyph cache; a PDF gets them as text, not as pictures.
  const auto dc = TPrintDC::Open("PDF file");
  ASSERT_GT(dc->StartDoc("large text"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  for (int height : {-10, -20, -40}) {
    dc->SelectObject(TFont("Arial", height));
    dc->TextOut(50, 10 * height, "Xylophone");
  }
  dc->EndPage();
  ASSERT_GT(dc->EndDoc(), 0);

  // The page's drawing (the other stream is the embedded font) sets three
  // lines of text and draws no image.
  const PdfPages pdf = readPdf(target);
  // BT opens a text object in a content stream, which tells the page's stream from the font's.
  const auto page = std::find_if(pdf.contents.begin(), pdf.contents.end(),
                                 [](const std::string& ops) { return ops.find("\nBT\n") != std::string::npos; });
  ASSERT_NE(page, pdf.contents.end());
  const QString ops = QString::fromStdString(*page);
  // Tf selects a font and size, so three sizes give three of them. Do would paint an external
  // object such as an image.
  EXPECT_EQ(ops.count(QRegularExpression("\\bTf\\b")), 3) << *page;
  EXPECT_FALSE(ops.contains(QRegularExpression("\\bDo\\b"))) << *page;
  // An image would be an object of its own, outside the page's stream, so the raw file is searched
  // too.
  EXPECT_EQ(plat::testing::readText(target).find("/Subtype /Image"), std::string::npos);
}

TEST_F(PrinterTest, EveryPageStartsInLowEnglishAndMeasuresAsBefore) {
  const auto dc = TPrintDC::Open("PDF file");
  // Selected before the job starts: the font has to survive StartDoc and both calls of StartPage
  // for the two measurements to agree.
  dc->SelectObject(TFont("Arial", 30));
  const TSize before = dc->GetTextExtent("Grateful", 8);
  ASSERT_GT(dc->StartDoc("modes"), 0);
  ASSERT_GT(dc->StartPage(), 0);
  EXPECT_EQ(dc->GetMapMode(), MM_LOENGLISH);
  // Changes the mode on the first page so that the next StartPage has something to reset.
  dc->SetMapMode(MM_TEXT);
  dc->EndPage();
  ASSERT_GT(dc->StartPage(), 0);
  EXPECT_EQ(dc->GetMapMode(), MM_LOENGLISH);
  // Back to the mode of the first measurement; in MM_LOENGLISH the extent would come in hundredths
  // of an inch and could not be compared.
  dc->SetMapMode(MM_TEXT);
  const TSize onPage = dc->GetTextExtent("Grateful", 8);
  EXPECT_NEAR(onPage.cx, before.cx, 1);
  EXPECT_EQ(onPage.cy, before.cy);
  dc->EndPage();
  EXPECT_GT(dc->EndDoc(), 0);
}

TEST_F(PrinterTest, AbortAndFailuresLeaveTheTargetAsItWas) {
  enum class End { AbortDoc, AbortProc, Destroy };
  for (End end : {End::AbortDoc, End::AbortProc, End::Destroy}) {
    SCOPED_TRACE(static_cast<int>(end));
    // Written anew each round, so a job that touched the file would show as changed text.
    plat::testing::writeText(target, "old list");
    auto dc = TPrintDC::Open("PDF file");
    ASSERT_GT(dc->StartDoc("aborted"), 0);
    ASSERT_GT(dc->StartPage(), 0);
    dc->TextOut(0, 0, "half");
    if (end == End::AbortDoc) {
      dc->EndPage();
      EXPECT_GT(dc->AbortDoc(), 0);
    } else if (end == End::AbortProc) {
      // A procedure that returns false ends the whole job from within EndPage, so no AbortDoc is
      // needed afterwards.
      dc->SetAbortProc([](TDC&, int) { return false; });
      EXPECT_EQ(dc->EndPage(), SP_APPABORT);
    }
    if (end == End::Destroy) {
      // Destroyed with both the document and the page still open, which has to discard the job
      // just as an abort does.
      dc.reset();
    } else {
      EXPECT_FALSE(dc->InDocument());
      EXPECT_EQ(dc->EndDoc(), SP_ERROR);
    }
    EXPECT_EQ(plat::testing::readText(target), "old list");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.pdf"});
  }

  // No file asked for, or none that can be made: no job.
  for (const std::string& path : {std::string(), dir.file("missing/out.pdf")}) {
    target = path;
    const auto dc = TPrintDC::Open("PDF file");
    // An empty path stands for a file chooser that was cancelled, so the user aborted. A path in a
    // directory that does not exist is an error.
    EXPECT_EQ(dc->StartDoc("nowhere"), path.empty() ? SP_USERABORT : SP_ERROR);
    EXPECT_FALSE(dc->InDocument());
    EXPECT_EQ(dc->StartPage(), SP_ERROR);
    EXPECT_EQ(dc->EndPage(), SP_ERROR);
    EXPECT_EQ(dc->AbortDoc(), SP_ERROR);
  }
  // The out.pdf is the one written in the loop above. The failed job did not create the directory
  // "missing", which would be listed here.
  EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.pdf"});
}

TEST_F(PrinterTest, DocumentWithoutPagesWritesNothing) {
  const auto dc = TPrintDC::Open("PDF file");
  ASSERT_GT(dc->StartDoc("empty"), 0);
  // Ending a document without pages counts as success, although no file appears.
  EXPECT_GT(dc->EndDoc(), 0);
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST_F(PrinterTest, LongTargetNameIsWritten) {
  // 254 bytes, one short of the 255 that common file systems allow for a name. A temporary named
  // by adding a longer suffix to it could not be created.
  target = dir.file(std::string(250, 'n') + ".pdf");
  const auto dc = TPrintDC::Open("PDF file");
  ASSERT_GT(dc->StartDoc(std::string(300, 't').c_str()), 0);
  ASSERT_GT(dc->StartPage(), 0);
  dc->EndPage();
  ASSERT_GT(dc->EndDoc(), 0);
  EXPECT_EQ(readPdf(target).sizes.size(), 1u);
  // The title reaches the chooser uncut, though it is longer than a file name may be.
  EXPECT_EQ(titles.back(), std::string(300, 't'));
}

TEST_F(PrinterTest, EndPageRunsTheAbortProcedureOrElseThePump) {
  const auto dc = TPrintDC::Open("PDF file");
  ASSERT_GT(dc->StartDoc("pumped"), 0);

  TWindow window(nullptr);
  int ticks = 0;
  window.SetTimer(1, 1, [&] { ++ticks; });
  // Lets the 1 ms timer fall due without running the event loop, so the next pump has a tick to
  // deliver.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GT(dc->StartPage(), 0);
  // StartPage does not pump; the tick arrives in EndPage, which runs the pump while no abort
  // procedure is set.
  EXPECT_EQ(ticks, 0);
  EXPECT_GT(dc->EndPage(), 0);
  EXPECT_GT(ticks, 0);

  std::vector<const TDC*> calls;
  dc->SetAbortProc([&](TDC& on, int error) {
    EXPECT_EQ(error, 0);
    calls.push_back(&on);
    return true;
  });
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(dc->StartPage(), 0);
    // Before EndPage of page n there have been n calls, so StartPage does not run the procedure.
    EXPECT_EQ(calls.size(), static_cast<std::size_t>(page));
    EXPECT_GT(dc->EndPage(), 0);
  }
  EXPECT_EQ(calls, (std::vector<const TDC*>{dc.get(), dc.get()}));
  EXPECT_GT(dc->EndDoc(), 0);
  // One page under the pump and two under the abort procedure.
  EXPECT_EQ(readPdf(target).sizes.size(), 3u);
}

TEST_F(PrinterTest, PageSetupIsKeptPerPrinterForTheSession) {
  setPdfPaper(DMPAPER_LEGAL);
  std::vector<plat::PageSetup> seen;
  plat::setPageSetupHandler([&](const std::string& name, plat::PageSetup& setup) {
    EXPECT_EQ(name, "PDF file");
    // Copied before the handler changes anything, so it shows the setup the handler was given.
    seen.push_back(setup);
    setup.paperSize = DMPAPER_A4;
    setup.landscape = true;
    return false;  // Cancel
  });
  EXPECT_FALSE(plat::printerPageSetup(nullptr, "PDF file"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].paperSize, DMPAPER_LEGAL);
  EXPECT_FALSE(seen[0].landscape);
  // The handler wrote A4 and landscape into its setup but returned false, so neither was kept.
  EXPECT_EQ(plat::printerPaperSize("PDF file"), DMPAPER_LEGAL);

  // A code without a paper keeps the paper.
  plat::setPageSetupHandler([](const std::string&, plat::PageSetup& setup) {
    setup.paperSize = 4321;
    setup.landscape = true;
    return true;
  });
  EXPECT_TRUE(plat::printerPageSetup(nullptr, "PDF file"));
  const auto dc = TPrintDC::Open("PDF file");
  EXPECT_EQ(dc->GetPaperSize(), DMPAPER_LEGAL);
  // The unknown paper was dropped but landscape was taken: Legal's long side, 14 inches, is now
  // the width, 16800 pixels.
  EXPECT_EQ(dc->GetDeviceCaps(HORZRES), 14 * 1200);

  // Without a handler and without a display nothing is shown: Cancel.
  plat::setPageSetupHandler({});
  EXPECT_FALSE(plat::printerPageSetup(nullptr, "PDF file"));
  plat::setPdfFileChooser({});
  EXPECT_EQ(dc->StartDoc("nobody asked"), SP_USERABORT);
}

}  // namespace
