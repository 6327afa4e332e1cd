// The tape-list print: the text area, the size search, pages and their
// headers on a recording context; the dialog's settings; and whole runs on
// the main frame to "PDF file": paper, copies, cancels, the current tape.
#include "reelbook/tools/printlist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/recordingdc.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/pdfprinter.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/progress.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/listprint.h"
#include "reelbook/tools/listprinter.h"
#include "reelbook/tools/tapefilter.h"

namespace {

using plat::testing::MessageBoxScript;
using D = PrintListDialog;

std::size_t pdfPages(const std::string& path) {
  if (!std::filesystem::exists(path)) return 0;
  const std::string text = plat::testing::readText(path);
  const std::regex page(R"(/Type /Page\n)");
  return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), page), {}));
}

TAPE tapeOf(const std::string& artist, const std::string& location, std::int16_t deleted = 0) {
  TAPE tape = mainframe::makeTape(artist.c_str(), "19770508", location.c_str());
  tape.deleted = deleted;
  return tape;
}

std::vector<TAPE> manyTapes(int count) {
  std::vector<TAPE> tapes;
  for (int i = 0; i < count; ++i)
    tapes.push_back(tapeOf("Band " + std::to_string(i % 7), "Hall number " + std::to_string(i)));
  return tapes;
}

// --- the list on a recording context ------------------------------------------------

class ListLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ensureTestApplication();
    FILLQUALITYSTRINGS(quality_);
    dc.SetMapMode(MM_LOENGLISH);
    for (int i = 0; i < LIST_PRINT_COLUMNS; ++i) columns[i] = MakePrintColumn(i);
    options.face = "Arial";
    options.catalogName = "/music/tapes.rbf";
  }
  void TearDown() override { plat::freeBlock(quality_); }

  // The catalog written and read once.
  void read(const std::vector<TAPE>& tapes, TAPEFILTER* filter = nullptr) {
    mainframe::writeCatalog(dir_.file("list.rbf"), tapes);
    ASSERT_TRUE(rows.Read(dir_.file("list.rbf"), columns, filter, quality_, 0, '/', {}));
  }

  int lineStep(int size) {
    dc.SelectObject(ListRowFont("Arial", size));
    TEXTMETRIC tm;
    dc.GetTextMetrics(tm);
    return static_cast<int>(options.lineSpacing * tm.tmHeight);
  }

  // Every page of one copy; the number of pages.
  int printAll(const ListPrintLayout& layout, int size, const ListColumnWidths& widths) {
    int pages = 0;
    std::int32_t next = 0;
    do {
      next = layout.PrintListPage(dc, size, widths, pages, next, {});
      ++pages;
    } while (next != 0 && pages < 100);
    return pages;
  }

  plat::RecordingDC dc;
  PRINTCOLUMN columns[LIST_PRINT_COLUMNS];
  ListPrintOptions options;
  ListPrintRows rows;

  plat::BlockHandle quality_ = nullptr;

 private:
  plat::testing::TempDir dir_;
};

TEST(ListTextAreaTest, MarginsLessHalfTheUnprintableBorder) {
  const std::int16_t quarter[4] = {25, 25, 25, 25};
  const struct {
    TRect printable, paper;
    TRect area;
  } cases[] = {
      // 800 by 1060 on Letter: 25 less 25 across, 25 less 20 down.
      {{0, 0, 800, 1060}, {0, 0, 850, 1100}, {0, -5, 800, -1055}},
      // The whole sheet printable: the margins as they are.
      {{0, 0, 850, 1400}, {0, 0, 850, 1400}, {25, -25, 825, -1375}},
      // A border of 61 across: halves truncated toward zero (30).
      {{0, 0, 789, 1100}, {0, 0, 850, 1100}, {0, -25, 789, -1075}},
  };
  for (const auto& c : cases) EXPECT_EQ(ComputeListTextArea(c.printable, c.paper, quarter), c.area);
  // Margins narrower than the border stay inside the printable area.
  const std::int16_t none[4] = {0, 0, 0, 0};
  EXPECT_EQ(ComputeListTextArea({0, 0, 800, 1060}, {0, 0, 850, 1100}, none), (TRect{0, 0, 800, -1060}));
}

