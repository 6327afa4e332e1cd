// rbutils: catalog files, the quality text table and the date functions that
// the program and the label library share.
//
// A catalog file (".rbf") is an array of 1,819-byte TAPE records: record n at
// byte n * 1,819, the count is the length / 1,819 (a partial last record is
// not a record), record 0 is the header that carries the version tag in its
// date field and the owner's personal data. Record numbers are 16-bit: a file
// holds at most 32,767 records (0 to 32,766).
//
// Every operation opens the file, does its one step and closes it again;
// writes hold an exclusive advisory lock on the file while they write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbtape/rbtape.h"

class TWindow;
class TListBox;
class TFont;

// --- catalog file -------------------------------------------------------------

constexpr std::int32_t TAPE_RECORD_SIZE = 1819;
constexpr std::int16_t MAX_CATALOG_RECORDS = 32767;

// Creates the file, or truncates an existing one to length 0. 1, or 0 when it
// cannot be created.
std::int16_t CREATENEWFILE(const char* fileName);
// 1 when the file can be opened for reading and writing; a read-only file
// (no write permission bit) counts as missing.
std::int16_t DOESFILEEXIST(const char* fileName);
// The number of records, header included; 0 when the file cannot be opened.
std::int16_t GETTOTALTAPES(const char* fileName);
// Read or write one record. 1 on success; 0 when the file cannot be opened,
// the record number lies outside 0 to 32,766, the record lies beyond the end
// (for a write: beyond the append position), or fewer than 1,819 bytes were
// read or written. A failed read leaves the record exactly as it was; a failed
// append leaves the file at its old length. For a record number above 0 the
// preferences' songFormat becomes TAPE::GetSongFormat of the record.
std::int16_t READTAPE(const char* fileName, TAPE& tape, std::int16_t& recordNumber,
                      LABELPREFS& prefs);
std::int16_t WRITETAPE(const char* fileName, TAPE& tape, std::int16_t& recordNumber,
                       LABELPREFS& prefs);
// Appends the tape as a new record at the file's end as the file has it at
// the moment of the write, under an exclusive advisory lock held for the
// write, so that two programs adding to one catalog never write the same
// record. The record number written comes back in recordNumber (it is above
// the caller's count when another program appended meanwhile). 0 when the
// file cannot be opened or locked, already holds 32,767 records (EFBIG), or
// the write fails; recordNumber and the file then stay as they were and errno
// says why. The preferences' songFormat follows the tape as for WRITETAPE.
std::int16_t APPENDTAPE(const char* fileName, TAPE& tape, std::int16_t& recordNumber,
                        LABELPREFS& prefs);

// --- header record and version tags -----------------------------------------

// The tag every writer of a header record writes.
constexpr const char CURRENT_VERSION_TAG[] = "vizar100";
// Older generations with a header record, whose tapes need converting.
constexpr const char VERSION_TAG_GEN1[] = "zizez002";
constexpr const char VERSION_TAG_GEN2[] = "direr010";

enum CATALOGKIND : std::int16_t {
  CATALOG_CURRENT = 0,           // "vizar100": records are used as they are
  CATALOG_NEEDS_CONVERSION = 1,  // "zizez002" or "direr010": convert every record
  CATALOG_HEADERLESS = 2,        // record 0 is a tape (below)
  CATALOG_UNKNOWN = 3,           // not a catalog this program knows
};

// Classifies a catalog by the date field of its record 0. Every reader of the
// tag uses this one function. Record 0 is taken for the first tape of a
// headerless file only when its date begins with a digit or '?' and it has a
// tape's shape: artist, date and location end inside their fields and no text
// field holds a control character other than a tab. Anything else that is no
// known tag is CATALOG_UNKNOWN, so a text file is never rebuilt as a catalog.
CATALOGKIND CLASSIFYCATALOG(const TAPE& header);

// Header fields that hold the owner's personal data.
enum PERSONALSLOT : int { PERSONAL_NAME = 0, PERSONAL_CITY = 1, PERSONAL_STATE = 2,
                          PERSONAL_ZIP = 3, PERSONAL_PHONE1 = 4, PERSONAL_PHONE2 = 5 };

