// Printers on Qt's print support: the printer list, the session's page setups
// and TPrintDC, one QPrinter with its painter per context.
#include "platform/gui/printer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/gui/guiinternal.h"
#include "platform/gui/pump.h"
#include "platform/gui/window.h"

namespace plat {

namespace {

std::optional<std::vector<std::string>> testQueues;
std::string testDefaultQueue;
PageSetupHandler pageSetupHandler;
PdfFileChooser pdfFileChooser;

// What the page setup chose, by printer, for this session.
struct ChosenSetup {
  QPageSize size;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};
std::map<std::string, ChosenSetup>& chosenSetups() {
  static std::map<std::string, ChosenSetup> setups;
  return setups;
}

QString lastPdfDirectory;

bool isPdfPrinter(std::string_view name) { return name == kPdfPrinterName; }

std::vector<std::string> queueNames() {
  std::vector<std::string> names;
  if (testQueues) {
    names = *testQueues;
  } else {
    for (const QString& name : QPrinterInfo::availablePrinterNames())
      names.push_back(fromQString(name));
  }
  // "PDF file" is ours, whatever a queue is called.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) { return n.empty() || isPdfPrinter(n); }),
              names.end());
  return names;
}

bool isListedQueue(std::string_view name) {
  const std::vector<std::string> names = queueNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Nobody could answer a dialog here.
bool withoutDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The paper "PDF file" starts with: the one the user's country uses.
QPageSize defaultPdfPageSize() {
  return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                              : QPageSize::A4);
}

// A printer for the name, set up for whole-sheet pages with the session's
// page setup; null when the name is no printer or the queue cannot be had.
std::unique_ptr<QPrinter> makePrinter(std::string_view name) {
  if (!QCoreApplication::instance()) return nullptr;
  std::unique_ptr<QPrinter> printer;
  if (isPdfPrinter(name)) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(defaultPdfPageSize());
  } else {
    if (name.empty() || !isListedQueue(name)) return nullptr;
    const QString qname = toQString(name);
    const QPrinterInfo info = QPrinterInfo::printerInfo(qname);
    if (info.isNull()) return nullptr;
    printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Qt keeps its previous printer for a name it cannot use: that would
    // print somewhere else.
    if (!printer->isValid() || printer->outputFormat() != QPrinter::NativeFormat ||
        printer->printerName() != qname)
      return nullptr;
  }
  const auto chosen = chosenSetups().find(std::string(name));
  if (chosen != chosenSetups().end()) {
    printer->setPageSize(chosen->second.size);
    printer->setPageOrientation(chosen->second.orientation);
  }
  printer->setFullPage(true);
  printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  return printer;
}

int paperCode(const QPrinter& printer) {
  const int id = printer.pageLayout().pageSize().windowsId();
  return id > 0 ? id : DMPAPER_USER;
}

void remember(std::string_view name, const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  chosenSetups()[std::string(name)] = {layout.pageSize(), layout.orientation()};
}

// A file name from a document title: no directory separators.
QString suggestedPdfName(const std::string& title) {
  QString base = toQString(title).trimmed();
  base.replace(QLatin1Char('/'), QLatin1Char('-'));
  base.remove(QChar(0));
  if (base.isEmpty()) base = QStringLiteral("document");
  return base + QStringLiteral(".pdf");
}

// Where "PDF file" writes the document; empty after a cancel.
QString choosePdfTarget(const std::string& title) {
  if (pdfFileChooser) return QFile::decodeName(QByteArray::fromStdString(pdfFileChooser(title)));
  if (withoutDisplay()) return {};
  QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Print to PDF File"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setDirectory(lastPdfDirectory.isEmpty() ? QDir::homePath() : lastPdfDirectory);
  dialog.selectFile(suggestedPdfName(title));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString target = dialog.selectedFiles().constFirst();
  lastPdfDirectory = QFileInfo(target).absolutePath();
  return target;
}

