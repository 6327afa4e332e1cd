// The form objects of the label editor: one label field (or a plain rectangle
// or ellipse) in a rectangle of its own, with the conversions an editor needs
// to place, hit-test, move and highlight it, and DRAWRBOBJECT to draw it.
#include <optional>

#include "platform/gui/window.h"
#include "rblabel/labelinternal.h"
#include "rblabel/rblabel.h"

using namespace rblabel;

namespace {

// The first label's left and top edge: focus rectangles are placed from it.
constexpr int kLabelEdge = 50;
// Side of a square highlight handle, in the units of the low-English mapping: 8 hundredths of an
// inch.
constexpr int kHandle = 8;

// The factor is read through the pointer at each call, so the object follows a zoom its owner
// changes later. A null pointer means 1.
Real zoomOf(const RBOBJECT& object) { return object.zoom ? Real(*object.zoom) : Real(1); }

// A label coordinate relative to the origin, unzoomed. The difference is a
// 16-bit one, as the rectangle's edges are.
std::int16_t unzoomed(int value, int origin, Real z) {
  return trunc16(Real(static_cast<std::int16_t>(value - origin)) / z);
}

// Takes off the outline's corner and then the zoom: with the outline at 50 and zoom 2, an edge at
// 250 is stored as 100. Without label data the origin is 0.
LABELRECT toObjectRect(const RBOBJECT& object, const TRect& r) {
  const LABELRECT origin = object.labelData ? object.labelData->outline : LABELRECT{};
  const Real z = zoomOf(object);
  return {unzoomed(r.left, origin.left, z), unzoomed(r.top, origin.top, z), unzoomed(r.right, origin.left, z),
          unzoomed(r.bottom, origin.top, z)};
}

// A stock brush by index, for selecting by value and putting back.
std::optional<TBrush> stockBrush(int index) {
  // An index outside the list gives no brush, and drawShape then keeps the one already selected in
  // the dc.
  switch (index) {
    case WHITE_BRUSH:
      return TBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
      return TBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
      return TBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return TBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
      return TBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
      return TBrush(RGB(0, 0, 0), BS_NULL);
    default:
      return std::nullopt;
  }
}

// A rectangle or ellipse over the area: black pen, the object's fill.
void drawShape(TDC& dc, const RBOBJECT& object, const RBLABELDATA& data, bool ellipse) {
  // The area is in label units, so the low-English mapping must be on before drawing. It stays on
  // afterwards; only pen and brush are put back.
  dc.SetMapMode(MM_LOENGLISH);
  const TPen previousPen = dc.SelectObject(TPen(RGB(0, 0, 0), 0));
  // Stays empty when no fill was selected, so that only a brush that was really replaced is
  // restored.
  std::optional<TBrush> previousBrush;
  if (const std::optional<TBrush> fill = stockBrush(object.fillBrush)) previousBrush = dc.SelectObject(*fill);
  const LABELRECT a = data.area;
  if (ellipse)
    dc.Ellipse(a.left, -a.top, a.right, -a.bottom);
  else
    dc.Rectangle(a.left, -a.top, a.right, -a.bottom);
  if (previousBrush) dc.SelectObject(*previousBrush);
  dc.SelectObject(previousPen);
}

// The focus rectangle's corners as device points under the low-English
// mapping, taken with y as it stands (the callers negate it themselves).
void focusCornersToDevice(RBOBJECT& object, TDC& dc, TPoint (&corners)[2]) {
  // As y is passed without its minus sign under a mapping that counts upward, the device y comes
  // out mirrored about the origin. The dc is left in the low-English mapping, which MoveObject
  // relies on.
  TRect focus;
  object.SetCurrentFocusRect(focus);
  corners[0] = {focus.left, focus.top};
  corners[1] = {focus.right, focus.bottom};
  dc.SetMapMode(MM_LOENGLISH);
  dc.LPtoDP(corners, 2);
}

}  // namespace

