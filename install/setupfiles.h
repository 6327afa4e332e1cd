// The distribution files of the setup program and how one is installed.
#pragma once

#include <string>
#include <vector>

// Flags of a distribution file.
inline constexpr unsigned KeepExisting = 0x1;  // the user's data: never overwritten
inline constexpr unsigned ProgramFile = 0x2;   // installed executable
inline constexpr unsigned FolderOfFiles = 0x4; // a folder: every file in it, by its own name

struct DistributionFile {
  const char* source;       // name in the source directory (compressed ones end in "_")
  const char* installedAs;  // path below the directory it goes into
  bool intoSettings;        // the settings directory, else the target directory
  unsigned flags;
};

// In the order in which they are expanded.
const std::vector<DistributionFile>& DistributionFiles();

enum class ExpandResult { Copied, Kept, Missing, Failed };

// Installs one file (all paths in the file system's bytes). A source whose
// name ends in "_" must be LZ-compressed and is expanded; another is
// expanded when compressed and copied as it is otherwise. The target is
// written whole beside itself and renamed into place, so a failure leaves
// what was there before; its missing parent directories are created. With
// KeepExisting an existing target is left alone. *error says why a file
// failed.
ExpandResult InstallOneFile(const std::string& sourcePath, const std::string& targetPath,
                            unsigned flags, std::string* error);

// The name a file of a folder row is installed under: a compressed file
// gets back the character its name lost (as its header keeps it).
std::string InstalledNameInFolder(const std::string& sourcePath);

// The files of a folder row's source folder, sorted; empty when it has none.
std::vector<std::string> FilesInFolder(const std::string& folder);
