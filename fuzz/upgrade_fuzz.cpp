// Fuzz target: the conversion of an older catalog. The per-record converters
// take every record of the input; the whole-file conversion that the header
// asks for runs on the file. Afterwards the file is either the new current
// catalog or, byte for byte, the input, and nothing else is left beside it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz/fuzzsupport.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/upgrade.h"

namespace {

int filesIn(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = fuzz::home() + "/upgrade";
  static const bool made = std::filesystem::create_directories(dir) || true;
  (void)made;
  const std::string path = dir + "/old.rbf";
  fuzz::writeFile(path, data, size);
  const std::string before(reinterpret_cast<const char*>(data), size);

  const std::size_t records = size / TAPE_RECORD_SIZE;
  for (std::size_t n = 0; n < records; ++n) {
    TAPE tape;
    std::memcpy(static_cast<void*>(&tape), data + n * TAPE_RECORD_SIZE, sizeof tape);
    TAPE other(tape);
    ConvertHeaderlessTape(tape);
    ConvertTapeTo100(other);
  }
  if (records == 0) return 0;

  TAPE header;
  std::memcpy(static_cast<void*>(&header), data, sizeof header);
  const CATALOGKIND kind = CLASSIFYCATALOG(header);
  if (kind == CATALOG_UNKNOWN) return 0;
  const bool headerless = kind == CATALOG_HEADERLESS;
  const UpgradeResult result = headerless ? RebuildHeaderlessCatalog(path, nullptr)
                                          : ConvertCatalogTo100(path, nullptr);
  const std::string after = fuzz::readFile(path);
  fuzz::check(filesIn(dir) == 1, "a file left beside the catalog");
  if (!result.ok()) {
    fuzz::check(after == before, "a failed conversion changed the file");
    return 0;
  }
  if (kind == CATALOG_CURRENT) {
    fuzz::check(result.status == UpgradeStatus::AlreadyCurrent && after == before,
                "a current file was rewritten");
    return 0;
  }
  const std::size_t expected = records + (headerless ? 1 : 0);
  // The rebuild drops a piece of a record at the end; the conversion keeps it.
  fuzz::check(after.size() == (headerless ? expected * TAPE_RECORD_SIZE : size),
              "converted length", std::to_string(after.size()));
  fuzz::check(result.records == static_cast<std::int32_t>(expected), "converted record count");
  TAPE converted;
  std::memcpy(static_cast<void*>(&converted), after.data(), sizeof converted);
  fuzz::check(CLASSIFYCATALOG(converted) == CATALOG_CURRENT, "converted file is not current");
  return 0;
}