RBOBJECT::RBOBJECT(std::int16_t type, TRect& r, float* zoomFactor, RBLABELDATA* label)
    : reserved(0), fillBrush(NULL_BRUSH), extra(1), objectType(type), rect{}, zoom(zoomFactor), labelData(label) {
  // Done in the body because the conversion reads zoom and labelData through the object, and both
  // must be set by then.
  rect = toObjectRect(*this, r);
  // A new object cannot start left of or above the outline: a left edge at 30 with the outline at
  // 50 would be -20 and becomes 0.
  for (std::int16_t* edge : {&rect.left, &rect.top, &rect.right, &rect.bottom})
    if (*edge < 0) *edge = 0;
}

// Converts as the constructor does but keeps negative edges, so an object may be moved past the
// outline's corner.
void RBOBJECT::UpdateObject(TRect& r) { rect = toObjectRect(*this, r); }

// The reverse of toObjectRect for an outline that starts at 50: a stored edge of 100 at zoom 2
// gives 250. The margin is added after the zoom, so it does not grow with it.
void RBOBJECT::SetCurrentFocusRect(TRect& focus) {
  const Real z = zoomOf(*this);
  focus = {trunc16(rect.left * z + kLabelEdge), trunc16(rect.top * z + kLabelEdge),
           trunc16(rect.right * z + kLabelEdge), trunc16(rect.bottom * z + kLabelEdge)};
}

// The point is in the low-English mapping, where y is negative below the top, hence the minus
// sign. With the outline at 50 and zoom 2, (250, -150) becomes (100, 50). All four edges count as
// inside.
int RBOBJECT::Contains(TPoint& point) {
  const LABELRECT origin = labelData ? labelData->outline : LABELRECT{};
  const Real z = zoomOf(*this);
  const int x = trunc16(Real(point.x - origin.left) / z);
  const int y = trunc16(Real(-point.y - origin.top) / z);
  return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom ? 1 : 0;
}

void RBOBJECT::DrawFocusBox(TDC& dc, std::int16_t dx, std::int16_t dy) {
  TPoint p[2];
  // The corners are converted under the low-English mapping first. Only then is MM_TEXT set, in
  // which device points can be used directly for drawing.
  focusCornersToDevice(*this, dc, p);
  dc.SetMapMode(MM_TEXT);
  // A dotted frame stands for the focus rectangle.
  const TPen previousPen = dc.SelectObject(TPen(RGB(0, 0, 0), 0, PS_DOT));
  const TBrush previousBrush = dc.SelectObject(TBrush(RGB(0, 0, 0), BS_NULL));
  // Subtracting the mirrored y turns it the right way up: a corner at -100 with dy 5 is drawn at
  // 105.
  dc.Rectangle(dx + p[0].x, dy - p[0].y, dx + p[1].x, dy - p[1].y);
  dc.SelectObject(previousBrush);
  dc.SelectObject(previousPen);
}

void RBOBJECT::MoveObject(TDC& dc, TPoint& from, TPoint& to, float*) {
  TPoint p[2];
  focusCornersToDevice(*this, dc, p);
  // The shift is made in device points, where the mouse positions are. A move down by 10 takes a
  // mirrored y of -100 to -110, which is why y is subtracted, and DPtoLP turns that into a larger
  // label y.
  for (TPoint& corner : p) {
    corner.x += to.x - from.x;
    corner.y -= to.y - from.y;
  }
  dc.DPtoLP(p, 2);
  TRect moved{p[0].x, p[0].y, p[1].x, p[1].y};
  // Goes back through UpdateObject, so the stored rectangle is again free of origin and zoom.
  UpdateObject(moved);
}