// Auto takes the largest size at which the columns as laid out fit, the
// same size a search from 50 down finds; narrow lists keep 50, and a list
// that fits at no size gets 0.
TEST_F(ListLayoutTest, AutoFindsTheLargestSizeThatFits) {
  std::vector<TAPE> tapes = manyTapes(30);
  // The widest artist and the widest location on different tapes: the
  // page must take both.
  tapes[3] = tapeOf("Extraordinarily Long", "Hall");
  tapes[9] = tapeOf("Band", "The Great American Music Hall, San Francisco");
  read(tapes);
  for (int width : {800, 1100, 1400}) {
    SCOPED_TRACE(width);
    ListPrintLayout layout(rows, columns, options, {0, 0, width, -1000});
    ListColumnWidths widths{};
    const int found = layout.LargestSizeThatFits(dc, widths, {});
    ASSERT_GT(found, LIST_FONT_SIZE_MIN);
    ASSERT_LT(found, LIST_FONT_SIZE_MAX);
    int linear = LIST_FONT_SIZE_MAX;
    ListColumnWidths at{};
    while (linear > LIST_FONT_SIZE_MIN && layout.FitsAt(dc, linear, at, {}) != ListPrintLayout::Fit::Fits) --linear;
    EXPECT_EQ(found, linear);
    EXPECT_LE(layout.LayoutWidth(dc, found, widths), width);
    EXPECT_GT(layout.LayoutWidth(dc, found + 1, (layout.MeasureColumns(dc, found + 1, at, {}), at)), width);
    // Every cell of the widest tapes ends before the next column begins.
    dc.SelectObject(ListRowFont("Arial", found));
    EXPECT_GT(widths[2], dc.GetTextExtent("The Great American Music Hall, San Francisco", 44).cx);
  }
  ListPrintLayout wide(rows, columns, options, {0, 0, 20000, -20000});
  ListColumnWidths widths{};
  EXPECT_EQ(wide.LargestSizeThatFits(dc, widths, {}), LIST_FONT_SIZE_MAX);
  ListPrintLayout narrow(rows, columns, options, {0, -500, 60, -1000});
  EXPECT_EQ(narrow.LargestSizeThatFits(dc, widths, {}), 0);
  // A stop ends the search.
  EXPECT_EQ(wide.LargestSizeThatFits(dc, widths, [] { return false; }), -1);
}

// Widths: the widest cell plus the widest character, at least the heading;
// a column without a kind keeps its room (the width rules) but shows nothing.
TEST_F(ListLayoutTest, ColumnsTakeTheirWidestCellAndAnEmptyOneKeepsItsRoom) {
  columns[2] = MakePrintColumn(12);
  columns[5] = MakePrintColumn(6);  // quality: cells narrower than "Quality"
  read({tapeOf("Cream", "Winterland"), tapeOf("The Allman Brothers", "Fillmore East")});
  ListPrintLayout layout(rows, columns, options, {0, 0, 800, -1000});
  ListColumnWidths widths{};
  ASSERT_TRUE(layout.MeasureColumns(dc, 12, widths, {}));
  dc.SelectObject(ListRowFont("Arial", 12));
  TEXTMETRIC tm;
  dc.GetTextMetrics(tm);
  EXPECT_EQ(widths[0], dc.GetTextExtent("The Allman Brothers", 19).cx + tm.tmMaxCharWidth);
  EXPECT_EQ(widths[2], tm.tmMaxCharWidth);
  dc.SelectObject(ListHeadingFont("Arial", 12));
  EXPECT_EQ(widths[5], dc.GetTextExtent("Quality", 7).cx + tm.tmMaxCharWidth);

  dc.clear();
  printAll(layout, 12, widths);
  const int gap = 4 * tm.tmAveCharWidth;
  std::vector<int> headingsX;
  for (const plat::DCCall& call : dc.calls(plat::DCOp::TextOut)) {
    EXPECT_TRUE(call.text != "Location" && call.text != "Winterland");
    if (call.text == "Source" || call.text == "Date") headingsX.push_back(call.points[0].x);
    // Every text is clipped to the text area.
    EXPECT_EQ(call.value, int(ETO_CLIPPED));
  }
  ASSERT_EQ(headingsX.size(), 2u);
  EXPECT_EQ(headingsX[1] - headingsX[0], widths[1] + gap + widths[2] + gap);
}

