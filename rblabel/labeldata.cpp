// Label geometry: the rectangles, folds, columns and zoomed font heights of
// the five label kinds.
#include <cmath>
#include <cstring>

#include "platform/core/fieldtext.h"
#include "platform/gui/geometry.h"
#include "rblabel/labelinternal.h"
#include "rblabel/rblabel.h"

namespace {

using rblabel::Real;
using rblabel::trunc16;

// The constants keep the precision of their old types: floats are exact,
// the double ones lie a little off their decimal value.
constexpr float kHalf = 0.5f;
constexpr float kCassetteHeight = 3.75f;
constexpr float kVhsWidth = 7.25f;
constexpr float kVhsSecondTop = 6.5f;
constexpr float kQuarter = 0.25f;
constexpr float kThreeQuarters = 0.75f;
// The double nearest 2.88 lies just below it and long double keeps the difference, so at zoom 1 a
// DAT right edge comes to just under 338 and truncates to 337. Retyping the constant would move
// the edge.
constexpr double kDatWidth = 2.88;
constexpr double kDatHeight = 3.13;
constexpr double kVhsHeight = 5.94;
constexpr double k8mmWidth = 3.69;
constexpr double k8mmHeight = 3.63;
constexpr double kDatCommentLess = 0.05;
constexpr double kSmallSpineFactor = 0.9;

}  // namespace

// Position in kCodes plus one is the label kind, so the letters must stay in enum order. The first
// letter found wins: a field with both V and H gives LABEL_VHS.
std::int16_t LABELKIND(const TAPE& tape) {
  static const char kCodes[] = {'C', 'D', 'V', '8', 'H'};
  for (int i = 0; i < 5; ++i)
    if (plat::fieldContains(tape.formatCode, sizeof tape.formatCode, kCodes[i]))
      return static_cast<std::int16_t>(i + 1);
  return LABEL_NONE;
}

RBLABELDATA::RBLABELDATA(TAPE& tape, float zoomFactor) {
  // Clearing also sets kind to LABEL_NONE, which SetupLabelData leaves untouched when it returns
  // early.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  SetupLabelData(tape, zoomFactor);
}

void RBLABELDATA::SetupLabelData(TAPE& tape, float& zoomFactor) {
  zoom = zoomFactor;
  datFactor = 0.75f;
  vhsFactor = 1.75f;
  unit = 100;
  const std::int16_t labelKind = LABELKIND(tape);
  if (labelKind == LABEL_NONE) return;

  const Real z = zoom, u = unit;
  const std::int16_t edge = trunc16(u * kHalf);
  area.left = area.top = edge;
  // Needs area.right set first. DAT at zoom 1 has edges 50 and 337, so w is 287 and the columns
  // fall at 121 and 265.
  auto datColumns = [&] {
    const Real w = area.right - area.left;
    leftColumnX = trunc16(w * kQuarter + area.left);
    rightColumnX = trunc16(w * kThreeQuarters + area.left);
  };
  switch (labelKind) {
    case LABEL_CASSETTE:
      area.right = trunc16(4 * u * z + edge);
      area.bottom = trunc16(u * kCassetteHeight * z + edge);
      centerX = trunc16(200 * z + 50);
      leftColumnX = trunc16(100 * z + 50);
      rightColumnX = trunc16(300 * z + 50);
      fold1Y = static_cast<std::int16_t>(trunc16(256 * z) + 50);
      fold2Y = static_cast<std::int16_t>(trunc16(306 * z) + 50);
      break;
    case LABEL_DAT:
      area.right = trunc16(u * kDatWidth * z + edge);
      area.bottom = trunc16(u * kDatHeight * z + edge);
      // Centres come from fixed offsets, not from the edges: 194 here at zoom 1, where the edges
      // average 193.5.
      centerX = trunc16(144 * z + 50);
      datColumns();
      fold1Y = trunc16(213 * z + 50);
      fold2Y = trunc16(258 * z + 50);
      break;
    case LABEL_VHS:
      area.right = trunc16(u * kVhsWidth * z + edge);
      area.bottom = trunc16(u * kVhsHeight * z + edge);
      centerX = trunc16(362 * z + 50);
      datColumns();
      fold1Y = trunc16(400 * z + 50);
      fold2Y = trunc16(500 * z + 50);
      break;
    default:  // 8mm and VHS-C share the label size; their folds differ
      area.right = trunc16(u * k8mmWidth * z + edge);
      area.bottom = trunc16(u * k8mmHeight * z + edge);
      centerX = trunc16(184 * z + 50);
      datColumns();
      fold1Y = trunc16((labelKind == LABEL_8MM ? 247 : 246) * z + 50);
      fold2Y = trunc16((labelKind == LABEL_8MM ? 308 : 312) * z + 50);
      break;
  }

  // The factor scales the tape's font height before the zoom does.
  const Real base = labelKind == LABEL_DAT ? Real(datFactor) : labelKind == LABEL_VHS ? Real(vhsFactor) : 1;
  const Real comment = labelKind == LABEL_DAT ? Real(datFactor) - kDatCommentLess : base;
  // Relies on 8mm and VHS-C being the highest kinds. Only the spine's date and artist shrink; its
  // location keeps the base factor.
  const Real spine = labelKind >= LABEL_8MM ? Real(kSmallSpineFactor) : base;
  // Truncates once, after both factors: a VHS font height of 13 at zoom 2 gives 45, where
  // truncating before the zoom would give 44.
  auto height = [&](Real factor, std::int16_t fontHeight) { return trunc16(factor * fontHeight * z); };
  locationFrontHeight = height(base, tape.fonts[1].lfHeight);
  dateSpineHeight = height(spine, tape.fonts[0].lfHeight);
  songHeight = height(base, tape.fonts[2].lfHeight);
  commentHeight = height(comment, tape.fonts[3].lfHeight);
  artistHeight = height(spine, tape.fonts[5].lfHeight);
  tapeDataHeight = height(base, tape.fonts[4].lfHeight);
  // These two sizes have tape fields of their own, because location and date each use one face at
  // two heights.
  locationSpineHeight = height(base, tape.locationSpineSize);
  dateFrontHeight = height(base, tape.dateSetFrontSize);

  kind = labelKind;
  // Drawing moves area's edges as cursors, so outline keeps the full rectangle.
  outline = area;
}

