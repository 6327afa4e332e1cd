// Printers: the list of printers, page setup, and TPrintDC, the device
// context of a print job.
//
// The printers are the printer system's queues, in its order, and then the
// "PDF file" printer, which is always there and writes a PDF file. Printer
// names are Windows-1252 texts, as the combos that show them hold them; file
// paths are the file system's bytes.
//
// A job on a TPrintDC, as on the old printer contexts:
//   StartDoc(title), then per page StartPage, the drawing, EndPage; last
//   EndDoc, or AbortDoc to drop the job.
// - Every page is the whole sheet: no margins, the origin at the top-left
//   corner of the paper, at the printer's high resolution (1200 dpi for
//   "PDF file"). StartPage sets the low-English mapping mode; the rest of the
//   context's state carries on from page to page.
// - Before StartDoc and between pages the context only measures, at the
//   printer's resolution and on its page, so text laid out before the job
//   lands the same on paper.
// - EndPage runs the abort procedure, the old way of keeping the program's
//   windows alive while the printer works; without one it runs the pump
//   (pump.h). An abort procedure that answers false aborts the job.
// - "PDF file" asks where to write at StartDoc (the file dialog; a cancel
//   fails StartDoc with SP_USERABORT). It writes a temporary file beside the
//   target and renames it over the target only when EndDoc has the complete
//   file, so an abort or any failure leaves the target as it was.
// - A queue gets the job from the printer system when EndDoc ends it; the
//   printer system cannot take back a job it has, so AbortDoc on a queue
//   drops only the pages not yet drawn.
// - A document without pages prints nothing (no blank sheet, no file).
//
// Page setup is Qt's page setup dialog (paper size and orientation), kept per
// printer for the length of the session; a context opened afterwards prints
// with it.
//
// Without a person: the page setup and the PDF file dialog are handed to the
// handlers a test sets. Without a handler on a platform without a display
// (offscreen), both dialogs answer Cancel, so no test waits for a person.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/dc.h"

class TWindow;

// Paper sizes, as the old DEVMODE dmPaperSize codes; every other paper has
// its code of that list too (Qt knows them), and one without is DMPAPER_USER.
inline constexpr int DMPAPER_LETTER = 1;
inline constexpr int DMPAPER_LEGAL = 5;
inline constexpr int DMPAPER_A4 = 9;
inline constexpr int DMPAPER_USER = 256;

// Job results: StartDoc's job number, StartPage and EndPage above 0; these
// for a failure.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;   // the abort procedure ended the job
inline constexpr int SP_USERABORT = -3;  // the user cancelled (the PDF file dialog)

namespace plat {

inline constexpr const char* kPdfPrinterName = "PDF file";

// The printers, queues first, "PDF file" last.
std::vector<std::string> printerNames();
// The printer system's default queue, else "PDF file".
std::string defaultPrinterName();

// What the printer list tells of one printer: for a queue its make and model
// as the driver, and where it is (its location, else its description, else
// its name) as the port; for "PDF file" "PDF" and "FILE:".
struct PrinterDetails {
  std::string name;
  std::string driver;
  std::string port;
};
// Nothing for an empty name or one that is not in the list.
std::optional<PrinterDetails> findPrinter(std::string_view name);

// The paper of the printer's page setup, as a DMPAPER code (DMPAPER_USER for
// a size without one); 0 for a printer that is not in the list or cannot be
// opened.
int printerPaperSize(std::string_view name);

// Shows the page setup for the printer, owned by the owner's window (none:
// the application). True when the user took the new setup; false after a
// cancel or for a printer that is not in the list or cannot be opened
// (nothing is shown).
bool printerPageSetup(TWindow* owner, std::string_view name);

// --- for tests ---------------------------------------------------------------

// Stands in for the page setup dialog: gets the setup as it is and changes
// it; true is OK, false Cancel. A paper code without a size is ignored.
struct PageSetup {
  int paperSize = DMPAPER_LETTER;
  bool landscape = false;
};
using PageSetupHandler = std::function<bool(const std::string& printerName, PageSetup& setup)>;
// Installs a handler (an empty one: the dialog again); returns the previous one.
PageSetupHandler setPageSetupHandler(PageSetupHandler handler);

// Stands in for the PDF file dialog: gets the document's title and answers
// the path to write, or an empty path for Cancel.
using PdfFileChooser = std::function<std::string(const std::string& documentTitle)>;
PdfFileChooser setPdfFileChooser(PdfFileChooser chooser);

// Stands in for the printer system's list of queues: the names (each listed
// once) and the default (empty: none). A queue of this list that the printer
// system does not have cannot be opened, as a queue that was removed since it
// was listed. std::nullopt gives the printer system's list again.
void setTestPrinterQueues(std::optional<std::vector<std::string>> names,
                          std::string defaultName = {});

}  // namespace plat

class TPrintDC : public TDC {
 public:
  // Gets the context and an error code (0, as the old spooler passed while
  // all went well); false aborts the job.
  using AbortProc = std::function<bool(TDC& dc, int error)>;

  // The context of a printer of the list, with its page setup; null for an
  // empty name, one that is not in the list, or a queue that cannot be opened.
  static std::unique_ptr<TPrintDC> Open(std::string_view printerName);
  ~TPrintDC() override;  // aborts a job that was not ended

  const std::string& GetPrinterName() const;
  // The DMPAPER code of the paper this context prints on.
  int GetPaperSize() const;

  // An empty procedure gives the pump back.
  void SetAbortProc(AbortProc proc);

  // The job number (1) or SP_ERROR (a job running already, a file that cannot
  // be made) or SP_USERABORT. The title names the job (and the PDF).
  int StartDoc(const char* title);
  // Above 0, or SP_ERROR (no job, a page open, the printer failed); a failure
  // aborts the job.
  int StartPage();
  // Above 0, or SP_ERROR (no page open), or SP_APPABORT when the abort
  // procedure ended the job.
  int EndPage();
  // Above 0 when the whole document reached the printer or the file;
  // otherwise SP_ERROR, and nothing was written.
  int EndDoc();
  // Above 0; SP_ERROR when no job runs.
  int AbortDoc();
  bool InDocument() const;

 private:
  struct Job;
  TPrintDC(int dpiX, int dpiY, int width, int height, std::unique_ptr<Job> job);
  // Ends the painter and drops what it wrote.
  void discardJob();

  std::unique_ptr<Job> job_;
};
