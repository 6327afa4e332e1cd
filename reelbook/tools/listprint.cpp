// The tape list on paper: columns, text area, sizes and pages.
#include "reelbook/tools/listprint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/core/clock.h"
#include "platform/core/fieldtext.h"
#include "rbutils/rbutils.h"
#include "reelbook/app/catalogreader.h"
#include "reelbook/app/globals.h"
#include "reelbook/tools/tapefilter.h"

// The order matters: MakePrintColumn takes an index into this table and gives entries 0, 2 and 4 a
// field pointer. The number is the column's starting width, which MeasureColumns treats as a
// minimum and never narrows.
const ListColumnKind ListColumnKinds[LIST_COLUMN_KINDS] = {
    {"artist", "Artist", 24},     {"date", "Date", 11},     {"location", "Location", 49},
    {"source", "Source", 15},     {"format", "Format", 10}, {"generation", "Generation", 14},
    {"quality", "Quality", 4},    {"sets", "Tapes", 20},    {"times", "Times", 17},
};

PRINTCOLUMN PrintColumns[LIST_PRINT_COLUMNS] = {};
// ComputeListTextArea reads an array of this shape as left, top, right, bottom.
std::int16_t ListMargins[4] = {25, 25, 25, 25};
std::int16_t PrintFileNameOn = 1;
std::int16_t PrintFilterNameOn = 1;
TRect PrintableArea;
TRect PaperArea;
TRect ListTextArea;
// Progress in records, not in printed rows: PrintListPage also counts tapes the filter leaves out.
// Nothing here sets it back to zero.
std::int32_t ListPrintCounter = 0;

