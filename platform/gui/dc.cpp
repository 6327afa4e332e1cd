// TDC on QPainter: the context's state, the mapping, drawing and text, and
// TMemoryDC. Every position is mapped to whole device pixels here and drawn in
// the painter's own coordinates, so the edge rules of the old platform hold
// exactly on images and windows, and a printer or PDF page gets the same
// drawing at its own resolution.
#include "platform/gui/dc.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gui/bitmap.h"
#include "platform/gui/dcfont.h"
#include "platform/gui/glyphcache.h"
#include "platform/gui/recordingdc.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDefaultDpi = 96;
// Device positions stay well inside int, whatever the logical input.
constexpr double kLimit = 1 << 30;

// A COLORREF keeps red in its lowest byte and blue in the third, so 0x000000FF comes out as pure
// red; passing the number straight to QColor would swap red and blue.
QColor qcolor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Converts a computed position or length to int, rounding halves away from zero. NaN is caught
// first because std::clamp passes it through and lround has no defined result for it; infinities
// and huge values end at kLimit.
int toInt(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

// A device may report 0 or a negative resolution. It becomes 96 here because the resolution is
// later a divisor, in the millimetre sizes and in the scale factors of MM_LOENGLISH.
int sanitizedDpi(int dpi) { return dpi > 0 ? std::min(dpi, 100000) : kDefaultDpi; }

// The part of a context that SaveDC copies and RestoreDC puts back as a whole, so a field added
// here is saved and restored without further code. The realized font travels with the font and
// mapping mode it was made for and still fits them after a restore. Painter, resolution, device
// size and log lie outside and are untouched by a restore.
struct State {
  int mapMode = MM_TEXT;
  TPoint windowOrg;
  TPoint viewportOrg;
  TPen pen{kBlack, 0};
  TBrush brush{kWhite};
  TFont font{"System", 0};
  unsigned textAlign = TA_LEFT | TA_TOP;
  COLORREF textColor = kBlack;
  COLORREF bkColor = kWhite;
  int bkMode = OPAQUE;
  TPoint position;
  // The font as the device draws it; made when first needed, dropped when the
  // font or the mapping changes.
  mutable std::optional<plat::RealizedFont> realized;
};

// A rectangle in device pixels, right and bottom exclusive.
struct DeviceRect {
  int left, top, right, bottom;
  // True when either side has no extent, as when a small logical rectangle rounds to the same
  // device pixel at both edges. The drawing calls then stop before any width minus one can become
  // negative.
  bool empty() const { return right <= left || bottom <= top; }
};

}  // namespace

// Holds the state and turns logical calls into painter calls. A null painter means the context
// only measures: state changes, mapping, metrics and the log go on working, and the drawing
// methods return before they touch the painter. Neither painter nor log is owned here.
struct TDC::Impl {
  QPainter* painter = nullptr;
  QTransform base;  // the painter's own transformation, as found
  int dpiX = kDefaultDpi;
  int dpiY = kDefaultDpi;
  int width = 0;
  int height = 0;
  State state;
  std::vector<State> saved;
  std::vector<plat::DCCall>* log = nullptr;

  // Device pixels per logical unit; y is negative where y points up.
  double sx() const { return state.mapMode == MM_LOENGLISH ? dpiX / 100.0 : 1.0; }
  // The negative sign is what turns y upwards in MM_LOENGLISH. Lengths such as font heights must
  // use its absolute value, while positions use it as it is.
  double sy() const { return state.mapMode == MM_LOENGLISH ? -dpiY / 100.0 : 1.0; }

  // Subtracts the window origin in logical units, scales, then adds the viewport origin in pixels.
  // With both origins at 0 and 96 dpi, (50, 50) in MM_LOENGLISH lands on (48, -48). The coordinate
  // becomes a double before the subtraction, so that extreme coordinates do not overflow int.
  TPoint toDevice(TPoint p) const {
    return {toInt((double(p.x) - state.windowOrg.x) * sx() + state.viewportOrg.x),
            toInt((double(p.y) - state.windowOrg.y) * sy() + state.viewportOrg.y)};
  }
  // The inverse steps of toDevice in reverse order. Both directions round, so a round trip need
  // not give the starting point: at 50 dpi in MM_LOENGLISH, x = 1 maps to 0.5, rounds to pixel 1
  // and comes back as 2.
  TPoint toLogical(TPoint p) const {
    return {toInt((double(p.x) - state.viewportOrg.x) / sx() + state.windowOrg.x),
            toInt((double(p.y) - state.viewportOrg.y) / sy() + state.windowOrg.y)};
  }
  // Lengths take no origin, unlike positions. At 300 dpi in MM_LOENGLISH, 150 pixels come back as
  // 50 units.
  int logicalWidth(double pixels) const { return toInt(pixels / sx()); }
  int logicalHeight(double pixels) const { return toInt(pixels / std::abs(sy())); }

