// The print-label dialog on the main frame, printing to "PDF file": pages per
// copy and per VHS pair, copies that print nothing, cancelled runs, a printer
// that is not there, the line styles and the side-B panel.
#include "reelbook/tools/printlabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/profile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing.h"
#include "platform/testsupport/msgbox_script.h"
#include "platform/testsupport/pdfprinter.h"
#include "reelbook/app/commands.h"
#include "reelbook/app/preview.h"
#include "reelbook/app/progress.h"
#include "reelbook/tests/mainframe.h"
#include "reelbook/tools/listprinter.h"

namespace {

using plat::testing::MessageBoxScript;
using D = PrintLabelDialog;

// Pages of a PDF file; the content of each, as its stream's length.
std::vector<long> pdfPageContentLengths(const std::string& path) {
  std::vector<long> lengths;
  if (!std::filesystem::exists(path)) return lengths;
  const std::string text = plat::testing::readText(path);
  const std::regex page(R"(/Type /Page\n(?:[^\n]*\n)*?/Contents (\d+) 0 R)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), page); it != std::sregex_iterator(); ++it) {
    // The length stands in the stream's dictionary or in an object of its own.
    auto number = [&text](const std::string& object, const std::string& pattern) {
      std::smatch m;
      const std::regex r("\n" + object + " 0 obj\n" + pattern);
      return std::regex_search(text, m, r) ? m[1].str() : std::string();
    };
    std::string length = number((*it)[1].str(), R"(<<\n/Length (\d+ 0 R|\d+))");
    if (length.size() > 4 && length.substr(length.size() - 4) == " 0 R")
      length = number(length.substr(0, length.size() - 4), R"((\d+))");
    lengths.push_back(length.empty() ? -1 : std::stol(length));
  }
  return lengths;
}

TAPE labelTape(const char* artist, const char* format, std::int16_t arrangement) {
  TAPE tape = mainframe::makeTape(artist, "19770508", "Barton Hall");
  plat::setFieldText(tape.formatCode, sizeof tape.formatCode, format);
  tape.arrangement = arrangement;
  const std::int16_t heights[7] = {14, 18, 12, 10, 10, 20, 10};
  for (int i = 0; i < 7; ++i) {
    tape.fonts[i].lfHeight = heights[i];
    plat::setFieldText(tape.fonts[i].lfFaceName, sizeof tape.fonts[i].lfFaceName, "Arial");
  }
  tape.locationSpineSize = 12;
  tape.dateSetFrontSize = 14;
  // Tape 1 full of songs, tape 2 with one: their labels differ in size.
  for (int slot = 0; slot < 17; ++slot)
    plat::setFieldText(tape.songs[slot].title, sizeof tape.songs[slot].title,
                       ("Song number " + std::to_string(slot + 1)).c_str());
  plat::setFieldText(tape.songs[17].title, sizeof tape.songs[17].title, "Encore");
  tape.tape1SideB = 8;
  tape.tape2SideB = 17;
  return tape;
}

class PrintLabelTest : public mainframe::MainFrameTest {
 protected:
  QdeckMain& startWith(const std::vector<TAPE>& tapes) { return startWithTapes(tapes); }

  // Print Tape Label, as the menu sends it: the dialog, open.
  D& openDialog(QdeckMain& frame) {
    frame.EvCommand(CM_PRINTLABEL);
    EXPECT_EQ(PrintLabelOpen, 1);
    EXPECT_NE(PrintLabelWindow, nullptr);
    return *PrintLabelWindow;
  }

  // Copies typed, then Print.
  void print(D& dialog, const char* copies) {
    dialog.SetDlgItemText(D::IDC_COPIES, copies);
    dialog.PressButton(IDOK);
  }

  // A selection as the user makes it: the line, then its notification.
  static void choose(D& dialog, int comboId, int index) {
    dialog.ControlWithId<TComboBox>(comboId)->SetSelIndex(index);
    dialog.EvCommand(comboId, CBN_SELCHANGE);
  }

