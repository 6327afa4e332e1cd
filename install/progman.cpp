// The program group and the association (see progman.h).
#include "install/progman.h"

// The program's own entry must stay first, because WriteAssociation picks it by index. targetDir
// has to end in a slash: "/opt/rb/" gives "/opt/rb/bin/reelbook".
std::vector<std::pair<std::string, plat::DesktopEntry>> GroupItems(const std::string& targetDir) {
  const std::string program = targetDir + "bin/reelbook";
  plat::DesktopEntry main;
  main.name = "Reelbook";
  main.comment = "Catalog of recorded tapes";
  main.argv = {program};
  // In a desktop entry %f stands for a single file, so a catalog opened from the file manager
  // reaches the program as its argument.
  main.fieldCode = "%f";
  main.mimeType = CatalogMimeType;

  plat::DesktopEntry sample;
  sample.name = "sample.rbf";
  sample.argv = {program, targetDir + "sample.rbf"};

  plat::DesktopEntry help;
  help.name = "Reelbook Help";
  help.argv = {"xdg-open", targetDir + "share/reelbook/help/index.html"};

  plat::DesktopEntry readme;
  readme.name = "readme.txt";
  readme.argv = {"xdg-open", targetDir + "readme.txt"};

  return {{ProgramEntryFile, main},
          {"reelbook-sample.desktop", sample},
          {"reelbook-help.desktop", help},
          {"reelbook-readme.desktop", readme}};
}

namespace {

bool writeEntry(const std::string& file, const plat::DesktopEntry& entry, std::string* error) {
  return plat::replaceFile(plat::xdgDataHome() + "/applications/" + file,
                           plat::desktopEntryText(entry), error);
}

}  // namespace

// Stops at the first step that fails. The entry file is written first because the default
// application set at the end refers to it by name.
bool WriteAssociation(const std::string& targetDir, std::string* error) {
  const auto items = GroupItems(targetDir);
  return writeEntry(items[0].first, items[0].second, error) &&
         plat::registerMimeType("reelbook", CatalogMimeType, "Reelbook catalog", "*.rbf", error) &&
         plat::setDefaultApplication(CatalogMimeType, ProgramEntryFile, error);
}

// Writes the program's entry a second time with the same content. The menu comes last, once the
// entries it lists exist.
bool CreateProgramGroup(const std::string& targetDir, std::string* error) {
  std::vector<std::string> files;
  for (const auto& [file, entry] : GroupItems(targetDir)) {
    if (!writeEntry(file, entry, error)) return false;
    files.push_back(file);
  }
  return plat::writeMenuFolder("reelbook.menu", "reelbook.directory", GroupName, files, error);
}