  // Maps two opposite corners and sorts them afterwards. Sorting has to follow the mapping, since
  // MM_LOENGLISH reverses the order of the y values; it also lets callers give the corners in any
  // order.
  DeviceRect deviceRect(int l, int t, int r, int b) const {
    const TPoint a = toDevice({l, t});
    const TPoint z = toDevice({r, b});
    return {std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
  }

  // Realizes the selected font on first use and keeps the result in the state. The pixel size
  // depends on the font and the mapping mode, so whatever changes either must reset
  // state.realized. The returned reference points into the state and is good until that reset or a
  // RestoreDC.
  const plat::RealizedFont& font() const {
    if (!state.realized) {
      const int h = state.font.GetHeight();
      int pixels;
      if (h == 0) {
        // The default size is in points and does not go through the mapping: at 96 dpi it is 12 *
        // 96 / 72 = 16 pixels in either mode. The minus sign marks it as a character height.
        pixels = -std::max(1, toInt(12.0 * dpiY / 72.0));
      } else {
        // The size is scaled without its sign, kept to at least one pixel so that a tiny font does
        // not turn into the default size 0, and then given its sign back. A height of -20 in
        // MM_LOENGLISH at 300 dpi gives -60.
        pixels = std::max(1, toInt(std::abs(h) * std::abs(sy())));
        if (h < 0) pixels = -pixels;
      }
      state.realized = plat::realizeFont(state.font, pixels);
    }
    return *state.realized;
  }
  QPaintDevice* device() const { return painter ? painter->device() : nullptr; }
  // Measures against the painter's device when there is one, so that the figures belong to the
  // resolution the text is drawn at. Without a painter Qt's metrics for the font alone have to do.
  QFontMetrics metrics() const {
    return device() ? QFontMetrics(font().font, device()) : QFontMetrics(font().font);
  }
  QFontMetricsF metricsF() const {
    return device() ? QFontMetricsF(font().font, device()) : QFontMetricsF(font().font);
  }

  // Builds the Qt pen for a logical pen at the current mapping. The width follows the horizontal
  // scale: 2 units in MM_LOENGLISH at 300 dpi make 6 pixels. A positive width is kept to at least
  // 1, so it does not fall to the cosmetic width 0.
  QPen qpen(const TPen& pen) const {
    if (pen.GetStyle() == PS_NULL) return QPen(Qt::NoPen);
    // Width 0 is Qt's cosmetic pen: one device pixel.
    const double w = pen.GetWidth() <= 0 ? 0.0 : std::max(1.0, std::round(pen.GetWidth() * sx()));
    QPen q(qcolor(pen.GetColor()));
    q.setWidthF(w);
    // Qt counts dash lengths in pen widths; these are fractions of an inch.
    const double inch = dpiX / std::max(1.0, w);
    bool styled = true;
    switch (pen.GetStyle()) {
      case PS_DASH:
        // With 96 dpi and a pen 3 pixels wide, inch is 32, so the dash is 6 pen widths, or 18
        // pixels, which is 3/16 inch; a one-pixel pen gets 18 pixel-wide units and the same
        // length.
        q.setDashPattern({inch * 3 / 16, inch / 16});
        break;
      case PS_DOT:
        q.setDashPattern({inch / 32, inch / 32});
        break;
      case PS_DASHDOT:
        q.setDashPattern({inch * 3 / 32, inch / 16, inch / 32, inch / 16});
        break;
      default:
        styled = false;
        break;
    }
    if (w <= 1) {
      // Square ends cover both end pixels; lines are shortened by one pixel.
      q.setCapStyle(Qt::SquareCap);
      q.setJoinStyle(Qt::MiterJoin);
    } else {
      // Round caps would reach into the gaps by half a pen width at both ends of a dash and could
      // close them on a wide pen, so patterned pens end flat.
      q.setCapStyle(styled ? Qt::FlatCap : Qt::RoundCap);
      q.setJoinStyle(Qt::RoundJoin);
    }
    return q;
  }

  // Readies the painter for one drawing call.
  QPainter& begin() const {
    // Drawing starts from the transformation found when the painter was attached, because
    // positions are already in device pixels and must not be scaled or moved again. The brush is
    // cleared so that an outline drawn later does not fill its inside. The pen is not reset: a
    // method that strokes sets its own.
    painter->setWorldTransform(base);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    return *painter;
  }

  // A line from a up to, not including, b.
  void segment(const QPen& pen, QPointF a, QPointF b) const {
    // A line whose start and end fall on the same pixel draws nothing, because its last point is
    // excluded. The test also keeps the division by major below from dividing by zero.
    if (pen.style() == Qt::NoPen || a == b) return;
    QPainter& p = begin();
    p.setPen(pen);
    // Wide lines go to Qt at full length; the one-pixel shortening applies to thin pens.
    if (pen.widthF() > 1) {
      p.drawLine(a, b);
      return;
    }
    // The pixel before the end, on the whole line: one step back along its
    // longer axis, rounded to the pixel the line passes there.
    const QPointF d = b - a;
    // For a line from (0, 0) to (10, 4), major is 10 and the step back gives (9, 3.6), rounded to
    // (9, 4). A line of one pixel steps back onto its start and is drawn as a point.
    const double major = std::max(std::abs(d.x()), std::abs(d.y()));
    const QPointF back = b - d / major;
    b = QPointF(std::round(back.x()), std::round(back.y()));
    if (a == b)
      p.drawPoint(a);
    else
      p.drawLine(a, b);
  }

  // Appends a snapshot of the call and the current attributes. Methods that change the state do so
  // before calling this, so the entry shows the new values. Drawing methods call it before they
  // look at the painter, so a context without one logs the same calls.
  void record(plat::DCOp op, std::vector<TPoint> points = {}, int value = 0, bool succeeded = true,
              std::string text = {}, const TBrush* brush = nullptr) const {
    if (!log) return;
    plat::DCCall call;
    call.op = op;
    call.points = std::move(points);
    call.text = std::move(text);
    call.value = value;
    call.succeeded = succeeded;
    call.mapMode = state.mapMode;
    const TFont& f = state.font;
    call.font = {f.GetFaceName(), f.GetHeight(), f.qfont().weight(), f.qfont().italic(),
                 f.qfont().underline(), f.GetEscapement(), f.GetCharSet()};
    call.pen = {state.pen.GetStyle(), state.pen.GetWidth(), state.pen.GetColor()};
    // FillRect hands in its own brush, which is not selected into the state; other calls log the
    // selected one.
    const TBrush& b = brush ? *brush : state.brush;
    call.brush = {b.GetStyle(), b.GetColor()};
    call.textAlign = state.textAlign;
    call.textColor = state.textColor;
    call.bkColor = state.bkColor;
    call.bkMode = state.bkMode;
    log->push_back(std::move(call));
  }
};

TPen::TPen(COLORREF color, int width, int style) : color_(color), width_(width), style_(style) {}

TBrush::TBrush(COLORREF color, int style) : color_(color), style_(style) {}

TDC::TDC(QPainter& painter) : impl_(std::make_unique<Impl>()) {
  // An inactive painter leaves the initial values in place: 96 dpi, size 0 and no painter to draw
  // on.
  if (!painter.isActive() || !painter.device()) return;
  const QPaintDevice* d = painter.device();
  impl_->dpiX = sanitizedDpi(d->logicalDpiX());
  impl_->dpiY = sanitizedDpi(d->logicalDpiY());
  impl_->width = d->width();
  impl_->height = d->height();
  attachPainter(&painter);
}

// Sets up resolution and size without a painter. A derived class calls attachPainter once its
// surface is ready; the resolution stays as given here and is not read from that painter.
TDC::TDC(int dpiX, int dpiY, int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->dpiX = sanitizedDpi(dpiX);
  impl_->dpiY = sanitizedDpi(dpiY);
  impl_->width = std::max(0, width);
  impl_->height = std::max(0, height);
}

// Gives the painter its state back if it is still attached. That painter must still exist here, so
// a class that owns its painter has to detach in its own destructor, before its members go.
TDC::~TDC() { detachPainter(); }

// Releases an earlier painter first, so that each save has its matching restore in detachPainter.
// The world transformation is noted as the base that begin() returns to. Passing null just
// detaches.
void TDC::attachPainter(QPainter* painter) {
  detachPainter();
  if (!painter) return;
  painter->save();
  impl_->painter = painter;
  impl_->base = painter->worldTransform();
}

// May be called repeatedly: clearing the pointer makes a second call do nothing, which the
// destructors rely on, since a derived one and the base one both call it.
void TDC::detachPainter() {
  if (!impl_->painter) return;
  impl_->painter->restore();
  impl_->painter = nullptr;
}

// The vector stays the caller's and must outlive the context or be replaced first. Null ends the
// logging.
void TDC::recordInto(std::vector<plat::DCCall>* log) { impl_->log = log; }

int TDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
      return impl_->dpiX;
    case LOGPIXELSY:
      return impl_->dpiY;
    case HORZRES:
      return impl_->width;
    case VERTRES:
      return impl_->height;
    case HORZSIZE:
      // Pixels to millimetres by way of inches: 960 pixels at 96 dpi are 10 inches, or 254 mm.
      return toInt(impl_->width * 25.4 / impl_->dpiX);
    case VERTSIZE:
      return toInt(impl_->height * 25.4 / impl_->dpiY);
    default:
      return 0;
  }
}

