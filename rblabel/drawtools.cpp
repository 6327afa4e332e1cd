// The drawing tools every label field shares: line-type pens, label and
// symbol fonts, the header rule, text in label units, the jam-code table view
// and the song-slot rules.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/fieldtext.h"
#include "rblabel/labelinternal.h"
#include "rbutils/rbutils.h"

namespace rblabel {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A face name field holds at most 31 characters and may lack its terminator.
struct FaceName {
  // One byte longer than the field, so a full field still has room for a terminator. A null field
  // leaves the name empty.
  char text[LF_FACESIZE + 1] = {};
  explicit FaceName(const char* field) {
    if (field) plat::copyFieldText(text, field, LF_FACESIZE);
  }
};

}  // namespace

// --- pens and fonts ------------------------------------------------------------

std::optional<TPen> CreateLinePen(std::int16_t lineType) {
  // Types 1 to 4 are their own width in solid line, 5 and 6 jump to 6 and 8, and 7 to 9 are broken
  // lines of width 1. Type 0 means no pen at all, while any other number, negative ones included,
  // gives a solid pen of width 0.
  switch (lineType) {
    case 0:
      return std::nullopt;
    case 1:
    case 2:
    case 3:
    case 4:
      return TPen(kBlack, lineType, PS_SOLID);
    case 5:
      return TPen(kBlack, 6, PS_SOLID);
    case 6:
      return TPen(kBlack, 8, PS_SOLID);
    case 7:
      return TPen(kBlack, 1, PS_DASH);
    case 8:
      return TPen(kBlack, 1, PS_DOT);
    case 9:
      return TPen(kBlack, 1, PS_DASHDOT);
    default:
      return TPen(kBlack, 0, PS_SOLID);
  }
}

TFont CreateLabelFont(const char* faceName, int height, int escapement) {
  const FaceName face(faceName);
  return TFont(face.text, height, FW_DONTCARE, false, false, escapement, DEFAULT_CHARSET);
}

TFont CreateSymbolFont(const JAMCODE& code, const TAPE& tape, int height) {
  const std::string_view face(code.symbolFace, plat::fieldLength(code.symbolFace, sizeof code.symbolFace));
  const FaceName name(face.find(SONGTITLE_FONT_FACE) != std::string_view::npos ? tape.fonts[2].lfFaceName
                                                                              : code.symbolFace);
  // Keeps a weight from the table within 0 to 1000, so 1200 becomes 1000 and a negative one 0.
  const int weight = std::clamp<int>(code.symbolWeight, FW_DONTCARE, 1000);
  return TFont(name.text, height, weight, code.symbolItalic != 0, false, 0, DEFAULT_CHARSET);
}

void DrawHeaderRule(TDC& dc, RBLABELDATA* data, LABELPREFS& prefs) {
  const std::int16_t lineType = prefs.otherLineType;
  // Negative types stop here too; CreateLinePen would return a pen for them.
  if (lineType <= 0) return;
  ScopedPen pen(dc, CreateLinePen(lineType));
  dc.MoveTo(data->area.left, -data->headerY);
  dc.LineTo(data->area.right, -data->headerY);
}

// --- text in label units -----------------------------------------------------------

void labelText(TDC& dc, int x, int y, const char* text, std::size_t len) {
  // Label y grows downward and the mapping's y grows upward, so y is negated here and callers pass
  // plain label coordinates: a line at y 120 is drawn at -120.
  if (!text || len == 0) return;
  dc.TextOut(x, -y, text, static_cast<int>(len));
}

void labelText(TDC& dc, int x, int y, const char* text) {
  labelText(dc, x, y, text, text ? std::strlen(text) : 0);
}

// For fixed-width fields that may fill their space without a terminator, where strlen could run on
// into the next field.
void labelField(TDC& dc, int x, int y, const char* field, std::size_t width) {
  labelText(dc, x, y, field, plat::fieldLength(field, width));
}

int textWidth(TDC& dc, const char* text, std::size_t len) {
  if (!text || len == 0) return 0;
  return dc.GetTextExtent(text, static_cast<int>(len)).cx;
}

int textWidth(TDC& dc, const char* text) { return textWidth(dc, text, text ? std::strlen(text) : 0); }

TEXTMETRIC metricsOf(TDC& dc) {
  TEXTMETRIC tm;
  dc.GetTextMetrics(tm);
  return tm;
}

// --- jam-code table -----------------------------------------------------------------

JamCodeView::JamCodeView(plat::BlockHandle table) : table_(table) {
  if (std::uint8_t* bytes = plat::lockBlock(table)) {
    base_ = reinterpret_cast<JAMCODE*>(bytes);
    // Only whole records count; a remainder at the end of the block is ignored, and the limit
    // holds for a larger block.
    count_ = static_cast<int>(std::min<std::size_t>(plat::blockSize(table) / sizeof(JAMCODE),
                                                    MAX_JAM_CODE_RECORDS));
  }
}

JamCodeView::~JamCodeView() {
  // Unlocks only what the constructor managed to lock.
  if (base_) plat::unlockBlock(table_);
}

const JAMCODE& JamCodeView::symbolOf(int code) const {
  // An empty record stands in where record() finds none, so callers need no null check. A
  // reference to a real record is good only while the view keeps the block locked.
  static const JAMCODE kNoSymbol{};
  const JAMCODE* r = record(code);
  return r ? *r : kNoSymbol;
}

// --- song slots ------------------------------------------------------------------------

int sideBSplit(int sideB, int first, int end) { return std::clamp(sideB, first, std::max(first, end)); }

TAPESONG* songSlot(TAPE& tape, int slot) {
  return slot >= 0 && slot < kSongSlots ? &tape.songs[slot] : nullptr;
}

// Works on the tape itself: the title goes through SHORTNAME in place, and a jam code outside 0 to
// jamCodeCount is set to 0. The result says whether a title is left to draw.
bool applySlotRules(TAPESONG* song, const LABELPREFS& prefs) {
  if (!song) return false;
  SHORTNAME(song->title, sizeof song->title);
  const std::int16_t code = song->jamCode;
  if (code > prefs.jamCodeCount || code < 0) song->jamCode = 0;
  return song->title[0] != '\0';
}

// Applies the slot rules before measuring, so asking for a length can change the tape. A slot out
// of range gives 0.
std::size_t titleLength(TAPE& tape, int slot, const LABELPREFS& prefs) {
  TAPESONG* song = songSlot(tape, slot);
  if (!applySlotRules(song, prefs)) return 0;
  return plat::fieldLength(song->title, sizeof song->title);
}

}  // namespace rblabel
