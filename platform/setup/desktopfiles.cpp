// Desktop entries, the menu folder and the MIME type (see desktopfiles.h).
#include "platform/setup/desktopfiles.h"

#include "platform/core/file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Builds the texts of desktop entries, a MIME package, a menu folder and the default-application
// list. The registering functions hand theirs to replaceFile, which makes the directories and
// swaps the file in; desktopEntryText just returns its text for the caller to write. Where a
// desktop tool keeps a cache, runAndWait starts it after the file is in place, since the tool
// reads what was written. Nothing is rolled back: a file written before a later step fails stays.
extern char** environ;

namespace plat {

namespace fs = std::filesystem;

namespace {

// An empty HOME counts as unset, or the paths built from it would start at the root directory.
std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/tmp";
}

std::string xdgHome(const char* variable, const char* fallback) {
  // The XDG rules tell programs to ignore a relative value; the test of the first character also
  // turns away an empty one.
  if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
  return homeDirectory() + "/" + fallback;
}

bool fail(std::string* error, const std::string& path, const std::string& reason) {
  if (error) *error = path + ": " + reason;
  return false;
}

std::string xmlEscape(const std::string& text) {
  std::string out;
  // One pass over the characters, so the ampersand of an escape just added is not escaped again.
  // Apostrophes may stay, because the attributes written here stand in double quotes.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A value of type string or localestring: the escapes of the format.
std::string stringValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// Runs a refresh command that may not be installed: missing is no error.
bool refresh(const std::vector<std::string>& argv, std::string* error) {
  bool missing = false;
  // The status -2 covers programs that are absent and ones that could not be started, so the flag
  // has to tell them apart.
  const int status = runAndWait(argv, &missing);
  if (status == 0 || missing) return true;
  return fail(error, argv.back(), argv[0] + " failed (status " + std::to_string(status) + ")");
}

}  // namespace

std::string xdgDataHome() { return xdgHome("XDG_DATA_HOME", ".local/share"); }
std::string xdgConfigHome() { return xdgHome("XDG_CONFIG_HOME", ".config"); }

bool replaceFile(const std::string& path, const std::string& contents, std::string* error,
                 unsigned mode) {
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return fail(error, target.parent_path().string(), ec.message());
  }
  // Through the layer's whole-file rewrite: a new file beside the old one,
  // flushed and renamed over it, so an interruption leaves one or the other.
  AtomicFileWriter writer;
  // Cleared so that a failure that sets no errno is reported as EIO and not under some stale
  // earlier error.
  errno = 0;
  if (!writer.open(path, mode) || !writer.write(contents.data(), contents.size()) || !writer.commit())
    return fail(error, path, std::strerror(errno ? errno : EIO));
  return true;
}

// Two layers of escaping, undone by the reader in reverse: string escapes first, then the quoting.
// The argument a $b is quoted for its blank, becomes "a \$b", and leaves stringValue as "a \\$b".
std::string desktopExecArgument(const std::string& argument) {
  // Quoted only when it must be: some launchers (xdg-open without a desktop
  // environment) take the program's path as it stands, quotes and all.
  constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  const bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
  std::string out = quote ? "\"" : "";
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    // Doubled with or without quotes, since a single % starts a field code: 100% becomes 100%% and
    // stays unquoted.
    if (c == '%') out += '%';
    out += c;
  }
  if (quote) out += '"';
  return stringValue(out);
}

std::string desktopEntryText(const DesktopEntry& entry) {
  std::string exec;
  for (const std::string& arg : entry.argv) {
    if (!exec.empty()) exec += ' ';
    exec += desktopExecArgument(arg);
  }
  // Added raw: desktopExecArgument would turn %f into %%f, which is a literal percent sign and no
  // file.
  if (!entry.fieldCode.empty()) exec += " " + entry.fieldCode;
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + stringValue(entry.name) + "\n";
  if (!entry.comment.empty()) text += "Comment=" + stringValue(entry.comment) + "\n";
  text += "Exec=" + exec + "\n";
  if (!entry.icon.empty()) text += "Icon=" + stringValue(entry.icon) + "\n";
  if (!entry.mimeType.empty()) text += "MimeType=" + entry.mimeType + ";\n";
  text += "Terminal=false\n";
  return text;
}

