// Loading the jam-code table from the settings file and storing it back.
//
// One code is the line "JamCode<n>=" of [Jam-Codes]: eleven fields separated
// by commas, the name, the face, the symbol ("*none*" when empty), then
// excludeFromSearch, precedesSong, songOnNextLine, symbolWeight, symbolItalic,
// superscript, blankLineBefore and symbolPadding as signed decimals
// (symbolWidth is measured while drawing and never stored). Its description
// is "JCDescript<n>" of [Jam-Code Descriptions].
//
// Commas inside texts. The reader splits at every comma and skips empty
// fields, so a name, face or symbol holding a comma is stored with each comma
// written as the four characters \x2C, and decoded on load. A backslash alone
// is no escape character: it is one of the symbols offered in the dialog, and
// an old line such as "Slash,Arial,\,0,1,0,400,0,0,0,1" must keep its symbol.
// Only the two sequences \x2C (comma) and \x5C (backslash) are decoded, and
// the store writes \x5C only for a backslash that would otherwise begin one
// of them. So texts without commas are stored exactly as they always were, and
// existing lines read as they always did unless a text literally holds \x2C
// or \x5C.
#include "reelbook/tools/jamcodes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fieldtext.h"
#include "platform/core/memblock.h"
#include "platform/core/profile.h"
#include "reelbook/app/globals.h"

namespace {

constexpr std::size_t kRecordSize = sizeof(JAMCODE);
constexpr std::string_view kCommaEscape = "\\x2C";
constexpr std::string_view kBackslashEscape = "\\x5C";

JAMCODE* recordAt(std::uint8_t* table, int n) { return reinterpret_cast<JAMCODE*>(table) + n; }

std::string keyName(const char* stem, int n) { return stem + std::to_string(n); }

// --- reading ---------------------------------------------------------------------

// The fields of a line: runs of commas count as one, leading commas are skipped.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(',', pos);
    if (end == std::string_view::npos) end = line.size();
    if (end > pos) fields.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return fields;
}

std::string decodeText(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size();) {
    std::string_view rest = field.substr(i, kCommaEscape.size());
    if (rest == kCommaEscape) {
      text += ',';
      i += kCommaEscape.size();
    } else if (rest == kBackslashEscape) {
      text += '\\';
      i += kBackslashEscape.size();
    } else {
      text += field[i++];
    }
  }
  return text;
}

// Copies a text into a field, cut so that the terminator always fits.
template <std::size_t Width>
void setText(char (&field)[Width], const std::string& text) {
  plat::setFieldText(field, Width, text.substr(0, Width - 1).c_str());
}

// A field as a number the way the old reader took it: blanks, a sign, the
// leading digits; the low 16 bits of the value, 0 without digits.
std::int16_t fieldNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::uint16_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    value = static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(field[i] - '0'));
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

// Reads code n from the settings into an all-zero record; false when the
// table ends before it. The whole line is read: a store may write lines
// longer than the 79 characters the old reader took.
bool readJamCode(int n, JAMCODE& code) {
  std::string line =
      plat::readProfileString(JAM_CODES_SECTION, keyName("JamCode", n).c_str(), "", IniFileName);
  std::vector<std::string_view> fields = splitFields(line);
  // No name (an empty value, or nothing but commas) ends the codes, as an
  // empty codeName does for every reader of the table.
  if (fields.empty()) return false;
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  // A name that the record cannot hold (a NUL byte first) ends them too: the
  // count must never include a record that the readers take for the end.
  setText(code.codeName, decodeText(field(0)));
  if (plat::fieldLength(code.codeName, sizeof code.codeName) == 0) return false;

  plat::readProfileString(JAM_CODE_DESCRIPTIONS_SECTION, keyName("JCDescript", n).c_str(),
                          NO_DESCRIPTION_TEXT, code.description, sizeof code.description,
                          IniFileName);

  setText(code.symbolFace, decodeText(field(1)));
  if (field(2).find(NO_SYMBOL_TEXT) == std::string_view::npos)
    setText(code.symbolText, decodeText(field(2)));

  code.excludeFromSearch = fieldNumber(field(3));
  code.precedesSong = fieldNumber(field(4));
  code.songOnNextLine = fieldNumber(field(5));
  code.symbolWeight = fieldNumber(field(6));
  code.symbolItalic = fieldNumber(field(7));
  code.superscript = fieldNumber(field(8));
  code.blankLineBefore = fieldNumber(field(9)) == 1 ? 1 : 0;
  code.symbolPadding = fieldNumber(field(10)) == 1 ? 1 : 0;
  code.symbolWidth = 0;
  return true;
}

// --- storing -----------------------------------------------------------------------

