// Fuzz target: the settings engine and the program's readers of the settings
// file. Every section and key of the input is read in each form; a write
// changes its own key and no other value; the start-up reads (frame settings,
// list layouts, default label fonts) and the preferences' write-through run
// on the input.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/core/profile.h"
#include "rbtape/rbtape.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/globals.h"
#include "reelbook/app/settings.h"
#include "reelbook/tools/fontgroups.h"

namespace {

std::vector<std::string> names(const std::string& list) {
  std::vector<std::string> out;
  for (std::size_t pos = 0; pos < list.size();) {
    std::size_t end = list.find('\0', pos);
    if (end == std::string::npos) end = list.size();
    out.emplace_back(list.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

using Values = std::vector<std::pair<std::string, std::string>>;

// Every section's keys with the value the engine gives for them.
Values everything(const char* file) {
  Values all;
  for (const std::string& section : names(plat::readProfileString(nullptr, nullptr, "", file)))
    for (const std::string& key :
         names(plat::readProfileString(section.c_str(), nullptr, "", file))) {
      // A name that holds a NUL byte comes out of a list in pieces, as the
      // list form has always had it; such pieces name no key.
      std::string value = plat::readProfileString(section.c_str(), key.c_str(), "\x01", file);
      if (value != "\x01") all.emplace_back(section + "]" + key, std::move(value));
    }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeFile(fuzz::home() + "/" + IniFileName, data, size);
  const char* file = IniFileName;

  const Values before = everything(file);
  for (const auto& [where, value] : before) {
    const std::string section = where.substr(0, where.find(']'));
    const std::string key = where.substr(where.find(']') + 1);
    char buffer[16];
    const int n = plat::readProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer, file);
    fuzz::check(n >= 0 && n < static_cast<int>(sizeof buffer) && buffer[n] == '\0', "cut read");
    fuzz::check(std::string_view(buffer, static_cast<std::size_t>(n)) ==
                    std::string_view(value).substr(0, sizeof buffer - 1),
                "cut read is no prefix of the value");
    plat::readProfileInt(section.c_str(), key.c_str(), 7, file);
  }
  char list[24];
  plat::readProfileString(nullptr, nullptr, "", list, sizeof list, file);
  fuzz::check(list[sizeof list - 1] == '\0' || std::memchr(list, '\0', sizeof list), "list read");

  // A key of its own in the first section: it reads back, and nothing else changes.
  if (!before.empty()) {
    const std::string section = before.front().first.substr(0, before.front().first.find(']'));
    if (plat::writeProfileString(section.c_str(), "FuzzProbeKey", "probe value", file)) {
      fuzz::check(plat::readProfileString(section.c_str(), "FuzzProbeKey", "", file) == "probe value",
                  "written value does not read back");
      // Key names compare without regard to case (a piece of a name with a
      // NUL in it may spell the probe's key too).
      auto probe = [&section](const std::string& where) {
        if (where.compare(0, section.size() + 1, section + "]") != 0) return false;
        std::string key = where.substr(section.size() + 1);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key == "fuzzprobekey";
      };
      Values without;
      for (auto& entry : everything(file))
        if (!probe(entry.first)) without.push_back(std::move(entry));
      Values old;
      for (const auto& entry : before)
        if (!probe(entry.first)) old.push_back(entry);
      fuzz::check(without == old, "a write changed another value");
    }
  }

  // The program's own readers, and on one input in eight the preferences
  // written through: each key is a rewrite of its own, and the rewrites
  // would set the pace of the whole run.
  ReadCool3D();
  ReadFrameSettings();
  LISTDATA layout[LIST_COLUMNS_MAX];
  for (std::int16_t kind = 0; kind < 5; ++kind) {
    const std::int16_t columns = FILLALISTSTRUCTURE(layout, kind);
    fuzz::check(columns >= 0 && columns <= LIST_COLUMNS_MAX, "column count");
    for (int i = 0; i < columns; ++i)
      fuzz::check(layout[i].columnType >= -1 && layout[i].columnType < COLUMN_TYPES, "column type");
  }
  TAPE tape;
  tape.ClearData();
  ReadDefaultLabelFonts(tape);
  for (const rbLOGFONT& font : tape.fonts)
    fuzz::check(std::memchr(font.lfFaceName, '\0', sizeof font.lfFaceName), "face without end");
  if (size % 8 != 0) return 0;
  WritePreferenceSettings();
  if (!WriteDefaultLabelFonts(tape)) return 0;
  TAPE again;
  again.ClearData();
  ReadDefaultLabelFonts(again);
  for (int i = 0; i < 6; ++i)
    fuzz::check(std::strcmp(tape.fonts[i].lfFaceName, again.fonts[i].lfFaceName) == 0 &&
                    tape.fonts[i].lfHeight == again.fonts[i].lfHeight,
                "default label fonts do not read back", std::to_string(i));
  return 0;
}
