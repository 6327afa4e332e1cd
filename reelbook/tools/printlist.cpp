// The tape-list print dialog: its options, [List Print], and the print run.
#include "reelbook/tools/printlist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "platform/core/text1252.h"
#include "platform/gui/buttons.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/progress.h"
#include "reelbook/app/progressrun.h"
#include "reelbook/app/qdeckmain.h"
#include "reelbook/app/tapefuncs.h"
#include "reelbook/tools/labelfonts.h"
#include "reelbook/tools/listprint.h"
#include "reelbook/tools/listprinter.h"

namespace {

// Lets the user choose what a printed tape list shows, then prints it page by page. EvInitDialog
// fills the controls from the settings file; ReadPrintDialog copies them into the members and the
// globals PrintColumns and ListMargins, and SavePrintDefaults and RunListPrint work from that
// copy, so the read has to come first. RunListPrint is reached through CanClose, and its result
// decides whether the dialog closes. A run makes the printer context, checks the paper, reads the
// catalog, settles the font size and prints, while cancelFlag and progress connect it to the
// progress window.
constexpr char kSection[] = "List Print";
using D = PrintListDialog;

// Both tables run left, top, right, bottom, the order of the entries in ListMargins, and one index
// serves all three. A new order in one place alone would store a margin under another's name.
const int kMarginIds[4] = {D::IDC_LEFTMARGIN, D::IDC_TOPMARGIN, D::IDC_RIGHTMARGIN, D::IDC_BOTTOMMARGIN};
const char* const kMarginKeys[4] = {"LeftMargin", "TopMargin", "RightMargin", "BottomMargin"};

// The decimal number the first maxChars characters begin with (blanks and a
// sign allowed), 0 when they begin with none.
int LeadingNumber(const std::string& typed, std::size_t maxChars) {
  // The cut also bounds the result: the callers pass 3 and 2 characters, so 999 is the largest
  // number built and it fits the int16_t it is cast to.
  const std::string head = typed.substr(0, maxChars);
  std::size_t i = 0;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  bool negative = false;
  // The index moves past either sign, but just a minus sets negative: "-5" gives -5 and "+5" gives
  // 5.
  if (i < head.size() && (head[i] == '-' || head[i] == '+')) negative = head[i++] == '-';
  int n = 0;
  // Stops at the first character that is no digit. "12 pt", cut to "12 ", gives 12; "Auto", cut to
  // "Aut", gives 0, the value that stands for the automatic font size.
  for (; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i) n = n * 10 + (head[i] - '0');
  return negative ? -n : n;
}

// A margin typed in inches, in hundredths, figures beyond the hundredths cut
// off: read digit by digit, so ".29" is 29 and not a binary 28.999...
std::int16_t MarginHundredths(const std::string& typed) {
  const std::string head = typed.substr(0, 8);
  std::size_t i = 0;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  bool negative = false;
  if (i < head.size() && (head[i] == '-' || head[i] == '+')) negative = head[i++] == '-';
  long whole = 0;
  // The cap is applied at each digit, so "99999999" stays at 100000 and whole * 100 is at most
  // 10000000, which a 32-bit long holds.
  for (; i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])); ++i)
    whole = std::min(whole * 10 + (head[i] - '0'), 100000L);
  long hundredths = whole * 100;
  if (i < head.size() && head[i] == '.') {
    ++i;
    // place is 10 for the first decimal and 1 for the second; then 1 / 10 gives 0 and ends the
    // loop. "1.257" gives 100 + 20 + 5 = 125, and ".5" gives 50.
    for (int place = 10; place >= 1 && i < head.size() && std::isdigit(static_cast<unsigned char>(head[i]));
         place /= 10, ++i)
      hundredths += (head[i] - '0') * place;
  }
  // Brings the value into the range of int16_t before the cast. The sign is applied afterwards, so
  // a negative margin goes no lower than -32767.
  hundredths = std::min(hundredths, 32767L);
  return static_cast<std::int16_t>(negative ? -hundredths : hundredths);
}