  std::string iniValue(const char* key) {
    return plat::readProfileString("Label Print", key, "<none>", "reelbook.ini");
  }

  void TearDown() override {
    delete PrintLabelWindow;
    PrintLabelWindow = nullptr;
    mainframe::MainFrameTest::TearDown();
  }

  plat::testing::PdfPrinterSandbox pdf{"label.pdf"};
};

// The add/edit dialog's Print with its new tape (numbered RecordCount) while
// the print-label dialog is open: the open dialog comes forward, no box.
TEST_F(PrintLabelTest, AnOpenDialogComesForwardBeforeTheTapeIsChecked) {
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  D& dialog = openDialog(frame);
  CurrentRecord = RecordCount;
  {
    MessageBoxScript none;
    frame.PrintTapeLabel();
  }
  EXPECT_EQ(PrintLabelOpen, 1);
  EXPECT_EQ(PrintLabelWindow, &dialog);

  // Without an open dialog the tape is checked.
  dialog.PressButton(IDCANCEL);
  ASSERT_EQ(PrintLabelOpen, 0);
  MessageBoxScript boxes;
  boxes.expect("No object selected", IDOK);
  frame.PrintTapeLabel();
  EXPECT_EQ(PrintLabelOpen, 0);
}

TEST_F(PrintLabelTest, ACassetteLabelPrintsOnOnePage) {
  QdeckMain& frame = startWith({labelTape("Blue Valley Band", "C", ARRANGEMENT_TWO_TAPES)});
  PreviewZoomFactor = 0.75f;
  D& dialog = openDialog(frame);
  EXPECT_FALSE(frame.IsWindowEnabled());
  EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_PRINTER)->GetSelIndex(), 0);  // "PDF file"
  print(dialog, "1");

  EXPECT_EQ(pdfPageContentLengths(pdf.target).size(), 1u);
  // The document is named after the tape.
  EXPECT_EQ(pdf.titles, std::vector<std::string>{"Blue Valley Band  05/08/77"});
  EXPECT_EQ(iniValue("Printer"), "PDF file");
  EXPECT_EQ(PrintLabelOpen, 0);
  EXPECT_TRUE(frame.IsWindowEnabled());
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_EQ(PreviewZoomFactor, 0.75f);
}

// Each tape of a VHS pair prints on a page of its own, in every copy; every
// other format and arrangement prints one page per copy.
TEST_F(PrintLabelTest, AVhsPairPrintsTwoPagesPerCopy) {
  struct Case {
    const char* format;
    std::int16_t arrangement;
    const char* copies;
    std::size_t pages;
  } cases[] = {
      {"V", ARRANGEMENT_TWO_TAPES, "2", 4},
      {"V", ARRANGEMENT_TAPE2_ONLY, "2", 2},
      {"D", ARRANGEMENT_TWO_TAPES, "3", 3},
  };
  QdeckMain& frame = startWith({labelTape("Cream", "V", ARRANGEMENT_TWO_TAPES)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.arrangement));
    std::filesystem::remove(pdf.target);
    plat::setFieldText(CurrentTape.formatCode, sizeof CurrentTape.formatCode, c.format);
    CurrentTape.arrangement = c.arrangement;
    print(openDialog(frame), c.copies);
    const std::vector<long> pages = pdfPageContentLengths(pdf.target);
    ASSERT_EQ(pages.size(), c.pages);
    EXPECT_EQ(int(CurrentTape.arrangement), c.arrangement);
    if (c.pages != 4) continue;
    // Tape 1 (its 17 songs), tape 2 (one song), and the same again.
    EXPECT_GT(std::min(pages[0], pages[2]), std::max(pages[1], pages[3]));
  }
}

