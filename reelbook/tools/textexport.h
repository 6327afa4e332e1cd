// The text export of a catalog, without its dialog: the column kinds and
// their cells, the line of one tape for the file and for the clipboard, the
// ".txt" name rule, the pass over the catalog and the editor's command.
//
// A line holds, for each of the six columns that gives a cell, the cell
// filled up with blanks to its width (a longer cell is never cut; the Sets
// cell is never filled) and after it the separator: the delimiter when the
// export is delimited, else two blanks, after the last cell too. A
// "[*None*]" column gives nothing. The file line ends in "\n"; the clipboard
// line in "\n\r", twice with the "CR + LF" ends. There is no heading line.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rbtape/rbtape.h"

class CatalogReader;
class TAPEFILTER;
namespace plat {
class AtomicFileWriter;
}

// The column kinds, in the order of the column combos.
enum : std::int16_t {
  EXPORT_ARTIST = 0,
  EXPORT_DATE = 1,
  EXPORT_LOCATION = 2,
  EXPORT_SOURCE = 3,
  EXPORT_FORMAT = 4,
  EXPORT_GENERATION = 5,
  EXPORT_QUALITY = 6,
  EXPORT_SETS = 7,
  EXPORT_TIMES = 8,
  EXPORT_NONE = 9,
  EXPORT_KIND_COUNT = 10,
};
inline constexpr int EXPORT_COLUMN_COUNT = 6;

// The column combos list the sort's field names (SortFieldNames), by kind.

// The width a kind's cell is filled up to; 0 for "[*None*]" and for a kind
// outside the table, which export nothing.
std::int16_t ExportColumnWidth(std::int16_t kind);

// ".txt" in place of the extension of the name's last part: cut at the last
// '.' of the last part that follows a character other than '.', and ".txt"
// appended. A last part without one gets ".txt" appended; an empty last
// part (empty name, a name ending in '/') or one of dots only stays as it is.
// The folders of the path are never touched.
std::string ForceTextExtension(const std::string& name);

struct TextExportOptions {
  std::int16_t kinds[EXPORT_COLUMN_COUNT] = {0, 1, 2, 3, 4, 5};
  bool delimited = false;
  std::string delimiter = "\t";  // the separator of a delimited export
  bool doubleLineEnds = false;   // clipboard lines end in "\n\r\n\r"
  bool useFilter = false;        // only the tapes the filter passes
};

class TextExportLine {
 public:
  // The texts that depend on one number alone (source, generation, quality,
  // format) are made once here, from DateSeparator, QualityTextTable and
  // UseLetterGradeSystem as they are now.
  explicit TextExportLine(const TextExportOptions& options);
  // The most bytes a line can take: a cell never passes 255 bytes.
  static constexpr std::size_t kCellMax = 255;
  static constexpr std::size_t kSeparatorMax = 2;
  static constexpr std::size_t kLineMax = EXPORT_COLUMN_COUNT * (kCellMax + kSeparatorMax) + 1;

  // Appends the tape's file line (with its "\n").
  void AppendFileLine(TAPE& tape, std::string& out);
  // Writes it at `at`, which has room for kLineMax bytes; returns its end.
  char* WriteFileLine(TAPE& tape, char* at);
  // Appends the clipboard form of the file line just made.
  void AppendClipboardLine(std::string_view fileLine, std::string& out) const;

 private:
  // Cells by index for the kinds whose text is a table entry, each filled
  // up and followed by its separator.
  static constexpr int kIndexedTexts = 32;

  char* AppendCell(char* at, const char* text, std::size_t length, std::int16_t width, bool filled) const;
  const std::string& FormatText(TAPE& tape);

  TextExportOptions options_;
  std::string separator_;
  std::vector<std::string> sources_, generations_, qualities_;
  std::vector<std::uint8_t> formatOfCode_;  // by the two code bytes: 1 + the text's place; 0 not yet made
  std::vector<std::string> formats_;
  std::int16_t widths_[EXPORT_COLUMN_COUNT];
};

struct TextExportResult {
  std::int32_t lines = 0;   // tapes exported
  bool stopped = false;     // the step callback stopped the pass
  bool writeFailed = false; // the file would not take a line; the pass ended there
  int error = 0;            // errno of the failed write
};

// Records 1 to records - 1 of the reader, in file order, each taken from
// the reader's own buffer (never CurrentTape); a record that cannot be read
// is passed over.
// With the filter only the tapes that pass it; without, every record,
// records marked deleted too. Lines go to the file and to the clipboard text
// when given. After each record step(record + 1) is asked whether to go on.
TextExportResult ExportCatalogText(CatalogReader& reader, std::int32_t records, const TextExportOptions& options,
                                   TAPEFILTER* filter, plat::AtomicFileWriter* file, std::string* clipboard,
                                   const std::function<bool(std::int32_t done)>& step);

// The argument vector that opens the file in the text editor: the program
// named by [Extensions] txt of win.ini (up to its first blank), or else the
// desktop's default application for text files, or else the desktop's
// opener xdg-open. The path is always one argument of its own.
std::vector<std::string> TextEditorCommand(const std::string& path);