// --- quality text table ---------------------------------------------------------

// (Its layout, QUALITY_GRADES and the slot sizes, is in rbtape.h, beside its reader.)
// Frees the block the handle names (when not null), allocates a new zero-filled
// block of 9,450 bytes into the handle and writes the 45 grade texts into it.
// When the memory cannot be had the handle is null and the result 0; else 1.
std::int16_t FILLQUALITYSTRINGS(plat::BlockHandle& qualityTable);

// --- dates ------------------------------------------------------------------------

// Today's date in the stored form (year, month, day: "19960307").
char* TODAYSDATE(char* buffer);
std::int32_t TOJULIAN(std::int16_t month, std::int16_t day, std::int16_t year);
void FROMJULIAN(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day, std::int16_t& year);
int DAYOFWEEK(std::int32_t dayNumber);
// The older long form of a typed date "month/day/year" (two-digit year);
// writes NULs into the text where it splits it. The result stays valid until
// the next call on the same thread.
char* LONGDATE(char* text);

// --- list lines and column layouts -------------------------------------------------

// One column of a tape list's layout.
struct LISTDATA {
  // The column's text while a line is built; afterwards it points into the
  // TAPE for artist and location columns and is null for every other column.
  const char* text;
  std::int16_t columnType;  // 0 to 9 (COLUMN_ARTIST ... COLUMN_NONE); -1 unset
  std::int16_t width;       // width in characters, from the column table
};

enum : std::int16_t {
  COLUMN_ARTIST = 0, COLUMN_DATE, COLUMN_LOCATION, COLUMN_SOURCE, COLUMN_FORMAT,
  COLUMN_GENERATION, COLUMN_QUALITY, COLUMN_TAPES, COLUMN_TIMES, COLUMN_NONE,
  COLUMN_TYPES = 10,
};

// List kinds: 0 the main tape list, 1 song search, 2 multi-song search, 3 data search.
constexpr int LIST_COLUMNS_MAX = 6;

// Name and width of a column type; the empty text and 0 outside 0 to 9.
const char* COLUMNNAME(int columnType);
std::int16_t COLUMNWIDTH(int columnType);
// The settings section of a list kind ("MainListBox" ...; "" for any other kind).
const char* LISTSECTION(int listKind);

// Reads a list kind's layout from the settings and stores it back in full;
// returns the number of columns (6 for the main list, 3 for result lists).
std::int16_t FILLALISTSTRUCTURE(LISTDATA* layout, std::int16_t listKind);
// Writes each column's name to its "Column%d" key and sets its width; an
// unset or unknown column is stored as "[*None*]". Returns the number of columns.
std::int16_t SAVEALISTSTRUCTURE(LISTDATA* layout, std::int16_t listKind);

enum : std::int16_t { LISTENTRY_ADD = 0, LISTENTRY_INSERT = 1, LISTENTRY_MEASURE = 2 };

// Builds the line of a tape from the first n columns of the layout and adds it
// to the list box (mode 0), inserts it at insertPosition (mode 1) or only
// measures it (any other mode). Pads the tape's artist to 20 and location to 41
// characters in place, and repairs out-of-range lengths and grades. Returns
// the line's width in pixels in the given font.
int WRITELISTENTRY(std::int16_t columns, std::int16_t mode, LISTDATA* layout, TAPE& tape,
                   std::int16_t insertPosition, TListBox& listBox, plat::BlockHandle& qualityTable,
                   std::int16_t qualityScale, TFont& font, char dateSeparator);

// --- small functions ------------------------------------------------------------------

// The system's trimming: cuts trailing blanks and control characters. The
// second form trims a record field of the given width (a full title has no
// terminator). Both return 0.
std::int16_t SHORTNAME(char* text);
std::int16_t SHORTNAME(char* text, std::size_t width);

// A message box without owner, with an OK button; returns its result.
int ASSERT(const char* message, const char* caption);

// Adds the delimiter choices to the combo box with that id in the dialog:
// "TAB" first for the export dialog's combo 197, then 94 one-character texts.
void FILLCOMBOALPHACHARACTERS(TWindow& dialog, int& controlId);
