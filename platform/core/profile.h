// The settings-file engine: private-profile files ("reelbook.ini", "win.ini").
//
// A profile file is lines of text: "[Section]" headers and "key=value" entries;
// any other line (comments, blank lines, lines without '=') is kept in place
// but never matched. The rules the program relies on:
//   - section and key names compare without regard to case (ASCII), after
//     trimming blanks and tabs; the first matching section, and in it the first
//     matching key, wins;
//   - a value is trimmed of blanks and tabs, and one pair of surrounding quotes
//     (" or ') is removed;
//   - a read is cut to the caller's buffer size; a missing key gives the default;
//   - integers are read as their leading decimal number (optional sign), with a
//     16-bit result; text that starts without a digit reads as 0;
//   - writing a null key deletes the whole section, a null value deletes the key;
//     every other line stays where it was;
//   - lines end in CR LF when written; LF alone is accepted when read;
//   - numbers are parsed and formatted in the C locale whatever the user's.
// A bare file name lives in the settings directory (dirs.h); a path is used as
// it stands. The engine keeps each parsed file in memory, checks on every call
// that the file on disk is still the one it parsed, and writes through: every
// write rewrites the file (atomically) before it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Reads the value of [section] key into buffer (size bytes, NUL included) and
// returns the number of characters copied, not counting the NUL; a value longer
// than size - 1 is cut to size - 1 characters.
// With key == nullptr the buffer receives every key name of the section, with
// section == nullptr every section name: each name followed by a NUL, the list
// ended by a second NUL; a list that does not fit is cut after size - 2
// characters (ended by two NULs) and size - 2 is returned.
// A missing key or section copies defaultValue (nullptr counts as ""); a key
// that is present with an empty value reads as "". A list names each section
// (or each key of the first matching section) once, in file order, spelled as
// it first appears; a missing section gives an empty list.
// A null buffer or a size of 0 copies nothing and returns 0.
int readProfileString(const char* section, const char* key, const char* defaultValue,
                      char* buffer, int size, const char* fileName);

// The same, as a std::string without a size limit. A list comes back as each
// name followed by a NUL (the string's own terminator ends the list).
std::string readProfileString(const char* section, const char* key, const char* defaultValue,
                              const char* fileName);

// Reads [section] key as an integer; defaultValue (cut to 16 bits) when the key
// is missing. Blanks may precede the number; the value is taken modulo 65536,
// so "65535" reads as -1 and no digit string overflows.
std::int16_t readProfileInt(const char* section, const char* key, int defaultValue,
                            const char* fileName);

// Writes [section] key=value, adding the section at the end of the file and the
// key after the last entry of its section (ahead of the blank lines and comments
// that lead into the next one) when they are new. key == nullptr deletes the
// section (every section of that name), value == nullptr deletes the key (every
// copy of it in the section). Returns false when the file could not be written
// (also for a read-only file, a null section, or a name or value that would not
// read back: a line break anywhere, ']' in the section, '=' in the key or a key
// beginning with '[' or ';'); the file on disk and the cache are then
// unchanged. A write that changes nothing (deleting what is not there, storing
// a key=value line exactly as it stands) leaves the file untouched and returns
// true.
// A bare file name creates the settings directory when it is missing.
bool writeProfileString(const char* section, const char* key, const char* value,
                        const char* fileName);

// Writes an integer as decimal text (no grouping, whatever the locale).
bool writeProfileInt(const char* section, const char* key, long value, const char* fileName);

// Many writes to one file as one rewrite: the edits are those of
// writeProfileString (a null key deletes the section, a null value the key),
// made in the order given on one copy of the file, and written in one atomic
// rewrite by commit(). Either every edit reaches the file and the cache, or,
// when commit() returns false, none does: the file stays byte for byte as it
// was. An edit that writeProfileString would refuse (a null section, a name or
// value that would not read back) makes the whole commit fail. A batch whose
// edits leave the file as it was does not rewrite it.
class ProfileBatch {
 public:
  explicit ProfileBatch(const char* fileName);

  void writeString(const char* section, const char* key, const char* value);
  void writeInt(const char* section, const char* key, long value);
  void deleteSection(const char* section) { writeString(section, nullptr, nullptr); }

  // Applies the edits; the batch is empty afterwards, whatever the result.
  bool commit();

 private:
  struct Edit {
    std::string section, key, value;
    bool hasKey = false, hasValue = false;
  };
  std::string fileName_;
  bool valid_ = true;  // false after an edit that cannot be written
  std::vector<Edit> edits_;
};

// Forgets every parsed file; the next call reads from disk again.
void flushProfileCache();

}  // namespace plat