// A PDF is whole when it ends with its end-of-file marker; the file is then
// flushed to disk.
bool completeOnDisk(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size > 0) {
    char tail[64];
    const off_t from = std::max<off_t>(0, size - static_cast<off_t>(sizeof tail));
    const ssize_t n = ::pread(fd, tail, sizeof tail, from);
    ok = n > 0 && std::string_view(tail, static_cast<std::size_t>(n)).find("%%EOF") !=
                      std::string_view::npos;
  }
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  return ok;
}

}  // namespace

std::vector<std::string> printerNames() {
  std::vector<std::string> names = queueNames();
  names.emplace_back(kPdfPrinterName);
  return names;
}

std::string defaultPrinterName() {
  std::string name;
  if (testQueues)
    name = testDefaultQueue;
  else if (QCoreApplication::instance())
    name = fromQString(QPrinterInfo::defaultPrinterName());
  return !name.empty() && isListedQueue(name) ? name : std::string(kPdfPrinterName);
}

std::optional<PrinterDetails> findPrinter(std::string_view name) {
  if (isPdfPrinter(name)) return PrinterDetails{std::string(name), "PDF", "FILE:"};
  if (name.empty() || !isListedQueue(name)) return std::nullopt;
  PrinterDetails details{std::string(name), {}, std::string(name)};
  if (!testQueues) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(name));
    details.driver = fromQString(info.makeAndModel());
    for (const QString& where : {info.location(), info.description()})
      if (!where.trimmed().isEmpty()) {
        details.port = fromQString(where.trimmed());
        break;
      }
  }
  return details;
}

int printerPaperSize(std::string_view name) {
  const std::unique_ptr<QPrinter> printer = makePrinter(name);
  return printer ? paperCode(*printer) : 0;
}

bool printerPageSetup(TWindow* owner, std::string_view name) {
  const std::unique_ptr<QPrinter> printer = makePrinter(name);
  if (!printer) return false;
  if (pageSetupHandler) {
    PageSetup setup{paperCode(*printer),
                    printer->pageLayout().orientation() == QPageLayout::Landscape};
    if (!pageSetupHandler(std::string(name), setup)) return false;
    const QPageSize::PageSizeId id = QPageSize::id(setup.paperSize);
    if (id != QPageSize::Custom) printer->setPageSize(QPageSize(id));
    printer->setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    remember(name, *printer);
    return true;
  }
  if (withoutDisplay()) return false;
  QPageSetupDialog dialog(printer.get(), owner ? owner->widget() : QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return false;
  remember(name, *printer);
  return true;
}

PageSetupHandler setPageSetupHandler(PageSetupHandler handler) {
  return std::exchange(pageSetupHandler, std::move(handler));
}

PdfFileChooser setPdfFileChooser(PdfFileChooser chooser) {
  return std::exchange(pdfFileChooser, std::move(chooser));
}

void setTestPrinterQueues(std::optional<std::vector<std::string>> names, std::string defaultName) {
  testQueues = std::move(names);
  testDefaultQueue = std::move(defaultName);
}

}  // namespace plat

// --- TPrintDC -------------------------------------------------------------------------

struct TPrintDC::Job {
  std::string name;
  std::unique_ptr<QPrinter> printer;
  QPainter painter;  // after the printer: it goes first
  AbortProc abortProc;
  bool inDocument = false;
  bool inPage = false;
  bool painting = false;  // the painter is on the printer: a page has begun
  // "PDF file": the file asked for, and the temporary beside it that the
  // printer writes.
  QString target;
  QString temporary;

  bool pdf() const { return plat::isPdfPrinter(name); }
};

std::unique_ptr<TPrintDC> TPrintDC::Open(std::string_view printerName) {
  std::unique_ptr<QPrinter> printer = plat::makePrinter(printerName);
  if (!printer) return nullptr;
  auto job = std::make_unique<Job>();
  job->name = std::string(printerName);
  const int dpiX = printer->logicalDpiX();
  const int dpiY = printer->logicalDpiY();
  const int width = printer->width();
  const int height = printer->height();
  job->printer = std::move(printer);
  return std::unique_ptr<TPrintDC>(new TPrintDC(dpiX, dpiY, width, height, std::move(job)));
}

TPrintDC::TPrintDC(int dpiX, int dpiY, int width, int height, std::unique_ptr<Job> job)
    : TDC(dpiX, dpiY, width, height), job_(std::move(job)) {}