// A page filled by the last tape that prints is the last page, also when
// tapes the filter rejects follow it; one more tape makes a second page.
TEST_F(ListLayoutTest, AFilledPageEndsTheListWhenNoPrintedTapeFollows) {
  options.personalInfo = options.fileName = options.filterName = options.systemDate = false;
  options.columnHeadings = options.pageNumbers = false;
  const int size = 10;
  const int L = lineStep(size);
  constexpr int kRows = 5;
  // The first row below one blank line; the page is full when the next row
  // would reach the bottom.
  const TRect area{0, 0, 800, -(kRows + 2) * L};
  TAPEFILTER filter;
  // Without the filter, tapes marked deleted print too.
  const struct {
    int tapes;
    int deletedAfter;
    bool useFilter;
    int pages;
  } cases[] = {{kRows, 0, true, 1},      {kRows, 3, true, 1},       {kRows + 1, 0, true, 2},
               {2 * kRows, 2, true, 2}, {kRows, 1, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tapes) + " + " + std::to_string(c.deletedAfter) + " " + std::to_string(c.useFilter));
    std::vector<TAPE> tapes = manyTapes(c.tapes);
    for (int i = 0; i < c.deletedAfter; ++i) tapes.push_back(tapeOf("Gone", "Nowhere", 1));
    read(tapes, c.useFilter ? &filter : nullptr);
    ListPrintLayout layout(rows, columns, options, area);
    ListColumnWidths widths{};
    ASSERT_TRUE(layout.MeasureColumns(dc, size, widths, {}));
    dc.clear();
    EXPECT_EQ(printAll(layout, size, widths), c.pages);
  }
}

// Page 1: the owner on both sides, the file, filter and date centred, then
// the headings. Later pages: "page n " and the file with today's date on one
// line, a blank line before the headings; without page numbers the headings
// follow right under that line. A catalog without tapes is one page of
// header and headings.
TEST_F(ListLayoutTest, PageHeaders) {
  plat::setClockForTesting("2026-03-07T09:05:03");
  DateSeparator = '/';
  options.filterSetName = "";
  const int size = 10;
  const int L = lineStep(size);
  const TRect area{25, -25, 825, -(25 + 12 * L)};
  auto lineOf = [](const plat::DCCall& call) { return -call.points[0].y; };
  auto find = [this](const std::string& text) {
    for (const plat::DCCall& call : dc.calls(plat::DCOp::TextOut))
      if (call.text == text) return call;
    ADD_FAILURE() << "not drawn: " << text;
    return plat::DCCall{};
  };

  {
    TAPE header = mainframe::makeHeader();
    plat::setFieldText(header.songs[PERSONAL_NAME].title, 32, "Pat Collector");
    plat::setFieldText(header.location, sizeof header.location, "12 Elm Street");
    plat::setFieldText(header.songs[PERSONAL_STATE].title, 32, "NY");
    plat::setFieldText(header.songs[PERSONAL_ZIP].title, 32, "14850");
    plat::setFieldText(header.songs[PERSONAL_PHONE1].title, 32, "555-0101");
    const std::string path = ::testing::TempDir() + "/owner.rbf";
    ASSERT_EQ(CREATENEWFILE(path.c_str()), 1);
    LABELPREFS prefs{};
    std::int16_t n = 0;
    ASSERT_EQ(WRITETAPE(path.c_str(), header, n, prefs), 1);
    ASSERT_TRUE(rows.Read(path, columns, nullptr, quality_, 0, '/', {}));
    std::filesystem::remove(path);
  }
  ListPrintLayout empty(rows, columns, options, area);
  ListColumnWidths widths{};
  ASSERT_TRUE(empty.MeasureColumns(dc, size, widths, {}));
  dc.clear();
  EXPECT_EQ(printAll(empty, size, widths), 1);
  EXPECT_EQ(find(" NY    14850").textAlign, TA_LEFT | TA_TOP);  // no City: no comma
  EXPECT_EQ(find("555-0101").points[0].x, 824);
  EXPECT_EQ(find("File: /music/tapes.rbf").textAlign, TA_CENTER | TA_TOP);
  EXPECT_EQ(find("Filter: All Tapes").points[0].x, 425);
  const plat::DCCall date = find("Date: 03/07/26    Time:  9:05:03");
  EXPECT_EQ(lineOf(find("Artist")) - lineOf(date), lineOf(date) - lineOf(find("Filter: All Tapes")) + L);
  EXPECT_EQ(dc.calls(plat::DCOp::LineTo).size(), 1u);
  // One centred line beside the owner's three: the list starts below the three.
  options.fileName = options.filterName = false;
  {
    ListPrintLayout owner(rows, columns, options, area);
    dc.clear();
    printAll(owner, size, widths);
    dc.SelectObject(ListHeaderFont("Arial", size));
    TEXTMETRIC header;
    dc.GetTextMetrics(header);
    EXPECT_EQ(lineOf(find("Artist")), 25 + 3 * header.tmHeight + L);
  }
  options.fileName = options.filterName = true;

  for (bool numbers : {true, false}) {
    SCOPED_TRACE(numbers);
    options.pageNumbers = numbers;
    read(manyTapes(30));
    ListPrintLayout layout(rows, columns, options, area);
    ASSERT_TRUE(layout.MeasureColumns(dc, size, widths, {}));
    dc.clear();
    const std::int32_t next = layout.PrintListPage(dc, size, widths, 1, 11, {});
    EXPECT_GT(next, 11);
    const plat::DCCall file = find("/music/tapes.rbf - 03/07/26");
    EXPECT_EQ(lineOf(file), 25);
    if (numbers) {
      const plat::DCCall page = find("page 2 ");
      EXPECT_EQ(page.textAlign, TA_RIGHT | TA_TOP);
      EXPECT_EQ(page.points[0].x, 825);
      EXPECT_TRUE(page.font.italic);
      EXPECT_EQ(lineOf(page), 25);
    }
    EXPECT_EQ(lineOf(find("Artist")), 25 + (numbers ? 2 : 1) * L);
    EXPECT_EQ(find(rows.Cell(11, 2)).points[0].y, -(25 + (numbers ? 3 : 2) * L));
  }
  plat::setClockForTesting(nullptr);
}

