// rbtape: the tape record TAPE, its song slots and fonts, and the records that
// every deliverable shares: the label preferences and the jam code.
//
// The same 1,819 bytes are the record in memory, one record of a catalog file
// and the payload of the tape clipboard block, so the layout is a file format:
// byte-packed, little-endian, fields in a fixed order. Text fields hold
// Windows-1252 text, NUL-terminated unless the text fills the whole field; the
// bytes behind a terminator carry no meaning and are neither cleared nor
// compared. Every method reads a text field only within its width.
//
// Text methods write into the caller's buffer and return it. A buffer of 32
// bytes holds every value text (a set name can be the artist, 21 bytes); the
// date forms need 32 bytes too.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/core/memblock.h"

static_assert(std::endian::native == std::endian::little, "records are little-endian on disk");

#pragma pack(push, 1)

// One label font, in the layout of the old logical-font record.
struct rbLOGFONT {
  std::int16_t lfHeight;
  std::int16_t lfWidth;
  std::int16_t lfEscapement;
  std::int16_t lfOrientation;
  std::int16_t lfWeight;
  std::uint8_t lfItalic;
  std::uint8_t lfUnderline;
  std::uint8_t lfStrikeOut;
  std::uint8_t lfCharSet;
  std::uint8_t lfOutPrecision;
  std::uint8_t lfClipPrecision;
  std::uint8_t lfQuality;
  std::uint8_t lfPitchAndFamily;
  char lfFaceName[32];
};

// One song slot: a title of up to 32 characters (no terminator when full) and
// the number of its jam code (0 = none).
struct TAPESONG {
  char title[32];
  std::int16_t jamCode;
};

// Label preferences: how the label code draws a tape's labels.
struct LABELPREFS {
  std::int16_t outlineType;        // 0 none, 1-6 solid, 7 dashed, 8 dotted, 9 dash-dot
  std::int16_t foldLineType;       // same values; 0 draws no fold lines
  std::int16_t otherLineType;      // header rules and side-marker boxes
  std::int16_t jamCodeCount;       // records 1..jamCodeCount of the jam-code table are valid
  std::int16_t defaultSongFormat;  // 0 paragraph, 1 one column, 2 two columns, 3 automatic
  std::int16_t printGeneration;
  std::int16_t printQuality;
  std::int16_t printComments;
  std::int16_t invertComments;
  std::int16_t useWeekdayNames;
  std::int16_t printPersonalData;
  std::int16_t songFormat;  // effective layout of the tape about to be drawn
  char dateSeparator;       // '/', '-', '.' or ','
};

// The quality text table: a movable block of 15 grades, each with three texts
// (letter, descriptive, number) in slots of 210 bytes.
constexpr int QUALITY_GRADES = 15;
constexpr int QUALITY_TEXT_SLOT = 210;
constexpr int QUALITY_GRADE_SIZE = 3 * QUALITY_TEXT_SLOT;
constexpr int QUALITY_TABLE_SIZE = QUALITY_GRADES * QUALITY_GRADE_SIZE;  // 9,450

// One jam code: a user-defined mark printed with a song title on the label.
// JamCodeTable is a movable block of these: record 0 stands for no jam code,
// records 1 to LABELPREFS.jamCodeCount are the codes, and while fewer than
// MAX_JAM_CODES are defined an all-zero record follows the last one.
struct JAMCODE {
  char codeName[33];    // at most 32 characters; an empty name ends the codes
  char symbolFace[32];  // at most 31 characters, or SONGTITLE_FONT_FACE
  char symbolText[33];  // at most 32 characters; may be empty
  char description[128];
  std::int16_t excludeFromSearch;  // 1: left out of song searches and song-title lists
  std::int16_t precedesSong;       // 1: symbol before the title, 0: after it
  std::int16_t songOnNextLine;     // 1: the title goes on the line after the symbol
  std::int16_t symbolWeight;       // 400 normal, 700 bold; 0 counts as 400
  std::int16_t symbolItalic;
  std::int16_t superscript;      // 1: symbol at half height
  std::int16_t symbolWidth;      // measured by the label library; never stored
  std::int16_t blankLineBefore;  // 1: a blank line before the song
  std::int16_t symbolPadding;    // 1: one blank before and after the symbol
};

// Tape arrangements.
enum : std::int16_t {
  ARRANGEMENT_TWO_TAPES = 0,
  ARRANGEMENT_TAPE1_ONLY = 1,
  ARRANGEMENT_TAPE2_ONLY = 2,
  ARRANGEMENT_ONE_LONG_TAPE = 3,
  ARRANGEMENT_DAT_AND_TWO_CASSETTES = 4,
};

