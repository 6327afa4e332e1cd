// TAPEFILTER: one set of tape selection criteria (artist, show date, location,
// formats, source, quality, and a flag that lets every tape through), its
// reset and copy operations, the test of one tape, the normalisation of a
// typed filter date and the short text that describes a filter.
//
// The same 179 bytes are the current filter, the filter dialog's working
// record, a data-search window's criteria and one record of the filter file,
// so the layout is a file format: byte-packed, int16 little-endian, texts
// NUL-terminated unless they fill their field. A record can come from a filter
// file written elsewhere: every text field is read only within its width and
// every number is taken as it stands, out-of-range values included.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbtape/rbtape.h"

#pragma pack(push, 1)

class TAPEFILTER {
 public:
  char setName[32];           // "(No Filter)", "Unsaved Filter" or a saved set's name
  std::int16_t setNumber;     // copied with the record, never tested
  char artistText[21];
  std::int16_t artistMode;    // 0 must contain, 1 all, 2 must not contain
  char dateFrom[16];          // normally YYYYMMDD, as ParseFilterDate makes it
  char dateTo[16];
  std::int16_t dateMode;      // 0 any, 1 equal, 2 on or before, 3 on or after, 4 range
  char locationText[42];
  std::int16_t locationMode;  // as artistMode
  std::int16_t wantedSource;  // a tape source index
  std::int16_t anySource;     // 1: the source is not tested
  // The dialog's format check boxes, carried to and from the filter file only;
  // matching reads formatCodes alone.
  std::int16_t useDAT;
  std::int16_t useCassette;
  std::int16_t useVHS;
  std::int16_t useBeta;
  std::int16_t use8mm;
  std::int16_t useReels;
  char formatCodes[20];         // format letters that pass; empty: every format
  std::int16_t wantedQuality;   // grade id 0..14 (a lower id is a better grade)
  std::int16_t qualityMode;     // 0 or better, 1 equal, 2 or worse; other values pass
  std::int16_t anyQuality;      // 1: the quality is not tested
  std::int16_t showAll;         // 1: every tape not marked deleted passes

  // Width of a filter date, and so the room ParseFilterDate writes into.
  static constexpr std::size_t DATE_WIDTH = 16;
  // The one-argument DescribeFilter writes into a buffer of this many bytes.
  static constexpr std::size_t DESCRIPTION_SIZE = 256;

  // A filter that passes every tape not marked deleted.
  TAPEFILTER();
  // Criteria that pass every tape; leaves the dates, setNumber and showAll.
  void ResetFilterRecord();
  // Both copy every field of the source; AssignFilter of the record itself
  // changes nothing.
  void CopyFilter(TAPEFILTER source);
  void AssignFilter(TAPEFILTER& source);

  // 1 when the tape passes, else 0.
  std::int16_t MatchTape(TAPE tape);
  // The date step of MatchTape, on a tape's date text read within `width`
  // bytes: 1 pass, 0 fail.
  std::int16_t CompareFilterDate(const char* tapeDate, std::size_t width);

  // Normalises a typed month/day/year in place to YYYYMMDD and returns 1, or
  // returns 0 and leaves the text exactly as it was. The text is read and
  // written within DATE_WIDTH bytes; the overload takes the buffer's size. A
  // result that would not fit with its terminator fails.
  std::int16_t ParseFilterDate(char* text);
  std::int16_t ParseFilterDate(char* text, std::size_t size);

  // Between the filter dialog's quality combo index and wantedQuality, in the
  // scale UseLetterGradeSystem.
  void SetFilterQuality(std::int16_t index);
  std::int16_t GetFilterQuality();

  // The short description of the criteria (the empty text for a filter that
  // passes everything), cut to fit the buffer with its terminator; returns
  // the buffer. The one-argument form needs DESCRIPTION_SIZE bytes, which hold
  // every description made with the program's quality texts.
  char* DescribeFilter(char* buffer);
  char* DescribeFilter(char* buffer, std::size_t size);

  // Pieces of the description.
  // The display form of a filter date (one of the 16-byte date fields):
  // month, day and two-digit year with DateSeparator, "Assorted", or a
  // "GDH #" number. At most 16 characters: the buffer needs 17 bytes.
  static char* FilterDateText(char* buffer, const char* date);
  // The name of a source index, "unknown" outside the table; at most 15
  // characters: the buffer needs 16 bytes.
  static char* FilterSourceText(char* buffer, std::int16_t source);
  // The text of wantedQuality in the quality text table, in the scale
  // UseLetterGradeSystem, cut to fit `size` bytes. A wantedQuality outside
  // 0..14 is set to 0 first.
  char* FilterQualityText(char* buffer, std::size_t size);
};

#pragma pack(pop)

// The layout is a file format: check every size and offset.
static_assert(sizeof(TAPEFILTER) == 179);
static_assert(offsetof(TAPEFILTER, setName) == 0);
static_assert(offsetof(TAPEFILTER, setNumber) == 32);
static_assert(offsetof(TAPEFILTER, artistText) == 34);
static_assert(offsetof(TAPEFILTER, artistMode) == 55);
static_assert(offsetof(TAPEFILTER, dateFrom) == 57);
static_assert(offsetof(TAPEFILTER, dateTo) == 73);
static_assert(offsetof(TAPEFILTER, dateMode) == 89);
static_assert(offsetof(TAPEFILTER, locationText) == 91);
static_assert(offsetof(TAPEFILTER, locationMode) == 133);
static_assert(offsetof(TAPEFILTER, wantedSource) == 135);
static_assert(offsetof(TAPEFILTER, anySource) == 137);
static_assert(offsetof(TAPEFILTER, useDAT) == 139);
static_assert(offsetof(TAPEFILTER, useCassette) == 141);
static_assert(offsetof(TAPEFILTER, useVHS) == 143);
static_assert(offsetof(TAPEFILTER, useBeta) == 145);
static_assert(offsetof(TAPEFILTER, use8mm) == 147);
static_assert(offsetof(TAPEFILTER, useReels) == 149);
static_assert(offsetof(TAPEFILTER, formatCodes) == 151);
static_assert(offsetof(TAPEFILTER, wantedQuality) == 171);
static_assert(offsetof(TAPEFILTER, qualityMode) == 173);
static_assert(offsetof(TAPEFILTER, anyQuality) == 175);
static_assert(offsetof(TAPEFILTER, showAll) == 177);
