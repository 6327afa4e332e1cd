// The default application of a file type, from mimeapps.list and the
// desktop entries.
#include "platform/core/desktopapps.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

// An unset variable and an empty one look the same to callers, so both lead to the default folders
// below.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Empty parts are dropped, so the usual closing separator adds nothing: "a.desktop;b.desktop;"
// gives two parts.
std::vector<std::string> splitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

std::string homeDir() { return env("HOME"); }

std::string configHome() {
  const std::string dir = env("XDG_CONFIG_HOME");
  return dir.empty() ? homeDir() + "/.config" : dir;
}

std::string dataHome() {
  const std::string dir = env("XDG_DATA_HOME");
  return dir.empty() ? homeDir() + "/.local/share" : dir;
}

std::vector<std::string> configDirs() {
  const std::string dirs = env("XDG_CONFIG_DIRS");
  return splitList(dirs.empty() ? "/etc/xdg" : dirs, ':');
}

std::vector<std::string> dataDirs() {
  const std::string dirs = env("XDG_DATA_DIRS");
  return splitList(dirs.empty() ? "/usr/local/share:/usr/share" : dirs, ':');
}

std::string lowercase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The mimeapps.list files in the order they are consulted.
std::vector<std::string> mimeappsFiles() {
  std::vector<std::string> desktops;
  // The variable may name several desktops, best first: "ubuntu:GNOME" puts ubuntu-mimeapps.list
  // before gnome-mimeapps.list in each folder. The file names use lower case, hence the
  // conversion.
  for (const std::string& name : splitList(env("XDG_CURRENT_DESKTOP"), ':')) desktops.push_back(lowercase(name));
  std::vector<std::string> files;
  const auto addDir = [&](const std::string& dir) {
    for (const std::string& desktop : desktops) files.push_back(dir + "/" + desktop + "-mimeapps.list");
    files.push_back(dir + "/mimeapps.list");
  };
  addDir(configHome());
  for (const std::string& dir : configDirs()) addDir(dir);
  addDir(dataHome() + "/applications");
  for (const std::string& dir : dataDirs()) addDir(dir + "/applications");
  return files;
}

std::string trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The value of key in group of a key file; nothing when absent.
std::optional<std::string> keyFileValue(const std::string& file, const std::string& group, const std::string& key) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    const std::string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    if (t[0] == '[') {
      // Any other header ends the group, so "Exec" in an action's group further down is not taken
      // for the entry's own.
      inGroup = t == "[" + group + "]";
      continue;
    }
    if (!inGroup) continue;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first '=' only, so a value may hold more of them. The whole key must match:
    // "Name[de]" does not answer for "Name".
    if (trim(t.substr(0, eq)) == key) return trim(t.substr(eq + 1));
  }
  return std::nullopt;
}

// The key file's string escapes: \s \n \t \r \\.
std::string unescapeValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char c = value[++i];
    switch (c) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      // An unknown escape keeps its backslash, because execArguments has a quoting layer of its
      // own: \" must reach it with the backslash still there.
      default: out += '\\'; out += c; break;
    }
  }
  return out;
}

bool fileReadable(const std::string& path) {
  std::ifstream in(path);
  return static_cast<bool>(in);
}

