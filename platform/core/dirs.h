// The special directories.
//
// The settings directory stands where the old system had its Windows directory:
// it holds "reelbook.ini", the emulated "win.ini" and the files created by name
// (filters, font groups). It is $REELBOOK_HOME when set, else
// $XDG_CONFIG_HOME/reelbook, else ~/.config/reelbook.
#pragma once

#include <string>

namespace plat {

std::string settingsDirectory();

// Creates the settings directory (and its parents) when missing; false on failure.
bool ensureSettingsDirectory();

// A bare file name ("reelbook.ini") resolves into the settings directory;
// a name with a directory part is used as it stands.
std::string settingsFilePath(const std::string& name);

// The directory of the running program (where its libraries lie too).
std::string programDirectory();

// The running program's own file, whatever it is called and wherever it was
// started from: a path that opens that file while the program runs.
std::string programFile();
// For tests: another file in its place; null goes back to the program's own.
void setProgramFileForTesting(const char* path);

}  // namespace plat
