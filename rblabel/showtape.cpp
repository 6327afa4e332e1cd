// SHOWTAPE: the label or labels of one tape, laid out field by field, at the
// first and the second label's place as the tape's arrangement asks.
#include <cstdio>
#include <cstring>

#include "platform/core/fieldtext.h"
#include "rblabel/labelinternal.h"
#include "rblabel/rblabel.h"
#include "rbutils/rbutils.h"

using namespace rblabel;

namespace {

constexpr std::size_t kLineBuffer = 80;  // a date or value text, " - " and a set name

// The label fonts of one drawing: only the face and the zoomed height of the
// tape's fonts count. The layouts make their own song fonts.
struct LabelFonts {
  TFont artist;
  TFont dateSpine;
  TFont dateFront;
  TFont locationFront;
  TFont locationSpine;
  TFont tapeData;
  TFont comments;

  LabelFonts(const TAPE& tape, const RBLABELDATA& data, bool invertComments)
      : artist(CreateLabelFont(tape.fonts[5].lfFaceName, data.artistHeight)),
        dateSpine(CreateLabelFont(tape.fonts[0].lfFaceName, data.dateSpineHeight)),
        dateFront(CreateLabelFont(tape.fonts[0].lfFaceName, data.dateFrontHeight)),
        locationFront(CreateLabelFont(tape.fonts[1].lfFaceName, data.locationFrontHeight)),
        locationSpine(CreateLabelFont(tape.fonts[1].lfFaceName, data.locationSpineHeight)),
        tapeData(CreateLabelFont(tape.fonts[4].lfFaceName, data.tapeDataHeight)),
        comments(CreateLabelFont(tape.fonts[3].lfFaceName, data.commentHeight, invertComments ? 1800 : 0)) {}
};

bool hasCode(const TAPE& tape, char c) { return plat::fieldContains(tape.formatCode, sizeof tape.formatCode, c); }

// One drawing of a tape's labels.
class LabelDrawing {
 public:
  LabelDrawing(const char* catalogFile, TDC& dc, TAPE& tape, RBLABELDATA& data, plat::BlockHandle& jamCodeTable,
               LABELPREFS& prefs)
      : catalogFile_(catalogFile),
        dc_(dc),
        tape_(tape),
        data_(data),
        table_(jamCodeTable),
        prefs_(prefs),
        fonts_(tape, data, prefs.invertComments != 0),
        cassette_(data.kind == LABEL_CASSETTE) {}

  const LabelFonts& fonts() const { return fonts_; }

  void setShortDate() { tape_.ShortDate(shortDate_, prefs_.dateSeparator); }

  // The label of tape 1 (tape 1) or tape 2 (tape 2) at the geometry's place.
  void draw(int tapeNumber) {
    const std::int16_t arrangement = tape_.arrangement;
    const std::int16_t typeIndex = tapeNumber == 1 ? tape_.tape1TypeIndex : tape_.tape2TypeIndex;
    const bool showsSetName =
        typeIndex > 0 && (tapeNumber == 2 || arrangement == ARRANGEMENT_TWO_TAPES ||
                          arrangement == ARRANGEMENT_TAPE1_ONLY ||
                          (arrangement == ARRANGEMENT_DAT_AND_TWO_CASSETTES && cassette_));
    setName_[0] = '\0';
    if (showsSetName && tapeNumber == 1) tape_.Tape1Type(setName_);
    if (showsSetName && tapeNumber == 2) tape_.Tape2Type(setName_);

    DRAWLABELOUTLINE(dc_, &data_, prefs_);
    const int invertedY = data_.area.bottom - 2;
    tapeDataLine();
    header();
    const int markerHeight = sideMarkers();
    data_.songY = static_cast<std::int16_t>(data_.headerY + 2);
    if (data_.kind == LABEL_8MM && prefs_.songFormat == 0) data_.songY = static_cast<std::int16_t>(data_.songY + markerHeight + 3);
    spine();
    if (prefs_.printComments != 0) comments(invertedY);
    if (prefs_.printPersonalData != 0) personalData();
    songs(tapeNumber);
  }

 private:
  LABELRECT& area() { return data_.area; }

  // The date with " - " and the set name when this label shows one.
  void withSetName(char* line) {
    if (setName_[0] == '\0') return;
    std::strcat(line, " - ");
    std::strcat(line, setName_);
  }

  // Noise reduction, generation and source, just above the first fold.
  void tapeDataLine() {
    ScopedFont font(dc_, fonts_.tapeData);
    const int y = data_.fold1Y - 1;
    char text[32];
    dc_.SetTextAlign(TA_LEFT | TA_BOTTOM);
    labelText(dc_, area().left + 3, y, tape_.NoiseReduction(text));
    // The quality grade has no text here (no quality table reaches the
    // label), so printQuality adds nothing to the line.
    if (prefs_.printGeneration != 0) {
      char generation[40];
      std::snprintf(generation, sizeof generation, "%s ", tape_.Generation(text));
      dc_.SetTextAlign(TA_RIGHT | TA_BOTTOM);
      labelText(dc_, area().right - 3, y, generation);
    }
    dc_.SetTextAlign(TA_CENTER | TA_BOTTOM);
    labelText(dc_, data_.centerX, y, tape_.Source(text));
  }