TEST_F(PrintLabelTest, CopiesThatAreNoNumberFromOnePrintNothing) {
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  D& dialog = openDialog(frame);
  for (const char* copies : {"0", "abc", "-3", ""}) {
    SCOPED_TRACE(copies);
    MessageBoxScript boxes;
    boxes.expect("number of copies", IDOK);
    print(dialog, copies);
    EXPECT_EQ(PrintLabelOpen, 1);  // the dialog waits for a number
    EXPECT_FALSE(frame.IsWindowEnabled());
  }
  EXPECT_TRUE(pdf.titles.empty());
  EXPECT_TRUE(std::filesystem::is_empty(pdf.dir.path()));
  EXPECT_EQ(iniValue("Printer"), "<none>");
}

// A run cancelled after its first copy: with the question answered Yes, or
// without a question, it stops and leaves no file; answered No, it prints
// every copy. The next run starts afresh and prints all its copies.
TEST_F(PrintLabelTest, ACancelledRunStopsOnlyItself) {
  struct Case {
    std::int16_t verify;
    int answer;
    std::size_t pages;
  } cases[] = {{1, IDYES, 0}, {1, IDNO, 3}, {0, 0, 0}};
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.verify) + " " + std::to_string(c.answer));
    std::filesystem::remove(pdf.target);
    VerifyAbortedProcedures = c.verify;
    // Cancel, as soon as the progress dialog shows.
    frame.SetTimer(77, 0, [&frame] {
      if (!PrintLabelWindow || !PrintLabelWindow->progress) return;
      frame.KillTimer(77);
      PrintLabelWindow->progress->PressButton(IDC_PROGRESSCANCEL);
    });
    {
      MessageBoxScript boxes;
      if (c.verify) boxes.expect("Stop printing 05/08/77 to printer PDF file on FILE:", c.answer);
      print(openDialog(frame), "3");
    }
    EXPECT_EQ(pdfPageContentLengths(pdf.target).size(), c.pages);
    EXPECT_EQ(PrintLabelOpen, 0);

    print(openDialog(frame), "2");
    EXPECT_EQ(pdfPageContentLengths(pdf.target).size(), 2u);
  }
}

// While the run prints, the frame stays enabled but will not exit, open
// another catalog or take another tape; what prints is the tape as it was
// when Print was pressed.
TEST_F(PrintLabelTest, TheRunPrintsWhatWasChosenWhateverHappensMeanwhile) {
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES),
                                labelTape("Traffic", "V", ARRANGEMENT_TWO_TAPES)});
  bool tried = false;
  frame.SetTimer(78, 0, [&] {
    if (!PrintLabelWindow || !PrintLabelWindow->progress || tried) return;
    tried = true;
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_TRUE(plat::testing::clickLineAsUser(*TapeListBox, 1));
    EXPECT_EQ(CurrentRecord, 1);
    PendingFileName = file("other.rbf");
    frame.EvCommand(CM_FILEOPEN);
    EXPECT_EQ(PendingFileName, file("other.rbf"));  // not taken
    PendingFileName.clear();
    {
      MessageBoxScript boxes;
      boxes.expect("Still Processing Data", IDOK);
      EXPECT_FALSE(frame.CanClose());
    }
    // A VHS pair now in the current tape would print two pages a copy.
    plat::setFieldText(CurrentTape.formatCode, sizeof CurrentTape.formatCode, "V");
  });
  print(openDialog(frame), "2");
  frame.KillTimer(78);
  EXPECT_TRUE(tried);
  EXPECT_EQ(pdfPageContentLengths(pdf.target).size(), 2u);
  EXPECT_EQ(BusyFlag, 0);
}

