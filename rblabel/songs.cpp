// The song layouts: one column, two columns and the paragraph, with the jam
// symbols that go with the titles, and the big side headings.
#include <algorithm>
#include <cstring>

#include "platform/core/fieldtext.h"
#include "rblabel/labelinternal.h"
#include "rblabel/rblabel.h"

namespace rblabel {

namespace {

// The same text is measured and drawn, so the width MeasureSongEntry books for a comma is the step
// DrawParagraphLine takes after one.
constexpr char kComma[] = ", ";

std::size_t symbolLength(const JAMCODE& code) {
  return plat::fieldLength(code.symbolText, sizeof code.symbolText);
}

// The symbol of a slot's code in its font; superscripts at half height.
void drawSymbol(TDC& dc, int x, int y, int songCode, const JAMCODE& code, TAPE& tape, int height) {
  const std::size_t len = symbolLength(code);
  // A code of 0 or below draws nothing even if the record has text, so callers need not test for a
  // symbol first.
  if (songCode <= 0 || len == 0) return;
  ScopedFont font(dc, CreateSymbolFont(code, tape, code.superscript != 0 ? height / 2 : height));
  labelText(dc, x, y, code.symbolText, len);
}

std::size_t titleOf(const TAPESONG& song) { return plat::fieldLength(song.title, sizeof song.title); }

// One column of single song lines at x over slots first up to end - 1.
void songColumn(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data, int first, int end, int x,
                plat::BlockHandle& jamCodeTable, LABELPREFS& prefs) {
  for (int i = std::max(first, 0); i < std::min(end, kSongSlots); ++i) {
    TAPESONG* song = songSlot(tape, i);
    // Rejected slots are skipped here because DrawSongLine would return y unchanged for them, and
    // adding tmHeight would leave a gap in the column.
    if (!applySlotRules(song, prefs)) continue;
    const int y = DrawSongLine(dc, tm, *song, x, data->songY, data->songHeight, jamCodeTable, tape, prefs);
    // DrawSongLine returns the top of the last line it used. From songY 100 with a cell of 20, a
    // title under its symbol's own line returns 120, and songY becomes 140.
    data->songY = static_cast<std::int16_t>(y + tm.tmHeight);
  }
}

}  // namespace

// Fills the symbolWidth values that DrawSongLine, MeasureSongEntry and DrawParagraphLine read, so
// it has to run before them with the same song height. WIDESONGS calls it itself; the column
// layouts use the widths they find in the table.
void MeasureJamSymbols(TDC& dc, RBLABELDATA* data, plat::BlockHandle& jamCodeTable, TAPE& tape) {
  JamCodeView table(jamCodeTable);
  if (JAMCODE* none = table.record(NO_JAM_CODE)) none->symbolWidth = 0;
  for (int code = 1; code <= MAX_JAM_CODES; ++code) {
    JAMCODE* r = table.record(code);
    // The first missing record or empty name ends the table; records after it keep the widths they
    // had.
    if (!r || r->codeName[0] == '\0') break;
    r->symbolWidth = 0;
    // Measured at the full height, superscripts too: the line leaves room for it.
    ScopedFont font(dc, CreateSymbolFont(*r, tape, data->songHeight));
    if (const std::size_t len = symbolLength(*r)) r->symbolWidth = static_cast<std::int16_t>(textWidth(dc, r->symbolText, len));
  }
}

int DrawSongLine(TDC& dc, TEXTMETRIC& tm, TAPESONG& song, int x, int y, int height,
                 plat::BlockHandle& jamCodeTable, TAPE& tape, LABELPREFS& prefs) {
  // On this early return tm is not filled either, so a caller must not count on it for a rejected
  // slot.
  if (!applySlotRules(&song, prefs)) return y;
  JamCodeView table(jamCodeTable);
  const int songCode = song.jamCode;
  const JAMCODE& code = table.symbolOf(songCode);

  ScopedFont font(dc, CreateLabelFont(tape.fonts[2].lfFaceName, height));
  tm = metricsOf(dc);
  const int A = tm.tmAveCharWidth;
  const int H = tm.tmHeight;
  const int Sw = code.symbolWidth;
  const std::size_t titleLen = titleOf(song);
  const int Tw = textWidth(dc, song.title, titleLen);
  const int p = code.symbolPadding == 1 ? A / 2 : 0;
  // Symbol, gap and title are centred as one block. With x 250, Sw 20, Tw 100, A 10 and padding, p
  // is 5 and total 125: the symbol starts at 188, the title at 213, and the block ends at 313.
  const int total = Sw + Tw + (code.songOnNextLine != 0 ? 0 : p);

  if (code.blankLineBefore != 0) y += H;
  if (code.songOnNextLine == 0) {
    if (code.precedesSong != 0) {
      dc.SetTextAlign(TA_LEFT | TA_TOP);
      drawSymbol(dc, x - total / 2, y, songCode, code, tape, height);
      labelText(dc, x - total / 2 + Sw + p, y, song.title, titleLen);
    } else {
      dc.SetTextAlign(TA_CENTER | TA_TOP);
      // The title moves left to make room for the symbol behind it. With x 250, Sw 20, Tw 100 and
      // A 10 it is centred on 235 and ends at 285; the symbol starts at 295 with padding, or at
      // 285 without.
      labelText(dc, x - (Sw + A) / 2, y, song.title, titleLen);
      dc.SetTextAlign(TA_LEFT | TA_TOP);
      const int symbolX = code.symbolPadding == 1 ? x - Sw / 2 + Tw / 2 + A / 2 : x - Sw / 2 + Tw / 2 - A / 2;
      drawSymbol(dc, symbolX, y, songCode, code, tape, height);
    }
  } else if (code.songOnNextLine == 1) {
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    drawSymbol(dc, x, y, songCode, code, tape, height);
    // The returned y has to be the title's line, not the symbol's, or the next song would be drawn
    // over the title.
    y += H;
    labelText(dc, x, y, song.title, titleLen);
  }
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  return y;
}

// Gives the share of a paragraph line that one slot needs: title plus comma, or title plus symbol
// and gaps. A rejected slot gives 0.
void MeasureSongEntry(int& width, TDC& dc, TAPESONG& song, rbLOGFONT& songFont, int height,
                      plat::BlockHandle& jamCodeTable, LABELPREFS& prefs) {
  width = 0;
  if (!applySlotRules(&song, prefs)) return;
  ScopedFont font(dc, CreateLabelFont(songFont.lfFaceName, height));
  const int A = metricsOf(dc).tmAveCharWidth;
  width = textWidth(dc, song.title, titleOf(song));
  JamCodeView table(jamCodeTable);
  const int songCode = song.jamCode;
  const JAMCODE* code = songCode > 0 ? table.record(songCode) : nullptr;
  if (!code)
    width += textWidth(dc, kComma);
  else
    width += code->symbolWidth + (code->symbolPadding == 1 ? A / 2 : 0) + A / 2;
}

// Draws slots first to end - 1 from left to right, stepping x by hand. lineWidth should be the sum
// of the MeasureSongEntry widths of these slots, since it alone decides where the centred line
// starts. y comes back unchanged; the caller moves down.
int DrawParagraphLine(int first, int end, int centerX, int y, int lineWidth, TDC& dc, TAPE& tape,
                      int height, plat::BlockHandle& jamCodeTable, LABELPREFS& prefs) {
  int x = centerX - lineWidth / 2;
  {
    ScopedFont font(dc, CreateLabelFont(tape.fonts[2].lfFaceName, height));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(TRANSPARENT);
    const int A = metricsOf(dc).tmAveCharWidth;
    const int commaWidth = textWidth(dc, kComma);
    JamCodeView table(jamCodeTable);
    for (int i = std::max(first, 0); i < std::min(end, kSongSlots); ++i) {
      TAPESONG* song = songSlot(tape, i);
      if (!applySlotRules(song, prefs)) continue;
      const int songCode = song->jamCode;
      const JAMCODE& code = table.symbolOf(songCode);
      const std::size_t titleLen = titleOf(*song);
      const int Tw = textWidth(dc, song->title, titleLen);
      // The comma goes only between titles: an empty slot next leaves it off.
      const bool titleFollows = titleLength(tape, i + 1, prefs) > 0;
      // titleFollows looks at slot i + 1 even when that slot belongs to the next line, so a
      // wrapped line can end in a comma.
      if (code.precedesSong != 0) {
        x += A / 2;
        drawSymbol(dc, x, y, songCode, code, tape, height);
        x += code.symbolWidth + (code.symbolPadding == 1 ? A / 2 : 0);
        labelText(dc, x, y, song->title, titleLen);
        x += Tw;
        if (titleFollows) {
          labelText(dc, x, y, kComma);
          x += commaWidth;
        }
      } else {
        labelText(dc, x, y, song->title, titleLen);
        x += Tw;
        // The last title without a symbol goes to the else branch too, where drawSymbol returns at
        // once for code 0.
        if ((songCode == 0 || symbolLength(code) == 0) && titleFollows) {
          labelText(dc, x, y, kComma);
          x += commaWidth;
        } else {
          // The symbol takes the comma's place.
          if (code.symbolPadding == 1) x += A;
          drawSymbol(dc, x, y, songCode, code, tape, height);
          x += code.symbolWidth + A / 2;
        }
      }
    }
  }
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  return y;
}

// Draws "A" for side 0 and "B" for other values, then moves songY down one cell of the heading
// font so that the songs start below it.
void DrawSideMarker(TDC& dc, RBLABELDATA* data, LABELPREFS& prefs, int side, float zoom) {
  ScopedFont font(dc, TFont("Arial", trunc16(Real(zoom) * 26), 900));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  labelText(dc, (data->area.right - data->area.left) / 2 + data->area.left, data->songY, side == 0 ? "A" : "B");
  data->songY = static_cast<std::int16_t>(data->songY + metricsOf(dc).tmHeight);
}

}  // namespace rblabel