namespace {

// Takes the array itself, so N is the field's real size and a field filled to its last byte is
// still read within bounds.
template <std::size_t N>
std::string fieldOf(const char (&field)[N]) {
  return plat::fieldText(field, N);
}

bool headingHas(const PRINTCOLUMN& column, const char* part) {
  const std::string heading = plat::fieldText(column.heading, sizeof column.heading);
  return heading.find(part) != std::string::npos;
}

// Cuts toward zero, so a size of 10 at a factor of 1.35 gives 13, not 14.
int truncated(int size, double factor) { return static_cast<int>(size * factor); }

// The font stays selected on return. MeasureColumns and PrintListPage rely on that and measure or
// draw straight afterwards.
TEXTMETRIC metricsOf(TDC& dc, const TFont& font) {
  dc.SelectObject(font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(tm);
  return tm;
}

int extentOf(TDC& dc, const std::string& text) {
  return text.empty() ? 0 : dc.GetTextExtent(text.data(), static_cast<int>(text.size())).cx;
}

std::string shortDate(TAPE& tape, char separator) {
  char date[32] = "";
  tape.ShortDate(date, separator);
  return date;
}

// Puts the date into a blank tape so that today is formatted by the same ShortDate as the tapes'
// own dates.
std::string today(char separator) {
  TAPE day;
  day.ClearData();
  TODAYSDATE(day.date);
  return shortDate(day, separator);
}

}  // namespace

PRINTCOLUMN MakePrintColumn(int kindIndex) {
  PRINTCOLUMN column{};
  // An index out of range gives a zeroed column: empty heading, width 0, no field.
  if (kindIndex < 0 || kindIndex >= LIST_COLUMN_KINDS) return column;
  const ListColumnKind& kind = ListColumnKinds[kindIndex];
  plat::setFieldText(column.heading, sizeof column.heading, kind.heading);
  column.width = kind.startWidth;
  switch (kindIndex) {
    case 0:
      // The pointer serves as a mark for which field is meant. ListCellText compares the address
      // with CurrentTape's fields and then reads the same field of the tape it was given, so what
      // CurrentTape holds does not matter.
      column.text = CurrentTape.artist;
      break;
    case 2:
      column.text = CurrentTape.location;
      break;
    case 4:
      column.text = CurrentTape.formatCode;
      break;
    default:
      column.text = nullptr;
      break;
  }
  return column;
}

TRect ComputeListTextArea(const TRect& printable, const TRect& paper, const std::int16_t margins[4]) {
  // Margins count from the paper's edge, coordinates from the printable area's; the unprintable
  // rest is taken as split evenly between opposite sides. With paper 2550 wide, printable 2400 and
  // margins of 100, dx is 150, so left is 100 - 75 = 25 and right is 2400 - 25 = 2375. A margin of
  // 50 lies inside the unprintable edge and is held at 0 and 2400.
  const int dx = paper.right - printable.right;
  const int dy = paper.bottom - printable.bottom;
  TRect area;
  area.left = std::max(0, margins[0] - dx / 2);
  const int top = std::max(0, margins[1] - dy / 2);
  area.right = std::min(printable.right, printable.right - (margins[2] - dx / 2));
  const int bottom = std::min(printable.bottom, printable.bottom - (margins[3] - dy / 2));
  // Vertical positions are stored negative, as y falls going down the page. The layout turns them
  // back into positive distances from the top and negates again only when drawing.
  area.top = -top;
  area.bottom = -bottom;
  return area;
}

// The first test that matches decides. Most columns are known by a case-sensitive part of their
// heading, so changing a heading can change what its column prints; format, artist and location
// are known by their field pointer. A column that matches nothing gives empty cells.
std::string ListCellText(const PRINTCOLUMN& column, TAPE& tape, plat::BlockHandle& qualityTable,
                         int qualityScale, char dateSeparator) {
  char text[256] = "";
  if (headingHas(column, "Sour")) return tape.Source(text);
  if (column.text && column.text == CurrentTape.formatCode) return tape.Format(text);
  if (headingHas(column, "Gen")) return tape.Generation(text);
  if (headingHas(column, "Qual")) return tape.QualityOfTape(text, qualityTable, qualityScale);
  if (headingHas(column, "Date")) return shortDate(tape, dateSeparator);
  if (headingHas(column, "Times")) return tape.GetTimeString(text);
  if (headingHas(column, "Tapes")) {
    std::string sets = tape.Tape1Type(text);
    char second[256] = "";
    tape.Tape2Type(second);
    if (second[0]) {
      // The comma is set only when there is a first type to separate from the second.
      if (tape.tape1TypeIndex > 0) sets += ", ";
      sets += second;
    }
    return sets;
  }
  // The column's field, read within its width in this tape.
  if (column.text == CurrentTape.artist) return fieldOf(tape.artist);
  if (column.text == CurrentTape.location) return fieldOf(tape.location);
  return {};
}

// --- the catalog, read once ----------------------------------------------------

bool ListPrintRows::Read(const std::string& path, const PRINTCOLUMN (&columns)[LIST_PRINT_COLUMNS],
                         TAPEFILTER* filter, plat::BlockHandle& qualityTable, int qualityScale,
                         char dateSeparator, const Step& step) {
  *this = ListPrintRows();
  // Starts from nothing, so a second Read does not add to the first. The rows may be used only
  // after a true return: when step stops the pass, cells are already stored but nextPrinted_ is
  // still empty.
  header_.ClearData();
  CatalogReader reader;
  if (!reader.open(path)) return false;
  recordCount_ = reader.records();
  // The reader sets a song format per tape; the program's preferences are
  // not this pass's to change.
  LABELPREFS prefs = LabelPrefs;
  // Record 0 is the catalog's header, kept for the owner's details on page 1; tapes start at
  // record 1.
  reader.read(0, header_, prefs);
  // Each column keeps every distinct text once, and cells_ holds indexes into those texts.
  // MeasureColumns then measures a repeated text only once.
  std::array<std::unordered_map<std::string, std::uint32_t>, LIST_PRINT_COLUMNS> seen;
  const std::size_t tapes = recordCount_ > 1 ? static_cast<std::size_t>(recordCount_ - 1) : 0;
  cells_.reserve(tapes * LIST_PRINT_COLUMNS);
  prints_.reserve(tapes);
  for (std::int32_t n = 1; n < recordCount_; ++n) {
    TAPE* tape = reader.fetch(n, prefs);
    if (!tape) break;
    for (int c = 0; c < LIST_PRINT_COLUMNS; ++c) {
      std::string cell = ListCellText(columns[c], *tape, qualityTable, qualityScale, dateSeparator);
      // The index offered is the slot the next push_back fills. Cells A, B, A give the texts A, B
      // and the indexes 0, 1, 0. The text is taken from the map's key because the cell itself may
      // have been moved away.
      const auto [it, added] = seen[c].try_emplace(std::move(cell), static_cast<std::uint32_t>(texts_[c].size()));
      if (added) texts_[c].push_back(it->first);
      cells_.push_back(it->second);
    }
    prints_.push_back(filter ? (filter->MatchTape(*tape) != 0) : 1);
    if (step && !step()) return false;
  }
  // A file that ended early has no records beyond what was read.
  recordCount_ = Tapes() + 1;
  nextPrinted_.assign(prints_.size(), 0);
  std::int32_t next = 0;
  // Running backwards lets each tape learn the nearest printing tape at or after it in one pass.
  // If only tapes 2 and 4 of five print, the entries become 2, 2, 4, 4, 0, where 0 means none
  // follows.
  for (std::int32_t i = Tapes(); i >= 1; --i) {
    if (prints_[static_cast<std::size_t>(i - 1)]) next = i;
    nextPrinted_[static_cast<std::size_t>(i - 1)] = next;
  }
  return true;
}

// Any number outside the tapes, the header's 0 included, answers false.
bool ListPrintRows::Prints(std::int32_t record) const {
  return record >= 1 && record <= Tapes() && prints_[static_cast<std::size_t>(record - 1)] != 0;
}

// The record itself counts when it prints. Past the last tape the answer is 0.
std::int32_t ListPrintRows::NextPrinted(std::int32_t record) const {
  if (record < 1) record = 1;
  return record <= Tapes() ? nextPrinted_[static_cast<std::size_t>(record - 1)] : 0;
}

// Cells lie tape after tape, with record 1 at the start. Neither argument is checked, so the
// record must be one that was read.
const std::string& ListPrintRows::Cell(std::int32_t record, int column) const {
  const std::size_t at = static_cast<std::size_t>(record - 1) * LIST_PRINT_COLUMNS + static_cast<std::size_t>(column);
  return texts_[column][cells_[at]];
}

// --- fonts -----------------------------------------------------------------------

TFont ListHeaderFont(const std::string& face, int size) {
  return TFont(face.c_str(), truncated(size, 1.5), FW_BOLD);
}
TFont ListRowFont(const std::string& face, int size) {
  return TFont(face.c_str(), truncated(size, 1.35), FW_DONTCARE);
}
TFont ListHeadingFont(const std::string& face, int size) {
  return TFont(face.c_str(), truncated(size, 1.35), FW_BOLD);
}
TFont ListPageNumberFont(const std::string& face, int size) {
  return TFont(face.c_str(), truncated(size, 1.35), FW_BOLD, true);
}

// --- measuring ---------------------------------------------------------------------

ListPrintLayout::ListPrintLayout(const ListPrintRows& rows, const PRINTCOLUMN (&columns)[LIST_PRINT_COLUMNS],
                                 const ListPrintOptions& options, const TRect& textArea)
    : rows_(rows), options_(options), area_(textArea) {
  // The layout keeps its own copy, so measuring and drawing use the same columns even if the
  // caller's array changes in between.
  std::copy(std::begin(columns), std::end(columns), columns_.begin());
}

// A column gets the largest of its starting width, its heading and its widest cell, the last two
// with one widest character added. Start 24, heading 60, widest cell 110 and character 20 give
// 130. On false, widths is only partly filled.
bool ListPrintLayout::MeasureColumns(TDC& dc, int size, ListColumnWidths& widths, const Step& step) const {
  std::array<int, LIST_PRINT_COLUMNS> headingWidths{};
  if (options_.columnHeadings) {
    // Measured at factor 1.5 but drawn by PrintListPage at 1.35, so the room errs on the wide
    // side.
    dc.SelectObject(ListHeadingFont(options_.face, size));
    for (int c = 0; c < LIST_PRINT_COLUMNS; ++c)
      headingWidths[c] = extentOf(dc, plat::fieldText(columns_[c].heading, sizeof columns_[c].heading));
  }
  const TEXTMETRIC tm = metricsOf(dc, ListRowFont(options_.face, size));
  for (int c = 0; c < LIST_PRINT_COLUMNS; ++c) {
    int width = columns_[c].width;
    // A heading wider than every cell keeps its column apart from the next.
    if (options_.columnHeadings && headingWidths[c] > 0) width = std::max(width, headingWidths[c] + tm.tmMaxCharWidth);
    const std::vector<std::string>& texts = rows_.ColumnTexts(c);
    // Without tapes the column still has its (empty) cell's room.
    if (texts.empty()) width = std::max(width, tm.tmMaxCharWidth);
    for (const std::string& text : texts) {
      width = std::max(width, extentOf(dc, text) + tm.tmMaxCharWidth);
      if (step && !step()) {
        dc.SelectStockObject(SYSTEM_FONT);
        return false;
      }
    }
    // Widths are stored in 16 bits; without the cap a very long text could turn into a negative
    // width.
    widths[c] = static_cast<std::int16_t>(std::min(width, 32767));
  }
  dc.SelectStockObject(SYSTEM_FONT);
  return true;
}

int ListPrintLayout::LayoutWidth(TDC& dc, int size, const ListColumnWidths& widths) const {
  const TEXTMETRIC tm = metricsOf(dc, ListRowFont(options_.face, size));
  dc.SelectStockObject(SYSTEM_FONT);
  int total = 0;
  // The gap of four average characters follows the last column too, as in PrintListPage. Widths
  // 100 and 150 with an average of 5 make 290.
  for (std::int16_t width : widths) total += width + 4 * tm.tmAveCharWidth;
  return total;
}

int ListPrintLayout::LineStep(TDC& dc, int size) const {
  const TEXTMETRIC tm = metricsOf(dc, ListRowFont(options_.face, size));
  dc.SelectStockObject(SYSTEM_FONT);
  // PrintListPage computes its row step with the same product; both must change together, or the
  // size chosen no longer suits the pages drawn.
  return static_cast<int>(options_.lineSpacing * tm.tmHeight);
}

int ListPrintLayout::HeaderBlockHeight(TDC& dc, int size) const {
  const TEXTMETRIC tm = metricsOf(dc, ListHeaderFont(options_.face, size));
  dc.SelectStockObject(SYSTEM_FONT);
  // The centred lines stand beside the owner's details, not below them, so the taller block
  // counts. File name and date alone take two lines, with the details three.
  const int centred = (options_.fileName ? 1 : 0) + (options_.filterName ? 1 : 0) + (options_.systemDate ? 1 : 0);
  return std::max(options_.personalInfo ? 3 : 0, centred) * tm.tmHeight;
}

// PrintListPage draws a page's first row without checking for room, so a size is accepted only if
// that row fits on both kinds of page.
bool ListPrintLayout::PageHoldsARow(TDC& dc, int size) const {
  const int L = LineStep(dc, size);
  const int top = -area_.top;
  const int bottom = -area_.bottom;
  const int headings = options_.columnHeadings ? L : 0;
  // Page 1: the header block, a line, the headings, the row.
  const int first = top + HeaderBlockHeight(dc, size) + L + headings + L;
  // Later pages: the page-number line, a line, the headings, the row.
  const int later = top + (options_.pageNumbers ? L : 0) + L + headings + L;
  return L > 0 && std::max(first, later) <= bottom;
}

ListPrintLayout::Fit ListPrintLayout::FitsAt(TDC& dc, int size, ListColumnWidths& widths, const Step& step) const {
  if (!MeasureColumns(dc, size, widths, step)) return Fit::Stopped;
  const bool fits = LayoutWidth(dc, size, widths) <= area_.right - area_.left && PageHoldsARow(dc, size);
  return fits ? Fit::Fits : Fit::TooLarge;
}

// Returns the size, 0 when even the smallest does not fit, or -1 when step stopped the work.
// widths is written only for a size that fits. The search assumes that whatever fits at one size
// also fits at every smaller one.
int ListPrintLayout::LargestSizeThatFits(TDC& dc, ListColumnWidths& widths, const Step& step) const {
  ListColumnWidths measured{};
  auto fits = [&](int size) -> int {
    const Fit fit = FitsAt(dc, size, measured, step);
    if (fit == Fit::Stopped) return -1;
    if (fit == Fit::Fits) widths = measured;
    return fit == Fit::Fits ? 1 : 0;
  };
  int answer = fits(LIST_FONT_SIZE_MAX);
  if (answer != 0) return answer < 0 ? -1 : LIST_FONT_SIZE_MAX;
  answer = fits(LIST_FONT_SIZE_MIN);
  if (answer <= 0) return answer;
  // Fits at low, not at high.
  int low = LIST_FONT_SIZE_MIN;
  int high = LIST_FONT_SIZE_MAX;
  // Halves the range until the two sizes are neighbours. From 8 and 12, with 10 the largest that
  // fits: 10 raises low, 11 lowers high, and 10 is returned.
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    answer = fits(middle);
    if (answer < 0) return -1;
    (answer ? low : high) = middle;
  }
  // low only ever rose to a size that fitted: the widths are its.
  return low;
}