TEST_F(PrintLabelTest, APrinterThatIsNotThereStartsNoJob) {
  plat::setTestPrinterQueues(std::vector<std::string>{"Office"}, "Office");
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  D& dialog = openDialog(frame);
  EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_PRINTER)->GetSelIndex(), 0);  // "Office"
  {
    MessageBoxScript boxes;
    boxes.expect("\"Office\" is not available", IDOK);
    print(dialog, "1");
  }
  EXPECT_EQ(PrintLabelOpen, 1);
  EXPECT_TRUE(pdf.titles.empty());
  EXPECT_EQ(iniValue("Printer"), "<none>");
  EXPECT_EQ(BusyFlag, 0);
  EXPECT_FALSE(frame.IsWindowEnabled());
  // The user takes another printer, and that one prints.
  dialog.ControlWithId<TComboBox>(D::IDC_PRINTER)->SetSelIndex(1);
  print(dialog, "1");
  EXPECT_EQ(pdfPageContentLengths(pdf.target).size(), 1u);
}

// The saved printer is found by its whole name, however long, and not by a
// longer name that begins with it.
TEST_F(PrintLabelTest, TheSavedPrinterIsSelectedByItsWholeName) {
  const std::string name = "Queue-" + std::string(200, 'q');
  plat::setTestPrinterQueues(std::vector<std::string>{name + " (duplex)", name}, name + " (duplex)");
  plat::writeProfileString("Label Print", "Printer", name.c_str(), "reelbook.ini");
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  UseLocalSettings = 1;
  D& dialog = openDialog(frame);
  EXPECT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_PRINTER)->GetSelIndex(), 1);
  dialog.PressButton(IDCANCEL);
  UseLocalSettings = 0;
  D& again = openDialog(frame);
  EXPECT_EQ(again.ControlWithId<TComboBox>(D::IDC_PRINTER)->GetSelIndex(), 0);  // the default
}

// The line styles come from the settings each time the dialog opens; only
// Make Default and Reset Default keep them.
TEST_F(PrintLabelTest, LineStylesReloadFromTheSettings) {
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  plat::writeProfileString("Label Print", "FoldLineType", "7", "reelbook.ini");
  D& dialog = openDialog(frame);
  auto selected = [&](int id) { return dialog.ControlWithId<TComboBox>(id)->GetSelIndex(); };
  EXPECT_EQ(selected(D::IDC_OUTLINETYPE), 1);  // no key: solid 1 pt.
  EXPECT_EQ(selected(D::IDC_FOLDLINETYPE), 7);
  EXPECT_EQ(int(LabelPrefs.foldLineType), 7);
  ASSERT_EQ(dialog.ControlWithId<TComboBox>(D::IDC_OTHERLINETYPE)->GetCount(), LINE_STYLE_COUNT);

  choose(dialog, D::IDC_OUTLINETYPE, 5);
  EXPECT_EQ(int(LabelPrefs.outlineType), 5);
  dialog.PressButton(IDCANCEL);
  D& reopened = openDialog(frame);
  EXPECT_EQ(int(LabelPrefs.outlineType), 1);
  EXPECT_EQ(reopened.ControlWithId<TComboBox>(D::IDC_OUTLINETYPE)->GetSelIndex(), 1);

  choose(reopened, D::IDC_OTHERLINETYPE, 9);
  reopened.ToggleLinesPanel();
  EXPECT_TRUE(reopened.PressButton(D::IDC_MAKEDEFAULT));
  EXPECT_EQ(iniValue("OtherLineType"), "9");
  EXPECT_EQ(iniValue("OutlineType"), "1");
  EXPECT_TRUE(reopened.PressButton(D::IDC_RESETDEFAULT));
  for (const char* key : {"OutlineType", "FoldLineType", "OtherLineType"}) EXPECT_EQ(iniValue(key), "1") << key;
  EXPECT_EQ(reopened.ControlWithId<TComboBox>(D::IDC_FOLDLINETYPE)->GetSelIndex(), 1);
  EXPECT_EQ(int(LabelPrefs.otherLineType), 1);
}

