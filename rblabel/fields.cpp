// The label fields one by one, as the form objects place them: outline and
// folds, artist band, dates, locations, comments, set-name headings and the
// owner's personal data.
#include <cstdio>
#include <cstring>

#include "platform/core/fieldtext.h"
#include "rblabel/labelinternal.h"
#include "rblabel/rblabel.h"
#include "rbutils/rbutils.h"

using namespace rblabel;

namespace {

// A text of the tape (value texts, dates) with room for a set name behind it.
constexpr std::size_t kLineBuffer = 80;

// Top of a line of the selected font's cell height centred in the area.
int verticallyCentred(TDC& dc, const RBLABELDATA* data) {
  // The wanted font must already be selected, because its cell height is read from the dc. An area
  // from 100 to 200 with a cell of 40 gives 130; a cell of 140 gives 80, so the text sticks out
  // equally above and below.
  return (data->area.bottom - data->area.top - metricsOf(dc).tmHeight) / 2 + data->area.top;
}

// A field text centred in the area, in a font of the tape.
void centredField(TDC& dc, RBLABELDATA* data, const TFont& font, const char* text, std::size_t len) {
  // Selected before anything is measured: verticallyCentred would otherwise use the height of the
  // font that was there before.
  ScopedFont selected(dc, font);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(TRANSPARENT);
  labelText(dc, data->centerX, verticallyCentred(dc, data), text, len);
}

// A comment line at a label y, centred.
void commentAt(TDC& dc, RBLABELDATA* data, const char* comment, std::size_t width, int y) {
  labelField(dc, data->centerX, y, comment, width);
}

std::int16_t drawSetHeading(TDC& dc, TAPE& tape, RBLABELDATA* data, const char* setName) {
  // A heading is one and a half times as high as the songs, so a song height of 12 gives 18.
  ScopedFont font(dc, CreateLabelFont(tape.fonts[0].lfFaceName, trunc16(Real(data->songHeight) * 1.5f)));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(TRANSPARENT);
  labelText(dc, data->centerX, data->songY, setName);
  // Moves the song position down by one heading line, so that what is drawn from songY next starts
  // below it. This changes the caller's data, and a second heading would follow under the first.
  data->songY = static_cast<std::int16_t>(data->songY + metricsOf(dc).tmHeight);
  return 1;
}

}  // namespace

std::int16_t DRAWLABELOUTLINE(TDC& dc, RBLABELDATA* data, LABELPREFS& prefs) {
  // The outline has its own scope, so its pen is released before the fold pen is selected.
  const LABELRECT o = data->outline;
  {
    ScopedPen pen(dc, CreateLinePen(prefs.outlineType));
    dc.Rectangle(o.left, -o.top, o.right, -o.bottom);
  }
  const std::int16_t foldType = prefs.foldLineType;
  // Zero and negative types draw no folds.
  if (foldType > 0) {
    ScopedPen pen(dc, CreateLinePen(foldType));
    // Both folds run across the full width of the outline, at label heights that are negated for
    // the mapping like all the others.
    for (const int y : {int(data->fold1Y), int(data->fold2Y)}) {
      dc.MoveTo(o.left, -y);
      dc.LineTo(o.right, -y);
    }
  }
  return 1;
}

std::int16_t DRAWBAND(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  // Runs on the tape's own field before its length is taken, so the length passed on belongs to
  // the text as drawn.
  SHORTNAME(tape.artist, sizeof tape.artist);
  centredField(dc, data, CreateLabelFont(tape.fonts[5].lfFaceName, data->artistHeight), tape.artist,
               plat::fieldLength(tape.artist, sizeof tape.artist));
  return 1;
}

std::int16_t DRAWDATE1(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  char line[kLineBuffer] = {};
  // The separator from the preferences applies to the short date only.
  if (prefs.useWeekdayNames != 0)
    tape.LongDate(line);
  else
    tape.ShortDate(line, prefs.dateSeparator);
  // A set name follows the date only for an index above 0, as in "date - name"; otherwise the date
  // stands alone.
  if (tape.tape1TypeIndex > 0) {
    char setName[32];
    tape.Tape1Type(setName);
    std::strcat(line, " - ");
    std::strcat(line, setName);
  }
  centredField(dc, data, CreateLabelFont(tape.fonts[0].lfFaceName, data->dateSpineHeight), line,
               std::strlen(line));
  return 1;
}

// Draws nothing but reports 1 like the other fields, so DRAWRBOBJECT can call it in the same way.
std::int16_t DRAWDATE2(TDC&, TAPE&, RBLABELDATA*, LABELPREFS&) { return 1; }

std::int16_t DRAWLOCATION1(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  SHORTNAME(tape.location, sizeof tape.location);
  centredField(dc, data, CreateLabelFont(tape.fonts[1].lfFaceName, data->locationFrontHeight),
               tape.location, plat::fieldLength(tape.location, sizeof tape.location));
  return 1;
}

std::int16_t DRAWLOCATION2(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  // The same text and font face as DRAWLOCATION1; only the height, taken from locationSpineHeight,
  // is different.
  SHORTNAME(tape.location, sizeof tape.location);
  centredField(dc, data, CreateLabelFont(tape.fonts[1].lfFaceName, data->locationSpineHeight),
               tape.location, plat::fieldLength(tape.location, sizeof tape.location));
  return 1;
}

