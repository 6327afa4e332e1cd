// String resources: texts the program registers by number at start-up, as
// the old resource file held them (the hints of menu items and control-bar
// buttons are the strings whose numbers are the command ids).
#pragma once

namespace plat {

// Registers (or replaces) the Windows-1252 text of a number; a null text
// removes it.
void registerString(unsigned id, const char* text);
// The text of a number, or null when none is registered. Good until the
// number is registered again.
const char* findString(unsigned id);

}  // namespace plat