TPrintDC::~TPrintDC() {
  if (job_->inDocument) AbortDoc();
  // The painter is a member of ours: off it before the base goes.
  detachPainter();
}

const std::string& TPrintDC::GetPrinterName() const { return job_->name; }

int TPrintDC::GetPaperSize() const { return plat::paperCode(*job_->printer); }

void TPrintDC::SetAbortProc(AbortProc proc) { job_->abortProc = std::move(proc); }

bool TPrintDC::InDocument() const { return job_->inDocument; }

int TPrintDC::StartDoc(const char* title) {
  Job& job = *job_;
  if (job.inDocument) return SP_ERROR;
  const std::string name = title ? title : "";
  job.printer->setDocName(plat::toQString(name));
  if (job.pdf()) {
    const QString target = plat::choosePdfTarget(name);
    if (target.isEmpty()) return SP_USERABORT;
    // A short name of our own, so that a long target name still leaves room.
    QTemporaryFile temporary(QFileInfo(target).absolutePath() +
                             QStringLiteral("/.reelbook-print-XXXXXX.pdf"));
    temporary.setAutoRemove(false);
    if (!temporary.open()) return SP_ERROR;
    // The file gets the target's permissions, or a new file's, not the
    // temporary's private ones.
    const QByteArray native = QFile::encodeName(target);
    struct stat existing;
    mode_t mode;
    if (::stat(native.constData(), &existing) == 0) {
      mode = existing.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(temporary.handle(), mode);
    job.target = QFileInfo(target).absoluteFilePath();
    job.temporary = temporary.fileName();
    temporary.close();
    job.printer->setOutputFileName(job.temporary);
  }
  job.inDocument = true;
  return 1;
}

int TPrintDC::StartPage() {
  Job& job = *job_;
  if (!job.inDocument || job.inPage) return SP_ERROR;
  bool ok;
  if (!job.painting) {
    ok = job.painter.begin(job.printer.get());
    job.painting = ok;
  } else {
    ok = job.printer->newPage();
  }
  if (!ok) {
    discardJob();
    return SP_ERROR;
  }
  attachPainter(&job.painter);
  job.inPage = true;
  SetMapMode(MM_LOENGLISH);
  return 1;
}

int TPrintDC::EndPage() {
  Job& job = *job_;
  if (!job.inPage) return SP_ERROR;
  detachPainter();
  job.inPage = false;
  bool goOn = true;
  if (job.abortProc)
    goOn = job.abortProc(*this, 0);
  else
    plat::pumpOneMessage();
  if (!goOn) {
    AbortDoc();
    return SP_APPABORT;
  }
  return 1;
}

int TPrintDC::EndDoc() {
  Job& job = *job_;
  if (!job.inDocument) return SP_ERROR;
  detachPainter();
  job.inPage = false;
  job.inDocument = false;
  const bool painted = job.painting;
  bool ok = true;
  if (painted) {
    ok = job.painter.end();
    job.painting = false;
    ok = ok && job.printer->printerState() != QPrinter::Error;
  }
  if (!job.pdf()) return ok ? 1 : SP_ERROR;

  const QString temporary = std::exchange(job.temporary, QString());
  if (painted && ok && plat::completeOnDisk(temporary) &&
      std::rename(QFile::encodeName(temporary).constData(),
                  QFile::encodeName(job.target).constData()) == 0)
    return 1;
  QFile::remove(temporary);
  // A document without pages leaves nothing to write, and that is no failure.
  return painted ? SP_ERROR : 1;
}

int TPrintDC::AbortDoc() {
  if (!job_->inDocument) return SP_ERROR;
  discardJob();
  return 1;
}

void TPrintDC::discardJob() {
  Job& job = *job_;
  detachPainter();
  if (job.painting) {
    // Qt's engines cannot withdraw a job; a PDF goes with its temporary.
    job.printer->abort();
    job.painter.end();
    job.painting = false;
  }
  if (!job.temporary.isEmpty()) QFile::remove(std::exchange(job.temporary, QString()));
  job.inPage = false;
  job.inDocument = false;
}
