// Help pages and the desktop's opener.
#include "platform/gui/help.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <utility>

#include "platform/core/dirs.h"
#include "platform/gui/msgbox.h"

namespace plat {

namespace {

// Turns a help request into the path of one HTML page and hands it to a program that opens it.
// showHelp builds the path from helpDirectory(), checks that the file is there, then calls the
// replacement opener or startOpener. The two function-local statics hold the replacements, which
// the setters swap for new ones; an empty one selects the default.
std::string& directoryOverride() {
  static std::string directory;
  return directory;
}

HelpOpener& opener() {
  static HelpOpener o;
  return o;
}

bool startOpener(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  QStringList arguments;
  for (std::size_t i = 1; i < argv.size(); ++i) arguments << QString::fromStdString(argv[i]);
  // Detached: the browser outlives the call, and nobody waits for it.
  return QProcess::startDetached(QString::fromStdString(argv[0]), arguments);
}

}  // namespace

std::string helpDirectory() {
  if (!directoryOverride().empty()) return directoryOverride();
  const std::string installed = programDirectory() + "/../share/reelbook/help";
  return QDir::cleanPath(QString::fromStdString(installed)).toStdString();
}

std::string setHelpDirectory(std::string directory) {
  return std::exchange(directoryOverride(), std::move(directory));
}

HelpOpener setHelpOpener(HelpOpener o) { return std::exchange(opener(), std::move(o)); }

bool showHelp(TWindow* owner, const char*, unsigned command, unsigned long context) {
  if (command == HELP_QUIT) return true;
  // HELP_CONTEXT with context 8 gives "8.html"; any other command that gets here gives
  // "index.html", and context is ignored.
  const std::string page = helpDirectory() + "/" +
                           (command == HELP_CONTEXT ? std::to_string(context) : std::string("index")) +
                           ".html";
  std::error_code ec;
  // With ec passed in, a failed lookup gives false instead of throwing, so it ends in the message
  // box too.
  bool shown = std::filesystem::is_regular_file(page, ec);
  if (shown) {
    const std::vector<std::string> argv = {"xdg-open", page};
    shown = opener() ? opener()(argv) : startOpener(argv);
  }
  if (!shown)
    MessageBox(owner, "Sorry, on-line help for Reelbook is not available yet ", "Reelbook Help Files",
               MB_OK | MB_ICONSTOP);
  return shown;
}

}  // namespace plat
