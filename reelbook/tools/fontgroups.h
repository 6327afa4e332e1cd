// Label fonts kept apart from any one tape: the default label fonts of the
// settings file, which a new tape receives.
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

#include "rbtape/rbtape.h"

inline constexpr char DEFAULT_LABEL_FONTS_SECTION[] = "Default Label Fonts";

// Fills the six faces and heights, dateSetFrontSize and locationSpineSize of
// the tape from [Default Label Fonts]; nothing else of the tape changes. A
// missing key, a missing or empty face and a size that is missing or no number
// take the built-in default of that part; a face is cut to 31 characters and a
// size to the 16 bits it is stored in.
void ReadDefaultLabelFonts(TAPE& tape);