// --- Mapping ---

int TDC::SetMapMode(int mode) {
  State& s = impl_->state;
  const bool ok = mode == MM_TEXT || mode == MM_LOENGLISH;
  const int previous = s.mapMode;
  // The realized font is dropped because its pixel size follows the mode: at 300 dpi a height of
  // 100 is 100 pixels in MM_TEXT and 300 in MM_LOENGLISH. Setting the same mode again keeps it.
  if (ok && mode != previous) {
    s.mapMode = mode;
    s.realized.reset();
  }
  // A refused mode is logged too, with succeeded set to false and the old mode still in the
  // entry's attributes.
  impl_->record(plat::DCOp::SetMapMode, {}, mode, ok);
  return ok ? previous : 0;
}

int TDC::GetMapMode() const { return impl_->state.mapMode; }

// Moving an origin shifts positions without changing the scale, so the realized font can stay.
TPoint TDC::SetWindowOrg(int x, int y) {
  const TPoint previous = std::exchange(impl_->state.windowOrg, TPoint{x, y});
  impl_->record(plat::DCOp::SetWindowOrg, {{x, y}});
  return previous;
}

TPoint TDC::SetViewportOrg(int x, int y) {
  const TPoint previous = std::exchange(impl_->state.viewportOrg, TPoint{x, y});
  impl_->record(plat::DCOp::SetViewportOrg, {{x, y}});
  return previous;
}