  // Location and date lines across the front, each with its rule below.
  void header() {
    {
      ScopedFont font(dc_, fonts_.locationFront);
      dc_.SetTextAlign(TA_CENTER | TA_TOP);
      labelField(dc_, data_.centerX, area().top + 1, tape_.location, sizeof tape_.location);
      data_.headerY = static_cast<std::int16_t>(area().top + metricsOf(dc_).tmHeight + 2);
    }
    DrawHeaderRule(dc_, &data_, prefs_);
    data_.headerY = static_cast<std::int16_t>(data_.headerY + 1);
    {
      ScopedFont font(dc_, fonts_.dateFront);
      char line[kLineBuffer];
      if (prefs_.useWeekdayNames != 0)
        tape_.LongDate(line);
      else
        std::strcpy(line, shortDate_);
      withSetName(line);
      dc_.SetTextAlign(TA_CENTER | TA_TOP);
      labelText(dc_, data_.centerX, data_.headerY, line);
      data_.headerY = static_cast<std::int16_t>(data_.headerY + metricsOf(dc_).tmHeight + 1);
    }
    DrawHeaderRule(dc_, &data_, prefs_);
  }

  // "A" and "B" (cassettes with column songs) or "8" at both sides, boxed.
  // Returns the marker font's cell height (0 without markers).
  int sideMarkers() {
    const bool sides = cassette_ && prefs_.songFormat != 0;
    const bool eightMillimetre = data_.kind == LABEL_8MM;
    if (!sides && !eightMillimetre) return 0;
    ScopedFont font(dc_, TFont("Arial", trunc16(Real(data_.zoom) * 30), 900));
    const TEXTMETRIC tm = metricsOf(dc_);
    const int w = tm.tmMaxCharWidth;
    const int top = data_.headerY;
    // The boxes are other lines: none when that line type draws nothing.
    if (prefs_.outlineType > 0 && prefs_.otherLineType > 0) {
      ScopedPen pen(dc_, CreateLinePen(prefs_.otherLineType));
      const int bottom = top + tm.tmHeight + 3;
      dc_.Rectangle(area().left, -top, area().left + w, -bottom);
      dc_.Rectangle(area().right - w, -top, area().right, -bottom);
    }
    dc_.SetTextAlign(TA_CENTER | TA_TOP);
    labelText(dc_, area().left + w / 2, top + 2, sides ? "A" : "8");
    labelText(dc_, area().right - w / 2, top + 2, sides ? "B" : "8");
    return tm.tmHeight;
  }

  // Artist at the left of the spine; location and short date centred in the
  // space to its right.
  void spine() {
    const int fold1 = data_.fold1Y, fold2 = data_.fold2Y;
    SHORTNAME(tape_.artist, sizeof tape_.artist);
    const std::size_t artistLen = plat::fieldLength(tape_.artist, sizeof tape_.artist);
    int artistWidth;
    {
      ScopedFont font(dc_, fonts_.artist);
      dc_.SetTextAlign(TA_LEFT | TA_TOP);
      labelText(dc_, area().left + 5, (fold2 - fold1 - metricsOf(dc_).tmHeight) / 2 + fold1, tape_.artist, artistLen);
      artistWidth = textWidth(dc_, tape_.artist, artistLen);
    }
    const int x2 = area().right - (area().right - area().left - artistWidth) / 2;
    int dateCell;
    {
      ScopedFont font(dc_, fonts_.dateSpine);
      dateCell = metricsOf(dc_).tmHeight;
    }
    ScopedFont font(dc_, fonts_.locationSpine);
    const TEXTMETRIC location = metricsOf(dc_);
    const int g = location.tmHeight - location.tmInternalLeading;
    const int y2 = (fold2 - fold1 - dateCell - g) / 2 + fold1 + 2;
    dc_.SetTextAlign(TA_CENTER | TA_TOP);
    labelField(dc_, x2, y2, tape_.location, sizeof tape_.location);
    ScopedFont date(dc_, fonts_.dateSpine);
    char line[kLineBuffer];
    std::strcpy(line, shortDate_);
    withSetName(line);
    labelText(dc_, x2, y2 + g - 2, line);
  }

  // The comment lines on the back flap; turned, they start at the right edge
  // at the bottom.
  void comments(int invertedY) {
    ScopedFont font(dc_, fonts_.comments);
    const int cell = metricsOf(dc_).tmHeight;
    dc_.SetTextAlign(TA_LEFT | TA_TOP);
    area().bottom = static_cast<std::int16_t>(data_.fold2Y + 1);
    if (prefs_.invertComments == 0) {
      labelField(dc_, area().left + 5, data_.fold2Y + 3, tape_.comment1, sizeof tape_.comment1);
      area().bottom = static_cast<std::int16_t>(area().bottom + cell);
      labelField(dc_, area().left + 5, area().bottom, tape_.comment2, sizeof tape_.comment2);
    } else {
      labelField(dc_, area().right - 5, invertedY, tape_.comment1, sizeof tape_.comment1);
      labelField(dc_, area().right - 5, invertedY - cell, tape_.comment2, sizeof tape_.comment2);
    }
  }