// --- pages -----------------------------------------------------------------------------

void ListPrintLayout::Text(TDC& dc, int x, int distance, const std::string& text) const {
  // distance is positive, measured down from the top. Text reaching outside the text area is cut
  // off there.
  dc.ExtTextOut(x, -distance, ETO_CLIPPED, &area_, text.data(), static_cast<int>(text.size()));
}

// page counts from 0 and first is a record number. Returns the record the next page starts with,
// or 0 when this was the last. size and widths must belong together, as LargestSizeThatFits
// delivers them.
std::int32_t ListPrintLayout::PrintListPage(TDC& dc, int size, const ListColumnWidths& widths, int page,
                                            std::int32_t first, const std::function<void()>& step) const {
  const int pageNumber = page + 1;
  std::int32_t r = first;
  if (r >= rows_.RecordCount()) return 0;
  dc.SetBkMode(TRANSPARENT);
  const int left = area_.left;
  const int right = area_.right;
  const int centre = left + (right - left) / 2;
  const int bottom = -area_.bottom;
  int y = -area_.top;

  // Every return after drawing has begun goes through here, so the device context gets back its
  // stock font and default alignment.
  auto done = [&dc](std::int32_t answer) {
    dc.SelectStockObject(SYSTEM_FONT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    return answer;
  };

  if (pageNumber == 1) {
    const TEXTMETRIC header = metricsOf(dc, ListHeaderFont(options_.face, size));
    const int Lh = header.tmHeight;
    const int blockTop = y;
    int blockBottom = y;
    if (options_.personalInfo) {
      TAPE owner(rows_.Header());
      // The header record keeps the owner's name, city, state, zip and phones in song titles and
      // the second address line in its location.
      const std::string name = fieldOf(owner.songs[PERSONAL_NAME].title);
      const std::string city = fieldOf(owner.songs[PERSONAL_CITY].title);
      const std::string state = fieldOf(owner.songs[PERSONAL_STATE].title);
      const std::string zip = fieldOf(owner.songs[PERSONAL_ZIP].title);
      // The comma appears only with a city: "Town, ST    12345", otherwise " ST    12345".
      const std::string place = city.empty() ? city + " " + state + "    " + zip : city + ", " + state + "    " + zip;
      const std::string leftLines[3] = {name, fieldOf(owner.location), place};
      const std::string rightLines[3] = {name, fieldOf(owner.songs[PERSONAL_PHONE1].title),
                                         fieldOf(owner.songs[PERSONAL_PHONE2].title)};
      dc.SetTextAlign(TA_LEFT | TA_TOP);
      for (int i = 0; i < 3; ++i) Text(dc, left, blockTop + i * Lh, leftLines[i]);
      dc.SetTextAlign(TA_RIGHT | TA_TOP);
      for (int i = 0; i < 3; ++i) Text(dc, right - 1, blockTop + i * Lh, rightLines[i]);
      blockBottom = blockTop + 3 * Lh;
    }
    std::vector<std::string> centred;
    if (options_.fileName) centred.push_back("File: " + options_.catalogName);
    if (options_.filterName)
      centred.push_back("Filter: " + (options_.filterSetName.empty() ? std::string("All Tapes") : options_.filterSetName));
    if (options_.systemDate) {
      const plat::LocalTime now = plat::localNow();
      char time[32];
      std::snprintf(time, sizeof time, "%2d:%02d:%02d", now.hour, now.minute, now.second);
      centred.push_back("Date: " + today(DateSeparator) + "    Time: " + time);
    }
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    int line = blockTop;
    for (const std::string& text : centred) {
      Text(dc, centre, line, text);
      line += Lh;
    }
    // The lower of the two blocks: neither runs into the list.
    blockBottom = std::max(blockBottom, line);
    y = blockBottom;
  }

  const TEXTMETRIC tm = metricsOf(dc, ListRowFont(options_.face, size));
  const int L = static_cast<int>(options_.lineSpacing * tm.tmHeight);
  const int gap = 4 * tm.tmAveCharWidth;

  if (pageNumber > 1) {
    // Page number and file name share this line, so its position is kept before y moves on. With
    // page numbers off, the step below still brings the list under the file name, which is how
    // PageHoldsARow counts it.
    const int line = y;
    if (options_.pageNumbers) {
      dc.SelectObject(ListPageNumberFont(options_.face, size));
      dc.SetTextAlign(TA_RIGHT | TA_TOP);
      Text(dc, right, line, "page " + std::to_string(pageNumber) + " ");
      y += L;
    }
    if (options_.fileName) {
      dc.SelectObject(ListHeadingFont(options_.face, size));
      dc.SetTextAlign(TA_CENTER | TA_TOP);
      Text(dc, centre, line, options_.catalogName + " - " + today(DateSeparator));
    }
  }

  dc.SetTextAlign(TA_LEFT | TA_TOP);
  y += L;

  if (options_.columnHeadings) {
    dc.SelectObject(ListHeadingFont(options_.face, size));
    int x = left;
    for (int c = 0; c < LIST_PRINT_COLUMNS; ++c) {
      Text(dc, x, y, plat::fieldText(columns_[c].heading, sizeof columns_[c].heading));
      x += widths[c] + gap;
    }
    const int lineAt = -(y + tm.tmHeight + 1);
    dc.MoveTo(left, lineAt);
    dc.LineTo(right, lineAt);
    y += L;
  }

  dc.SelectObject(ListRowFont(options_.face, size));
  // Record 0 is the header, not a tape.
  if (r < 1) r = 1;
  for (;;) {
    if (r >= rows_.RecordCount()) return done(0);
    ++ListPrintCounter;
    // A tape the filter leaves out takes no room on the page.
    if (rows_.Prints(r)) {
      int x = left;
      for (int c = 0; c < LIST_PRINT_COLUMNS; ++c) {
        Text(dc, x, y, rows_.Cell(r, c));
        x += widths[c] + gap;
      }
      y += L;
    }
    ++r;
    // The next row must end above the bottom, not on it. With bottom 1000 and L 40, a row at 920
    // moves y to 960, and 960 + 40 ends the page.
    if (y + L >= bottom) {
      // The next page starts at the next tape that prints; none, no page.
      const std::int32_t next = rows_.NextPrinted(r);
      // Counts the tapes passed over between the pages: from 8 to 12 adds 4, for 8 to 11. Tape 12
      // is counted when its own page begins.
      if (next > r) ListPrintCounter += next - r;
      return done(next);
    }
    if (step) step();
  }
}