class TAPE {
 public:
  char artist[21];
  char date[9];
  char location[42];
  char oldSourceLetter;
  std::int16_t sourceIndex;
  std::int16_t tape1TypeIndex;
  std::int16_t generationIndex;
  std::int16_t locationSpineSize;
  std::int16_t arrangement;
  std::int16_t tape2TypeIndex;
  std::int16_t tape1Time;
  std::int16_t tape2Time;
  std::int16_t qualityID;
  char formatCode[2];
  TAPESONG songs[34];
  char comment1[79];
  char spare1[2];
  char comment2[79];
  std::int16_t noiseReductionIndex;
  std::int16_t tape1SideB;
  std::int16_t tape2SideB;
  char spare2[2];
  rbLOGFONT fonts[7];
  char artistSortKey[20];
  std::int16_t deleted;
  std::int16_t spare3;
  std::uint8_t spare4[26];
  std::int16_t dateSetFrontSize;

  // --- record --------------------------------------------------------------
  TAPE();  // initialises nothing: follow it with ClearData or a read
  // Copy construction (passing by value, returning) copies all 1,819 bytes.
  TAPE(const TAPE&) = default;
  void ClearData();
  static void ClearLOGFONT(rbLOGFONT& font);
  // Assignment with trimming: this record becomes the trimmed source (spare4
  // stays zero); returns a copy of the whole trimmed source.
  TAPE operator=(TAPE source);
  // Comparison with trimming (trims this record as far as it gets): 1 equal, 0 not.
  int operator==(TAPE other);
  void ShortenAll();
  void CopyFlipData(TAPE& source);
  void CopyFonts(TAPE& source);
  static void CopyRBFonts(rbLOGFONT& target, rbLOGFONT& source);
  static int CompareRBFonts(rbLOGFONT& a, rbLOGFONT& b);
  // 0 paragraph, 1 one column, 2 two columns, -1 none.
  int GetSongFormat(LABELPREFS& prefs);
  // Tape lengths: a value above 999 is set to 0 in the record first; the
  // buffer receives the length as decimal text; returns the length.
  int GetTape1Time(char* buffer);
  int GetTape2Time(char* buffer);
  void SetTape1Time(const char* text);
  void SetTape2Time(const char* text);

  // --- value texts -----------------------------------------------------------
  char* Format(char* buffer);
  char* Source(char* buffer);
  char* Generation(char* buffer);
  char* NoiseReduction(char* buffer);
  char* Tape1Type(char* buffer);
  char* Tape2Type(char* buffer);
  // 1 and the name of the index (0 to 21), else 0 and the empty text.
  static int EnumTapeTypes(char* buffer, int index);
  // 1 and the length text of the index (0 to 11), else 0 and the empty text.
  static int EnumTapeTimes(char* buffer, int index);
  char* GetTimeString(char* buffer);
  // The grade text in the given scale (0 letter, 1 descriptive, 2 number) from
  // the quality text table; a grade outside 0 to 14 is set to 0 first.
  char* QualityOfTape(char* buffer, plat::BlockHandle& qualityTable, int scale);
  void SetQualityID(int value, int scale);
  int GetQualityInt(int scale);

  // --- dates -----------------------------------------------------------------
  char* ShortDate(char* buffer, char separator);
  char* MediumDate(char* buffer);
  char* LongDate(char* buffer);
  static int DayOfWeek(std::int32_t dayNumber);
  static std::int32_t ToJulian(std::int16_t month, std::int16_t day, std::int16_t year);
  static void FromJulian(std::int32_t dayNumber, std::int16_t& month, std::int16_t& day,
                         std::int16_t& year);
  void UnDate();
  void DateConvert();
};

#pragma pack(pop)

// The layout is a file format: check every size and offset.
static_assert(sizeof(rbLOGFONT) == 50);
static_assert(offsetof(rbLOGFONT, lfHeight) == 0);
static_assert(offsetof(rbLOGFONT, lfWidth) == 2);
static_assert(offsetof(rbLOGFONT, lfEscapement) == 4);
static_assert(offsetof(rbLOGFONT, lfOrientation) == 6);
static_assert(offsetof(rbLOGFONT, lfWeight) == 8);
static_assert(offsetof(rbLOGFONT, lfItalic) == 10);
static_assert(offsetof(rbLOGFONT, lfUnderline) == 11);
static_assert(offsetof(rbLOGFONT, lfStrikeOut) == 12);
static_assert(offsetof(rbLOGFONT, lfCharSet) == 13);
static_assert(offsetof(rbLOGFONT, lfOutPrecision) == 14);
static_assert(offsetof(rbLOGFONT, lfClipPrecision) == 15);
static_assert(offsetof(rbLOGFONT, lfQuality) == 16);
static_assert(offsetof(rbLOGFONT, lfPitchAndFamily) == 17);
static_assert(offsetof(rbLOGFONT, lfFaceName) == 18);

