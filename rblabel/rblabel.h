// rblabel: draws the labels of one tape onto any device context, and the
// geometry of the five label kinds (cassette, DAT, VHS, 8mm, VHS-C).
//
// Label units are hundredths of an inch, x to the right and y downward from
// the page origin; every drawing call passes y negated, since the device
// context works in the low-English mapping mode whose y axis points up. The
// zoom (1.0 = 100 %, the printing value) scales sizes and offsets; the first
// label's left and top edges stay at 50 whatever the zoom.
//
// The geometry is computed in 80-bit extended precision and truncated toward
// zero, which reproduces the label edges the printed labels have always had
// (plain double precision moves some edges by one unit at ordinary zooms).
#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "label geometry needs 80-bit extended precision");

class TDC;
class TWindow;
struct TEXTMETRIC;
struct TPoint;
struct TRect;

// A label rectangle: left, top, right, bottom.
struct LABELRECT {
  std::int16_t left;
  std::int16_t top;
  std::int16_t right;
  std::int16_t bottom;
};

// Label kinds; 0 for a tape that gets no label (Beta, open reels, no format).
enum : std::int16_t {
  LABEL_NONE = 0,
  LABEL_CASSETTE = 1,
  LABEL_DAT = 2,
  LABEL_VHS = 3,
  LABEL_8MM = 4,
  LABEL_VHSC = 5,
};

// The label kind of a tape, by its format code.
std::int16_t LABELKIND(const TAPE& tape);

class RBLABELDATA {
 public:
  LABELRECT outline;  // the rectangle the outline draws
  LABELRECT area;     // the working rectangle; its top and bottom also serve as cursors
  std::int16_t centerX;
  std::int16_t leftColumnX;
  std::int16_t rightColumnX;
  std::int16_t fold1Y;  // front panel above, spine below
  std::int16_t fold2Y;  // spine above, back flap below
  std::int16_t kind;    // LABEL_CASSETTE ... LABEL_VHSC; LABEL_NONE when unset
  std::int16_t locationFrontHeight;
  std::int16_t dateSpineHeight;
  std::int16_t songHeight;
  std::int16_t commentHeight;
  std::int16_t artistHeight;
  std::int16_t tapeDataHeight;
  std::int16_t locationSpineHeight;
  std::int16_t dateFrontHeight;
  std::int16_t unit;    // 100 units per inch
  float datFactor;      // 0.75, font factor of DAT labels
  float vhsFactor;      // 1.75, font factor of VHS labels
  std::int16_t songY;   // cursor: y of the next song line
  float zoom;
  std::int16_t headerY;  // cursor: y below the location and date lines

  RBLABELDATA(TAPE& tape, float zoom);
  // The first label's geometry and the eight font heights. A tape of no label
  // kind leaves kind LABEL_NONE and the rest zero.
  void SetupLabelData(TAPE& tape, float& zoom);
  // Moves the geometry to the second label: below the first, or beside it for DAT.
  void GetTape2Data();
  // Aims the geometry at a rectangle (the form objects of the label editor).
  void SetRectData(TRect& rect);
};

// --- the whole label ---------------------------------------------------------

// Draws the label or labels of one tape (by its arrangement) onto the context
// at the zoom. The catalog file gives the personal data of its header record;
// code is the caller's number and is not used. The tape comes back with its
// artist, location and every song title looked at right-trimmed, and song jam
// codes outside 0..jamCodeCount set to 0; the table with each code's
// symbolWidth measured. Nothing else changes: the context's state is restored.
// Beta and open-reel tapes, and tapes of no label kind, draw nothing.
void SHOWTAPE(const char* catalogFile, TDC& dc, std::int16_t& code, TAPE& tape, float& zoom,
              plat::BlockHandle& jamCodeTable, LABELPREFS& prefs);

// --- label fields ------------------------------------------------------------
// Each draws one field into the geometry's area (the form objects aim it at
// their rectangle), centred at centerX, top-aligned, on a transparent
// background, and returns 1. The context is in the low-English mapping mode.

