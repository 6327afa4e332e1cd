// The program group and the catalog file association of an installation,
// as desktop entries, a desktop menu folder and a MIME type under the
// user's XDG directories.
#pragma once

#include <string>
#include <vector>

#include "platform/setup/desktopfiles.h"

inline constexpr const char* GroupName = "Reelbook 1.0";
inline constexpr const char* CatalogMimeType = "application/x-reelbook-catalog";
inline constexpr const char* ProgramEntryFile = "reelbook.desktop";

// The entry of the program (also the catalog files' handler), then those of
// the sample catalog, the help and the readme, for the installation in the
// target directory (ending in "/").
std::vector<std::pair<std::string, plat::DesktopEntry>> GroupItems(const std::string& targetDir);

// ".rbf" files as a MIME type opened by the installed program.
bool WriteAssociation(const std::string& targetDir, std::string* error);

// The menu folder "Reelbook 1.0" with the four items.
bool CreateProgramGroup(const std::string& targetDir, std::string* error);
