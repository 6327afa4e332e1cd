// The default label fonts (their reader and writer) and the font groups file.
#include "reelbook/tools/fontgroups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/dirs.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "reelbook/app/globals.h"

namespace {

// The settings are read into a buffer of this size, as the old program read them.
constexpr int kValueBuffer = 64;
// One byte of the field is kept for the terminator.
constexpr std::size_t kFaceChars = sizeof(rbLOGFONT::lfFaceName) - 1;

// Sizes are stored through setters: the record is packed, so a pointer or
// reference to one of its 16-bit fields would be misaligned.
using SizeSetter = void (*)(TAPE&, std::int16_t);

// One row per key. The setters stand in the order in which the sizes follow the face in the key's
// text, so swapping them would swap the two sizes in the settings.
struct DefaultKey {
  const char* key;
  // Must hold a face and one size for each setter of the row: ReadDefaultLabelFonts indexes these
  // sizes without checking how many there are.
  const char* builtIn;
  int slot;           // the font record that gets the face
  SizeSetter first;
  SizeSetter second;  // null for the keys with one size
};

// WriteDefaultLabelFonts pairs its values with these rows by index, so a row added or moved here
// must be added or moved there too. The slot is not the row number: Artist is the third row and
// uses font 5.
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
  // Skipping an empty part moves the later ones forward: "24,,26" gives 24 and 26, while ",26"
  // gives 26 as the first size.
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
  // Without a comma the whole value is the face and rest is empty, so the sizes come from the
  // built-in text. " Arial ,24,26" gives "Arial" and leaves "24,26" in rest.
  const std::size_t comma = value.find(',');
  std::string face = value.substr(0, comma);
  rest = comma == std::string::npos ? std::string() : value.substr(comma + 1);
  const std::size_t first = face.find_first_not_of(' ');
  // A blank face returns empty only after rest is set, so the sizes behind a missing face still
  // count.
  if (first == std::string::npos) return {};
  return face.substr(first, face.find_last_not_of(' ') - first + 1);
}

// A size part as a number, or false when it does not begin with one.
bool sizeOf(const std::string& part, std::int16_t& size) {
  const char* text = part.c_str();
  char* end = nullptr;
  // strtol stops at the first character that is no digit, so "24pt" gives 24 and "pt" fails. On
  // failure size keeps its value. A number out of range is clamped rather than wrapped: 40000
  // becomes 32767.
  const long value = std::strtol(text, &end, 10);
  if (end == text) return false;
  size = static_cast<std::int16_t>(std::clamp<long>(value, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
  return true;
}

}  // namespace

// Each part falls back by itself. If Date/Set holds "Courier New,20", the face is Courier New, the
// front size 20, and the spine size 26 from the built-in "Arial,24,26".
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
      // The index test comes first, so a missing part is never read. A given 0 is a number and is
      // kept.
      if (i >= given.size() || !sizeOf(given[i], size)) sizeOf(builtIn[i], size);
      setters[i](tape, size);
    }
  }
}

bool WriteDefaultLabelFonts(const TAPE& tape) {
  auto face = [&](int slot) {
    return plat::fieldText(tape.fonts[slot].lfFaceName, sizeof tape.fonts[slot].lfFaceName);
  };
  auto text = [](const std::string& f, int a) { return f + "," + std::to_string(a); };
  // One text per row of kKeys, in the same order, with the sizes in the order of the row's
  // setters, so that ReadDefaultLabelFonts puts each back where it came from.
  const std::string values[] = {
      text(face(0), tape.dateSetFrontSize) + "," + std::to_string(tape.fonts[0].lfHeight),
      text(face(1), tape.fonts[1].lfHeight) + "," + std::to_string(tape.locationSpineSize),
      text(face(5), tape.fonts[5].lfHeight),
      text(face(2), tape.fonts[2].lfHeight),
      text(face(4), tape.fonts[4].lfHeight),
      text(face(3), tape.fonts[3].lfHeight),
  };
  bool written = true;
  // The write stands before written in the condition, so a failed key does not keep the later ones
  // from being written, and the failure is still returned.
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    written = plat::writeProfileString(DEFAULT_LABEL_FONTS_SECTION, kKeys[i].key, values[i].c_str(),
                                       IniFileName) &&
              written;
  return written;
}

// --- the font groups file -------------------------------------------------------------

namespace {

// The 64-bit type makes every offset computed from it 64-bit, even when n is an int.
constexpr std::int64_t kGroupSize = sizeof(FONTGROUP);

// 1000 bytes give 2 records, with 64 bytes that do not count. A length of -1 gives 0, because
// integer division truncates toward zero.
int countOf(std::int64_t length) {
  return static_cast<int>(std::min<std::int64_t>(length / kGroupSize, 32767));
}

}  // namespace

std::string FontGroupsPath() {
  const std::string settings = plat::settingsFilePath(FONT_GROUPS_FILE);
  if (plat::fileExists(settings)) return settings;
  std::error_code error;
  // The error code form does not throw; on an error this place is skipped.
  const std::string here = std::filesystem::absolute(FONT_GROUPS_FILE, error).string();
  if (!error && plat::fileExists(here)) return here;
  const std::string beside = plat::programDirectory() + "/" + FONT_GROUPS_FILE;
  if (plat::fileExists(beside)) return beside;
  return settings;
}

int CountFontGroups() {
  const std::string path = FontGroupsPath();
  const std::int64_t length = plat::fileLength(path);
  if (length >= 0) return countOf(length);
  // The settings directory has to be there before a file can be created in it.
  plat::ensureSettingsDirectory();
  plat::File file;
  if (!file.open(path, plat::FileMode::Create) || !file.close()) return -1;
  return 0;
}

bool ReadFontGroup(int n, FONTGROUP& group) {
  if (n < 0) return false;
  plat::File file;
  // Read into a local record first, so that a short read, such as one past the end, leaves group
  // untouched.
  FONTGROUP read;
  if (!file.open(FontGroupsPath(), plat::FileMode::Read) || !file.seek(n * kGroupSize) ||
      file.read(&read, sizeof read) != kGroupSize)
    return false;
  std::memcpy(static_cast<void*>(&group), &read, sizeof group);
  return true;
}

// n is not compared with the count here, so the caller must keep it at or below the count. Sync
// and close are part of the result: an error that shows up only there still gives false.
bool WriteFontGroup(int n, const FONTGROUP& group) {
  if (n < 0) return false;
  plat::File file;
  // A write cut short leaves the group as it was.
  return file.open(FontGroupsPath(), plat::FileMode::ReadWrite) &&
         file.replaceAt(static_cast<std::int64_t>(n) * kGroupSize, &group, sizeof group) && file.sync() &&
         file.close();
}

bool RemoveFontGroupRecord(int n) {
  const std::string path = FontGroupsPath();
  plat::File file;
  if (n < 0 || !file.open(path, plat::FileMode::Read)) return false;
  const int count = countOf(file.size());
  if (n >= count) return false;
  std::vector<char> records(static_cast<std::size_t>(count * kGroupSize));
  if (!file.seek(0) || file.read(records.data(), records.size()) != static_cast<std::int64_t>(records.size()))
    return false;
  // All records are in memory now, so the file is closed before the writer replaces it.
  file.close();
  // With 4 records and n = 1 this takes out bytes 468 to 935, and records 2 and 3 become 1 and 2.
  records.erase(records.begin() + n * kGroupSize, records.begin() + (n + 1) * kGroupSize);
  plat::AtomicFileWriter writer;
  return writer.open(path) && writer.write(records.data(), records.size()) && writer.commit();
}