std::int16_t DRAWSOURCE(TDC&, TAPE&, RBLABELDATA*, LABELPREFS&) { return 1; }
std::int16_t DRAWNOISERED(TDC&, TAPE&, RBLABELDATA*, LABELPREFS&) { return 1; }
std::int16_t DRAWGENERATION(TDC&, TAPE&, RBLABELDATA*, LABELPREFS&) { return 1; }

std::int16_t DRAWCOMMENT1(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  ScopedFont font(dc, CreateLabelFont(tape.fonts[3].lfFaceName, data->commentHeight));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(TRANSPARENT);
  // Comments start at the top edge of the area; they are not centred in its height as the band,
  // date and location are.
  commentAt(dc, data, tape.comment1, sizeof tape.comment1, data->area.top);
  return 1;
}

std::int16_t DRAWCOMMENT2(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  ScopedFont font(dc, CreateLabelFont(tape.fonts[3].lfFaceName, data->commentHeight));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(TRANSPARENT);
  commentAt(dc, data, tape.comment2, sizeof tape.comment2, data->area.top);
  return 1;
}

std::int16_t DRAWALLCOMMENTS(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  ScopedFont font(dc, CreateLabelFont(tape.fonts[3].lfFaceName, data->commentHeight));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  dc.SetBkMode(TRANSPARENT);
  commentAt(dc, data, tape.comment1, sizeof tape.comment1, data->area.top);
  // The second line sits one cell below the first, measured while the comment font is still
  // selected.
  commentAt(dc, data, tape.comment2, sizeof tape.comment2, data->area.top + metricsOf(dc).tmHeight);
  return 1;
}

std::int16_t DRAWTAPE1TYPE(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  // The buffer belongs to this function and lasts until drawSetHeading has drawn the name.
  char setName[32];
  return drawSetHeading(dc, tape, data, tape.Tape1Type(setName));
}

std::int16_t DRAWTAPE2TYPE(TDC& dc, TAPE& tape, RBLABELDATA* data, LABELPREFS& prefs) {
  char setName[32];
  return drawSetHeading(dc, tape, data, tape.Tape2Type(setName));
}

std::int16_t DRAWPERSONALDATA(const char* catalogFile, TDC& dc, TAPE& fontSource, RBLABELDATA* data,
                              LABELPREFS& prefs) {
  // Without a catalog, or when its record cannot be read, nothing is drawn and the result is still
  // 1.
  if (!catalogFile) return 1;
  // The owner's data is read into a tape of its own, so fontSource keeps its contents and lends
  // only its font.
  TAPE header;
  header.ClearData();
  // Record 0 of the catalog holds the owner's data, with name, city, state, zip and phones kept in
  // the title fields of its song slots.
  std::int16_t headerRecord = 0;
  if (!READTAPE(catalogFile, header, headerRecord, prefs)) return 1;

  // The precision of %.*s must be an int, and it stops each field at its own width even when the
  // terminator is lacking.
  auto field = [](const char* text, std::size_t width) { return static_cast<int>(plat::fieldLength(text, width)); };
  auto slot = [&](int i) { return header.songs[i].title; };
  constexpr std::size_t kTitle = sizeof header.songs[0].title;
  char line1[256];
  char line2[128];
  // Gives name, two blanks, location, city, state and zip in one line, with commas after location
  // and city. snprintf cuts a longer text to 255 characters and always terminates it.
  std::snprintf(line1, sizeof line1, "%.*s  %.*s, %.*s, %.*s %.*s", field(slot(PERSONAL_NAME), kTitle),
                slot(PERSONAL_NAME), field(header.location, sizeof header.location), header.location,
                field(slot(PERSONAL_CITY), kTitle), slot(PERSONAL_CITY), field(slot(PERSONAL_STATE), kTitle),
                slot(PERSONAL_STATE), field(slot(PERSONAL_ZIP), kTitle), slot(PERSONAL_ZIP));
  std::snprintf(line2, sizeof line2, "%.*s    %.*s", field(slot(PERSONAL_PHONE1), kTitle), slot(PERSONAL_PHONE1),
                field(slot(PERSONAL_PHONE2), kTitle), slot(PERSONAL_PHONE2));

  const bool inverted = prefs.invertComments != 0;
  // The angle is in tenths of a degree, so 1800 turns the text upside down.
  ScopedFont font(dc, CreateLabelFont(fontSource.fonts[3].lfFaceName, data->commentHeight, inverted ? 1800 : 0));
  const int cell = metricsOf(dc).tmHeight;
  const bool secondLine = std::strlen(line2) > 1;
  const std::int16_t top0 = data->area.top;
  int top = top0;
  // The alignment is kept and put back at the end, so this field leaves the caller's setting as it
  // was.
  const unsigned previousAlign = dc.SetTextAlign(TA_CENTER | (inverted ? TA_TOP : TA_BOTTOM));
  dc.SetBkMode(TRANSPARENT);
  if (inverted) {
    // Turned, each line hangs upward from its point: line 1 lowest on the page
    // reads first once the label is turned over.
    top += cell;
    if (secondLine) top += cell;
    labelText(dc, data->centerX, top, line1);
    top -= cell;
    labelText(dc, data->centerX, top, line2);
  } else {
    // Bottom-aligned, so that line 2 ends on the caller's position.
    if (secondLine) top -= cell;
    labelText(dc, data->centerX, top, line1);
    top += cell;
    labelText(dc, data->centerX, top, line2);
  }
  dc.SetTextAlign(previousAlign);
  data->area.top = top0;
  return 1;
}
