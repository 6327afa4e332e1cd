// The distribution files and installing one of them.
#include "install/setupfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/setup/desktopfiles.h"
#include "platform/setup/szdd.h"

namespace fs = std::filesystem;

// Decides what gets installed and how a single file reaches its place. The table's rows pair a
// source with its installed path and flags, which InstallOneFile obeys while it reads, expands if
// needed and writes the file. A FolderOfFiles row names a directory, which InstallOneFile would
// report as Missing; its files are listed by FilesInFolder and their targets named by
// InstalledNameInFolder. The table is built at the first call and stays constant, and no other
// state is shared between calls.
const std::vector<DistributionFile>& DistributionFiles() {
  static const std::vector<DistributionFile> files = {
      {"readme.txt", "readme.txt", false, 0},
      {"reelbook_", "bin/reelbook", false, ProgramFile},
      {"reelbook.in_", "reelbook.ini", true, KeepExisting},
      {"libplatform_core.s_", "lib/libplatform_core.so", false, 0},
      {"libplatform_gui.s_", "lib/libplatform_gui.so", false, 0},
      {"librblabel.s_", "lib/librblabel.so", false, 0},
      {"librbtape.s_", "lib/librbtape.so", false, 0},
      {"librbutils.s_", "lib/librbutils.so", false, 0},
      {"rbresrcs.s_", "lib/rbresrcs.so", false, 0},
      {"sample.rb_", "sample.rbf", false, KeepExisting},
      {"help", "share/reelbook/help", false, FolderOfFiles},
  };
  return files;
}

namespace {

bool readWhole(const std::string& path, plat::Bytes& data, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "cannot be read";
    return false;
  }
  return true;
}

}  // namespace

ExpandResult InstallOneFile(const std::string& sourcePath, const std::string& targetPath,
                            unsigned flags, std::string* error) {
  std::error_code ec;
  // The source is checked before the target, so a missing one is reported even where KeepExisting
  // would have kept the target. A failing lookup also counts as Missing, and *error stays
  // untouched.
  if (!fs::is_regular_file(sourcePath, ec)) return ExpandResult::Missing;
  // symlink_status does not follow links, so even a link whose destination is gone counts as the
  // user's and is kept.
  if ((flags & KeepExisting) && fs::exists(fs::symlink_status(targetPath, ec))) return ExpandResult::Kept;

  plat::Bytes data;
  if (!readWhole(sourcePath, data, error)) return ExpandResult::Failed;
  const bool mustBeCompressed = !sourcePath.empty() && sourcePath.back() == '_';
  if (mustBeCompressed || plat::isSzdd(data)) {
    plat::SzddExpansion x = plat::expandSzdd(data);
    if (!x.ok) {
      if (error) *error = x.error;
      return ExpandResult::Failed;
    }
    data = std::move(x.data);
  }
  std::string writeError;
  if (!plat::replaceFile(targetPath, std::string(data.begin(), data.end()), &writeError,
                         (flags & ProgramFile) ? 0755 : 0644)) {
    if (error) *error = writeError;
    return ExpandResult::Failed;
  }
  return ExpandResult::Copied;
}

std::string InstalledNameInFolder(const std::string& sourcePath) {
  const std::string name = fs::path(sourcePath).filename().string();
  char header[10] = {};
  std::ifstream in(sourcePath, std::ios::binary);
  in.read(header, sizeof header);
  const plat::Bytes start(header, header + in.gcount());
  // A file shorter than ten bytes has no character at offset 9 to give back. With 'f' there,
  // "sample.rb_" becomes "sample.rbf".
  if (!plat::isSzdd(start) || start.size() < 10) return name;
  // A name that the header would lead out of its folder keeps its "_".
  const char missing = header[9] == '/' ? '_' : header[9];
  return plat::expandedName(name, missing);
}

std::vector<std::string> FilesInFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
