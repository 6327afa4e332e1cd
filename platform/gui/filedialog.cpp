// The Open and Save As dialogs on Qt's own file dialog (not the desktop's:
// ours behaves the same on every desktop and takes its checks from us), the
// old filter string and the default-extension rule.
#include "platform/gui/filedialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include <sys/stat.h>

#include <utility>

#include "platform/gui/guiinternal.h"
#include "platform/gui/window.h"

namespace plat {

namespace {

FileDialogResponder& responder() {
  static FileDialogResponder r;
  return r;
}

struct FilePair {
  std::string description;
  std::vector<std::string> patterns;
};

std::vector<std::string> splitPatterns(const std::string& text) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::size_t first = start, last = end;
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    if (last > first) patterns.push_back(text.substr(first, last - first));
    start = end + 1;
  }
  return patterns;
}

std::vector<FilePair> parsePairs(const std::string& filter) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (start < filter.size()) {
    std::size_t end = filter.find('|', start);
    if (end == std::string::npos) end = filter.size();  // a last field without its '|'
    fields.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<FilePair> pairs;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
    pairs.push_back({fields[i], splitPatterns(fields[i + 1])});
  return pairs;
}

QString nameFilter(const FilePair& pair) {
  // Qt takes the patterns from the last parentheses and splits them at
  // blanks; "*.*" there would need a dot in the name. The description is
  // shown on its own (HideNameFilterDetails), so a pattern it already names
  // does not show twice.
  QStringList patterns;
  for (const std::string& p : pair.patterns) patterns << (p == "*.*" ? QStringLiteral("*") : toQString(p));
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return toQString(pair.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fileSystemBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromFileSystemBytes(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// Qt's dialog for browsing; what is accepted is decided here, on the name
// with its default extension, so that the existence and overwrite checks
// look at the file that is returned.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, std::string extension, bool save)
      : QFileDialog(parent), extension_(std::move(extension)), save_(save) {}

  const std::string& chosen() const { return chosen_; }

 protected:
  void accept() override {
    const QStringList files = selectedFiles();
    if (files.size() != 1) return;
    const std::string typed = fileSystemBytes(QFileInfo(files.front()).absoluteFilePath());
    if (isDirectory(typed)) {
      QFileDialog::accept();  // opens the directory
      return;
    }
    const std::string path = applyDefaultExtension(typed, extension_, save_);
    const QString shown = QFileInfo(fromFileSystemBytes(path)).fileName();
    if (!save_ && !exists(path)) {
      QMessageBox::warning(this, windowTitle(),
                           QCoreApplication::translate("QFileDialog",
                                                       "%1\nFile not found.\nPlease verify the "
                                                       "correct file name was given.")
                               .arg(shown));
      return;
    }
    if (save_ && exists(path) &&
        QMessageBox::warning(this, windowTitle(),
                             QCoreApplication::translate("QFileDialog",
                                                         "%1 already exists.\nDo you want to replace it?")
                                 .arg(shown),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    chosen_ = path;
    QDialog::accept();
  }

 private:
  std::string extension_;
  bool save_;
  std::string chosen_;
};

}  // namespace

std::vector<std::string> fileDialogNameFilters(const std::string& filter) {
  std::vector<std::string> filters;
  for (const FilePair& pair : parsePairs(filter)) filters.push_back(nameFilter(pair).toStdString());
  return filters;
}

std::string applyDefaultExtension(const std::string& path, const std::string& defaultExtension,
                                  bool save) {
  if (defaultExtension.empty() || defaultExtension == ".") return path;
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty() || name.find('.') != std::string::npos || isDirectory(path)) return path;
  const std::string extended =
      path + (defaultExtension.front() == '.' ? defaultExtension : "." + defaultExtension);
  if (save) return extended;
  return !exists(path) && exists(extended) ? extended : path;
}

FileDialogResponder setFileDialogResponder(FileDialogResponder r) {
  FileDialogResponder previous = std::move(responder());
  responder() = std::move(r);
  return previous;
}

std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request) {
  if (FileDialogResponder answer = responder()) return answer(request);

  QWidget* parent = request.owner && request.owner->widget() ? request.owner->widget()->window() : nullptr;
  FileDialog dialog(parent, request.defaultExtension, request.save);
  if (parent) dialog.setWindowModality(Qt::WindowModal);
  if (!request.caption.empty()) dialog.setWindowTitle(toQString(request.caption));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // The overwrite question is ours, asked about the name with its extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Any name may be typed, so that the default extension can make it one
  // that exists; accept() checks.
  dialog.setFileMode(QFileDialog::AnyFile);

  const std::vector<FilePair> pairs = parsePairs(request.filter);
  QStringList filters;
  for (const FilePair& pair : pairs) filters << nameFilter(pair);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    const int first = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
    dialog.selectNameFilter(filters[first - 1]);
  }
  dialog.setDirectory(request.initialDirectory.empty() ? QDir::currentPath()
                                                       : fromFileSystemBytes(request.initialDirectory));
  if (!request.initialFileName.empty()) dialog.selectFile(fromFileSystemBytes(request.initialFileName));

  if (dialog.exec() != QDialog::Accepted || dialog.chosen().empty()) return std::nullopt;
  FileDialogResult result;
  result.path = dialog.chosen();
  result.filterIndex = request.filterIndex;
  if (!filters.isEmpty()) {
    // With the details hidden Qt answers with the text it shows, the
    // description alone.
    const QString selected = dialog.selectedNameFilter();
    result.filterIndex = 1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const QString& full = filters[static_cast<qsizetype>(i)];
      if (full == selected || toQString(pairs[i].description).simplified() == selected) {
        result.filterIndex = static_cast<int>(i) + 1;
        break;
      }
    }
  }
  return result;
}

}  // namespace plat
