// List lines: the column vocabulary, the column layouts kept in the settings
// and the building of one tape's line in a list box.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The value texts of the record come in 32-byte buffers.
constexpr std::size_t kTextBuffer = 32;
// A column's text: at most a full artist field twice with ", " between (a
// tapes text whose set names are both the artist).
constexpr std::size_t kPieceMax = 2 * sizeof(TAPE::artist) + 3;

// The line of six columns, each followed by two blanks.
struct LineBuffer {
  char text[LIST_COLUMNS_MAX * (kPieceMax + 2) + 1];
  std::size_t size = 0;

  void append(const char* piece, std::size_t n) {
    std::memcpy(text + size, piece, n);
    size += n;
  }
  // Appends a text padded with blanks to `pad` characters and returns its
  // width in 64ths of a pixel.
  std::int64_t appendMeasured(const char* piece, std::size_t pad, const TFont& font,
                              std::int64_t blank) {
    const std::size_t n = ::strnlen(piece, kPieceMax);
    append(piece, n);
    const std::size_t blanks = n < pad ? pad - n : 0;
    std::memset(text + size, ' ', blanks);
    size += blanks;
    return font.GetTextWidth64(piece, static_cast<int>(n)) + static_cast<std::int64_t>(blanks) * blank;
  }
};

// Tapes text: the set name of tape 1, then ", " (only when tape 1 has a set)
// and the set name of tape 2 when it has one.
void tapesText(TAPE& tape, char* text) {
  char second[kTextBuffer];
  tape.Tape1Type(text);
  if (*tape.Tape2Type(second)) {
    std::size_t n = std::strlen(text);
    if (tape.tape1TypeIndex > 0) {
      std::memcpy(text + n, ", ", 2);
      n += 2;
    }
    std::strcpy(text + n, second);
  }
}

// A column text that depends only on a few small fields of the record
// (source, format, generation, times), padded, with its width in one font.
// Catalogs repeat these values from line to line, so each is made and
// measured once and then taken from a small table keyed by the fields.
struct Piece {
  bool used = false;
  std::uint64_t key = 0;
  std::uint64_t fontId = 0;
  // Times: the lengths as the text repaired them (above 999 is 0).
  std::int16_t time1 = 0, time2 = 0;
  std::size_t size = 0;
  char text[kTextBuffer + 20];
  std::int64_t width64 = 0;
};

// One table per column type, open addressing: a catalog has a few dozen
// values of each, so a table that fills to half is simply emptied.
constexpr std::size_t kSlots = 256;
struct PieceTable {
  Piece slots[kSlots];
  std::size_t used = 0;
};
PieceTable tables[4];  // source, format, generation, times

PieceTable& tableFor(int type) {
  switch (type) {
    case COLUMN_SOURCE: return tables[0];
    case COLUMN_FORMAT: return tables[1];
    case COLUMN_GENERATION: return tables[2];
    default: return tables[3];
  }
}