int RBOBJECT::Highlight(TDC& dc) {
  DrawFocusBox(dc, 0, 0);
  TRect f;
  SetCurrentFocusRect(f);
  // Set again because DrawFocusBox leaves the dc in MM_TEXT, while the handles are placed in label
  // units.
  dc.SetMapMode(MM_LOENGLISH);
  dc.SelectStockObject(BLACK_BRUSH);
  dc.SelectStockObject(BLACK_PEN);
  // Half a handle is taken off to centre it on the edge: from 100 to 200 the middle is 150, and
  // the handle covers 146 to 154.
  const int midX = (f.left + f.right) / 2 - kHandle / 2;
  const int midY = (f.top + f.bottom) / 2 - kHandle / 2;
  // Handles on the right and bottom start one handle width inside, so all eight lie within the
  // focus box.
  const TPoint handles[8] = {{f.left, f.top},           {midX, f.top},           {f.right - kHandle, f.top},
                             {f.left, midY},            {f.right - kHandle, midY}, {f.left, f.bottom - kHandle},
                             {midX, f.bottom - kHandle}, {f.right - kHandle, f.bottom - kHandle}};
  bool drawn = false;
  // The result reports only the last of the eight rectangles.
  for (const TPoint& h : handles) drawn = dc.Rectangle(h.x, -h.y, h.x + kHandle, -(h.y + kHandle));
  return drawn ? 1 : 0;
}

// Draws nothing itself; it returns the focus box in device points for the caller to repaint. The
// negated y values need a dc that is already in the low-English mapping.
TRect RBOBJECT::RemoveHighlight(TWindow& window, TDC& dc) {
  TRect f;
  SetCurrentFocusRect(f);
  TPoint p[2] = {{f.left, -f.top}, {f.right, -f.bottom}};
  dc.LPtoDP(p, 2);
  return {p[0].x, p[0].y, p[1].x, p[1].y};
}

void DRAWRBOBJECT(TDC& dc, RBOBJECT* object, TRect& rect, RBLABELDATA* data, LABELPREFS& prefs, TAPE& tape,
                  plat::BlockHandle& jamCodeTable) {
  // The caller's rect is overwritten with the object's place at the current zoom. SetRectData must
  // follow before any field is drawn, since the fields take their position from data.
  object->SetCurrentFocusRect(rect);
  data->SetRectData(rect);
  TEXTMETRIC tm;
  // All the song types differ only in the slot range they pass.
  auto songs = [&](std::int16_t first, std::int16_t end) { WIDESONGS(dc, tm, tape, data, first, end, jamCodeTable, prefs); };
  // Side B starts where side A ends. With tape1SideB 9, side A passes 0 and 9 and side B passes 9
  // and 17; the second tape's slots start at 17.
  const std::int16_t sideB = tape.tape1SideB;
  switch (object->objectType) {
    case LABELOUTLINE:
      DRAWLABELOUTLINE(dc, data, prefs);
      break;
    case BAND:
      DRAWBAND(dc, tape, data, prefs);
      break;
    case DATE1:
      DRAWDATE1(dc, tape, data, prefs);
      break;
    case LOCATION1:
      DRAWLOCATION1(dc, tape, data, prefs);
      break;
    case SIDEASONGS:
      songs(0, sideB);
      break;
    case SIDEBSONGS:
      songs(sideB, 17);
      break;
    case TAPE1SONGS:
      songs(0, 17);
      break;
    case TAPE2SONGS:
      songs(17, 34);
      break;
    case ALLSONGS:
      songs(0, 34);
      break;
    case COMMENT1:
      DRAWCOMMENT1(dc, tape, data, prefs);
      break;
    case COMMENT2:
      DRAWCOMMENT2(dc, tape, data, prefs);
      break;
    case ALLCOMMENTS:
      DRAWALLCOMMENTS(dc, tape, data, prefs);
      break;
    case DATE2:
      DRAWDATE2(dc, tape, data, prefs);
      break;
    case LOCATION2:
      DRAWLOCATION2(dc, tape, data, prefs);
      break;
    case RECTANGLE:
      drawShape(dc, *object, *data, false);
      break;
    case ELLIPSE:
      drawShape(dc, *object, *data, true);
      break;
    // An unknown type draws nothing, though rect and data have been updated by then.
    default:
      break;
  }
}