// --- the dialog and the run on the main frame ------------------------------------------

class PrintListTest : public mainframe::MainFrameTest {
 protected:
  // The page setup lasts for the session, and the PDF printer's first paper
  // follows the locale: Letter for every test.
  void SetUp() override {
    mainframe::MainFrameTest::SetUp();
    setPaper(DMPAPER_LETTER);
  }
  void TearDown() override {
    plat::setModalDialogHandler({});
    setPaper(DMPAPER_LETTER);
    mainframe::MainFrameTest::TearDown();
  }

  // Print Tape List, with the dialog handed to `work`; the dialog's result.
  int run(QdeckMain& frame, const std::function<void(D&)>& work) {
    int result = -2;
    plat::setModalDialogHandler([&](TDialog& dialog) {
      work(dynamic_cast<D&>(dialog));
      result = dialog.widget() ? -1 : 0;  // -1: still open
      return IDCANCEL;
    });
    frame.EvCommand(CM_PRINTLIST);
    plat::setModalDialogHandler({});
    return result;
  }

  std::string iniValue(const char* key) { return plat::readProfileString("List Print", key, "<none>", "reelbook.ini"); }

  static void setPaper(int code) {
    plat::setPageSetupHandler([code](const std::string&, plat::PageSetup& setup) {
      setup.paperSize = code;
      return true;
    });
    ASSERT_TRUE(plat::printerPageSetup(nullptr, plat::kPdfPrinterName));
  }

  plat::testing::PdfPrinterSandbox pdf{"list.pdf"};
};

