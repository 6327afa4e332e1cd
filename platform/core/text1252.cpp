// Windows-1252 <-> UTF-8 conversion tables and routines.
#include "platform/core/text1252.h"

#include <cstdint>

namespace plat {
namespace {

// Code points of bytes 0x80 to 0x9F; the undefined five keep their own value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC takes this branch: its top 4 bits give 0xE2, the middle 6 give 0x82 and the low 6
    // give 0xAC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Byte for a code point, or -1 when the code page has none.
int toByte(char32_t c) {
  // 0x80 to 0x9F are left to the table: U+0081 is found there at index 1 and gives 0x81, while
  // U+0080 is not in it and gives -1.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFFFFFF when malformed.
char32_t decode(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t c;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; }
  else return 0xFFFFFFFF;
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return 0xFFFFFFFF;
    const auto b = static_cast<unsigned char>(text[i]);
    // The byte that breaks the sequence is not consumed, so the next call decodes it afresh: 0xC3
    // followed by b gives one failure and then b.
    if ((b & 0xC0) != 0x80) return 0xFFFFFFFF;
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    // Where char is signed, a byte such as 0x80 would be negative and miss the range test and the
    // table index below.
    const auto b = static_cast<unsigned char>(ch);
    appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
  }
  return out;
}

std::string utf8ToCp1252(std::string_view text, char replacement, bool* lossless) {
  std::string out;
  out.reserve(text.size());
  bool ok = true;
  // No increment here: decode moves i on by at least one byte even when it fails, so the loop
  // ends. A malformed result, 0xFFFFFFFF, has no byte in toByte and takes the same replacement
  // path as an unmappable character.
  for (std::size_t i = 0; i < text.size();) {
    const int b = toByte(decode(text, i));
    if (b < 0) {
      out += replacement;
      ok = false;
    } else {
      out += static_cast<char>(b);
    }
  }
  if (lossless) *lossless = ok;
  return out;
}

bool fitsCp1252(std::string_view utf8) {
  bool ok = true;
  // The converted text is dropped and only the flag counts, so a genuine question mark in the
  // input still fits.
  utf8ToCp1252(utf8, '?', &ok);
  return ok;
}

}  // namespace plat