// The installed desktop entry of a desktop file ID: "a-b.desktop" may also
// lie at "a/b.desktop" below an applications folder.
std::optional<std::string> findDesktopEntry(const std::string& id) {
  // The ID becomes part of a path, so one with a slash or ".." is refused to keep the search below
  // the applications folders.
  if (id.empty() || id.find('/') != std::string::npos || id.find("..") != std::string::npos) return std::nullopt;
  // The user's folder comes first, so an entry there takes the place of a system one with the same
  // ID.
  std::vector<std::string> roots = {dataHome() + "/applications"};
  for (const std::string& dir : dataDirs()) roots.push_back(dir + "/applications");
  for (const std::string& root : roots) {
    std::string relative = id;
    for (;;) {
      const std::string candidate = root + "/" + relative;
      if (fileReadable(candidate)) return candidate;
      const std::size_t dash = relative.find('-');
      if (dash == std::string::npos) break;
      // Dashes turn into slashes from the left, one per round: "a-b-c.desktop" is tried as is,
      // then as "a/b-c.desktop", then as "a/b/c.desktop".
      relative[dash] = '/';
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> commandOfEntry(const std::string& id, const std::string& path) {
  const std::optional<std::string> entry = findDesktopEntry(id);
  if (!entry) return std::nullopt;
  const std::string group = "Desktop Entry";
  // Only the first entry found for the ID counts. A user's copy with Hidden=true therefore
  // switches off the system's entry instead of falling back to it.
  if (keyFileValue(*entry, group, "Hidden").value_or("") == "true") return std::nullopt;
  // A terminal program started without a terminal shows nothing.
  if (keyFileValue(*entry, group, "Terminal").value_or("") == "true") return std::nullopt;
  const std::optional<std::string> exec = keyFileValue(*entry, group, "Exec");
  if (!exec) return std::nullopt;
  // Two layers are undone in this order: first the key file's escapes, then the Exec quoting in
  // execArguments. Swapping them would split the arguments at the wrong places.
  return execArguments(unescapeValue(*exec), path, unescapeValue(keyFileValue(*entry, group, "Name").value_or("")),
                       *entry);
}

}  // namespace

std::optional<std::vector<std::string>> execArguments(const std::string& exec, const std::string& path,
                                                      const std::string& name, const std::string& entryLocation) {
  std::vector<std::string> args;
  bool fileGiven = false;
  std::size_t i = 0;
  const std::size_t n = exec.size();
  while (i < n) {
    while (i < n && (exec[i] == ' ' || exec[i] == '\t')) ++i;
    if (i == n) break;
    std::string arg;
    bool keep = false;  // a quoted empty argument is still an argument
    bool dropped = false;
    // Collects one argument up to an unquoted blank. Quoted parts, field codes and plain text that
    // touch are joined, so --file=%f stays a single argument.
    while (i < n && exec[i] != ' ' && exec[i] != '\t') {
      const char c = exec[i];
      if (c == '"') {
        keep = true;
        ++i;
        bool closed = false;
        // Within quotes a blank or a '%' is an ordinary character, and a backslash takes the next
        // character literally.
        while (i < n) {
          if (exec[i] == '\\' && i + 1 < n) {
            arg += exec[i + 1];
            i += 2;
          } else if (exec[i] == '"') {
            closed = true;
            ++i;
            break;
          } else {
            arg += exec[i++];
          }
        }
        if (!closed) return std::nullopt;
      } else if (c == '%' && i + 1 < n) {
        const char code = exec[i + 1];
        i += 2;
        switch (code) {
          case 'f': case 'F': case 'u': case 'U':
            // The path goes straight into the argument and is not scanned again, so a blank, quote
            // or '%' in a file name changes nothing.
            arg += path;
            keep = true;
            fileGiven = true;
            break;
          case 'c': arg += name; keep = true; break;
          case 'k': arg += entryLocation; keep = true; break;
          case '%': arg += '%'; break;
          default: dropped = true; break;  // %i, the deprecated codes
        }
      } else {
        arg += c;
        ++i;
      }
    }
    // A lone %i leaves no argument at all, while "" or a %c with an empty name leaves an empty
    // one. Text around a dropped code survives: --icon=%i becomes --icon=.
    if (!arg.empty() || (keep && !dropped)) args.push_back(arg);
  }
  // Must come before the path is appended, or an empty Exec value would make the file itself the
  // command to run.
  if (args.empty()) return std::nullopt;
  if (!fileGiven) args.push_back(path);
  return args;
}

std::optional<std::vector<std::string>> defaultApplicationCommand(const std::string& mimeType,
                                                                  const std::string& path) {
  const std::vector<std::string> files = mimeappsFiles();
  // The groups form the outer loop, so a default in the last file still beats an added association
  // in the first.
  for (const char* group : {"Default Applications", "Added Associations"})
    for (const std::string& file : files) {
      const std::optional<std::string> ids = keyFileValue(file, group, mimeType);
      if (!ids) continue;
      // An ID without a usable command does not end the search: the next ID in the list is tried,
      // then the next file.
      for (const std::string& id : splitList(*ids, ';'))
        if (std::optional<std::vector<std::string>> command = commandOfEntry(trim(id), path)) return command;
    }
  return std::nullopt;
}

}  // namespace plat
