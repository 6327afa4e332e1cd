// The tape list on paper: the printed columns, the text area of the page,
// the font sizes, and the drawing of one page onto any device context.
//
// A run reads the catalog once (ListPrintRows): the cell texts of the six
// columns for every tape, and whether the tape passes the current filter.
// Measuring and every page of every copy work from that table, so the file
// is read one time however many font sizes "Auto" tries and however many
// copies print.
//
// The layout, in hundredths of an inch on a page in the low-English mapping
// mode (y up, a line d below the top drawn at y = -d):
// - a column is as wide as its widest cell plus the row font's widest
//   character, at least its kind's start width, and at least its heading when
//   headings print; columns stand 4 average characters apart. A column whose
//   combo has no selection has no text and no heading, but its room (the
//   widest character and the gap) stays, as the width rules give it.
// - "Auto" takes the largest size from 4 to 50 at which the columns as laid
//   out fit the text area's width and a page holds its header and one row.
//   The sizes are searched by bisection: the room a list needs grows with its
//   size.
// - rows advance by trunc(line spacing x the row font's cell height).
//
// Unlike the old run:
// - a list that does not fit at the smallest size is not printed; the user
//   is told so;
// - a filled page is the last one when no tape after it passes the filter,
//   so no page of headings alone follows the list;
// - texts of any length are built whole; record fields are read within
//   their widths.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/dc.h"
#include "platform/gui/geometry.h"
#include "rbtape/rbtape.h"

class TAPEFILTER;

inline constexpr int LIST_PRINT_COLUMNS = 6;
inline constexpr int LIST_COLUMN_KINDS = 9;
inline constexpr int LIST_FONT_SIZE_MIN = 4;
inline constexpr int LIST_FONT_SIZE_MAX = 50;

// One printed column. The cell text is chosen by the heading; text points
// at the field of CurrentTape the column shows (artist, location, or the
// format code for the format column), null for the other kinds.
struct PRINTCOLUMN {
  const char* text;
  std::int16_t width;  // hundredths of an inch
  char heading[16];
};

// The column kinds by the index of a column combo's item: the combo's text,
// the heading and the start width.
struct ListColumnKind {
  const char* comboText;
  const char* heading;
  std::int16_t startWidth;
};
extern const ListColumnKind ListColumnKinds[LIST_COLUMN_KINDS];

// The kind's column (text pointer, start width, heading); an index outside
// the kinds gives the empty column (no text, no heading, width 0).
PRINTCOLUMN MakePrintColumn(int kindIndex);

// The columns of the dialog, left to right; the margins in hundredths of an
// inch: left, top, right, bottom.
extern PRINTCOLUMN PrintColumns[LIST_PRINT_COLUMNS];
extern std::int16_t ListMargins[4];
// Two options that live beyond one opening of the dialog.
extern std::int16_t PrintFileNameOn;
extern std::int16_t PrintFilterNameOn;

// The page: the printable area and the paper (0, 0, width, height), and the
// rectangle the list may use, relative to the printable area, its top and
// bottom stored negated (y up).
extern TRect PrintableArea;
extern TRect PaperArea;
extern TRect ListTextArea;
// Records the page printer has looked at during this run, over all copies.
extern std::int32_t ListPrintCounter;

// The text area of a page: the margins less half the unprintable border on
// each side (halves truncated toward zero), kept inside the printable area.
TRect ComputeListTextArea(const TRect& printable, const TRect& paper, const std::int16_t margins[4]);

// The cell text of a column for a tape, by the column's heading and text
// pointer (see PRINTCOLUMN).
std::string ListCellText(const PRINTCOLUMN& column, TAPE& tape, plat::BlockHandle& qualityTable,
                         int qualityScale, char dateSeparator);

// The catalog, read once for a run.
class ListPrintRows {
 public:
  // Called after every record read; false stops the reading.
  using Step = std::function<bool()>;

  // Reads every record of the file: record 0 as the header, then each tape's
  // cells of the columns and whether it passes the filter (null: every
  // record prints, deleted ones too). False when the file cannot be opened
  // or step stopped the reading; a file that ends early ends the rows.
  bool Read(const std::string& path, const PRINTCOLUMN (&columns)[LIST_PRINT_COLUMNS], TAPEFILTER* filter,
            plat::BlockHandle& qualityTable, int qualityScale, char dateSeparator, const Step& step);

