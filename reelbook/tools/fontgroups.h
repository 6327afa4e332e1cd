// Label fonts kept apart from any one tape: the default label fonts of the
// settings file, which a new tape receives, and the named font groups of the
// font groups file.
//
// [Default Label Fonts] holds six keys, one per label field, each a face and
// one or two sizes separated by commas:
//   Date/Set   face, front size (dateSetFrontSize), spine size (height of font 0)
//   Location   face, front size (height of font 1), spine size (locationSpineSize)
//   Artist     face, height of font 5
//   SongTitles face, height of font 2
//   TapeData   face, height of font 4
//   Comments   face, height of font 3
// Note the order of the two sizes: the date/set front size has a field of its
// own, the location's is the font's height.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rbtape/rbtape.h"


inline constexpr char DEFAULT_LABEL_FONTS_SECTION[] = "Default Label Fonts";

// Fills the six faces and heights, dateSetFrontSize and locationSpineSize of
// the tape from [Default Label Fonts]; nothing else of the tape changes. A
// missing key, a missing or empty face and a size that is missing or no number
// take the built-in default of that part; a face is cut to 31 characters and a
// size to the 16 bits it is stored in.
void ReadDefaultLabelFonts(TAPE& tape);

// The fourteen values as the settings file keeps them, from a tape's fonts
// (faces and heights of slots 0 to 5, dateSetFrontSize, locationSpineSize),
// in the order Date/Set, Location, Artist, SongTitles, TapeData, Comments.
// False when a key could not be written.
bool WriteDefaultLabelFonts(const TAPE& tape);

// --- font groups ------------------------------------------------------------------
//
// The font groups file holds FONTGROUP records of 468 bytes without a header,
// record n at n x 468; a partial record at the end does not count and stays
// until a delete rewrites the file. Only the name and, in font slots 0 to 5,
// lfHeight and lfFaceName are significant; a record written here has zeros
// in every other byte.
#pragma pack(push, 1)
struct FONTGROUP {
  char groupName[64];  // NUL-terminated, at most 31 characters
  rbLOGFONT fonts[8];  // slots as in TAPE; 6 and 7 unused
  std::int16_t dateSetFrontSize;
  std::int16_t locationSpineSize;
};
#pragma pack(pop)
static_assert(sizeof(FONTGROUP) == 468);
static_assert(offsetof(FONTGROUP, fonts) == 64);
static_assert(offsetof(FONTGROUP, dateSetFrontSize) == 464);
static_assert(offsetof(FONTGROUP, locationSpineSize) == 466);

inline constexpr char FONT_GROUPS_FILE[] = "vuvarizu.dat";
inline constexpr std::size_t FONT_GROUP_NAME_CHARS = 31;

// Where the font groups file is: the settings directory's when it has one,
// else one in the current directory, else one in the program's directory;
// a file that exists nowhere is to be created in the settings directory.
std::string FontGroupsPath();
// The number of records; a missing file is created empty (0). -1 when the
// file can neither be read nor created.
int CountFontGroups();
// Record n; false (group unchanged) when it cannot be read whole.
bool ReadFontGroup(int n, FONTGROUP& group);
// Writes the group as record n (n equal to the count appends); false when
// the record did not reach the file whole.
bool WriteFontGroup(int n, const FONTGROUP& group);
// Takes record n out: the records after it move up by one and the file is
// cut to the records left (a partial tail goes too). The new file is
// written beside the old one and renamed over it, so a failure leaves the
// old file. False when the file was not replaced.
bool RemoveFontGroupRecord(int n);