TPoint TDC::GetWindowOrg() const { return impl_->state.windowOrg; }
TPoint TDC::GetViewportOrg() const { return impl_->state.viewportOrg; }

// Overwrites the points in place. A null array or a negative count is refused and leaves them
// unchanged; a count of 0 with a valid pointer succeeds and does nothing.
bool TDC::LPtoDP(TPoint* points, int count) const {
  if (!points || count < 0) return false;
  for (int i = 0; i < count; ++i) points[i] = impl_->toDevice(points[i]);
  return true;
}

bool TDC::DPtoLP(TPoint* points, int count) const {
  if (!points || count < 0) return false;
  for (int i = 0; i < count; ++i) points[i] = impl_->toLogical(points[i]);
  return true;
}

// --- Objects and attributes ---

TPen TDC::SelectObject(const TPen& pen) {
  TPen previous = std::exchange(impl_->state.pen, pen);
  // The value -1 tells an object given by the caller from a stock object, whose index of 0 or more
  // SelectStockObject logs.
  impl_->record(plat::DCOp::SelectPen, {}, -1);
  return previous;
}

TBrush TDC::SelectObject(const TBrush& brush) {
  TBrush previous = std::exchange(impl_->state.brush, brush);
  impl_->record(plat::DCOp::SelectBrush, {}, -1);
  return previous;
}

TFont TDC::SelectObject(const TFont& font) {
  State& s = impl_->state;
  TFont previous = s.font;
  s.font = font;
  // Without this reset, text would go on being drawn and measured with the font selected before.
  s.realized.reset();
  impl_->record(plat::DCOp::SelectFont, {}, -1);
  return previous;
}

bool TDC::SelectStockObject(int index) {
  State& s = impl_->state;
  plat::DCOp op = plat::DCOp::SelectBrush;
  switch (index) {
    case WHITE_BRUSH:
      s.brush = TBrush(kWhite);
      break;
    case LTGRAY_BRUSH:
      s.brush = TBrush(RGB(192, 192, 192));
      break;
    case GRAY_BRUSH:
      s.brush = TBrush(RGB(128, 128, 128));
      break;
    case DKGRAY_BRUSH:
      s.brush = TBrush(RGB(64, 64, 64));
      break;
    case BLACK_BRUSH:
      s.brush = TBrush(kBlack);
      break;
    case NULL_BRUSH:
      // BS_NULL is what makes this brush hollow; its colour is not used for filling.
      s.brush = TBrush(kBlack, BS_NULL);
      break;
    case WHITE_PEN:
      s.pen = TPen(kWhite, 0);
      op = plat::DCOp::SelectPen;
      break;
    case BLACK_PEN:
      s.pen = TPen(kBlack, 0);
      op = plat::DCOp::SelectPen;
      break;
    case NULL_PEN:
      s.pen = TPen(kBlack, 0, PS_NULL);
      op = plat::DCOp::SelectPen;
      break;
    case SYSTEM_FONT:
      s.font = TFont("System", 0);
      s.realized.reset();
      op = plat::DCOp::SelectFont;
      break;
    default:
      // An unknown index leaves before the log entry is made, so it changes nothing and leaves no
      // trace in the log.
      return false;
  }
  impl_->record(op, {}, index);
  return true;
}