  // Records of the file, header included (the records counted when it was opened).
  std::int32_t RecordCount() const { return recordCount_; }
  // Tapes read: records 1 to Tapes().
  std::int32_t Tapes() const { return static_cast<std::int32_t>(prints_.size()); }
  const TAPE& Header() const { return header_; }
  bool Prints(std::int32_t record) const;
  // The first record from `record` on that prints; 0 when none does.
  std::int32_t NextPrinted(std::int32_t record) const;
  const std::string& Cell(std::int32_t record, int column) const;
  // Each column's distinct cell texts, for measuring.
  const std::vector<std::string>& ColumnTexts(int column) const { return texts_[column]; }

 private:
  std::int32_t recordCount_ = 0;
  TAPE header_{};
  std::array<std::vector<std::string>, LIST_PRINT_COLUMNS> texts_;
  std::vector<std::uint32_t> cells_;  // per tape, the index of each column's text
  std::vector<std::uint8_t> prints_;
  std::vector<std::int32_t> nextPrinted_;  // per tape, the first printed record from it on
};

// What a run prints besides the rows.
struct ListPrintOptions {
  std::string face;  // the list font's face
  float lineSpacing = 1.0f;
  bool systemDate = true;
  bool personalInfo = true;
  bool columnHeadings = true;
  bool pageNumbers = true;
  bool fileName = true;
  bool filterName = true;
  std::string catalogName;  // the catalog's path, in the code page
  std::string filterSetName;
};

// The fonts of a size, with heights truncated.
TFont ListHeaderFont(const std::string& face, int size);   // page 1's block: size x 1.5, bold
TFont ListRowFont(const std::string& face, int size);      // rows and measuring: size x 1.35
TFont ListHeadingFont(const std::string& face, int size);  // headings and later pages' line: bold
TFont ListPageNumberFont(const std::string& face, int size);  // "page %d ": bold italic

// The widths of the six columns, in hundredths of an inch.
using ListColumnWidths = std::array<std::int16_t, LIST_PRINT_COLUMNS>;

// Measures and draws the list.
class ListPrintLayout {
 public:
  // Called after every text measured; false stops the measuring.
  using Step = std::function<bool()>;

  // The columns give the headings, the cell rules and the start widths.
  ListPrintLayout(const ListPrintRows& rows, const PRINTCOLUMN (&columns)[LIST_PRINT_COLUMNS],
                  const ListPrintOptions& options, const TRect& textArea);

  // The widths of the columns at the size, measured on the context (in its
  // mapping mode: low-English, as the page). False when step stopped it.
  bool MeasureColumns(TDC& dc, int size, ListColumnWidths& widths, const Step& step) const;
  // The room the columns take across: every width and gap.
  int LayoutWidth(TDC& dc, int size, const ListColumnWidths& widths) const;
  // True when every page holds its header lines, the headings and one row.
  bool PageHoldsARow(TDC& dc, int size) const;

  enum class Fit { Fits, TooLarge, Stopped };
  // The columns measured at the size, then whether they and a row fit.
  Fit FitsAt(TDC& dc, int size, ListColumnWidths& widths, const Step& step) const;
  // The largest size from 4 to 50 that fits, with the widths at it; 0 when
  // none fits, -1 when step stopped the search.
  int LargestSizeThatFits(TDC& dc, ListColumnWidths& widths, const Step& step) const;

  // Draws page `page` (from 0) from record `first` at the size with the
  // widths; answers the record the next page starts with, or 0 when the
  // list has ended. ListPrintCounter counts the records looked at; step runs
  // after each one (the page goes on whatever happens in it).
  std::int32_t PrintListPage(TDC& dc, int size, const ListColumnWidths& widths, int page, std::int32_t first,
                             const std::function<void()>& step) const;

 private:
  int HeaderBlockHeight(TDC& dc, int size) const;
  int LineStep(TDC& dc, int size) const;
  void Text(TDC& dc, int x, int distance, const std::string& text) const;

  const ListPrintRows& rows_;
  std::array<PRINTCOLUMN, LIST_PRINT_COLUMNS> columns_;
  ListPrintOptions options_;
  TRect area_;  // as ListTextArea: top and bottom negated
};
