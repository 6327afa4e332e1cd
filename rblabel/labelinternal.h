// rblabel's own drawing tools, shared by its source files and its tests: the
// line-type pens, the label fonts, the jam-code table view, the song layouts'
// inner steps and the label-unit text and measuring helpers.
//
// Everything here works in label units (y downward); the helpers negate y as
// they hand it to the device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/core/memblock.h"
#include "platform/gui/dc.h"
#include "platform/gui/font.h"
#include "rblabel/rblabel.h"

namespace rblabel {

using Real = long double;

// Truncates toward zero into the 16-bit range (zooms far beyond any preview
// would otherwise overflow the conversion).
inline std::int16_t trunc16(Real value) {
  if (!(value > -32768.0L)) return -32768;
  if (value > 32767.0L) return 32767;
  return static_cast<std::int16_t>(static_cast<int>(value));
}

constexpr int kSongSlots = 34;

// Selects a font for the length of a scope and puts the previous one back.
class ScopedFont {
 public:
  ScopedFont(TDC& dc, const TFont& font) : dc_(dc), previous_(dc.SelectObject(font)) {}
  ~ScopedFont() { dc_.SelectObject(previous_); }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  TDC& dc_;
  TFont previous_;
};

// Selects a line-type pen for a scope; a type without pen leaves the
// context's pen in place.
class ScopedPen {
 public:
  ScopedPen(TDC& dc, const std::optional<TPen>& pen) : dc_(dc) {
    if (pen) previous_ = dc.SelectObject(*pen);
  }
  ~ScopedPen() {
    if (previous_) dc_.SelectObject(*previous_);
  }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  TDC& dc_;
  std::optional<TPen> previous_;
};

// The jam-code table, locked for the length of one operation. Records are
// reached only inside the block: a null handle, or a code number beyond the
// block's end, gives no record.
class JamCodeView {
 public:
  explicit JamCodeView(plat::BlockHandle table);
  ~JamCodeView();
  JamCodeView(const JamCodeView&) = delete;
  JamCodeView& operator=(const JamCodeView&) = delete;

  int count() const { return count_; }
  JAMCODE* record(int code) const { return code >= 0 && code < count_ ? base_ + code : nullptr; }
  // The record of a code, or the empty record that stands for no jam code.
  const JAMCODE& symbolOf(int code) const;

 private:
  plat::BlockHandle table_;
  JAMCODE* base_ = nullptr;
  int count_ = 0;
};

// --- pens and fonts ------------------------------------------------------------

// The pen of a line type: none for 0 (drawing keeps the context's pen), solid
// widths 1, 2, 3, 4, 6, 8 for 1 to 6, dashed, dotted and dash-dot for 7 to 9,
// the thinnest solid line for any other value. All black.
std::optional<TPen> CreateLinePen(std::int16_t lineType);

// A label font: only the face and height count; weight 0, the default
// character set. The face is read within its 32-byte field.
TFont CreateLabelFont(const char* faceName, int height, int escapement = 0);

// A jam code's symbol font: its face (or the tape's song-title face for
// "*Songtitle Font*"), weight and italic, at the given height.
TFont CreateSymbolFont(const JAMCODE& code, const TAPE& tape, int height);

// When otherLineType is above 0, a rule across the area at headerY.
void DrawHeaderRule(TDC& dc, RBLABELDATA* data, LABELPREFS& prefs);

// --- text in label units -----------------------------------------------------------

// Draws the first len bytes (skips an empty text) at label position (x, y).
void labelText(TDC& dc, int x, int y, const char* text, std::size_t len);
// The same for a NUL-terminated text, and for a text field of a given width.
void labelText(TDC& dc, int x, int y, const char* text);
void labelField(TDC& dc, int x, int y, const char* field, std::size_t width);
int textWidth(TDC& dc, const char* text, std::size_t len);
int textWidth(TDC& dc, const char* text);
TEXTMETRIC metricsOf(TDC& dc);

// --- song slots ------------------------------------------------------------------------

// The slot, or null outside the 34 slots (slots from 34 on are empty).
TAPESONG* songSlot(TAPE& tape, int slot);
// Right-trims the title and sets an unknown jam code to 0; true when the slot
// has a title. A slot outside the tape has none.
bool applySlotRules(TAPESONG* song, const LABELPREFS& prefs);
// The slot's title after the slot rules: its length (0 when empty).
std::size_t titleLength(TAPE& tape, int slot, const LABELPREFS& prefs);
// Where side B begins among slots first to end - 1: a side-B slot outside
// that range (old catalogs hold tape2SideB 0) puts the whole range on one
// side instead of drawing the other tape's songs.
int sideBSplit(int sideB, int first, int end);

// --- song layouts' inner steps --------------------------------------------------------

void MeasureJamSymbols(TDC& dc, RBLABELDATA* data, plat::BlockHandle& jamCodeTable, TAPE& tape);
int DrawSongLine(TDC& dc, TEXTMETRIC& tm, TAPESONG& song, int x, int y, int height,
                 plat::BlockHandle& jamCodeTable, TAPE& tape, LABELPREFS& prefs);
void MeasureSongEntry(int& width, TDC& dc, TAPESONG& song, rbLOGFONT& songFont, int height,
                      plat::BlockHandle& jamCodeTable, LABELPREFS& prefs);
int DrawParagraphLine(int first, int end, int centerX, int y, int lineWidth, TDC& dc, TAPE& tape,
                      int height, plat::BlockHandle& jamCodeTable, LABELPREFS& prefs);
void DrawSideMarker(TDC& dc, RBLABELDATA* data, LABELPREFS& prefs, int side, float zoom);

}  // namespace rblabel
