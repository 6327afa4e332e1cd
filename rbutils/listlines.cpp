// List lines: the column vocabulary, the column layouts kept in the settings
// and the building of one tape's line in a list box.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/fieldtext.h"
#include "platform/core/profile.h"
#include "platform/gui/controls.h"
#include "platform/gui/font.h"
#include "rbutils/rbutils.h"

namespace {

constexpr const char* kSettingsFile = "reelbook.ini";

struct Column {
  const char* name;
  std::int16_t width;
};

constexpr Column kColumns[COLUMN_TYPES] = {
    {"Artist", 20},     {"Date", 8},     {"Location", 41}, {"Source", 13}, {"Format", 10},
    {"Generation", 14}, {"Quality", 4},  {"Tapes", 20},    {"Times", 17},  {"[*None*]", 0},
};

constexpr const char* kSections[] = {"MainListBox", "SongSearchListBox", "MultiSearchListBox",
                                     "DataSearchListBox"};

int columnCount(int listKind) { return listKind < 1 ? 6 : 3; }

bool validType(int t) { return t >= 0 && t < COLUMN_TYPES; }

// Pads a text field in place with blanks up to `width` characters; the field
// has room for width + 1 bytes. A longer text stays as it is.
void padField(char* field, std::size_t fieldSize, std::size_t width) {
  std::size_t n = plat::fieldLength(field, fieldSize);
  if (n >= width) return;
  std::memset(field + n, ' ', width - n);
  field[width] = '\0';
}

void padText(std::string& text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
}

}  // namespace

const char* COLUMNNAME(int columnType) { return validType(columnType) ? kColumns[columnType].name : ""; }

std::int16_t COLUMNWIDTH(int columnType) { return validType(columnType) ? kColumns[columnType].width : 0; }

const char* LISTSECTION(int listKind) { return listKind >= 0 && listKind <= 3 ? kSections[listKind] : ""; }

std::int16_t FILLALISTSTRUCTURE(LISTDATA* layout, std::int16_t listKind) {
  const int n = columnCount(listKind);
  for (int j = 0; j < n; ++j) layout[j] = {nullptr, -1, 0};
  for (int j = 0; j < n; ++j) {
    char key[16];
    std::snprintf(key, sizeof key, "Column%d", j + 1);
    char value[31];
    plat::readProfileString(LISTSECTION(listKind), key, kColumns[j].name, value, sizeof value,
                            kSettingsFile);
    // The last type whose name contains the value wins, so "Loc" is Location
    // and an empty value is "[*None*]".
    for (int i = 0; i < COLUMN_TYPES; ++i) {
      if (std::strstr(kColumns[i].name, value)) {
        layout[j].columnType = static_cast<std::int16_t>(i);
        layout[j].width = kColumns[i].width;
      }
    }
  }
  return SAVEALISTSTRUCTURE(layout, listKind);
}

std::int16_t SAVEALISTSTRUCTURE(LISTDATA* layout, std::int16_t listKind) {
  const int n = columnCount(listKind);
  for (int j = 0; j < n; ++j) {
    // A column no name matched is shown as nothing and stored as such.
    if (!validType(layout[j].columnType)) layout[j].columnType = COLUMN_NONE;
    const Column& column = kColumns[layout[j].columnType];
    char key[16];
    std::snprintf(key, sizeof key, "Column%d", j + 1);
    plat::writeProfileString(LISTSECTION(listKind), key, column.name, kSettingsFile);
    layout[j].width = column.width;
  }
  return static_cast<std::int16_t>(n);
}

int WRITELISTENTRY(std::int16_t columns, std::int16_t mode, LISTDATA* layout, TAPE& tape,
                   std::int16_t insertPosition, TListBox& listBox, plat::BlockHandle& qualityTable,
                   std::int16_t qualityScale, TFont& font, char dateSeparator) {
  const int n = columns < 0 ? 0 : columns > LIST_COLUMNS_MAX ? LIST_COLUMNS_MAX : columns;

  // All six texts every time: the lengths and the grade are repaired in the
  // record whether their columns are shown or not.
  char buffer[32];
  std::string texts[COLUMN_TYPES];
  texts[COLUMN_DATE] = tape.ShortDate(buffer, dateSeparator);
  texts[COLUMN_GENERATION] = tape.Generation(buffer);
  texts[COLUMN_SOURCE] = tape.Source(buffer);
  texts[COLUMN_TIMES] = tape.GetTimeString(buffer);
  texts[COLUMN_QUALITY] = tape.QualityOfTape(buffer, qualityTable, qualityScale);
  texts[COLUMN_FORMAT] = tape.Format(buffer);

  std::string& tapes = texts[COLUMN_TAPES];
  tapes = tape.Tape1Type(buffer);
  if (*tape.Tape2Type(buffer)) {
    if (tape.tape1TypeIndex > 0) tapes += ", ";
    tapes += buffer;
  }

  std::string line;
  for (int i = 0; i < n; ++i) {
    LISTDATA& column = layout[i];
    const int type = column.columnType;
    if (!validType(type) || type == COLUMN_NONE) {
      column.text = nullptr;
      continue;
    }
    std::string text;
    if (type == COLUMN_ARTIST) {
      padField(tape.artist, sizeof tape.artist, kColumns[type].width);
      text.assign(tape.artist, plat::fieldLength(tape.artist, sizeof tape.artist));
    } else if (type == COLUMN_LOCATION) {
      padField(tape.location, sizeof tape.location, kColumns[type].width);
      text.assign(tape.location, plat::fieldLength(tape.location, sizeof tape.location));
    } else {
      text = texts[type];
      if (type != COLUMN_TIMES) padText(text, static_cast<std::size_t>(kColumns[type].width));
    }
    if (!text.empty()) {
      line += text;
      line += "  ";
    }
    // The built texts die with this call; only the record's own fields outlive it.
    column.text = type == COLUMN_ARTIST ? tape.artist : type == COLUMN_LOCATION ? tape.location : nullptr;
  }

  if (mode == LISTENTRY_ADD)
    listBox.AddString(line.c_str());
  else if (mode == LISTENTRY_INSERT)
    listBox.InsertString(line.c_str(), insertPosition);
  return font.GetTextExtent(line.c_str(), static_cast<int>(line.size())).cx;
}
