// A printer sandbox for tests: no printer queues, and the "PDF file" printer
// writing to `target` without asking, the titles it was asked with recorded.
// The hooks are put back when the sandbox goes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/printer.h"
#include "platform/testsupport/tempdir.h"

namespace plat::testing {

class PdfPrinterSandbox {
 public:
  explicit PdfPrinterSandbox(const std::string& fileName) : target(dir.file(fileName)) {
    plat::ensureTestApplication();
    plat::setTestPrinterQueues(std::vector<std::string>{});
    plat::setPdfFileChooser([this](const std::string& title) {
      titles.push_back(title);
      return target;
    });
  }
  ~PdfPrinterSandbox() {
    plat::setPdfFileChooser({});
    plat::setPageSetupHandler({});
    plat::setTestPrinterQueues(std::nullopt);
  }
  PdfPrinterSandbox(const PdfPrinterSandbox&) = delete;
  PdfPrinterSandbox& operator=(const PdfPrinterSandbox&) = delete;

  TempDir dir;
  std::string target;               // where the next PDF goes
  std::vector<std::string> titles;  // the document titles the chooser was asked with
};

}  // namespace plat::testing