// Without [List Print]: single spacing, every option on, the first six
// kinds, Auto, margins ".25". Make Default writes every key in the C
// locale's forms: a spacing that is no radio's as 1.00, margins as typed.
TEST_F(PrintListTest, SettingsAndMakeDefault) {
  QdeckMain& frame = startWithTapes(manyTapes(3));
  run(frame, [](D& dialog) {
    EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_SINGLE), BST_CHECKED);
    for (int id : {D::IDC_USEFILTER, D::IDC_SYSTEMDATE, D::IDC_PERSONALINFO, D::IDC_COLUMNHEADINGS,
                   D::IDC_PAGENUMBERS, D::IDC_FILENAME, D::IDC_FILTERNAME})
      EXPECT_EQ(dialog.IsDlgButtonChecked(id), BST_CHECKED) << id;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_COLUMN1 + i)->GetSelIndex(), i);
    EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_LISTFONTSIZE)->GetSelIndex(), 0);
    char margin[16] = "";
    dialog.GetDlgItemText(D::IDC_BOTTOMMARGIN, margin, sizeof margin);
    EXPECT_STREQ(margin, ".25");
    EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_PRINTER)->GetSelIndex(), 0);  // "PDF file"
  });

  plat::writeProfileString("List Print", "LineSpacing", "1.33", "reelbook.ini");
  plat::writeProfileString("List Print", "Column3", "12", "reelbook.ini");
  plat::writeProfileString("List Print", "ListFontSize", "14", "reelbook.ini");
  run(frame, [](D& dialog) {
    EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_SINGLE), BST_CHECKED);
    EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_COLUMN1 + 2)->GetSelIndex(), -1);
    EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_LISTFONTSIZE)->GetSelIndex(), 11);  // "14"
    dialog.SetDlgItemText(D::IDC_LEFTMARGIN, ".29");
    dialog.SetDlgItemText(D::IDC_TOPMARGIN, "1.999");
    dialog.SetDlgItemText(D::IDC_COPIES, "123");
    dialog.CheckDlgButton(D::IDC_PAGENUMBERS, BST_UNCHECKED);
    dialog.ControlWithId<TComboBox>(D::IDC_LISTFONTSIZE)->SetSelIndex(0);
    dialog.PressButton(D::IDC_MAKEDEFAULT);
    EXPECT_EQ(dialog.copyCount, 12);
    EXPECT_EQ(PrintColumns[2].width, 0);
    EXPECT_EQ(PrintColumns[2].heading[0], '\0');
  });
  const struct {
    const char* key;
    const char* value;
  } written[] = {{"LineSpacing", "1.00"}, {"LeftMargin", "0.29"}, {"TopMargin", "1.99"},
                 {"RightMargin", "0.25"}, {"Column3", "-1"},      {"Column6", "5"},
                 {"ListFontSize", "0"},   {"PageNumbers", "0"},   {"Printer", "PDF file"}};
  for (const auto& w : written) EXPECT_EQ(iniValue(w.key), w.value) << w.key;
  run(frame, [](D& dialog) {
    EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_LISTFONTSIZE)->GetSelIndex(), 0);  // Auto again
    EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_PAGENUMBERS), BST_UNCHECKED);
  });
  EXPECT_TRUE(pdf.titles.empty());
}

// Only Letter and Legal: A4 gets the message and keeps the dialog open with
// nothing printed; Legal prints on 8.5 by 14 inches.
TEST_F(PrintListTest, PaperOtherThanLetterOrLegalIsRefused) {
  QdeckMain& frame = startWithTapes(manyTapes(3));
  setPaper(DMPAPER_A4);
  {
    MessageBoxScript boxes;
    boxes.expect("incompatible paper size", IDOK);
    EXPECT_EQ(run(frame, [](D& dialog) { dialog.PressButton(IDOK); }), -1);
  }
  EXPECT_TRUE(pdf.titles.empty());
  setPaper(DMPAPER_LEGAL);
  EXPECT_EQ(run(frame, [](D& dialog) { dialog.PressButton(IDOK); }), 0);
  EXPECT_EQ(PaperArea, (TRect{0, 0, 850, 1400}));
  EXPECT_EQ(pdfPages(pdf.target), 1u);
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_TRUE(frame.IsWindowEnabled());
}