std::uint64_t pieceKey(int type, const TAPE& tape) {
  auto u16 = [](std::int16_t v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
  switch (type) {
    case COLUMN_SOURCE: return u16(tape.sourceIndex);
    case COLUMN_GENERATION: return u16(tape.generationIndex);
    case COLUMN_FORMAT:
      return static_cast<std::uint8_t>(tape.formatCode[0]) |
             static_cast<std::uint64_t>(static_cast<std::uint8_t>(tape.formatCode[1])) << 8;
    default:  // times
      return u16(tape.tape1Time) | u16(tape.tape2Time) << 16 | u16(tape.arrangement) << 32;
  }
}

const Piece& cachedPiece(int type, TAPE& tape, const TFont& font) {
  const std::uint64_t key = pieceKey(type, tape);
  const std::uint64_t fontId = font.MetricsId();
  PieceTable& table = tableFor(type);
  auto slotOf = [&] { return ((key ^ fontId << 48) * 0x9E3779B97F4A7C15ull >> 56) % kSlots; };
  std::size_t at = slotOf();
  for (; table.slots[at].used; at = (at + 1) % kSlots) {
    const Piece& piece = table.slots[at];
    if (piece.key == key && piece.fontId == fontId) {
      if (type == COLUMN_TIMES) {
        tape.tape1Time = piece.time1;
        tape.tape2Time = piece.time2;
      }
      return piece;
    }
  }
  if (table.used >= kSlots / 2) {
    for (Piece& p : table.slots) p.used = false;
    table.used = 0;
    at = slotOf();
  }
  ++table.used;
  Piece& piece = table.slots[at];
  char text[kTextBuffer];
  switch (type) {
    case COLUMN_SOURCE: tape.Source(text); break;
    case COLUMN_GENERATION: tape.Generation(text); break;
    case COLUMN_FORMAT: tape.Format(text); break;
    default: tape.GetTimeString(text); break;
  }
  piece.used = true;
  piece.key = key;
  piece.fontId = fontId;
  piece.time1 = tape.tape1Time;
  piece.time2 = tape.tape2Time;
  const std::size_t n = ::strnlen(text, kTextBuffer - 1);
  // Every column but the times is padded to its width.
  const std::size_t width = type == COLUMN_TIMES ? 0 : static_cast<std::size_t>(kColumns[type].width);
  const std::size_t size = std::max(n, width);
  std::memcpy(piece.text, text, n);
  std::memset(piece.text + n, ' ', size - n);
  piece.size = size;
  piece.width64 = font.GetTextWidth64(piece.text, static_cast<int>(size));
  return piece;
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

  // The lengths and the grade are repaired in the record whether their
  // columns are shown or not. (A copy: a later column may take its slot.)
  const Piece times = cachedPiece(COLUMN_TIMES, tape, font);
  char quality[kTextBuffer];
  tape.QualityOfTape(quality, qualityTable, qualityScale);
  // The set names before the artist is padded: a set named after the artist
  // shows it as stored.
  char tapes[kPieceMax];
  tapesText(tape, tapes);

  const std::int64_t blank = font.GetTextWidth64(" ", 1);
  LineBuffer line;
  std::int64_t width = 0;
  for (int i = 0; i < n; ++i) {
    LISTDATA& column = layout[i];
    const int type = column.columnType;
    if (!validType(type) || type == COLUMN_NONE) {
      column.text = nullptr;
      continue;
    }
    const std::size_t pad = static_cast<std::size_t>(kColumns[type].width);
    const std::size_t before = line.size;
    switch (type) {
      case COLUMN_ARTIST:
      case COLUMN_LOCATION: {
        char* field = type == COLUMN_ARTIST ? tape.artist : tape.location;
        const std::size_t size = type == COLUMN_ARTIST ? sizeof tape.artist : sizeof tape.location;
        const std::size_t stored = plat::fieldLength(field, size);
        padField(field, size, pad);
        line.append(field, plat::fieldLength(field, size));
        width += font.GetTextWidth64(field, static_cast<int>(stored)) +
                 static_cast<std::int64_t>(line.size - before - stored) * blank;
        break;
      }
      case COLUMN_DATE: {
        char date[kTextBuffer];
        tape.ShortDate(date, dateSeparator);
        width += line.appendMeasured(date, pad, font, blank);
        break;
      }
      case COLUMN_QUALITY:
        width += line.appendMeasured(quality, pad, font, blank);
        break;
      case COLUMN_TAPES:
        width += line.appendMeasured(tapes, pad, font, blank);
        break;
      default: {
        // Source, format, generation and times: a few values, each made and
        // measured once.
        const Piece& piece = type == COLUMN_TIMES ? times : cachedPiece(type, tape, font);
        line.append(piece.text, piece.size);
        width += piece.width64;
        break;
      }
    }
    // An empty text (no lengths) gives nothing, not even its two blanks.
    if (line.size > before) {
      line.append("  ", 2);
      width += 2 * blank;
    }
    // The built texts die with this call; only the record's own fields outlive it.
    column.text = type == COLUMN_ARTIST ? tape.artist : type == COLUMN_LOCATION ? tape.location : nullptr;
  }
  line.text[line.size] = '\0';

  if (mode == LISTENTRY_ADD)
    listBox.AddString(line.text);
  else if (mode == LISTENTRY_INSERT)
    listBox.InsertString(line.text, insertPosition);
  return RoundedTextWidth(width);
}
