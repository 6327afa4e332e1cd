// The text export's lines, its pass over the catalog and the editor's command.
#include "reelbook/tools/textexport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/desktopapps.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/globals.h"
#include "reelbook/tools/tapefilter.h"

namespace {

constexpr std::int16_t kWidths[EXPORT_KIND_COUNT] = {20, 8, 41, 11, 10, 14, 4, 14, 17, 0};
// File output goes out in pieces of this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

constexpr char kBlanks[64] = "                                                               ";

// A record's text field as a cell: the text (within the field) filled up
// with blanks to at least `width`. Both copies have a fixed size, so fields
// of every length cost the same; up to 2 N bytes are written, and the
// returned end may lie before the last of them.
template <std::size_t N>
char* fieldCell(char* at, const char (&field)[N], std::size_t width) {
  static_assert(N <= sizeof kBlanks && 2 * N <= TextExportLine::kCellMax);
  const std::size_t length = plat::fieldLength(field, N);
  std::memcpy(at, field, N);
  std::memcpy(at + length, kBlanks, N);
  return at + std::max(length, width);
}

}  // namespace

std::int16_t ExportColumnWidth(std::int16_t kind) {
  return kind >= 0 && kind < EXPORT_KIND_COUNT ? kWidths[kind] : 0;
}

std::string ForceTextExtension(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (name.find_first_not_of('.', start) == std::string::npos) return name;
  std::size_t cut = name.size();
  for (std::size_t i = name.size(); i-- > start + 1;)
    if (name[i] == '.' && name[i - 1] != '.') {
      cut = i;
      break;
    }
  return name.substr(0, cut) + ".txt";
}

TextExportLine::TextExportLine(const TextExportOptions& options)
    : options_(options),
      separator_(options.delimited ? options.delimiter.substr(0, kSeparatorMax) : std::string("  ")),
      formatOfCode_(1u << 16, 0) {
  for (int j = 0; j < EXPORT_COLUMN_COUNT; ++j) widths_[j] = ExportColumnWidth(options.kinds[j]);
  // The cached texts are kept as the line takes them: filled up to their
  // width and followed by the separator.
  const auto cellOf = [this](const char* text, std::int16_t kind) {
    std::string cell(text, std::min(std::strlen(text), kCellMax));
    if (cell.size() < static_cast<std::size_t>(ExportColumnWidth(kind))) cell.resize(ExportColumnWidth(kind), ' ');
    return cell + separator_;
  };
  TAPE scratch;
  scratch.ClearData();
  char text[256];
  for (int i = 0; i < kIndexedTexts; ++i) {
    scratch.sourceIndex = static_cast<std::int16_t>(i);
    scratch.generationIndex = static_cast<std::int16_t>(i);
    sources_.push_back(cellOf(scratch.Source(text), EXPORT_SOURCE));
    generations_.push_back(cellOf(scratch.Generation(text), EXPORT_GENERATION));
  }
  for (int i = 0; i < QUALITY_GRADES; ++i) {
    scratch.qualityID = static_cast<std::int16_t>(i);
    qualities_.push_back(cellOf(scratch.QualityOfTape(text, QualityTextTable, UseLetterGradeSystem), EXPORT_QUALITY));
  }
}

const std::string& TextExportLine::FormatText(TAPE& tape) {
  const std::size_t code = static_cast<unsigned char>(tape.formatCode[0]) |
                           static_cast<std::size_t>(static_cast<unsigned char>(tape.formatCode[1])) << 8;
  std::uint8_t& place = formatOfCode_[code];
  if (place == 0) {
    char text[256];
    tape.Format(text);
    std::string made(text, std::min(std::strlen(text), kCellMax));
    if (made.size() < static_cast<std::size_t>(ExportColumnWidth(EXPORT_FORMAT)))
      made.resize(ExportColumnWidth(EXPORT_FORMAT), ' ');
    made += separator_;
    std::size_t i = 0;
    while (i < formats_.size() && formats_[i] != made) ++i;
    if (i == formats_.size()) formats_.push_back(made);
    place = static_cast<std::uint8_t>(i + 1);
  }
  return formats_[place - 1];
}

char* TextExportLine::AppendCell(char* at, const char* text, std::size_t length, std::int16_t width,
                                 bool filled) const {
  length = std::min(length, kCellMax);
  if (filled && static_cast<std::size_t>(width) > length) {
    std::memset(at, ' ', static_cast<std::size_t>(width));
    std::memcpy(at, text, length);
    at += width;
  } else {
    std::memcpy(at, text, length);
    at += length;
  }
  for (const char c : separator_) *at++ = c;
  return at;
}

void TextExportLine::AppendFileLine(TAPE& tape, std::string& out) {
  char line[kLineMax];
  out.append(line, static_cast<std::size_t>(WriteFileLine(tape, line) - line));
}

