// The shared state of the main program and its initial values.
#include "reelbook/app/globals.h"

TAPE CurrentTape;
LABELPREFS LabelPrefs;
TAPEFILTER CurrentFilter;

const char* IniSection = "Reelbook";
const char* IniFileName = "reelbook.ini";

std::int16_t FilterInForce = 0;
std::int16_t CurrentFilterSet = 0;

plat::BlockHandle JamCodeTable = nullptr;
plat::BlockHandle QualityTextTable = nullptr;

char DateSeparator = 0;
std::int16_t PresetJamCodes = 15;
std::int16_t UseLetterGradeSystem = 0;