TEST_F(PrintLabelTest, TheSideBPanelFollowsTheArrangement) {
  TAPE tape = labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES);
  tape.generationIndex = 19;  // one beyond the generation list
  QdeckMain& frame = startWith({tape});
  D& dialog = openDialog(frame);
  auto* list1 = dialog.ControlWithId<TListBox>(TapeFuncs::IDC_SIDEB1);
  auto* list2 = dialog.ControlWithId<TListBox>(TapeFuncs::IDC_SIDEB2);
  EXPECT_EQ(int(CurrentTape.generationIndex), 0);
  EXPECT_EQ(dialog.ControlWithId<TComboBox>(TapeFuncs::IDC_GENERATION)->GetSelIndex(), 0);
  EXPECT_EQ(list1->GetCount(), 17);
  EXPECT_EQ(list2->GetCount(), 17);
  EXPECT_EQ(list1->GetSelIndex(), 8);
  EXPECT_EQ(list2->GetSelIndex(), 0);

  // To the line styles and back: the lists are filled again and the side-B
  // songs selected again.
  dialog.ToggleLinesPanel();
  EXPECT_FALSE(list1->IsWindowVisible());
  EXPECT_TRUE(dialog.ChildWithId(D::IDC_OUTLINETYPE)->IsWindowVisible());
  char text[32];
  dialog.GetDlgItemText(D::IDC_PANELTOGGLE, text, sizeof text);
  EXPECT_STREQ(text, "&Flips...");
  list1->SetSelIndex(-1);
  dialog.ToggleLinesPanel();
  EXPECT_TRUE(list1->IsWindowVisible());
  EXPECT_EQ(list1->GetSelIndex(), 8);

  // One long tape: all 34 slots in list 100, list 101 hidden.
  choose(dialog, TapeFuncs::IDC_TAPECOUNT, ARRANGEMENT_ONE_LONG_TAPE);
  EXPECT_EQ(int(CurrentTape.arrangement), ARRANGEMENT_ONE_LONG_TAPE);
  EXPECT_EQ(list1->GetCount(), 34);
  EXPECT_FALSE(list2->IsWindowVisible());
  // "< default >" stores 5 and leaves both lists empty.
  choose(dialog, TapeFuncs::IDC_TAPECOUNT, 5);
  EXPECT_EQ(int(CurrentTape.arrangement), 5);
  EXPECT_EQ(list1->GetCount(), 0);
  EXPECT_EQ(list2->GetCount(), 0);

  // Comments off: Inverted goes off and cannot be checked.
  dialog.CheckDlgButton(D::IDC_INVERTED, BST_CHECKED);
  LabelPrefs.invertComments = 1;
  dialog.CheckDlgButton(D::IDC_COMMENTS, BST_UNCHECKED);
  dialog.EvCommand(D::IDC_COMMENTS);
  EXPECT_EQ(int(LabelPrefs.printComments), 0);
  EXPECT_EQ(int(LabelPrefs.invertComments), 0);
  EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_INVERTED), BST_UNCHECKED);
  EXPECT_FALSE(dialog.ChildWithId(D::IDC_INVERTED)->IsWindowEnabled());
}

// Preview takes the noise reduction and the generation the dialog shows and
// opens the preview whatever was selected last; the frame stays disabled.
TEST_F(PrintLabelTest, PreviewTakesTheDialogsChoices) {
  QdeckMain& frame = startWith({labelTape("Cream", "C", ARRANGEMENT_TWO_TAPES)});
  D& dialog = openDialog(frame);
  dialog.CheckDlgButton(TapeFuncs::IDC_NR_FIRST + 5, BST_CHECKED);
  dialog.ControlWithId<TComboBox>(TapeFuncs::IDC_GENERATION)->SetSelIndex(3);
  SelectionKind = 2;
  EXPECT_TRUE(dialog.PressButton(D::IDC_PREVIEW));
  EXPECT_EQ(PreviewOpen, 1);
  EXPECT_EQ(int(CurrentTape.noiseReductionIndex), 5);
  EXPECT_EQ(int(CurrentTape.generationIndex), 3);
  EXPECT_EQ(int(SelectionKind), 2);
  EXPECT_FALSE(frame.IsWindowEnabled());
  CloseLabelPreview();
}

}  // namespace
