// Text fields inside fixed-size records.
//
// A text field is a char array of a fixed width holding a NUL-terminated text,
// except that a text filling the whole width has no terminator. Every function
// here is bounded by the width, so a full field is never read past its end (a
// 32-byte song title is followed by its jam-code number, not by a NUL), and the
// bytes behind a terminator are neither read nor changed.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace plat {

// Length of the text in a field of the given width.
inline std::size_t fieldLength(const char* field, std::size_t width) {
  return ::strnlen(field, width);
}

// The field's text as a string.
inline std::string fieldText(const char* field, std::size_t width) {
  return std::string(field, fieldLength(field, width));
}

// Copies a text field "as a text": the characters and, when there is room,
// the terminator. Bytes of the target behind the terminator stay as they are.
inline void copyFieldText(char* target, const char* source, std::size_t width) {
  std::size_t n = fieldLength(source, width);
  std::memcpy(target, source, n);
  if (n < width) target[n] = '\0';
}

// Copies a NUL-terminated text into a field, cutting it to the field's width.
inline void setFieldText(char* target, std::size_t width, const char* text) {
  std::size_t n = ::strnlen(text, width);
  std::memcpy(target, text, n);
  if (n < width) target[n] = '\0';
}

// Two fields compare equal as texts when they have the same length and bytes.
inline bool fieldTextEqual(const char* a, const char* b, std::size_t width) {
  std::size_t na = fieldLength(a, width), nb = fieldLength(b, width);
  return na == nb && std::memcmp(a, b, na) == 0;
}

// True when the text of the field contains the character.
inline bool fieldContains(const char* field, std::size_t width, char c) {
  return std::memchr(field, c, fieldLength(field, width)) != nullptr;
}

// Right-trims a text field: trailing blanks and control characters (bytes 0 to
// 32) are cut. Bytes 0x80 to 0xFF are letters of the code page and stay. A full
// field whose last character stays is left without a terminator. Returns the
// length left.
inline std::size_t rightTrimField(char* field, std::size_t width) {
  std::size_t n = fieldLength(field, width);
  std::size_t end = n;
  while (end > 0 && static_cast<unsigned char>(field[end - 1]) <= 32) --end;
  if (end < n) field[end] = '\0';
  return end;
}

}  // namespace plat