// The flags are kept as given, without a check; ExtTextOut takes the horizontal and vertical parts
// out of them when it places text.
unsigned TDC::SetTextAlign(unsigned flags) {
  const unsigned previous = std::exchange(impl_->state.textAlign, flags);
  impl_->record(plat::DCOp::SetTextAlign, {}, static_cast<int>(flags));
  return previous;
}

unsigned TDC::GetTextAlign() const { return impl_->state.textAlign; }

COLORREF TDC::SetTextColor(COLORREF color) {
  const COLORREF previous = std::exchange(impl_->state.textColor, color);
  impl_->record(plat::DCOp::SetTextColor, {}, static_cast<int>(color));
  return previous;
}

COLORREF TDC::GetTextColor() const { return impl_->state.textColor; }

COLORREF TDC::SetBkColor(COLORREF color) {
  const COLORREF previous = std::exchange(impl_->state.bkColor, color);
  impl_->record(plat::DCOp::SetBkColor, {}, static_cast<int>(color));
  return previous;
}

COLORREF TDC::GetBkColor() const { return impl_->state.bkColor; }

// A refused mode is answered with 0, which is neither TRANSPARENT nor OPAQUE, so the caller can
// tell it from a previous mode.
int TDC::SetBkMode(int mode) {
  State& s = impl_->state;
  const bool ok = mode == TRANSPARENT || mode == OPAQUE;
  const int previous = s.bkMode;
  if (ok) s.bkMode = mode;
  impl_->record(plat::DCOp::SetBkMode, {}, mode, ok);
  return ok ? previous : 0;
}

int TDC::GetBkMode() const { return impl_->state.bkMode; }

// The level returned is the depth of the stack after the push, so level n lies at index n - 1, as
// RestoreDC expects.
int TDC::SaveDC() {
  impl_->saved.push_back(impl_->state);
  const int level = static_cast<int>(impl_->saved.size());
  impl_->record(plat::DCOp::SaveDC, {}, level);
  return level;
}

bool TDC::RestoreDC(int saved) {
  const int depth = static_cast<int>(impl_->saved.size());
  // With three saves, -1 gives index 2, the latest, and 1 gives index 0, the first. A negative
  // number beyond the depth gives a negative index and is refused below.
  const int index = saved < 0 ? depth + saved : saved - 1;
  const bool ok = saved != 0 && index >= 0 && index < depth;
  if (ok) {
    // The state is copied out before the stack is cut, since cutting destroys the entry. The
    // restored level goes as well, so the next SaveDC returns that same number again.
    impl_->state = impl_->saved[static_cast<std::size_t>(index)];
    impl_->saved.resize(static_cast<std::size_t>(index));
  }
  impl_->record(plat::DCOp::RestoreDC, {}, saved, ok);
  return ok;
}

// --- Drawing ---

bool TDC::MoveTo(int x, int y) {
  impl_->state.position = {x, y};
  impl_->record(plat::DCOp::MoveTo, {{x, y}});
  return true;
}

TPoint TDC::GetCurrentPosition() const { return impl_->state.position; }

bool TDC::LineTo(int x, int y) {
  // The old position is kept before it is overwritten, since both the log entry and the line need
  // it. The position moves on even without a painter or with a null pen.
  const TPoint from = impl_->state.position;
  impl_->state.position = {x, y};
  impl_->record(plat::DCOp::LineTo, {from, {x, y}});
  if (impl_->painter) {
    const TPoint a = impl_->toDevice(from);
    const TPoint b = impl_->toDevice({x, y});
    impl_->segment(impl_->qpen(impl_->state.pen), QPointF(a.x, a.y), QPointF(b.x, b.y));
  }
  return true;
}

bool TDC::Polyline(const TPoint* points, int count) {
  // Fewer than two points make no line; such a call is refused and not logged.
  if (!points || count < 2) return false;
  impl_->record(plat::DCOp::Polyline, std::vector<TPoint>(points, points + count));
  if (!impl_->painter) return true;
  const QPen pen = impl_->qpen(impl_->state.pen);
  if (pen.style() == Qt::NoPen) return true;
  QPolygonF line;
  for (int i = 0; i < count; ++i) {
    const TPoint d = impl_->toDevice(points[i]);
    line << QPointF(d.x, d.y);
  }
  // A wide pen gets the whole path in one call so that Qt can join the segments at the corners;
  // drawn one by one they would have caps there instead.
  if (pen.widthF() > 1) {
    QPainter& p = impl_->begin();
    p.setPen(pen);
    p.drawPolyline(line);
  } else {
    // Each segment leaves out its end, which the next one starts with.
    for (qsizetype i = 1; i < line.size(); ++i) impl_->segment(pen, line[i - 1], line[i]);
  }
  return true;
}

