// DefaultFontDialog: the copy of label fonts into many tapes (23470). The
// label fonts dialog's Copy... opens it with the fonts it shows; it copies
// them into every tape of the open catalog, or into the tapes of one artist,
// only into tapes of the chosen formats, for the chosen label fields,
// copying sizes, typefaces or both, optionally asking before each tape.
//
// Unlike the old dialog, the artists are offered by exact, distinct names
// (a "Bob" after a "Bobby" is offered too), however many there are; a tape
// is rewritten with only its fonts changed (its artist keeps its trailing
// blanks); a failed read or write stops the copy and says so. The records
// changed are kept, so that the label fonts dialog can show the new fonts
// of the current tape and an open add/edit dialog takes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "rbtape/rbtape.h"

inline constexpr int IDD_COPYFONTS = 23470;

// The Copy Sizes and Copy Typefaces choices while a copy runs.
extern std::int16_t CopyFontSizes;
extern std::int16_t CopyFontFaces;

// Copies the chosen slots (fields[slot], slots 0 to 5) of the source into
// the tape: with sizes and faces the whole font record (and for slot 0 the
// date/set front size, for slot 1 the location spine size); with sizes only
// the heights and those two sizes; with faces only the face names. 0, and
// the tape unchanged, when neither is to be copied.
std::int16_t ApplyLabelFonts(TAPE& tape, const rbLOGFONT* source, std::int16_t dateSetFrontSize,
                             std::int16_t locationSpineSize, const bool fields[6],
                             std::int16_t copySizes, std::int16_t copyFaces);

class DefaultFontDialog : public TDialog {
 public:
  static constexpr int IDC_ALL = 150;
  static constexpr int IDC_SELECTEDARTIST = 151;
  static constexpr int IDC_ARTIST = 103;
  static constexpr int IDC_FIRSTFIELD = 200;  // 200 + the font slot: 200 Date ... 205 Artist
  static constexpr int IDC_VERIFY = 301;
  static constexpr int IDC_COPYSIZES = 400;
  static constexpr int IDC_COPYFACES = 402;
  static constexpr int IDC_COPY = 104;
  static constexpr int IDC_HELP = 219;
  static constexpr int HELP_CONTEXT = 12;
  // The format boxes and the format codes they stand for, in the order the
  // letters are built.
  static constexpr int FormatBoxes[6] = {232, 233, 234, 236, 235, 237};
  static constexpr char FormatLetters[6] = {'C', 'D', 'V', '8', 'B', 'R'};

  // record: the current tape's; fonts: slots 0 to 5.
  DefaultFontDialog(TWindow* parent, int resourceId, std::int16_t record, const rbLOGFONT* fonts,
                    std::int16_t dateSetFrontSize, std::int16_t locationSpineSize);

  void EvInitDialog() override;
  const char* GetClassName() const override;
  void CopyFontsToTapes();

  TAPE buffer;
  std::int16_t recordNumber = 0;
  rbLOGFONT sourceFonts[6];
  std::int16_t sourceFrontSize = 0;
  std::int16_t sourceSpineSize = 0;
  std::int16_t allArtists = 0;
  std::int16_t cancelFlag = 0;
  std::int16_t recordsChanged = 0;
  std::vector<std::int16_t> changedRecords;  // every record a copy wrote, in order

 private:
  void ArtistMode(bool all);
};
