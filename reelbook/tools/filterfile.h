// The filter file "reelbook.flt": the named filter sets of the filter dialog.
//
// The file has no header. Record n (from 0) is one TAPEFILTER of 179 bytes at
// byte offset n x 179; a partial record at the end does not count. Record 0
// "(No Filter)" and record 1 "Unsaved Filter" are fixed; the saved sets
// follow from record 2 in the order of the dialog's set list.
//
// Records are read and written field by field in the file's own layout
// (int16 little-endian, texts in their fixed widths), not as the bytes of the
// struct in memory. A file can come from anywhere: a record read from it
// always ends each text inside its field, whatever bytes the file held, and
// its numbers are taken as they stand.
//
// Every access opens the file by its path and closes it again. Writes are
// checked; deleting a set rewrites the whole file beside the old one and
// renames it over (platform/core/file.h), so an interruption leaves either
// the old file or the new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reelbook/tools/tapefilter.h"

inline constexpr char FILTER_FILE_NAME[] = "reelbook.flt";
inline constexpr std::size_t FILTER_RECORD_SIZE = 179;
static_assert(sizeof(TAPEFILTER) == FILTER_RECORD_SIZE);

// The two fixed records and the set list's entries for them.
inline constexpr char NO_FILTER_RECORD_NAME[] = "(No Filter)";
inline constexpr char UNSAVED_FILTER_RECORD_NAME[] = "Unsaved Filter";

// The record's bytes as the file holds them, and back. Decoding ends every
// text within its field: a field the file holds without a terminator loses
// its last byte to one.
void EncodeFilterRecord(const TAPEFILTER& filter, unsigned char (&bytes)[FILTER_RECORD_SIZE]);
void DecodeFilterRecord(const unsigned char (&bytes)[FILTER_RECORD_SIZE], TAPEFILTER& filter);

// Where the filter file is: the first of the settings directory, the current
// directory and the program's directory that holds a "reelbook.flt" that can
// be read and written; else the settings directory's path, where it is
// created.
std::string FilterFilePath();

// The number of whole records; 0 when the file cannot be opened for reading
// and writing (a read-only file counts as missing). At most 32,767.
std::int16_t CountFilterRecords(const std::string& path);

// Reads record n into filter; false, with filter unchanged, when the file or
// the record is not there. (A set listed while the file could be written
// stays readable when it no longer can.)
bool ReadFilterRecord(const std::string& path, std::int32_t n, TAPEFILTER& filter);

// Writes filter as record n; n equal to the number of records appends it
// right after the last whole record. False when the file cannot be written,
// n is beyond the count, or the write fails; a failed append leaves the file
// as long as it was.
bool WriteFilterRecord(const std::string& path, std::int32_t n, const TAPEFILTER& filter);

// Makes a new file of the two fixed records. Never replaces a file that
// cannot be written to. False when the file could not be made whole (a
// partly made one is removed again).
bool CreateFilterFile(const std::string& path);

// Removes record n: the later records move down one place and the file ends
// after the last of them (a partial record at the end goes too). The new file
// is written beside the old one and renamed over it; false, with the file as
// it was, when n is no record or anything fails.
bool DeleteFilterRecord(const std::string& path, std::int32_t n);
