// Jam codes: the JAMCODE record, the limits and texts of the jam-code table,
// and its load from and store to the settings file.
//
// JamCodeTable (app/globals.h) is a movable block of JAMCODE records without
// gaps: record 0 stands for no jam code, records 1 to LabelPrefs.jamCodeCount
// are the codes in the order of their settings keys, and while fewer than
// MAX_JAM_CODES are defined one all-zero record follows the last code, so that
// a reader walking the records stops at the first empty codeName. The label
// library indexes the block by record, so the layout is fixed: byte-packed,
// little-endian, text fields NUL-terminated unless full.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbtape/rbtape.h"

// The JAMCODE record and the table limits live in rbtape.h: the label
// library reads the same block.

// The old program read at most this many characters of a code's line; the
// shipped settings file keeps every line within it.
constexpr int JAM_CODE_LINE_LIMIT = 79;

// --- settings and texts ------------------------------------------------------------
inline constexpr char JAM_CODES_SECTION[] = "Jam-Codes";  // keys "JamCode%d"
inline constexpr char JAM_CODE_DESCRIPTIONS_SECTION[] = "Jam-Code Descriptions";  // "JCDescript%d"
inline constexpr char NO_DESCRIPTION_TEXT[] = "No description available.";
inline constexpr char NO_SYMBOL_TEXT[] = "*none*";  // an empty symbol in the settings
inline constexpr char NO_JAM_CODE_FACE[] = "Times New Roman";      // face of record 0

// Frees the block of JamCodeTable, builds the table anew from the settings
// file IniFileName and sets LabelPrefs.jamCodeCount. Leaves the block unlocked.
void LoadJamCodes();

// Replaces the [Jam-Codes] and [Jam-Code Descriptions] sections by the codes
// 1 to LabelPrefs.jamCodeCount of the table (at most MAX_JAM_CODES, ending at
// the first empty name), numbered from 1, in one rewrite of the file. False
// when the file could not be written: then it holds the old codes, unchanged,
// and the caller tells the user that the codes were not stored.
[[nodiscard]] bool WriteJamCodes();
