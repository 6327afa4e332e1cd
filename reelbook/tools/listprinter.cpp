// LISTPRINTER and PRNABORTPROC on the layer's printers.
#include "reelbook/tools/listprinter.h"

#include <utility>

#include "platform/gui/controls.h"
#include "platform/gui/msgbox.h"
#include "platform/gui/pump.h"
#include "reelbook/app/globals.h"

namespace {

// Carries a print job from a printer name to an ended or dropped document on one device context,
// hdc. CreatePrinterDC or CreateDefaultPrinterDC fills hdc, StartJob starts the document on it,
// StartPrintPage and EndPrintPage bracket a page, and EndJob or AbortJob releases it on success.
// jobRunning_, set by a successful StartJob, lets EndJob tell lost output from a job that never
// started.
constexpr char PRINT_ERROR_CAPTION[] = "Reelbook - Print Error";

void ShowPrintError(const std::string& text) {
  if (UseBeeps) MessageBeep(0);
  MessageBox(nullptr, text.c_str(), PRINT_ERROR_CAPTION, MB_OK | MB_ICONSTOP);
}

void ShowNoPrinter(const std::string& name) {
  ShowPrintError(name.empty() ? std::string("Cannot print: no printer is selected.")
                              : "Cannot print: the printer \"" + name + "\" is not available.");
}

// A null name becomes the empty one, since a std::string must not be built from null;
// ShowNoPrinter then says that no printer is selected.
std::string Named(const char* name) { return name ? name : ""; }

}  // namespace

std::int16_t PRNABORTPROC(TDC& dc, std::int16_t error) {
  plat::drainMessages();
  return 1;
}

LISTPRINTER::LISTPRINTER() = default;

// The device context goes with the object; a job still running is dropped.
LISTPRINTER::~LISTPRINTER() = default;

void LISTPRINTER::FillPrinterList(TWindow* dialog, int comboId) {
  auto* combo = dialog ? dynamic_cast<TComboBox*>(dialog->ChildWithId(comboId)) : nullptr;
  if (!combo) return;
  for (const std::string& name : plat::printerNames()) combo->AddString(name.c_str());
  const std::string defaultName = plat::defaultPrinterName();
  if (defaultName.empty()) return;
  // The search starts after the given index, so -1 covers the list from its first item.
  const int index = combo->FindExactString(-1, defaultName.c_str());
  if (index >= 0) combo->SetSelIndex(index);
}

const char* LISTPRINTER::LookUpPrinter(const char* printerName) {
  const auto details = plat::findPrinter(Named(printerName));
  if (!details) {
    driverName.clear();
    portName.clear();
    return nullptr;
  }
  driverName = details->driver;
  portName = details->port;
  return portName.c_str();
}

TPrintDC* LISTPRINTER::CreatePrinterDC(const char* printerName) {
  // The result is not needed here: Open decides about the name, so a bad name brings up one error
  // box.
  LookUpPrinter(printerName);
  jobRunning_ = false;
  // This replaces an earlier context even when Open fails, so hdc is null after a failure and the
  // job methods refuse to run.
  hdc = TPrintDC::Open(Named(printerName));
  if (!hdc) ShowNoPrinter(Named(printerName));
  return hdc.get();
}

int LISTPRINTER::GetPaperSize(TWindow* owner, const char* printerName) {
  LookUpPrinter(printerName);
  return plat::printerPaperSize(Named(printerName));
}

void LISTPRINTER::PrinterSetup(TWindow* owner, const char* printerName) {
  // A listed queue that the printer system no longer has has no paper either.
  if (!LookUpPrinter(printerName) || plat::printerPaperSize(Named(printerName)) == 0) {
    ShowNoPrinter(Named(printerName));
    return;
  }
  plat::printerPageSetup(owner, Named(printerName));
}

int LISTPRINTER::StartJob(const char* documentName, TApplication* instance) {
  if (!hdc) return -1;
  abortProc = PRNABORTPROC;
  // The lambda holds a copy of the procedure's pointer, not this object, and turns its answer into
  // a bool: the 1 of PRNABORTPROC becomes true.
  hdc->SetAbortProc([proc = abortProc](TDC& dc, int error) {
    return proc(dc, static_cast<std::int16_t>(error)) != 0;
  });
  const int started = hdc->StartDoc(documentName);
  if (started > 0) {
    jobRunning_ = true;
    return 0;
  }
  // A cancel in the PDF file dialog is the user's choice, not a failure.
  if (started != SP_USERABORT)
    ShowPrintError("Cannot start printing to \"" + hdc->GetPrinterName() + "\".");
  // hdc stays set but jobRunning_ stays false, so an EndJob after this failure shows no second
  // box.
  return -1;
}

void LISTPRINTER::StartPrintPage() {
  if (!hdc) return;
  hdc->SetMapMode(MM_LOENGLISH);
  hdc->StartPage();
}

int LISTPRINTER::EndPrintPage() { return hdc ? hdc->EndPage() : SP_ERROR; }

int LISTPRINTER::EndJob() {
  if (!hdc) return -1;
  // The flag is cleared before the outcome is known, so a repeated EndJob after a failure does not
  // report the same loss twice.
  const bool wasRunning = std::exchange(jobRunning_, false);
  // A job that a page could not start is gone already; its output with it.
  if (!hdc->InDocument() || hdc->EndDoc() <= 0) {
    if (wasRunning)
      ShowPrintError("Printing to \"" + hdc->GetPrinterName() +
                     "\" failed. The document was not printed.");
    return -1;
  }
  hdc.reset();
  return 1;
}

int LISTPRINTER::AbortJob() {
  if (!hdc) return -1;
  // Cleared even if the abort then fails: an EndJob that follows must not report a dropped job as
  // lost.
  jobRunning_ = false;
  if (hdc->AbortDoc() <= 0) return -1;
  hdc.reset();
  return 1;
}

TPrintDC* LISTPRINTER::CreateDeviceDC(std::unique_ptr<TPrintDC>& out, const char* device,
                                      const char* driver, const char* port) {
  out = TPrintDC::Open(Named(device));
  if (!out) {
    ShowNoPrinter(Named(device));
    return nullptr;
  }
  // StartPrintPage sets the mode on hdc only, so a context handed to the caller gets it here.
  out->SetMapMode(MM_LOENGLISH);
  return out.get();
}

TPrintDC* LISTPRINTER::CreateDefaultPrinterDC() {
  const std::string name = plat::defaultPrinterName();
  const auto details = plat::findPrinter(name);
  if (!details) return nullptr;
  // Opened into a local first: on failure hdc and the three name fields keep their values, and on
  // success they change together.
  std::unique_ptr<TPrintDC> dc = TPrintDC::Open(name);
  if (!dc) {
    ShowNoPrinter(name);
    return nullptr;
  }
  deviceName = details->name;
  driverName = details->driver;
  portName = details->port;
  jobRunning_ = false;
  hdc = std::move(dc);
  return hdc.get();
}