// "%.02f", in the C locale whatever the user's.
std::string Fixed2(double value) {
  char text[64];
  // to_chars writes no terminating zero, so the string is built from the range that ends at
  // result.ptr. 0.25 gives "0.25" and 1.5 gives "1.50".
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

// The line spacing as the settings file keeps it; 0 for a text that is no number.
float SpacingOf(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  // from_chars accepts a minus but no plus, so a leading plus is stepped over. When no number
  // follows, value keeps its 0, for which EvInitDialog selects single spacing.
  if (!text.empty() && text[0] == '+') ++begin;
  std::from_chars(begin, text.data() + text.size(), value);
  return static_cast<float>(value);
}

}  // namespace

PrintListDialog::PrintListDialog(TWindow* parent)
    : TDialog(parent, IDD_PRINTLIST), printer(std::make_unique<LISTPRINTER>()) {
  // The handlers capture this, so they must not be called once the dialog object is gone.
  OnCommand(IDC_MAKEDEFAULT, [this] { MakeDefaultPressed(); });
  OnCommand(IDC_SETUP, [this] { SetupPressed(); });
  OnCommand(IDC_HELP, [this] { ShowDialogHelp(this, HELP_CONTEXT); });
}

PrintListDialog::~PrintListDialog() { dropResponseTable(); }

const char* PrintListDialog::GetClassName() const { return "PrintListDialog"; }

// A missing control reads as empty text, which LeadingNumber and MarginHundredths turn into 0. For
// the copies field that makes RunListPrint refuse the run.
std::string PrintListDialog::ControlText(int id) const {
  const TWindow* control = ChildWithId(id);
  if (!control) return {};
  return control->GetTextString();
}

// Lists are filled before a saved entry is selected in them, since a selection is an index into
// entries that are already there.
void PrintListDialog::EvInitDialog() {
  plat::WaitCursor wait;
  auto read = [](const char* key, const char* fallback) {
    return plat::readProfileString(kSection, key, fallback, IniFileName);
  };
  auto readInt = [](const char* key, int fallback) {
    return plat::readProfileInt(kSection, key, fallback, IniFileName);
  };
  printerName = read("Printer", "");
  listFontFace = read("ListFont", "").substr(0, 31);

  lineSpacing = SpacingOf(read("LineSpacing", "1.00").substr(0, 4));
  // 1.5 and 2.0 have exact float values, so == is reliable here. Another value, such as the 0 for
  // unreadable text, selects single spacing, and the next ReadPrintDialog then sets lineSpacing to
  // 1.0.
  const int spacingRadio = lineSpacing == 1.5f ? IDC_ONEANDHALF : lineSpacing == 2.0f ? IDC_DOUBLE : IDC_SINGLE;
  // CheckDlgButton changes one button and leaves the rest of the group alone, so each of the three
  // is given its state.
  for (int id : {IDC_SINGLE, IDC_ONEANDHALF, IDC_DOUBLE}) CheckDlgButton(id, id == spacingRadio ? BST_CHECKED : BST_UNCHECKED);

  useFilter = readInt("UseFilter", 1);
  pageNumbers = readInt("PageNumbers", 1);
  systemDate = readInt("SystemDate", 1);
  columnHeadings = readInt("ColumnHeadings", 1);
  personalInfo = readInt("PersonalInfo", 1);
  PrintFileNameOn = readInt("PrintFilename", 1);
  PrintFilterNameOn = readInt("PrintFilterName", 1);
  const struct {
    int id;
    std::int16_t value;
  } boxes[] = {{IDC_USEFILTER, useFilter},         {IDC_PAGENUMBERS, pageNumbers},
               {IDC_SYSTEMDATE, systemDate},       {IDC_COLUMNHEADINGS, columnHeadings},
               {IDC_PERSONALINFO, personalInfo},   {IDC_FILENAME, PrintFileNameOn},
               {IDC_FILTERNAME, PrintFilterNameOn}};
  for (const auto& box : boxes) CheckDlgButton(box.id, box.value ? BST_CHECKED : BST_UNCHECKED);

  for (int i = 0; i < LIST_PRINT_COLUMNS; ++i) {
    auto* combo = ControlWithId<TComboBox>(IDC_COLUMN1 + i);
    if (!combo) continue;
    for (const ListColumnKind& kind : ListColumnKinds) combo->AddString(kind.comboText);
    // Keys count from 1 and combos from 0, so combo 0 is read from "Column1". The fallback is the
    // combo's own index: without saved settings the first column shows entry 0, the second entry
    // 1. The saved value is an index and not a name, so a new order of ListColumnKinds would
    // change what existing settings mean.
    const std::string key = "Column" + std::to_string(i + 1);
    combo->SetSelIndex(readInt(key.c_str(), i));
  }

  if (auto* faces = ControlWithId<TComboBox>(IDC_LISTFONT)) {
    for (const std::string& face : OfferedFontFaces()) faces->AddString(face.c_str());
    // An empty face is found nowhere: the list then prints in the default face.
    if (!listFontFace.empty()) faces->SetSelIndex(faces->FindString(-1, listFontFace.c_str()));
  }

  if (auto* sizes = ControlWithId<TComboBox>(IDC_LISTFONTSIZE)) {
    sizes->AddString("Auto");
    for (int size = LIST_FONT_SIZE_MIN; size <= LIST_FONT_SIZE_MAX; ++size) sizes->AddString(std::to_string(size).c_str());
    // Auto is saved as "0", because ReadPrintDialog reads its text as 0. No entry begins with 0,
    // so the search fails and entry 0, Auto, is selected. A saved "4" meets the entry 4 before 40,
    // since the sizes are added in rising order.
    const int found = sizes->FindString(-1, read("ListFontSize", "").substr(0, 4).c_str());
    sizes->SetSelIndex(found >= 0 ? found : 0);
  }

  printer->FillPrinterList(this, IDC_PRINTER);
  if (UseLocalSettings)
    if (auto* combo = ControlWithId<TComboBox>(IDC_PRINTER)) {
      // An exact search, because one printer's name can be the beginning of another's. A printer
      // that is no longer listed gives a negative index, and the selection left by FillPrinterList
      // stays.
      const int index = combo->FindExactString(-1, printerName.c_str());
      if (index >= 0) combo->SetSelIndex(index);
    }

  // MarginHundredths reads the fallback ".25" as 25, a quarter of an inch.
  for (int i = 0; i < 4; ++i) SetDlgItemText(kMarginIds[i], read(kMarginKeys[i], ".25").substr(0, 9).c_str());
}

