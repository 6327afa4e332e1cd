// The desktop's default application for a type of file, found as the XDG
// desktop does it: the [Default Applications] of the mimeapps.list files (in
// the config directories, then the data directories' "applications"
// folders, each with its desktop-specific file first), then their [Added
// Associations]; the first application listed whose desktop entry is
// installed, is not hidden and does not need a terminal wins. Its Exec line
// becomes an argument vector with the file as one argument, whatever blanks,
// quotes or other characters the file's name holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat {

// The argument vector that opens `path` in the default application for
// `mimeType` ("text/plain"); nothing when the desktop names none.
std::optional<std::vector<std::string>> defaultApplicationCommand(const std::string& mimeType,
                                                                  const std::string& path);

// A desktop entry's Exec value (its escapes of the key file already
// undone) as an argument vector: quoted arguments unquoted, %f %F %u %U
// replaced by `path` as one argument (the path is appended when there is
// none), %c by the name, %k by the entry's location, %% by '%', the other
// field codes dropped. Nothing when the value is malformed (an open quote)
// or empty.
std::optional<std::vector<std::string>> execArguments(const std::string& exec, const std::string& path,
                                                      const std::string& name = {},
                                                      const std::string& entryLocation = {});

}  // namespace plat
