// The shared state of the main program: every global that its windows and
// tools share, with its initial value. One thread touches all of it.
#pragma once

#include <cstdint>

#include "platform/core/memblock.h"
#include "rbtape/rbtape.h"
#include "reelbook/tools/tapefilter.h"

// --- records and texts ---------------------------------------------------------
extern TAPE CurrentTape;
extern LABELPREFS LabelPrefs;
extern TAPEFILTER CurrentFilter;

extern const char* IniSection;   // "Reelbook"
extern const char* IniFileName;  // "reelbook.ini", in the settings directory

// --- catalog state ---------------------------------------------------------------
extern std::int16_t FilterInForce;
extern std::int16_t CurrentFilterSet;

// --- global memory blocks ----------------------------------------------------------
extern plat::BlockHandle JamCodeTable;
extern plat::BlockHandle QualityTextTable;

// --- settings mirrored in globals ----------------------------------------------------
extern char DateSeparator;               // '/', '-', '.' or ','; 0 until the settings are read
extern std::int16_t PresetJamCodes;      // codes 1 to 15 are the factory presets
extern std::int16_t UseLetterGradeSystem;  // quality scale: 0 letters, 1 words, 2 numbers
