// The text export's lines, its pass over the catalog and the editor's command.
#include "reelbook/tools/textexport.h"

#include <cerrno>
#include <cstring>

#include "platform/core/desktopapps.h"
#include "platform/core/fieldtext.h"
#include "platform/core/file.h"
#include "platform/core/profile.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/globals.h"
#include "reelbook/tools/tapefilter.h"

const char* const ExportColumnNames[EXPORT_KIND_COUNT] = {
    "Artist", "Date", "Location", "Source", "Format", "Gen.", "Quality", "Sets", "Times", "[*None*]",
};

namespace {

constexpr std::int16_t kWidths[EXPORT_KIND_COUNT] = {20, 8, 41, 11, 10, 14, 4, 14, 17, 0};
// File output goes out in pieces of this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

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
    : options_(options), separator_(options.delimited ? options.delimiter : std::string("  ")) {}

void TextExportLine::AppendCell(std::string& out, const char* text, std::size_t length, std::int16_t width,
                                bool filled) const {
  out.append(text, length);
  if (filled && static_cast<std::size_t>(width) > length) out.append(width - length, ' ');
  out += separator_;
}

void TextExportLine::AppendFileLine(TAPE& tape, std::string& out) {
  char cell[256];  // a quality text fills up to 210 bytes
  for (const std::int16_t kind : options_.kinds) {
    const std::int16_t width = ExportColumnWidth(kind);
    switch (kind) {
      case EXPORT_ARTIST:
        AppendCell(out, tape.artist, plat::fieldLength(tape.artist, sizeof tape.artist), width, true);
        continue;
      case EXPORT_LOCATION:
        AppendCell(out, tape.location, plat::fieldLength(tape.location, sizeof tape.location), width, true);
        continue;
      case EXPORT_DATE: tape.ShortDate(cell, DateSeparator); break;
      case EXPORT_SOURCE: tape.Source(cell); break;
      case EXPORT_FORMAT: tape.Format(cell); break;
      case EXPORT_GENERATION: tape.Generation(cell); break;
      case EXPORT_QUALITY: tape.QualityOfTape(cell, QualityTextTable, UseLetterGradeSystem); break;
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
        AppendCell(out, sets.data(), sets.size(), width, false);
        continue;
      }
      default:
        continue;  // "[*None*]", or a kind no combo offers: nothing
    }
    const std::size_t length = std::strlen(cell);
    if (length == 0 && width == 0) continue;
    AppendCell(out, cell, length, width, true);
  }
  out += '\n';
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
  std::string pending;
  pending.reserve(kWriteChunk + 4096);
  const auto flush = [&] {
    if (!pending.empty() && file && !file->write(pending.data(), pending.size())) {
      result.writeFailed = true;
      result.error = errno ? errno : EIO;
    }
    pending.clear();
    return !result.writeFailed;
  };
  TAPE tape;
  LABELPREFS prefs = LabelPrefs;
  for (std::int32_t r = 1; r < records; ++r) {
    if (reader.read(r, tape, prefs) && (!options.useFilter || !filter || filter->MatchTape(tape))) {
      const std::size_t start = pending.size();
      line.AppendFileLine(tape, pending);
      if (clipboard) line.AppendClipboardLine(std::string_view(pending).substr(start), *clipboard);
      ++result.lines;
      if (pending.size() >= kWriteChunk && !flush()) break;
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