static_assert(sizeof(TAPESONG) == 34);
static_assert(offsetof(TAPESONG, title) == 0);
static_assert(offsetof(TAPESONG, jamCode) == 32);

static_assert(sizeof(LABELPREFS) == 25);
static_assert(offsetof(LABELPREFS, outlineType) == 0);
static_assert(offsetof(LABELPREFS, foldLineType) == 2);
static_assert(offsetof(LABELPREFS, otherLineType) == 4);
static_assert(offsetof(LABELPREFS, jamCodeCount) == 6);
static_assert(offsetof(LABELPREFS, defaultSongFormat) == 8);
static_assert(offsetof(LABELPREFS, printGeneration) == 10);
static_assert(offsetof(LABELPREFS, printQuality) == 12);
static_assert(offsetof(LABELPREFS, printComments) == 14);
static_assert(offsetof(LABELPREFS, invertComments) == 16);
static_assert(offsetof(LABELPREFS, useWeekdayNames) == 18);
static_assert(offsetof(LABELPREFS, printPersonalData) == 20);
static_assert(offsetof(LABELPREFS, songFormat) == 22);
static_assert(offsetof(LABELPREFS, dateSeparator) == 24);

static_assert(sizeof(TAPE) == 1819);
static_assert(offsetof(TAPE, artist) == 0);
static_assert(offsetof(TAPE, date) == 21);
static_assert(offsetof(TAPE, location) == 30);
static_assert(offsetof(TAPE, oldSourceLetter) == 72);
static_assert(offsetof(TAPE, sourceIndex) == 73);
static_assert(offsetof(TAPE, tape1TypeIndex) == 75);
static_assert(offsetof(TAPE, generationIndex) == 77);
static_assert(offsetof(TAPE, locationSpineSize) == 79);
static_assert(offsetof(TAPE, arrangement) == 81);
static_assert(offsetof(TAPE, tape2TypeIndex) == 83);
static_assert(offsetof(TAPE, tape1Time) == 85);
static_assert(offsetof(TAPE, tape2Time) == 87);
static_assert(offsetof(TAPE, qualityID) == 89);
static_assert(offsetof(TAPE, formatCode) == 91);
static_assert(offsetof(TAPE, songs) == 93);
static_assert(offsetof(TAPE, comment1) == 1249);
static_assert(offsetof(TAPE, spare1) == 1328);
static_assert(offsetof(TAPE, comment2) == 1330);
static_assert(offsetof(TAPE, noiseReductionIndex) == 1409);
static_assert(offsetof(TAPE, tape1SideB) == 1411);
static_assert(offsetof(TAPE, tape2SideB) == 1413);
static_assert(offsetof(TAPE, spare2) == 1415);
static_assert(offsetof(TAPE, fonts) == 1417);
static_assert(offsetof(TAPE, artistSortKey) == 1767);
static_assert(offsetof(TAPE, deleted) == 1787);
static_assert(offsetof(TAPE, spare3) == 1789);
static_assert(offsetof(TAPE, spare4) == 1791);
static_assert(offsetof(TAPE, dateSetFrontSize) == 1817);

static_assert(sizeof(JAMCODE) == 244);
static_assert(offsetof(JAMCODE, codeName) == 0);
static_assert(offsetof(JAMCODE, symbolFace) == 33);
static_assert(offsetof(JAMCODE, symbolText) == 65);
static_assert(offsetof(JAMCODE, description) == 98);
static_assert(offsetof(JAMCODE, excludeFromSearch) == 226);
static_assert(offsetof(JAMCODE, precedesSong) == 228);
static_assert(offsetof(JAMCODE, songOnNextLine) == 230);
static_assert(offsetof(JAMCODE, symbolWeight) == 232);
static_assert(offsetof(JAMCODE, symbolItalic) == 234);
static_assert(offsetof(JAMCODE, superscript) == 236);
static_assert(offsetof(JAMCODE, symbolWidth) == 238);
static_assert(offsetof(JAMCODE, blankLineBefore) == 240);
static_assert(offsetof(JAMCODE, symbolPadding) == 242);

constexpr int NO_JAM_CODE = 0;     // record 0: a song without jam code
constexpr int MAX_JAM_CODES = 32;  // settings keys 1 to 32
// Records 0 to MAX_JAM_CODES: with every code defined there is no zero record.
constexpr int MAX_JAM_CODE_RECORDS = MAX_JAM_CODES + 1;
inline constexpr char SONGTITLE_FONT_FACE[] = "*Songtitle Font*";  // the tape's song-title font
