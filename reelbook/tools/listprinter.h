// LISTPRINTER, the program's printer object, and PRNABORTPROC, the abort
// procedure of every print job.
//
// The tape-list print dialog and the print-label dialog each own one. A job
// runs on one object in this order: CreatePrinterDC, StartJob, per page
// StartPrintPage, the drawing on *hdc in hundredths of an inch, EndPrintPage;
// last EndJob, or AbortJob when the user stopped the job.
//
// The printers are the layer's (platform/gui/printer.h): the printer system's
// queues and "PDF file". They stand where the old system listed its printers
// under [devices] and the default one under [windows] device; their names are
// those keys, and the driver and port fields come from the printer list. The
// page setup takes the place of the printer driver's setup dialog and keeps
// its choices for the session; the paper size comes from it.
//
// Unlike the old object, which trusted the printer name it got:
// - A name that names no printer (empty, or not in the list) makes no device
//   context: the user gets "Reelbook - Print Error" at once, and StartJob,
//   the pages and EndJob then do nothing and report failure, so no job runs
//   and nothing is reported as printed.
// - A job that cannot start (no file could be made for "PDF file") or whose
//   output is lost at its end gets the same error box; a job the user
//   cancelled in the PDF file dialog gets none.
// - Names and texts are kept whole, whatever their length.
// - FillPrinterList selects the default printer by its whole name: a prefix
//   search would pick "Laser-2" for the default "Laser" listed after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/printer.h"

class TApplication;
class TWindow;

// The abort procedure: dispatches every waiting message of the program, so
// its windows and the progress dialog's Cancel keep working while the
// printer works, and answers 1. It never asks to abort: stopping is the
// caller's decision, through its cancel flag.
std::int16_t PRNABORTPROC(TDC& dc, std::int16_t error);

class LISTPRINTER {
 public:
  LISTPRINTER();
  ~LISTPRINTER();
  LISTPRINTER(const LISTPRINTER&) = delete;
  LISTPRINTER& operator=(const LISTPRINTER&) = delete;

  // Appends every printer's name to the dialog's combo (not emptied first)
  // and selects the default printer; no selection when it is not in the combo.
  void FillPrinterList(TWindow* dialog, int comboId);

  // Sets driverName and portName for the printer and returns portName; null
  // (and both emptied) for a name that names no printer.
  const char* LookUpPrinter(const char* printerName);

  // The lookup, then the printer's device context into hdc, which it returns;
  // null after the error box for a name that names no printer.
  TPrintDC* CreatePrinterDC(const char* printerName);

  // The DMPAPER code of the printer's paper (DMPAPER_LETTER 1, DMPAPER_LEGAL
  // 5, ...); 0 for a name that names no printer.
  int GetPaperSize(TWindow* owner, const char* printerName);

  // The page setup of the printer, owned by the owner's window; the error box
  // for a name that names no printer.
  void PrinterSetup(TWindow* owner, const char* printerName);

  // Installs the abort procedure on hdc and starts the document: 0; -1 (no
  // job) without a device context or when the document cannot start.
  int StartJob(const char* documentName, TApplication* instance);
  // Sets the low-English mapping mode on hdc, then starts a page.
  void StartPrintPage();
  // Ends the page: the result of EndPage (-1 without a page or context).
  int EndPrintPage();
  // End or abort the document and delete hdc: 1; -1, with hdc left as it
  // was, when there is no document or ending it fails. EndJob shows the error
  // box when the output of a started job is lost (ending it failed, or a page
  // could not start and took the job with it).
  int EndJob();
  int AbortJob();

  // The device context of the device into out, in the low-English mapping
  // mode; driver and port are not needed to find it. Null after the error box
  // for a device that is no printer.
  TPrintDC* CreateDeviceDC(std::unique_ptr<TPrintDC>& out, const char* device, const char* driver,
                           const char* port);
  // The default printer's device context into hdc, or null with hdc left as
  // it was; deviceName, driverName and portName are the default printer's.
  TPrintDC* CreateDefaultPrinterDC();

  // The device context from CreatePrinterDC until EndJob or AbortJob delete
  // it. The label print draws on *hdc.
  std::unique_ptr<TPrintDC> hdc;
  // PRNABORTPROC once StartJob has installed it.
  std::int16_t (*abortProc)(TDC&, std::int16_t) = nullptr;
  std::string deviceName;  // set only by CreateDefaultPrinterDC
  std::string driverName;
  std::string portName;

 private:
  bool jobRunning_ = false;  // StartJob started a document that EndJob has not ended
};