// Fills first and outlines second, so that the pen's pixels lie on top of the brush. The outline
// is one less in width and height because a one-pixel pen covers both edges: a width of 10 is
// drawn as 9 and covers 10 pixels.
bool TDC::Rectangle(int left, int top, int right, int bottom) {
  impl_->record(plat::DCOp::Rectangle, {{left, top}, {right, bottom}});
  if (!impl_->painter) return true;
  const DeviceRect r = impl_->deviceRect(left, top, right, bottom);
  if (r.empty()) return true;
  const QPen pen = impl_->qpen(impl_->state.pen);
  const bool outlined = pen.style() != Qt::NoPen;
  const TBrush& brush = impl_->state.brush;
  QPainter& p = impl_->begin();
  // From (10, 10) to (20, 20) in MM_TEXT, the fill is 10 by 10 pixels with an outline and 9 by 9
  // without.
  const int shrink = outlined ? 0 : 1;
  if (brush.GetStyle() != BS_NULL)
    p.fillRect(QRect(r.left, r.top, r.right - r.left - shrink, r.bottom - r.top - shrink),
               qcolor(brush.GetColor()));
  if (outlined) {
    p.setPen(pen);
    p.drawRect(QRectF(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  }
  return true;
}

bool TDC::Rectangle(const TRect& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }

bool TDC::Ellipse(int left, int top, int right, int bottom) {
  impl_->record(plat::DCOp::Ellipse, {{left, top}, {right, bottom}});
  if (!impl_->painter) return true;
  const DeviceRect r = impl_->deviceRect(left, top, right, bottom);
  if (r.empty()) return true;
  const QPen pen = impl_->qpen(impl_->state.pen);
  const TBrush& brush = impl_->state.brush;
  QPainter& p = impl_->begin();
  // This also sets a null pen, which has to replace whatever pen an earlier call left on the
  // painter, as begin() does not clear it.
  p.setPen(pen);
  if (brush.GetStyle() != BS_NULL) p.setBrush(qcolor(brush.GetColor()));
  // Filled alone, this covers one pixel less each way, as the rectangle does.
  p.drawEllipse(QRectF(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1));
  return true;
}

bool TDC::Ellipse(const TRect& rect) { return Ellipse(rect.left, rect.top, rect.right, rect.bottom); }

// Covers the full area up to the exclusive corner, with no pixel taken off as Rectangle does
// without a pen: (10, 10) to (20, 20) in MM_TEXT gives 10 by 10 pixels. The selected brush stays
// as it is.
bool TDC::FillRect(const TRect& rect, const TBrush& brush) {
  impl_->record(plat::DCOp::FillRect, {{rect.left, rect.top}, {rect.right, rect.bottom}}, 0, true, {},
                &brush);
  if (!impl_->painter || brush.GetStyle() == BS_NULL) return true;
  const DeviceRect r = impl_->deviceRect(rect.left, rect.top, rect.right, rect.bottom);
  if (r.empty()) return true;
  impl_->begin().fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), qcolor(brush.GetColor()));
  return true;
}

bool TDC::TextOut(int x, int y, const char* text, int len) { return ExtTextOut(x, y, 0, nullptr, text, len); }

