// What stands in for the old program group and file-extension registration:
// desktop entries, a desktop menu folder and a MIME type, all written under
// the user's XDG directories (no root needed).
//
// Every writer here replaces its file whole: the new text goes into a file
// beside the old one, is flushed to disk and renamed over it, so an
// interruption leaves the old file or the new one. Each returns false with a
// message for a box in *error ("<path>: <reason>") when anything fails.
#pragma once

#include <string>
#include <vector>

namespace plat {

// $XDG_DATA_HOME and $XDG_CONFIG_HOME when set to absolute paths, else
// ~/.local/share and ~/.config.
std::string xdgDataHome();
std::string xdgConfigHome();

// Writes the bytes to the path, creating missing parent directories.
// mode: the file's permission bits.
bool replaceFile(const std::string& path, const std::string& contents, std::string* error,
                 unsigned mode = 0644);

// One argument of an Exec line: quoted when it holds a character the
// format reserves (blank, quote, $, ;, ... or is empty), with the quote,
// backquote, $ and backslash escaped by a backslash inside the quotes;
// % doubled; and then the escapes
// of a string value applied (\ becomes \\, a newline \n, a tab \t, a carriage
// return \r), so that the desktop hands the program exactly these bytes.
std::string desktopExecArgument(const std::string& argument);

// An application entry. argv[0] is the program; fieldCode ("%f", or empty)
// follows the arguments unquoted.
struct DesktopEntry {
  std::string name;
  std::string comment;
  std::vector<std::string> argv;
  std::string fieldCode;
  std::string mimeType;  // empty: none
  std::string icon;      // empty: none
};
std::string desktopEntryText(const DesktopEntry& entry);

// A MIME type for files whose names match the glob ("*.rbf"):
// <data home>/mime/packages/<package>.xml, then update-mime-database on
// <data home>/mime when the command is installed (a failing run is an error).
bool registerMimeType(const std::string& package, const std::string& mimeType,
                      const std::string& comment, const std::string& glob, std::string* error);

// Makes the desktop entry (a file name such as "reelbook.desktop") the
// default application of the MIME type in <config home>/mimeapps.list,
// keeping every other line of that file as it is; then refreshes the cache
// of <data home>/applications with update-desktop-database when installed
// (a failed refresh is no error: the cache only speeds up look-ups).
bool setDefaultApplication(const std::string& mimeType, const std::string& desktopFile,
                           std::string* error);

// A desktop menu folder: <data home>/desktop-directories/<directoryFile>
// names it, and <config home>/menus/applications-merged/<menuFile> puts it
// under the applications menu with the entries (file names under
// <data home>/applications) as its items.
bool writeMenuFolder(const std::string& menuFile, const std::string& directoryFile,
                     const std::string& folderName, const std::vector<std::string>& entries,
                     std::string* error);

// Runs a program and waits for it; its exit status, -1 when it did not exit
// normally and -2 when it could not be started (*missing is set when no
// program of the name exists).
int runAndWait(const std::vector<std::string>& argv, bool* missing = nullptr);

}  // namespace plat