// Recomputes positions from the stored kind, zoom and unit; font heights stay. Each case sets the
// area's top and left before the values that build on them.
void RBLABELDATA::GetTape2Data() {
  const Real z = zoom, u = unit;
  switch (kind) {
    case LABEL_CASSETTE:
      area.left = 50;
      // At zoom 1 the top is 450, 25 units below the first label's bottom at 425.
      area.top = trunc16(400 * z + 50);
      area.right = trunc16(400 * z + 50);
      area.bottom = trunc16(u * kCassetteHeight * z + area.top);
      centerX = trunc16(200 * z + 50);
      fold1Y = trunc16(256 * z + area.top);
      fold2Y = trunc16(306 * z + area.top);
      leftColumnX = trunc16(100 * z + 50);
      rightColumnX = trunc16(300 * z + 50);
      break;
    case LABEL_DAT: {
      // DAT keeps area.top from the first label, so whoever moves it while drawing must put it
      // back before this call.
      area.left = trunc16(325 * z + 50);
      area.right = trunc16(u * kDatWidth * z + area.left);
      area.bottom = trunc16(u * kDatHeight * z + area.top);
      centerX = trunc16(469 * z + 50);
      fold1Y = trunc16(213 * z + area.top);
      fold2Y = trunc16(258 * z + area.top);
      const Real w = area.right - area.left;
      leftColumnX = trunc16(w * kQuarter + area.left);
      rightColumnX = trunc16(w * kThreeQuarters + area.left);
      break;
    }
    case LABEL_VHS:
      // The horizontal edges match the first label's, so the column centres stay valid and are not
      // recomputed.
      area.left = 50;
      area.top = trunc16(u * kVhsSecondTop * z + 50);
      area.right = trunc16(u * kVhsWidth * z + 50);
      area.bottom = trunc16(u * kVhsHeight * z + area.top);
      centerX = trunc16(362 * z + 50);
      fold1Y = trunc16(400 * z + area.top);
      fold2Y = trunc16(500 * z + area.top);
      break;
    case LABEL_8MM:
    case LABEL_VHSC:
      area.left = 50;
      area.top = trunc16(400 * z + 50);
      area.right = trunc16(u * k8mmWidth * z + 50);
      area.bottom = trunc16(u * k8mmHeight * z + area.top);
      centerX = trunc16(184 * z + 50);
      fold1Y = trunc16((kind == LABEL_8MM ? 247 : 246) * z + area.top);
      fold2Y = trunc16((kind == LABEL_8MM ? 308 : 312) * z + area.top);
      break;
    default:
      break;
  }
  outline = area;
}

// Leaves outline, folds, columns and font heights alone, so the origin of the form objects does
// not move. Coordinates must fit 16 bits, as these casts do not clamp like trunc16.
void RBLABELDATA::SetRectData(TRect& rect) {
  area = {static_cast<std::int16_t>(rect.left), static_cast<std::int16_t>(rect.top),
          static_cast<std::int16_t>(rect.right), static_cast<std::int16_t>(rect.bottom)};
  songY = area.top;
  // An odd width puts the centre right of the middle: edges 50 and 337 give 337 - 143 = 194.
  centerX = static_cast<std::int16_t>(area.right - (area.right - area.left) / 2);
}
