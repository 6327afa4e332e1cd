// Creating a new catalog file (QdeckMain::NewCatalogFile, newcatalog.cpp):
// the name it gets from the name chosen in the save dialog.
#pragma once

#include <string>

// Catalog files end in ".rbf": an extension of the chosen file's name (from
// its last '.') is replaced by it, a name without one gets it appended. The
// folders and the case of the name are kept as chosen.
std::string NewCatalogFileName(const std::string& chosen);