using namespace rblabel;

std::int16_t ONECOLUMNSONGS(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data,
                            const std::int16_t& first, const std::int16_t& end,
                            plat::BlockHandle& jamCodeTable, LABELPREFS& prefs) {
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  songColumn(dc, tm, tape, data, first, end, data->centerX, jamCodeTable, prefs);
  return 1;
}

std::int16_t TWOCOLUMNSONGS(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data,
                            const std::int16_t& first, const std::int16_t& end,
                            const std::int16_t& sideB, plat::BlockHandle& jamCodeTable,
                            LABELPREFS& prefs) {
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  const int split = sideBSplit(sideB, first, end);
  const std::int16_t top = data->songY;
  songColumn(dc, tm, tape, data, first, split, data->leftColumnX, jamCodeTable, prefs);
  // The right column starts at the same height as the left one; songY ends up below the right
  // column.
  data->songY = top;
  songColumn(dc, tm, tape, data, split, end, data->rightColumnX, jamCodeTable, prefs);
  return 1;
}

// Fills centred lines with as many titles as fit. It returns 0 as soon as a line has to be closed
// while no title is pending, for instance when one title alone is wider than the usable width.
std::int16_t WIDESONGS(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data,
                       const std::int16_t& first, const std::int16_t& end,
                       plat::BlockHandle& jamCodeTable, LABELPREFS& prefs) {
  const int songHeight = data->songHeight;
  {
    ScopedFont font(dc, CreateLabelFont(tape.fonts[2].lfFaceName, songHeight));
    tm = metricsOf(dc);
  }
  const int H = tm.tmHeight;
  MeasureJamSymbols(dc, data, jamCodeTable, tape);
  dc.SetTextAlign(TA_CENTER | TA_TOP);

  const int last = end;
  const int usable = data->area.right - data->area.left - 10;
  int n = 0;     // titles pending on the current line
  int wsum = 0;  // their width
  int w = 0;
  bool forced = false;
  // Draws the n slots before upTo: with upTo 7 and n 3 these are slots 4, 5 and 6. This works only
  // while the pending slots are consecutive, which is why empty slots are counted in n as well.
  auto flushLine = [&](int upTo) {
    const int y = DrawParagraphLine(upTo - n, upTo, data->centerX, data->songY, wsum, dc, tape, songHeight,
                                    jamCodeTable, prefs);
    data->songY = static_cast<std::int16_t>(y + H);
    wsum = 0;
    n = 0;
  };

  // The loop includes the end slot so that the last line gets flushed. songY changes only when
  // nothing is left pending, so stopping at the bottom edge drops no half-filled line.
  for (int i = first; i <= last && data->songY + H < data->area.bottom; ++i) {
    TAPESONG* song = songSlot(tape, i);
    if (i < last) {
      // At the end slot the last pass's entry stands, so the pending line is drawn.
      w = 0;
      forced = false;
      if (song) {
        MeasureSongEntry(w, dc, *song, tape.fonts[2], songHeight, jamCodeTable, prefs);
        JamCodeView table(jamCodeTable);
        const int songCode = song->jamCode;
        const JAMCODE* code = songCode > 0 ? table.record(songCode) : nullptr;
        forced = code && song->title[0] != '\0' && (code->songOnNextLine != 0 || code->blankLineBefore != 0);
      }
    }
    if (forced && i < last) {
      // The pending titles go out first to keep the songs in slot order. forced is set only for an
      // existing slot, so song can be dereferenced below.
      if (n > 0) flushLine(i);
      const int y = DrawSongLine(dc, tm, *song, data->centerX, data->songY, songHeight, jamCodeTable, tape, prefs);
      data->songY = static_cast<std::int16_t>(y + H);
      wsum = 0;
      n = 0;
    } else if (wsum + w > usable || i == last) {
      // Slot i is tried again after a flush with an empty line. If it still does not fit, this
      // return ends what would otherwise be an endless retry.
      if (n == 0) return 0;
      flushLine(i);
      if (i < last) --i;  // slot i starts the next line
    } else {
      wsum += w;
      ++n;
    }
  }
  return 1;
}