// Copies print the list again; a copies text that is no number from 1 up
// prints nothing and says so; a list too wide for the page at size 4 is
// not printed. The selected tape and the preferences stay as they were.
TEST_F(PrintListTest, CopiesAndWhatTheRunLeavesAlone) {
  QdeckMain& frame = startWithTapes(manyTapes(120));
  ASSERT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 2));
  const TAPE before(CurrentTape);
  LabelPrefs.songFormat = 7;
  const std::int16_t record = CurrentRecord;

  EXPECT_EQ(run(frame, [](D& dialog) {
              dialog.ControlWithId<TComboBox>(D::IDC_LISTFONTSIZE)->SetSelIndex(9);  // 12
              dialog.SetDlgItemText(D::IDC_COPIES, "2");
              dialog.PressButton(IDOK);
            }),
            0);
  const std::size_t pages = pdfPages(pdf.target);
  EXPECT_GE(pages, 4u);
  EXPECT_EQ(pages % 2, 0u);
  EXPECT_EQ(pdf.titles, std::vector<std::string>{CatalogPath});
  EXPECT_EQ(CurrentRecord, record);
  EXPECT_EQ(std::memcmp(&before, &CurrentTape, sizeof before), 0);
  EXPECT_EQ(LabelPrefs.songFormat, 7);

  std::filesystem::remove(pdf.target);
  for (const char* copies : {"0", "x"}) {
    MessageBoxScript boxes;
    boxes.expect("number of copies", IDOK);
    EXPECT_EQ(run(frame, [copies](D& dialog) {
                dialog.SetDlgItemText(D::IDC_COPIES, copies);
                dialog.PressButton(IDOK);
              }),
              -1);
  }
  {
    MessageBoxScript boxes;
    boxes.expect("does not fit on the page, even at the smallest font size", IDOK);
    EXPECT_EQ(run(frame, [](D& dialog) {
                dialog.SetDlgItemText(D::IDC_LEFTMARGIN, "4");
                dialog.SetDlgItemText(D::IDC_RIGHTMARGIN, "4");
                dialog.PressButton(IDOK);
              }),
              -1);
  }
  EXPECT_FALSE(std::filesystem::exists(pdf.target));
  EXPECT_EQ(pdf.titles.size(), 1u);
  EXPECT_EQ(BusyFlag, 0);
}

// Cancel while measuring ends the run without a document; Cancel while the
// pages print ends it after the page and aborts the document. Answered No,
// the run goes on to the end; without VerifyAbortedProcedures no question.
TEST_F(PrintListTest, CancelMatrix) {
  QdeckMain& frame = startWithTapes(manyTapes(400));
  const struct {
    bool whilePrinting;
    std::int16_t verify;
    int answer;
    bool file;
  } cases[] = {
      {false, 1, IDYES, false}, {false, 1, IDNO, true}, {false, 0, 0, false},
      {true, 1, IDYES, false},  {true, 1, IDNO, true},  {true, 0, 0, false},
  };
  std::size_t fullLength = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.whilePrinting) + " " + std::to_string(c.verify) + " " + std::to_string(c.answer));
    std::filesystem::remove(pdf.target);
    pdf.titles.clear();
    VerifyAbortedProcedures = c.verify;
    D* running = nullptr;
    bool pressed = false;
    frame.SetTimer(77, 0, [&] {
      if (pressed || !running || !running->progress) return;
      const bool printing = running->printer->hdc && running->printer->hdc->InDocument();
      if (printing != c.whilePrinting) return;
      pressed = true;
      running->progress->PressButton(IDC_PROGRESSCANCEL);
    });
    MessageBoxScript boxes;
    if (c.verify) boxes.expect("Stop printing " + CatalogPath + " to printer PDF file on FILE:", c.answer);
    EXPECT_EQ(run(frame,
                  [&](D& dialog) {
                    running = &dialog;
                    dialog.SetDlgItemText(D::IDC_COPIES, "2");
                    dialog.PressButton(IDOK);
                  }),
              0);
    frame.KillTimer(77);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(std::filesystem::exists(pdf.target), c.file);
    EXPECT_EQ(pdf.titles.empty(), !c.whilePrinting && !c.file);
    if (c.file) {
      if (!fullLength) fullLength = pdfPages(pdf.target);
      EXPECT_EQ(pdfPages(pdf.target), fullLength);
    }
    EXPECT_EQ(BusyFlag, 0);
  }
  EXPECT_GE(fullLength, 4u);
}

}  // namespace