bool registerMimeType(const std::string& package, const std::string& mimeType,
                      const std::string& comment, const std::string& glob, std::string* error) {
  const std::string mime = xdgDataHome() + "/mime";
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" + xmlEscape(mimeType) + "\">\n"
      "    <comment>" + xmlEscape(comment) + "</comment>\n"
      "    <glob pattern=\"" + xmlEscape(glob) + "\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  // The package must be on disk first, because update-mime-database builds its tables from the
  // packages directory.
  if (!replaceFile(mime + "/packages/" + package + ".xml", xml, error)) return false;
  return refresh({"update-mime-database", mime}, error);
}

bool setDefaultApplication(const std::string& mimeType, const std::string& desktopFile,
                           std::string* error) {
  const std::string path = xdgConfigHome() + "/mimeapps.list";
  std::string old;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // An existing file that cannot be opened stops the call here; taken as empty, it would be
    // replaced by one that holds just the new section.
    if (!in && !in.eof()) return fail(error, path, "cannot be read");
    old = s.str();
  }
  // Line by line: the key is replaced inside [Default Applications], or
  // added at that section's end, or the section is added at the file's end.
  const std::string line = mimeType + "=" + desktopFile;
  std::vector<std::string> lines;
  {
    std::istringstream s(old);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
  }
  bool inSection = false;
  bool done = false;
  std::size_t insertAt = std::string::npos;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    const std::string& l = lines[i];
    if (!l.empty() && l[0] == '[') {
      if (inSection) break;
      inSection = l.rfind("[Default Applications]", 0) == 0;
      if (inSection) insertAt = i + 1;
      continue;
    }
    if (!inSection) continue;
    // The = belongs to the test, so that text/x does not match a line for text/xml. The first
    // match is replaced with its whole value, and done ends the loop.
    if (l.rfind(mimeType + "=", 0) == 0) {
      lines[i] = line;
      done = true;
    } else if (!l.empty()) {
      // Blank lines do not move the spot, so the new key joins the others: with the header at 0, a
      // key at 1, a blank at 2 and the next header at 3, it goes in at 2.
      insertAt = i + 1;
    }
  }
  if (!done) {
    if (insertAt != std::string::npos) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
    } else {
      if (!lines.empty() && !lines.back().empty()) lines.push_back("");
      lines.push_back("[Default Applications]");
      lines.push_back(line);
    }
  }
  std::string text;
  // getline took the line ends off; a last line that had none gains one here.
  for (const std::string& l : lines) text += l + "\n";
  if (!replaceFile(path, text, error)) return false;
  // The cache of the handlers only speeds up look-ups; mimeapps.list decides,
  // so a failed refresh (over other programs' entries) does not fail this.
  const std::string applications = xdgDataHome() + "/applications";
  if (fs::is_directory(applications, ec)) runAndWait({"update-desktop-database", applications});
  return true;
}

bool writeMenuFolder(const std::string& menuFile, const std::string& directoryFile,
                     const std::string& folderName, const std::vector<std::string>& entries,
                     std::string* error) {
  const std::string directory =
      "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + stringValue(folderName) + "\n";
  // Written before the menu file that refers to it, so a failure here leaves no new menu pointing
  // at a missing description.
  if (!replaceFile(xdgDataHome() + "/desktop-directories/" + directoryFile, directory, error))
    return false;
  std::string menu =
      // Menu readers need no document type; the root element names the format.
      "<Menu>\n"
      "  <Name>Applications</Name>\n"
      "  <Menu>\n"
      "    <Name>" + xmlEscape(folderName) + "</Name>\n"
      "    <Directory>" + xmlEscape(directoryFile) + "</Directory>\n"
      "    <Include>\n";
  for (const std::string& entry : entries) menu += "      <Filename>" + xmlEscape(entry) + "</Filename>\n";
  menu +=
      "    </Include>\n"
      "  </Menu>\n"
      "</Menu>\n";
  return replaceFile(xdgConfigHome() + "/menus/applications-merged/" + menuFile, menu, error);
}

int runAndWait(const std::vector<std::string>& argv, bool* missing) {
  if (missing) *missing = false;
  if (argv.empty()) return -2;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH, and returns the error number itself, so rc is tested and not errno.
  const int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    if (missing) *missing = rc == ENOENT;
    return -2;
  }
  int status = 0;
  // A signal may interrupt the wait; without the retry the child would stay unreaped and its
  // status be lost.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace plat