// The outline rectangle (outlineType pen, filled with the context's brush) and,
// for a foldLineType above 0, the two folds.
std::int16_t DRAWLABELOUTLINE(TDC& dc, RBLABELDATA* data, LABELPREFS& prefs);
// The artist, right-trimmed in place, vertically centred.
std::int16_t DRAWBAND(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
// The date (long with weekday names, else short) and " - " and the set name of
// tape 1, vertically centred.
std::int16_t DRAWDATE1(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
std::int16_t DRAWDATE2(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);  // nothing
// The location, right-trimmed in place, vertically centred, at the front or
// the spine size.
std::int16_t DRAWLOCATION1(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
std::int16_t DRAWLOCATION2(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
std::int16_t DRAWSOURCE(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);      // nothing
std::int16_t DRAWNOISERED(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);    // nothing
std::int16_t DRAWGENERATION(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);  // nothing
// The comment lines at the area's top (never turned); all comments put the
// second one cell height below the first.
std::int16_t DRAWCOMMENT1(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
std::int16_t DRAWCOMMENT2(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
std::int16_t DRAWALLCOMMENTS(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
// A set name as a heading at songY, in the date face at 1.5 times songHeight;
// songY advances by the heading's cell height.
std::int16_t DRAWTAPE1TYPE(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
std::int16_t DRAWTAPE2TYPE(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs);
// The owner's name and address and the two phone numbers from record 0 of the
// catalog file, in the comments face of the font source, ending on the area's
// top (hanging down from it, turned, with invertComments). Draws nothing when
// the header cannot be read.
std::int16_t DRAWPERSONALDATA(const char* catalogFile, TDC& dc, TAPE& fontSource,
                              RBLABELDATA* data, LABELPREFS& prefs);

// --- songs -------------------------------------------------------------------
// Slots first up to end - 1 (slots outside the tape's 34 are empty), from
// songY on; the metrics receive the song font's. Every slot looked at is
// right-trimmed and its jam code outside 0..jamCodeCount set to 0.

// One centred song per line.
std::int16_t ONECOLUMNSONGS(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data,
                            const std::int16_t& first, const std::int16_t& end,
                            plat::BlockHandle& jamCodeTable, LABELPREFS& prefs);
// Side A (first up to sideB - 1) in the left column, side B (sideB up to
// end - 1) in the right column, both from the same songY.
std::int16_t TWOCOLUMNSONGS(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data,
                            const std::int16_t& first, const std::int16_t& end,
                            const std::int16_t& sideB, plat::BlockHandle& jamCodeTable,
                            LABELPREFS& prefs);
// The titles run on as a paragraph of centred lines, separated by commas or
// their jam symbols, until the area's bottom. 0 when it stopped early (an
// entry wider than the area, or nothing left pending at the end), else 1.
std::int16_t WIDESONGS(TDC& dc, TEXTMETRIC& tm, TAPE& tape, RBLABELDATA* data,
                       const std::int16_t& first, const std::int16_t& end,
                       plat::BlockHandle& jamCodeTable, LABELPREFS& prefs);

// --- form objects of the label editor ----------------------------------------

enum RBObjectTypes : std::int16_t {
  LABELOUTLINE = 1,
  BAND = 2,
  DATE1 = 3,
  LOCATION1 = 4,
  SIDEASONGS = 14,
  SIDEBSONGS = 15,
  TAPE1SONGS = 16,
  TAPE2SONGS = 17,
  ALLSONGS = 18,
  COMMENT1 = 19,
  COMMENT2 = 20,
  ALLCOMMENTS = 21,
  DATE2 = 23,
  LOCATION2 = 24,
  RECTANGLE = 25,
  ELLIPSE = 26,
};

// One field of a label form, placed in a rectangle of its own. rect is in
// unzoomed label units relative to the label's outline origin.
class RBOBJECT {
 public:
  std::int16_t reserved;
  std::int16_t fillBrush;  // stock brush of rectangles and ellipses; NULL_BRUSH at first
  std::int16_t extra;
  std::int16_t objectType;  // RBObjectTypes
  LABELRECT rect;
  float* zoom;               // the caller's zoom
  RBLABELDATA* labelData;    // its outline's left and top edges are the origin

  // From a rectangle in label units at the zoom; edges below 0 become 0.
  RBOBJECT(std::int16_t objectType, TRect& rect, float* zoom, RBLABELDATA* labelData);
  // The same conversion, without the clamp.
  void UpdateObject(TRect& rect);
  // The object's rectangle in label units at the zoom, from the first label's
  // edge (50, 50).
  void SetCurrentFocusRect(TRect& focus);
  // 1 when the logical point (low-English, y negative downward) lies inside
  // the object, edges included; else 0.
  int Contains(TPoint& point);
  // A dotted frame round the focus rectangle in device pixels, offset by dx,
  // dy; leaves the context in MM_TEXT.
  void DrawFocusBox(TDC& dc, std::int16_t dx, std::int16_t dy);
  // Moves the object by a drag in device pixels; leaves MM_LOENGLISH.
  void MoveObject(TDC& dc, TPoint& from, TPoint& to, float* unused);
  // The focus box and eight black handles; leaves MM_LOENGLISH and the black
  // stock pen and brush selected. Returns the last handle's drawing result.
  int Highlight(TDC& dc);
  // The device rectangle of the focus box, which the window must repaint
  // (erasing) to take the highlight away.
  TRect RemoveHighlight(TWindow& window, TDC& dc);
};

// Draws one object of a tape: rect receives the object's focus rectangle, at
// which the geometry is aimed first.
void DRAWRBOBJECT(TDC& dc, RBOBJECT* object, TRect& rect, RBLABELDATA* data, LABELPREFS& prefs,
                  TAPE& tape, plat::BlockHandle& jamCodeTable);