  void personalData() {
    TAPE fontSource;
    fontSource.ClearData();
    TAPE::CopyRBFonts(fontSource.fonts[3], tape_.fonts[3]);
    const std::int16_t top = area().top;
    area().top = static_cast<std::int16_t>(prefs_.invertComments != 0 ? data_.fold2Y + 4 : data_.outline.bottom - 4);
    DRAWPERSONALDATA(catalogFile_, dc_, fontSource, &data_, prefs_);
    area().top = top;
  }

  void songs(int tapeNumber) {
    const std::int16_t arrangement = tape_.arrangement;
    const bool oneLabel = arrangement == ARRANGEMENT_ONE_LONG_TAPE ||
                          (arrangement == ARRANGEMENT_DAT_AND_TWO_CASSETTES && !cassette_);
    const std::int16_t first = tapeNumber == 1 ? 0 : 17;
    const std::int16_t last = tapeNumber == 1 && !oneLabel ? 17 : kSongSlots;
    const std::int16_t sideB = tapeNumber == 1 ? tape_.tape1SideB : tape_.tape2SideB;
    TEXTMETRIC tm;
    dc_.SetTextAlign(TA_CENTER | TA_TOP);
    switch (prefs_.songFormat) {
      case 1:
        ONECOLUMNSONGS(dc_, tm, tape_, &data_, first, last, table_, prefs_);
        break;
      case 2:
        TWOCOLUMNSONGS(dc_, tm, tape_, &data_, first, last, sideB, table_, prefs_);
        break;
      case 0:
        if (cassette_) {
          const auto split = static_cast<std::int16_t>(sideBSplit(sideB, first, last));
          DrawSideMarker(dc_, &data_, prefs_, 0, data_.zoom);
          WIDESONGS(dc_, tm, tape_, &data_, first, split, table_, prefs_);
          DrawSideMarker(dc_, &data_, prefs_, 1, data_.zoom);
          WIDESONGS(dc_, tm, tape_, &data_, split, last, table_, prefs_);
        } else if (arrangement == ARRANGEMENT_DAT_AND_TWO_CASSETTES) {
          const std::int16_t tape1 = 0, split = 17, tape2 = kSongSlots;
          DRAWTAPE1TYPE(dc_, tape_, &data_, prefs_);
          WIDESONGS(dc_, tm, tape_, &data_, tape1, split, table_, prefs_);
          DRAWTAPE2TYPE(dc_, tape_, &data_, prefs_);
          WIDESONGS(dc_, tm, tape_, &data_, split, tape2, table_, prefs_);
        } else {
          WIDESONGS(dc_, tm, tape_, &data_, first, last, table_, prefs_);
        }
        break;
      default:
        break;  // no songs
    }
  }

  const char* catalogFile_;
  TDC& dc_;
  TAPE& tape_;
  RBLABELDATA& data_;
  plat::BlockHandle& table_;
  LABELPREFS& prefs_;
  LabelFonts fonts_;
  bool cassette_;
  char shortDate_[32] = {};
  char setName_[32] = {};
};

}  // namespace

void SHOWTAPE(const char* catalogFile, TDC& dc, std::int16_t& code, TAPE& tape, float& zoom,
              plat::BlockHandle& jamCodeTable, LABELPREFS& prefs) {
  // Beta and open reels get no label; nor does a format of no label kind.
  if (hasCode(tape, 'B') || hasCode(tape, 'R')) return;
  RBLABELDATA data(tape, zoom);
  if (data.kind == LABEL_NONE) return;

  const int saved = dc.SaveDC();
  dc.SetMapMode(MM_LOENGLISH);
  {
    LabelDrawing drawing(catalogFile, dc, tape, data, jamCodeTable, prefs);
    const TFont own = dc.SelectObject(drawing.fonts().artist);
    dc.SelectStockObject(WHITE_BRUSH);  // the outline is filled white
    dc.SetBkMode(TRANSPARENT);

    SHORTNAME(tape.location, sizeof tape.location);
    drawing.setShortDate();
    MeasureJamSymbols(dc, &data, jamCodeTable, tape);

    const std::int16_t arrangement = tape.arrangement;
    if (arrangement != ARRANGEMENT_TAPE2_ONLY) {
      drawing.draw(1);
      data.GetTape2Data();
    }
    if (arrangement == ARRANGEMENT_TWO_TAPES || arrangement == ARRANGEMENT_TAPE2_ONLY ||
        (arrangement == ARRANGEMENT_DAT_AND_TWO_CASSETTES && data.kind == LABEL_CASSETTE))
      drawing.draw(2);
    dc.SelectObject(own);
  }
  dc.RestoreDC(saved);
}