// Shared first step of Make Default and of the print run. It also replaces what an earlier run
// left in the members, such as the font size found for Auto.
void PrintListDialog::ReadPrintDialog() {
  auto checked = [this](int id) -> std::int16_t { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
  useFilter = checked(IDC_USEFILTER);
  pageNumbers = checked(IDC_PAGENUMBERS);
  columnHeadings = checked(IDC_COLUMNHEADINGS);
  personalInfo = checked(IDC_PERSONALINFO);
  systemDate = checked(IDC_SYSTEMDATE);
  PrintFileNameOn = checked(IDC_FILENAME);
  PrintFilterNameOn = checked(IDC_FILTERNAME);
  if (checked(IDC_SINGLE))
    lineSpacing = 1.0f;
  else if (checked(IDC_ONEANDHALF))
    lineSpacing = 1.5f;
  else if (checked(IDC_DOUBLE))
    lineSpacing = 2.0f;
  listFontFace = ControlText(IDC_LISTFONT).substr(0, 31);
  listFontSize = static_cast<std::int16_t>(LeadingNumber(ControlText(IDC_LISTFONTSIZE), 3));
  printerName = ControlText(IDC_PRINTER);
  // Two characters give 99 copies at most. Text that begins with no number gives 0, which
  // RunListPrint turns away with a message.
  copyCount = static_cast<std::int16_t>(LeadingNumber(ControlText(IDC_COPIES), 2));
  for (int i = 0; i < LIST_PRINT_COLUMNS; ++i) {
    const auto* combo = ControlWithId<TComboBox>(IDC_COLUMN1 + i);
    // A missing combo is passed on as -1, so each column is set anew and none keeps the value of
    // an earlier read.
    PrintColumns[i] = MakePrintColumn(combo ? combo->GetSelIndex() : -1);
  }
  for (int i = 0; i < 4; ++i) ListMargins[i] = MarginHundredths(ControlText(kMarginIds[i]));
}

// Writes the members and ListMargins as they stand, so ReadPrintDialog has to be called first. The
// columns are the exception: their indexes are taken from the combos here.
bool PrintListDialog::SavePrintDefaults() {
  bool written = true;
  auto write = [&written](const char* key, const std::string& value) {
    // The write stands to the left of &&, so it is carried out even after an earlier one failed.
    // With the operands swapped, the first failure would skip the remaining keys.
    written = plat::writeProfileString(kSection, key, value.c_str(), IniFileName) && written;
  };
  for (int i = 0; i < LIST_PRINT_COLUMNS; ++i) {
    const auto* combo = ControlWithId<TComboBox>(IDC_COLUMN1 + i);
    write(("Column" + std::to_string(i + 1)).c_str(), std::to_string(combo ? combo->GetSelIndex() : -1));
  }
  write("Printer", printerName);
  write("ListFont", listFontFace);
  write("ListFontSize", std::to_string(listFontSize));
  write("PageNumbers", std::to_string(pageNumbers));
  write("ColumnHeadings", std::to_string(columnHeadings));
  write("UseFilter", std::to_string(useFilter));
  write("SystemDate", std::to_string(systemDate));
  write("PersonalInfo", std::to_string(personalInfo));
  write("PrintFilename", std::to_string(PrintFileNameOn));
  write("PrintFilterName", std::to_string(PrintFilterNameOn));
  write("LineSpacing", Fixed2(lineSpacing));
  // The indexes are left 0, top 1, right 2 and bottom 3, while the writes go left, right, top,
  // bottom. A margin of 25 is written as "0.25", which MarginHundredths reads back as 25.
  write("LeftMargin", Fixed2(ListMargins[0] / 100.0));
  write("RightMargin", Fixed2(ListMargins[2] / 100.0));
  write("TopMargin", Fixed2(ListMargins[1] / 100.0));
  write("BottomMargin", Fixed2(ListMargins[3] / 100.0));
  if (!written)
    MessageBox(this, "Reelbook could not save the list print defaults. Check that the settings folder can be written.",
               "Reelbook Error", MB_ICONEXCLAMATION | MB_OK);
  return written;
}

void PrintListDialog::MakeDefaultPressed() {
  ReadPrintDialog();
  SavePrintDefaults();
  if (TWindow* combo = ChildWithId(IDC_PRINTER)) combo->SetFocus();
}

void PrintListDialog::SetupPressed() {
  // Taken from the control, because the member may still hold the name from an earlier read and
  // not the printer selected since.
  printerName = ControlText(IDC_PRINTER);
  printer->PrinterSetup(this, printerName.c_str());
}

// Destroys the dialog directly: going through CanClose would start a print run.
void PrintListDialog::CmCancel() { Destroy(IDCANCEL); }

bool PrintListDialog::CanClose() { return RunListPrint(); }

int PrintListDialog::CheckPaperSize() {
  // The printer's context is made at the start of the run and measures too.
  TPrintDC* dc = printer->hdc.get();
  if (!dc) return 0;
  // HORZSIZE and VERTSIZE are in millimetres, and 0.254 mm is a hundredth of an inch: 203 mm gives
  // 799.2, cut to 799. PaperArea, ListMargins and the MM_LOENGLISH mode set for the run use the
  // same unit.
  PrintableArea = {0, 0, static_cast<int>(dc->GetDeviceCaps(HORZSIZE) / 0.254),
                   static_cast<int>(dc->GetDeviceCaps(VERTSIZE) / 0.254)};
  const int paper = printer->GetPaperSize(this, printerName.c_str());
  if (paper == DMPAPER_LETTER) {
    // 8.5 by 11 inches in hundredths; Legal differs in its height of 14 inches.
    PaperArea = {0, 0, 850, 1100};
  } else if (paper == DMPAPER_LEGAL) {
    PaperArea = {0, 0, 850, 1400};
  } else {
    if (UseBeeps) MessageBeep(0);
    MessageBox(this,
               "Unable to print tape list due to incompatible paper size.\n\rReelbook will print only to Letter or "
               "Legal sized paper.",
               "Reelbook - Print Error", MB_ICONSTOP | MB_OK);
    return 0;
  }
  // Needs both areas set above and the margins stored by ReadPrintDialog, so it comes last.
  ListTextArea = ComputeListTextArea(PrintableArea, PaperArea, ListMargins);
  return 1;
}

bool PrintListDialog::RunListPrint() {
  ReadPrintDialog();
  // Starts from 0 in each run, because pageStep reports this count against the total of the run.
  ListPrintCounter = 0;
  cancelFlag = 0;
  if (copyCount < 1) {
    if (UseBeeps) MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(this, "Please enter the number of copies to print (1 or more).", "Reelbook - User Error",
               MB_ICONEXCLAMATION | MB_OK);
    return false;
  }
  // No printer, no run: LISTPRINTER has said why.
  if (!printer->CreatePrinterDC(printerName.c_str())) return false;
  if (!CheckPaperSize()) {
    // Once CreatePrinterDC has succeeded, each way out of this method releases the context.
    printer->hdc.reset();
    return false;
  }
  // Refers to the object that printer->hdc owns, so it must not be used after the job has ended or
  // the context has been reset.
  TPrintDC& dc = *printer->hdc;
  const char* port = printer->LookUpPrinter(printerName.c_str());
  // A Windows-1252 copy for the texts shown and printed. rows.Read gets the unconverted
  // CatalogPath.
  const std::string catalog = plat::utf8ToCp1252(CatalogPath);

  ListPrintOptions options;
  options.face = listFontFace;
  options.lineSpacing = lineSpacing;
  options.systemDate = systemDate != 0;
  options.personalInfo = personalInfo != 0;
  options.columnHeadings = columnHeadings != 0;
  options.pageNumbers = pageNumbers != 0;
  options.fileName = PrintFileNameOn != 0;
  options.filterName = PrintFilterNameOn != 0;
  options.catalogName = catalog;
  options.filterSetName = plat::fieldText(CurrentFilter.setName, sizeof CurrentFilter.setName);

  // Printed and Stopped both let the dialog close. NotStarted makes the method return false, so
  // the user can change something and try again.
  enum class Outcome { Printed, Stopped, NotStarted };
  Outcome outcome = Outcome::Printed;
  bool tooLarge = false;
  bool unreadable = false;
  {
    ProgressRunSetup setup;
    // Owned by this dialog: a window of the frame's would stand behind the
    // modal dialog, where nobody can reach its Cancel.
    setup.parent = this;
    setup.cancelFlag = &cancelFlag;
    // The progress member is reached through this slot, so it may be used once run exists and not
    // before.
    setup.slot = &progress;
    setup.lights = true;
    setup.ask = ProgressRunSetup::Ask::WhenVerifyingAborts;
    setup.question = "Stop printing " + catalog + " to printer " + printerName + " on " + (port ? port : "");
    setup.questionCaption = "Reelbook - Please Verify";
    setup.questionOwner = this;
    ProgressRun run(setup);
    // PumpOneMessage lets messages through during the run, so the dialog is disabled to keep Print
    // from being pressed a second time. No return stands between here and the EnableWindow(true)
    // that undoes it.
    EnableWindow(false);
    auto goOn = [&run] { return run.Step(); };

    // Measuring works in the page's units, on the printer's own context.
    dc.SetMapMode(MM_LOENGLISH);
    messageText = "Calculating column widths...";
    progress->SetProgressText(messageText.c_str());
    PumpOneMessage(cancelFlag);
    ListPrintRows rows;
    ListColumnWidths widths{};
    std::int16_t size = listFontSize;
    bool measured =
        rows.Read(CatalogPath, PrintColumns, useFilter ? &CurrentFilter : nullptr, QualityTextTable,
                  UseLetterGradeSystem, DateSeparator, goOn);
    // Read gives false both for a run the user stopped and for a file it could not read;
    // run.Stopped() tells the two apart.
    unreadable = !measured && !run.Stopped();
    ListPrintLayout layout(rows, PrintColumns, options, ListTextArea);
    if (measured && size == 0) {
      // A negative result means the user stopped, 0 that no size fits, and a positive one is the
      // size itself. For 0, measured stays true, which makes the outcome NotStarted and not
      // Stopped.
      const int found = layout.LargestSizeThatFits(dc, widths, goOn);
      measured = found >= 0;
      if (found == 0) tooLarge = true;
      if (found > 0) size = static_cast<std::int16_t>(found);
    } else if (measured) {
      const ListPrintLayout::Fit fit = layout.FitsAt(dc, size, widths, goOn);
      measured = fit != ListPrintLayout::Fit::Stopped;
      // The size the user chose may run past the right margin (that is
      // clipped), but a page must hold a row, or pages would never end.
      if (measured && !layout.PageHoldsARow(dc, size)) tooLarge = true;
    }
    if (unreadable || !measured || tooLarge) {
      // An unreadable catalog or a list that does not fit keeps the dialog open, while a cancel
      // during reading or measuring closes it.
      outcome = measured || unreadable ? Outcome::NotStarted : Outcome::Stopped;
    } else {
      // Stored at this point and not while measuring: the message for a list that does not fit
      // tells Auto from a chosen size by listFontSize still being 0.
      listFontSize = size;
      for (int i = 0; i < LIST_PRINT_COLUMNS; ++i) PrintColumns[i].width = widths[i];
      // Counts the records once per copy: 3 copies of 200 records make 600.
      const std::uint32_t total = static_cast<std::uint32_t>(copyCount) * static_cast<std::uint32_t>(rows.RecordCount());
      messageText = "Printing File: " + catalog;
      progress->UpdateProgress(0, static_cast<std::uint32_t>(rows.RecordCount()));
      progress->SetProgressText(messageText.c_str());
      if (printer->StartJob(catalog.c_str(), AppInstance) != 0) {
        outcome = Outcome::NotStarted;
      } else {
        auto pageStep = [this, total] {
          if (progress) progress->UpdateProgress(static_cast<std::uint32_t>(ListPrintCounter), total);
          PumpOneMessage(cancelFlag);
        };
        bool stop = false;
        // Each copy starts again at row 0 and page 0. The stop flag is needed because a break in
        // the page loop does not leave this one.
        for (int copy = 1; copy <= copyCount && !stop; ++copy) {
          std::int32_t next = 0;
          for (int page = 0;; ++page) {
            printer->StartPrintPage();
            // next goes in as the row this page begins with and comes back as the row for the
            // following page, or 0 when the list is done.
            next = layout.PrintListPage(dc, size, widths, page, next, pageStep);
            printer->EndPrintPage();
            // A page the printer could not take has ended the job.
            if (!dc.InDocument()) {
              stop = true;
              break;
            }
            // A Cancel is acted on after the page in progress.
            if (!run.Step()) {
              stop = true;
              break;
            }
            if (next == 0) break;
          }
        }
        if (run.Stopped()) {
          outcome = Outcome::Stopped;
          printer->AbortJob();
        } else {
          printer->EndJob();
        }
      }
    }
    run.End();
    EnableWindow(true);
  }
  // A job that ended leaves no context; one that never started still has it.
  printer->hdc.reset();
  if (tooLarge || unreadable) {
    if (UseBeeps) MessageBeep(0);
    // The unreadable file is tested first, since nothing was measured in that case. Otherwise
    // listFontSize picks the text: 0 means Auto found no size, another value is the size the user
    // chose.
    const std::string text =
        unreadable ? "Reelbook could not read the catalog file " + catalog + "."
        : listFontSize == 0
            ? std::string("The tape list does not fit on the page, even at the smallest font size (4). Choose "
                          "fewer columns or narrower margins.")
            : "The tape list does not fit on the page at font size " + std::to_string(listFontSize) +
                  ". Choose a smaller size or narrower margins.";
    MessageBox(this, text.c_str(), "Reelbook - Print Error", MB_ICONSTOP | MB_OK);
  }
  SetCatalogCaption();
  return outcome != Outcome::NotStarted;
}

void RunPrintListDialog(TWindow* frame) {
  {
    // The inner block destroys the dialog before the focus goes to the frame; without it the
    // dialog object would still exist at that moment.
    PrintListDialog dialog(frame);
    dialog.Execute();
  }
  if (frame) frame->SetFocus();
}