// A text field as stored: cut as the reader cuts it, and without line breaks,
// which a settings line cannot hold (the write would fail and the text be lost).
template <std::size_t Width>
std::string storedText(const char (&field)[Width]) {
  std::string text(field, std::min(plat::fieldLength(field, Width), Width - 1));
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string encodeText(std::string_view text) {
  std::string field;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view rest = text.substr(i + 1, kCommaEscape.size() - 1);
    if (text[i] == ',')
      field += kCommaEscape;
    else if (text[i] == '\\' &&
             (rest == kCommaEscape.substr(1) || rest == kBackslashEscape.substr(1)))
      field += kBackslashEscape;
    else
      field += text[i];
  }
  return field;
}

// A value as written, so that it reads back as it is: the settings engine
// trims blanks and tabs off a value and takes off one pair of surrounding
// quotes, so a value that would lose either is put in quotes of its own. A
// blank name would otherwise vanish, and every later field slide one place.
std::string readsBack(std::string value) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                      value.back() == value.front();
  if (!value.empty() && (blank(value.front()) || blank(value.back()) || quoted))
    return '"' + value + '"';
  return value;
}

std::string textForm(const JAMCODE& code) {
  std::string face = storedText(code.symbolFace);
  std::string symbol = storedText(code.symbolText);
  // An empty face would leave an empty field, which the reader skips, and
  // every later field would slide one place; store the song-title font instead.
  if (face.empty()) face = SONGTITLE_FONT_FACE;
  if (symbol.empty()) symbol = NO_SYMBOL_TEXT;

  std::string line = encodeText(storedText(code.codeName));
  line += ',';
  line += encodeText(face);
  line += ',';
  line += encodeText(symbol);
  for (std::int16_t value :
       {code.excludeFromSearch, code.precedesSong, code.songOnNextLine, code.symbolWeight,
        code.symbolItalic, code.superscript, code.blankLineBefore, code.symbolPadding}) {
    line += ',';
    line += std::to_string(value);
  }
  return readsBack(line);
}

}  // namespace

void LoadJamCodes() {
  LabelPrefs.jamCodeCount = 0;

  // Record 0 and the zero record behind it, the smallest valid table.
  plat::BlockHandle table =
      plat::allocBlock(2 * kRecordSize, plat::BLOCK_MOVEABLE | plat::BLOCK_ZEROINIT);
  if (!table && JamCodeTable &&
      (plat::reallocBlock(JamCodeTable, 2 * kRecordSize) ||
       plat::blockSize(JamCodeTable) >= 2 * kRecordSize)) {
    // No memory for a new block: the old one is discarded anyway, so it
    // becomes the new table rather than leaving readers without one.
    table = JamCodeTable;
    JamCodeTable = nullptr;
    std::memset(plat::lockBlock(table), 0, plat::blockSize(table));
    plat::unlockBlock(table);
  }
  JamCodeTable = plat::freeBlock(JamCodeTable);
  JamCodeTable = table;
  if (!table) return;

  JAMCODE none{};
  setText(none.symbolFace, NO_JAM_CODE_FACE);
  std::memcpy(recordAt(plat::lockBlock(table), NO_JAM_CODE), &none, kRecordSize);
  plat::unlockBlock(table);

  for (int n = 1; n <= MAX_JAM_CODES; ++n) {
    JAMCODE code{};
    if (!readJamCode(n, code)) break;
    // Code n needs the zero record n + 1 behind it (but for the last code);
    // without room for it the table ends before code n.
    if (n < MAX_JAM_CODES && !plat::reallocBlock(table, (n + 2) * kRecordSize)) break;
    std::memcpy(recordAt(plat::lockBlock(table), n), &code, kRecordSize);
    plat::unlockBlock(table);
    ++LabelPrefs.jamCodeCount;
  }
}

bool WriteJamCodes() {
  // Without a table there is nothing to store, and the codes in the settings stay.
  if (!JamCodeTable) return true;

  // One rewrite for both sections: a store that cannot be written whole (a
  // full disk, a file that may not grow) leaves the old codes as they were.
  plat::ProfileBatch batch(IniFileName);
  batch.deleteSection(JAM_CODES_SECTION);
  batch.deleteSection(JAM_CODE_DESCRIPTIONS_SECTION);

  std::uint8_t* table = plat::lockBlock(JamCodeTable);
  const int records = static_cast<int>(plat::blockSize(JamCodeTable) / kRecordSize);
  const int last =
      std::min({static_cast<int>(LabelPrefs.jamCodeCount), MAX_JAM_CODES, records - 1});
  for (int n = 1; n <= last; ++n) {
    const JAMCODE& code = *recordAt(table, n);
    if (plat::fieldLength(code.codeName, sizeof code.codeName) == 0) break;
    batch.writeString(JAM_CODES_SECTION, keyName("JamCode", n).c_str(), textForm(code).c_str());
    batch.writeString(JAM_CODE_DESCRIPTIONS_SECTION, keyName("JCDescript", n).c_str(),
                      readsBack(storedText(code.description)).c_str());
  }
  plat::unlockBlock(JamCodeTable);
  return batch.commit();
}