// Logs the call, places the text cell around the reference point in unrotated device pixels, and
// lets the painter turn it about that point. Background and glyphs share the offsets dx and dy, so
// they stay together at any angle.
bool TDC::ExtTextOut(int x, int y, unsigned options, const TRect* rect, const char* text, int len) {
  // A null text becomes an empty one, even with a negative length, so strlen is not called on it.
  // The call is still logged and reported as done.
  if (!text) len = 0;
  const std::size_t n = len < 0 ? std::strlen(text) : static_cast<std::size_t>(len);
  const std::string_view bytes(text ? text : "", n);
  const bool clipped = (options & ETO_CLIPPED) && rect;
  std::vector<TPoint> points = {{x, y}};
  if (clipped) points.insert(points.end(), {{rect->left, rect->top}, {rect->right, rect->bottom}});
  // The bytes are logged as the caller gave them, before they are converted to characters for the
  // font.
  impl_->record(plat::DCOp::TextOut, std::move(points), static_cast<int>(options), true, std::string(bytes));
  if (!impl_->painter || bytes.empty()) return true;
  DeviceRect clip{};
  if (clipped) {
    clip = impl_->deviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // An empty clip rectangle leaves no room for ink, so the text is skipped.
    if (clip.empty()) return true;
  }

  const State& s = impl_->state;
  const plat::RealizedFont& font = impl_->font();
  const QString chars = plat::fontText(font, bytes);
  const QFontMetrics fm = impl_->metrics();
  QPainter& p = impl_->begin();
  // Large text on an image or a window comes from the glyph cache; the rest
  // Qt draws.
  const plat::GlyphCacheText cached(p, font, chars);
  // Measured in fractions of a pixel, so that centred and right-aligned text is not shifted by
  // rounding. The width comes from whichever of the two will draw the glyphs, so alignment and
  // background match them.
  const double width = cached.ready() ? cached.width() : impl_->metricsF().horizontalAdvance(chars);
  const double ascent = fm.ascent();
  const double descent = fm.descent();

  // The offset of the text's left end on its baseline from the reference point.
  double dx = 0;
  // The flags overlap: TA_CENTER (6) contains the bit of TA_RIGHT (2), and TA_BASELINE (24) that
  // of TA_BOTTOM (8). Comparing the whole masked value tells them apart; testing the single bit
  // would take centred text for right-aligned.
  if ((s.textAlign & TA_CENTER) == TA_CENTER)
    dx = -width / 2;
  else if ((s.textAlign & TA_CENTER) == TA_RIGHT)
    dx = -width;
  // Downwards is positive. With an ascent of 12 and a descent of 3, the baseline lies 12 below the
  // point for top alignment, on it for baseline alignment and 3 above it for bottom alignment.
  double dy = ascent;
  if ((s.textAlign & TA_BASELINE) == TA_BASELINE)
    dy = 0;
  else if ((s.textAlign & TA_BASELINE) == TA_BOTTOM)
    dy = -descent;

  const TPoint at = impl_->toDevice({x, y});
  // Escapement turns counter-clockwise on the page; Qt's y axis points down.
  const double angle = -s.font.GetEscapement() / 10.0;
  // The painter's own clip comes back after this text. Level text wholly
  // inside the rectangle needs no clip (a PDF writes one for every text).
  p.save();
  // Compares the level cell with the clip rectangle. Turned text counts as not inside, since its
  // cell no longer lies along the axes, and gets the clip.
  const bool inside = angle == 0 && at.x + dx >= clip.left && at.x + dx + width <= clip.right &&
                      at.y + dy - ascent >= clip.top && at.y + dy + descent <= clip.bottom;
  // The clip is set before the painter is moved and turned, so it stays an upright rectangle in
  // device positions. Intersecting keeps a clip the painter already had.
  if (clipped && !inside)
    p.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top),
                  Qt::IntersectClip);
  // The move comes before the turn, so the rotation is about the reference point. An escapement of
  // 900 gives -90 degrees, and the text runs upwards.
  p.translate(at.x, at.y);
  p.rotate(angle);
  if (s.bkMode == OPAQUE) p.fillRect(QRectF(dx, dy - ascent, width, ascent + descent), qcolor(s.bkColor));
  if (cached.ready()) {
    // The cached text receives position, angle and offset as arguments, so the turn set for the
    // background is taken off first; otherwise it would apply twice.
    p.setWorldTransform(impl_->base);
    cached.draw(p, QPointF(at.x, at.y), angle, QPointF(dx, dy), qcolor(s.textColor));
  } else {
    p.setFont(font.font);
    p.setPen(QPen(qcolor(s.textColor)));
    p.drawText(QPointF(dx, dy), chars);
  }
  p.restore();
  return true;
}

bool TDC::DrawBitmap(const TRect& dest, const TBitmap& bitmap) {
  impl_->record(plat::DCOp::DrawBitmap, {{dest.left, dest.top}, {dest.right, dest.bottom}});
  if (!impl_->painter) return true;
  const DeviceRect r = impl_->deviceRect(dest.left, dest.top, dest.right, dest.bottom);
  // A bitmap without an image draws nothing and still counts as success, as an empty rectangle
  // does.
  if (r.empty() || bitmap.image().isNull()) return true;
  impl_->begin().drawImage(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), bitmap.image());
  return true;
}

bool TDC::BitBlt(int x, int y, int width, int height, const TBitmap& bitmap, int srcX, int srcY,
                 std::uint32_t rop) {
  const bool known = rop == SRCCOPY || rop == NOTSRCCOPY;
  impl_->record(plat::DCOp::BitBlt, {{x, y}, {x + width, y + height}}, static_cast<int>(rop), known);
  if (!known) return false;
  if (!impl_->painter || width <= 0 || height <= 0) return true;
  // Only what lies inside the bitmap, where it lands in the rectangle.
  const QRect wanted(srcX, srcY, width, height);
  // Moves the target along with the part cut off. With srcX = -5, a width of 20, a bitmap 10
  // pixels wide and x = 100, the part is columns 0 to 9 and starts at 105.
  const QRect inside = wanted.intersected(bitmap.image().rect());
  if (inside.isEmpty()) return true;
  const int left = x + (inside.left() - srcX);
  const int top = y + (inside.top() - srcY);
  const DeviceRect r = impl_->deviceRect(left, top, left + inside.width(), top + inside.height());
  if (r.empty()) return true;
  // The copy has its own pixels, so inverting them leaves the caller's bitmap as it was.
  QImage part = bitmap.image().copy(inside);
  if (rop == NOTSRCCOPY) part.invertPixels();
  impl_->begin().drawImage(QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top), part);
  return true;
}

