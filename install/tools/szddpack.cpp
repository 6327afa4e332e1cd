// szddpack: compresses files into the distribution directory, each under its
// compressed name ("sample.rbf" -> "sample.rb_"), for the build's
// distribution target.
//   szddpack <directory> <file>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/setup/desktopfiles.h"
#include "platform/setup/szdd.h"

// Packs each named file whole: compressedName gives the new name and the character it drops,
// compressSzdd stores that character with the data, and replaceFile writes the result into the
// directory. The first file that cannot be read or written ends the run with status 1, and those
// packed before it stay.
int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: szddpack <directory> <file>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "szddpack: cannot read %s\n", argv[i]);
      return 1;
    }
    const plat::Bytes data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    char missing = 0;
    const std::string name =
        plat::compressedName(std::filesystem::path(argv[i]).filename().string(), &missing);
    // InstalledNameInFolder later reads this character from the header to rebuild the full name.
    const plat::Bytes packed = plat::compressSzdd(data, missing);
    std::string error;
    if (!plat::replaceFile(std::string(argv[1]) + "/" + name, std::string(packed.begin(), packed.end()),
                           &error)) {
      std::fprintf(stderr, "szddpack: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