char* TextExportLine::WriteFileLine(TAPE& tape, char* at) {
  char cell[256];  // a quality text fills up to 210 bytes
  const auto indexed = [](const std::vector<std::string>& texts, std::int16_t index) -> const std::string* {
    return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? &texts[index] : nullptr;
  };
  for (int j = 0; j < EXPORT_COLUMN_COUNT; ++j) {
    const std::int16_t kind = options_.kinds[j];
    const std::int16_t width = widths_[j];
    const std::string* known = nullptr;
    switch (kind) {
      case EXPORT_ARTIST:
      case EXPORT_LOCATION:
        at = kind == EXPORT_ARTIST ? fieldCell(at, tape.artist, static_cast<std::size_t>(width))
                                   : fieldCell(at, tape.location, static_cast<std::size_t>(width));
        for (const char c : separator_) *at++ = c;
        continue;
      case EXPORT_DATE: tape.ShortDate(cell, DateSeparator); break;
      case EXPORT_SOURCE:
        if (!(known = indexed(sources_, tape.sourceIndex))) tape.Source(cell);
        break;
      case EXPORT_FORMAT: known = &FormatText(tape); break;
      case EXPORT_GENERATION:
        if (!(known = indexed(generations_, tape.generationIndex))) tape.Generation(cell);
        break;
      case EXPORT_QUALITY:
        // A grade outside the table reads as grade 0, and is set to it.
        if (!(known = indexed(qualities_, tape.qualityID)))
          tape.QualityOfTape(cell, QualityTextTable, UseLetterGradeSystem);
        break;
      case EXPORT_TIMES: tape.GetTimeString(cell); break;
      case EXPORT_SETS: {
        char second[32];
        tape.Tape1Type(cell);
        tape.Tape2Type(second);
        std::string sets = cell;
        if (second[0]) {
          if (tape.tape1TypeIndex > 0) sets += ", ";
          sets += second;
        }
        // Always a cell, an empty one too, and never filled up.
        at = AppendCell(at, sets.data(), sets.size(), width, false);
        continue;
      }
      default:
        continue;  // "[*None*]", or a kind no combo offers: nothing
    }
    if (known) {
      std::memcpy(at, known->data(), known->size());
      at += known->size();
      continue;
    }
    const std::size_t length = std::strlen(cell);
    if (length == 0 && width == 0) continue;
    at = AppendCell(at, cell, length, width, true);
  }
  *at++ = '\n';
  return at;
}

void TextExportLine::AppendClipboardLine(std::string_view fileLine, std::string& out) const {
  if (!fileLine.empty() && fileLine.back() == '\n') fileLine.remove_suffix(1);
  out.append(fileLine);
  out += "\n\r";
  if (options_.doubleLineEnds) out += "\n\r";
}

TextExportResult ExportCatalogText(CatalogReader& reader, std::int32_t records, const TextExportOptions& options,
                                   TAPEFILTER* filter, plat::AtomicFileWriter* file, std::string* clipboard,
                                   const std::function<bool(std::int32_t done)>& step) {
  TextExportResult result;
  TextExportLine line(options);
  // Lines are made in place in one buffer and go to the file a piece at a time.
  std::vector<char> pending(kWriteChunk + TextExportLine::kLineMax);
  std::size_t used = 0;
  const auto flush = [&] {
    if (used > 0 && file && !file->write(pending.data(), used)) {
      result.writeFailed = true;
      result.error = errno ? errno : EIO;
    }
    used = 0;
    return !result.writeFailed;
  };
  if (clipboard && records > 1) {
    // Room for the usual line at once; longer cells make it grow.
    std::size_t lineSize = 4;
    for (const std::int16_t kind : options.kinds) lineSize += static_cast<std::size_t>(ExportColumnWidth(kind)) + 4;
    clipboard->reserve(clipboard->size() + static_cast<std::size_t>(records) * lineSize);
  }
  LABELPREFS prefs = LabelPrefs;
  for (std::int32_t r = 1; r < records; ++r) {
    // The reader's own copy of the record: the pass reads each record once,
    // so the repairs the text functions make in it go nowhere.
    TAPE* tape = reader.fetch(r, prefs);
    if (tape && (!options.useFilter || !filter || filter->MatchTape(*tape))) {
      char* start = pending.data() + used;
      char* end = line.WriteFileLine(*tape, start);
      if (clipboard) line.AppendClipboardLine(std::string_view(start, static_cast<std::size_t>(end - start)), *clipboard);
      used += static_cast<std::size_t>(end - start);
      ++result.lines;
      if (used >= kWriteChunk && !flush()) break;
    }
    if (step && !step(r + 1)) {
      result.stopped = true;
      break;
    }
  }
  if (!result.writeFailed) flush();
  return result;
}

std::vector<std::string> TextEditorCommand(const std::string& path) {
  char line[127] = "";
  plat::readProfileString("Extensions", "txt", "", line, sizeof line, "win.ini");
  std::string editor = line;
  if (const std::size_t blank = editor.find(' '); blank != std::string::npos) editor.resize(blank);
  if (!editor.empty()) return {editor, path};
  if (auto command = plat::defaultApplicationCommand("text/plain", path)) return *command;
  return {"xdg-open", path};
}