// --- Measuring ---

TSize TDC::GetTextExtent(const char* text, int len) const {
  TSize size;
  size.cy = impl_->logicalHeight(impl_->metrics().height());
  if (text && len > 0) {
    const QString chars = plat::fontText(impl_->font(), std::string_view(text, static_cast<std::size_t>(len)));
    size.cx = impl_->logicalWidth(impl_->metricsF().horizontalAdvance(chars));
  }
  return size;
}

// The figures are converted and rounded separately, so sums may be off by a unit: at 300 dpi in
// MM_LOENGLISH, an ascent of 41 and a descent of 11 pixels give 14 and 4, while their height of 52
// gives 17.
bool TDC::GetTextMetrics(TEXTMETRIC& tm) const {
  const QFontMetrics fm = impl_->metrics();
  tm.tmHeight = impl_->logicalHeight(fm.height());
  tm.tmAscent = impl_->logicalHeight(fm.ascent());
  tm.tmDescent = impl_->logicalHeight(fm.descent());
  tm.tmInternalLeading = impl_->logicalHeight(std::max(0, fm.height() - impl_->font().em));
  tm.tmExternalLeading = impl_->logicalHeight(std::max(0, fm.leading()));
  tm.tmAveCharWidth = impl_->logicalWidth(fm.averageCharWidth());
  tm.tmMaxCharWidth = impl_->logicalWidth(fm.maxWidth());
  return true;
}

// --- TMemoryDC ---

struct TMemoryDC::Surface {
  QImage image;
  QPainter painter;  // after the image: it ends before the image goes
};

// The image is completed before the painter begins on it, and the painter before it is attached.
// The surface lives on the heap, so the address handed to attachPainter stays valid as long as the
// surface does.
TMemoryDC::TMemoryDC(int width, int height, int dpiX, int dpiY)
    : TDC(dpiX, dpiY, width, height), surface_(std::make_unique<Surface>()) {
  QImage& image = surface_->image;
  // A width or height of 0 or less gives a null image, which the next line catches.
  image = QImage(std::max(0, width), std::max(0, height), QImage::Format_RGB32);
  if (image.isNull()) return;  // nothing to draw on: the context only measures
  // Qt derives an image's resolution from dots per metre, so 96 dpi becomes 3780. The value is
  // read back through GetDeviceCaps to get the corrected resolution, not the raw argument.
  image.setDotsPerMeterX(toInt(GetDeviceCaps(LOGPIXELSX) / 0.0254));
  image.setDotsPerMeterY(toInt(GetDeviceCaps(LOGPIXELSY) / 0.0254));
  image.fill(Qt::white);
  if (surface_->painter.begin(&image)) attachPainter(&surface_->painter);
}

// surface_ is destroyed before the base destructor runs, so the painter has to be given its state
// back here, while it still exists.
TMemoryDC::~TMemoryDC() { detachPainter(); }

const QImage& TMemoryDC::image() const { return surface_->image; }

COLORREF TMemoryDC::GetPixel(int x, int y) const {
  const QImage& image = surface_->image;
  // The bounds are tested first because QImage::pixel gives no meaningful colour for a position
  // outside the image. On a null image this answers white for every position.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return RGB(255, 255, 255);
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

int TMemoryDC::ImageWidth() const { return surface_->image.width(); }

int TMemoryDC::ImageHeight() const { return surface_->image.height(); }

// --- The desktop's colours ---

namespace {
// While this is above 0 it replaces the screen's own count; 0 means no replacement.
int testScreenColors = 0;
}  // namespace

void plat::setScreenColorCountForTesting(int count) { testScreenColors = count > 0 ? count : 0; }

// A screen that reports 32 bits counts as 24, which gives 16777216 colours; the clamp also keeps
// the shift within int. Without a screen 24 bits are assumed.
int ScreenColorCount() {
  if (testScreenColors) return testScreenColors;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int depth = screen ? screen->depth() : 24;
  return 1 << std::clamp(depth, 1, 24);
}

// COLOR_WINDOW is taken from the palette's base colour for active windows, read anew at each call,
// so a changed palette shows the next time.
COLORREF GetSysColor(int index) {
  if (index != COLOR_WINDOW) return RGB(0, 0, 0);
  const QColor c = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
  return RGB(c.red(), c.green(), c.blue());
}
