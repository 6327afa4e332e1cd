// The default label fonts: their reader.
#include "reelbook/tools/fontgroups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "reelbook/app/globals.h"

namespace {

// The settings are read into a buffer of this size, as the old program read them.
constexpr int kValueBuffer = 64;
constexpr std::size_t kFaceChars = sizeof(rbLOGFONT::lfFaceName) - 1;

// Sizes are stored through setters: the record is packed, so a pointer or
// reference to one of its 16-bit fields would be misaligned.
using SizeSetter = void (*)(TAPE&, std::int16_t);

struct DefaultKey {
  const char* key;
  const char* builtIn;
  int slot;           // the font record that gets the face
  SizeSetter first;
  SizeSetter second;  // null for the keys with one size
};

const DefaultKey kKeys[] = {
    {"Date/Set", "Arial,24,26", 0, [](TAPE& t, std::int16_t v) { t.dateSetFrontSize = v; },
     [](TAPE& t, std::int16_t v) { t.fonts[0].lfHeight = v; }},
    {"Location", "Times New Roman,24,16", 1, [](TAPE& t, std::int16_t v) { t.fonts[1].lfHeight = v; },
     [](TAPE& t, std::int16_t v) { t.locationSpineSize = v; }},
    {"Artist", "Times New Roman,30", 5, [](TAPE& t, std::int16_t v) { t.fonts[5].lfHeight = v; }, nullptr},
    {"SongTitles", "Times New Roman,16", 2, [](TAPE& t, std::int16_t v) { t.fonts[2].lfHeight = v; },
     nullptr},
    {"TapeData", "Arial,16", 4, [](TAPE& t, std::int16_t v) { t.fonts[4].lfHeight = v; }, nullptr},
    {"Comments", "Times New Roman,14", 3, [](TAPE& t, std::int16_t v) { t.fonts[3].lfHeight = v; },
     nullptr},
};

// The sizes behind the face, split at commas; empty parts are skipped, as the
// old reader skipped them.
std::vector<std::string> sizesOf(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (comma > start) parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

// The face: the text before the first comma, without surrounding blanks.
std::string faceOf(const std::string& value, std::string& rest) {
  const std::size_t comma = value.find(',');
  std::string face = value.substr(0, comma);
  rest = comma == std::string::npos ? std::string() : value.substr(comma + 1);
  const std::size_t first = face.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return face.substr(first, face.find_last_not_of(' ') - first + 1);
}

// A size part as a number, or false when it does not begin with one.
bool sizeOf(const std::string& part, std::int16_t& size) {
  const char* text = part.c_str();
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text) return false;
  size = static_cast<std::int16_t>(std::clamp<long>(value, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
  return true;
}

}  // namespace

void ReadDefaultLabelFonts(TAPE& tape) {
  for (const DefaultKey& k : kKeys) {
    char value[kValueBuffer] = "";
    plat::readProfileString(DEFAULT_LABEL_FONTS_SECTION, k.key, k.builtIn, value, sizeof value,
                            IniFileName);
    std::string givenRest, builtInRest;
    std::string face = faceOf(value, givenRest);
    const std::string builtInFace = faceOf(k.builtIn, builtInRest);
    if (face.empty()) face = builtInFace;
    face.resize(std::min(face.size(), kFaceChars));
    plat::setFieldText(tape.fonts[k.slot].lfFaceName, sizeof tape.fonts[k.slot].lfFaceName,
                       face.c_str());

    const std::vector<std::string> given = sizesOf(givenRest);
    const std::vector<std::string> builtIn = sizesOf(builtInRest);
    const SizeSetter setters[] = {k.first, k.second};
    for (std::size_t i = 0; i < 2; ++i) {
      if (!setters[i]) continue;
      std::int16_t size = 0;
      if (i >= given.size() || !sizeOf(given[i], size)) sizeOf(builtIn[i], size);
      setters[i](tape, size);
    }
  }
}
