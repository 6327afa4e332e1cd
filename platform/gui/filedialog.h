// The old common file dialogs: Open and Save As.
//
// What runFileDialog promises:
// - The filter string's pairs become the dialog's file types, in order. Each
//   is shown by its description exactly as given (Windows-1252), and lists the
//   files its ';'-separated patterns match; "*.*" lists every file, names
//   without a dot too. The pair filterIndex (counted from 1; out of range: the
//   first) is in force when the dialog opens, and the result tells which one
//   was in force when it closed.
// - Open: the file must exist; the dialog says so and stays open otherwise.
//   Save: choosing an existing file asks before it is replaced.
// - The default extension is added as applyDefaultExtension says, before the
//   checks above, so they look at the name that is returned.
// - The dialog is modal to the owner's top-level window, or to the program
//   without an owner. Cancel, Escape and the title-bar close give nullopt.
// - Paths (initialDirectory, initialFileName, the result) are in the file
//   system's own bytes, not Windows-1252, so every name the system can hold
//   can be opened; the path returned is absolute.
//
// Without a person: while a responder is set, no window is shown; the
// responder gets the request and its answer is returned as it stands.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TWindow;

namespace plat {

struct FileDialogRequest {
  TWindow* owner = nullptr;      // may be null
  std::string caption;           // Windows-1252, e.g. "Reelbook - Open File"
  // Pairs of description and pattern(s), each ended by '|':
  // "Reelbook Files (*.rbf)|*.rbf|All Files (*.*)|*.*|". Patterns may hold
  // several ';'-separated globs; an empty pattern lists every file. A last
  // pattern without its '|' counts; a last description without a pattern
  // is left out.
  std::string filter;
  int filterIndex = 1;           // the pair in force first, counted from 1
  std::string defaultExtension;  // ".rbf" (or "rbf"); empty: none
  std::string initialDirectory;  // empty: the current directory
  std::string initialFileName;   // the name proposed
  bool save = false;             // false: Open; true: Save As
};

struct FileDialogResult {
  std::string path;
  int filterIndex = 1;
};

std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request);

using FileDialogResponder = std::function<std::optional<FileDialogResult>(const FileDialogRequest&)>;
// Installs a responder (an empty one gives the real dialog back) and returns
// the one it replaced.
FileDialogResponder setFileDialogResponder(FileDialogResponder responder);

// The old rule for the default extension: it is added to a name whose last
// part has no '.' (a name ending in '.' counts as having its extension) and
// that is not an existing directory: always when saving; when opening only if
// the name as typed does not exist and the name with the extension does.
std::string applyDefaultExtension(const std::string& path, const std::string& defaultExtension,
                                  bool save);

// For the layer and its tests: the file types as the Qt dialog takes them, in
// UTF-8, "Description (pattern pattern)", with "*.*" and an empty pattern
// as "*". (The dialog shows only the description.)
std::vector<std::string> fileDialogNameFilters(const std::string& filter);

}  // namespace plat
