// The Windows-1252 collation table and the level-by-level compare.
#include "platform/core/collate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace plat {
namespace {

unsigned char byteOf(char c) { return static_cast<unsigned char>(c); }

// Upper-case partner of a lower-case letter, or 0.
unsigned char upperOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š Š
    case 0x9C: return 0x8C;  // œ Œ
    case 0x9E: return 0x8E;  // ž Ž
    case 0xFF: return 0x9F;  // ÿ Ÿ
    default: return 0;
  }
}

struct Weight {
  std::uint16_t primary = 0;   // the letter, digit or sign
  std::uint8_t secondary = 0;  // its accent (0 = none)
  std::uint8_t tertiary = 0;   // 1 for an upper-case letter
};

// Each entry is one primary weight, lowest first. Within an entry the bytes are
// the variants of that character in order; an upper-case letter written right
// after its lower-case one shares its accent weight. The typographic quotes,
// dashes and the no-break blank are variants of their plain forms, so texts
// typed with either sort together.
constexpr const char* kOrder[] = {
    " \xA0",
    "!", "\xA1", "\"\x93\x94\x84", "#", "$", "%", "\x89", "&", "'\x91\x92\x82", "(", ")", "*",
    "+", "\xB1", ",", "-\xAD\x96\x97", ".", "\x85", "/", ":", ";", "<", "\x8B", "=", ">",
    "\x9B", "?", "\xBF", "@", "[", "\\", "]", "^", "\x88", "_", "`", "{", "|", "\xA6", "}",
    "~", "\x98",
    "\x80", "\x86", "\x87", "\x95", "\x99", "\xA2", "\xA3", "\xA4", "\xA5", "\xA7", "\xA8",
    "\xA9", "\xAB", "\xAC", "\xAE", "\xAF", "\xB0", "\xB4", "\xB5", "\xB6", "\xB7", "\xB8",
    "\xBB", "\xD7", "\xF7",
    "0", "1\xB9", "2\xB2", "3\xB3", "4", "5", "6", "7", "8", "9", "\xBC", "\xBD", "\xBE",
    "aA\xAA\xE0\xC0\xE1\xC1\xE2\xC2\xE3\xC3\xE4\xC4\xE5\xC5",
    "\xE6\xC6",
    "bB",
    "cC\xE7\xC7",
    "dD\xF0\xD0",
    "eE\xE8\xC8\xE9\xC9\xEA\xCA\xEB\xCB",
    "fF\x83",
    "gG",
    "hH",
    "iI\xEC\xCC\xED\xCD\xEE\xCE\xEF\xCF",
    "jJ",
    "kK",
    "lL",
    "mM",
    "nN\xF1\xD1",
    "oO\xBA\xF2\xD2\xF3\xD3\xF4\xD4\xF5\xD5\xF6\xD6\xF8\xD8",
    "\x9C\x8C",
    "pP",
    "qQ",
    "rR",
    "sS\x9A\x8A",
    "\xDF",
    "tT",
    "uU\xF9\xD9\xFA\xDA\xFB\xDB\xFC\xDC",
    "vV",
    "wW",
    "xX",
    "yY\xFD\xDD\xFF\x9F",
    "zZ\x9E\x8E",
    "\xFE\xDE",
};

struct Table {
  std::array<Weight, 256> weight{};
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};

  Table() {
    for (int c = 0; c < 256; ++c) upper[c] = lower[c] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c) {
      if (unsigned char u = upperOf(static_cast<unsigned char>(c))) {
        upper[c] = u;
        lower[u] = static_cast<unsigned char>(c);
      }
    }

    std::array<bool, 256> placed{};
    std::uint16_t primary = 1;  // 0 is the terminator
    // Control characters and the five undefined bytes first, each its own.
    for (int c = 1; c < 256; ++c) {
      const bool control = c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F ||
                           c == 0x90 || c == 0x9D;
      if (control) {
        weight[c] = {primary++, 0, 0};
        placed[c] = true;
      }
    }
    for (const char* entry : kOrder) {
      std::uint8_t secondary = 0;
      unsigned char previous = 0;
      for (const char* p = entry; *p; ++p) {
        const unsigned char c = byteOf(*p);
        if (placed[c]) std::abort();  // a byte listed twice: the table is wrong
        placed[c] = true;
        if (previous && upper[previous] == c && previous != c) {
          weight[c] = {primary, weight[previous].secondary, 1};
        } else {
          weight[c] = {primary, secondary++, 0};
        }
        previous = c;
      }
      ++primary;
    }
    for (int c = 1; c < 256; ++c)
      if (!placed[c]) std::abort();  // a byte missing from the table
    if (primary > 256) std::abort();  // the sort keys hold a weight in one byte
  }
};

const Table& table() {
  static const Table t;
  return t;
}

int sign(int v) { return (v > 0) - (v < 0); }

int compare(const char* a, const char* b, bool caseCounts) {
  static const char empty[] = "";
  if (!a) a = empty;
  if (!b) b = empty;
  const auto& w = table().weight;

  // Letters first: the first differing character, or the shorter text.
  const char* pa = a;
  const char* pb = b;
  for (;; ++pa, ++pb) {
    const unsigned ca = byteOf(*pa), cb = byteOf(*pb);
    if (w[ca].primary != w[cb].primary) return sign(w[ca].primary - w[cb].primary);
    if (ca == 0) break;  // both ended: same length, same letters
  }
  for (pa = a, pb = b; *pa; ++pa, ++pb) {
    const Weight& wa = w[byteOf(*pa)];
    const Weight& wb = w[byteOf(*pb)];
    if (wa.secondary != wb.secondary) return sign(wa.secondary - wb.secondary);
  }
  if (!caseCounts) return 0;
  for (pa = a, pb = b; *pa; ++pa, ++pb) {
    const Weight& wa = w[byteOf(*pa)];
    const Weight& wb = w[byteOf(*pb)];
    if (wa.tertiary != wb.tertiary) return sign(wa.tertiary - wb.tertiary);
  }
  return 0;
}

}  // namespace

int compareCollated(const char* a, const char* b) { return compare(a, b, true); }

// The levels of the no-case compare one after the other: the letters (all
// above 0), a 0 where the text ends, so that a shorter text sorts first, then
// the accents, which are compared only between texts of the same letters and
// so the same length. Trailing accent weights of 0 are left out: between
// texts of the same length that changes no order, and most titles then need
// no accent part at all.
std::size_t collationKeyNoCase(std::string_view text, char* out) {
  const auto& w = table().weight;
  const std::size_t end = std::min(text.find('\0'), text.size());
  text = text.substr(0, end);
  char* primary = out;
  char* secondary = primary + text.size() + 1;
  char* lastAccent = secondary;  // one past the last accent weight above 0
  for (char c : text) {
    const Weight& weight = w[byteOf(c)];
    *primary++ = static_cast<char>(weight.primary);
    *secondary++ = static_cast<char>(weight.secondary);
    if (weight.secondary) lastAccent = secondary;
  }
  *primary = '\0';
  return static_cast<std::size_t>(lastAccent - out);
}

void appendCollationKeyNoCase(std::string_view text, std::string& key) {
  const std::size_t at = key.size();
  key.resize(at + 2 * text.size() + 1);
  key.resize(at + collationKeyNoCase(text, key.data() + at));
}

// The letters, their end, then every accent and every case mark: texts
// whose letters tie have keys of the same length, so the accents and the
// case marks line up.
std::size_t collationKey(std::string_view text, char* out) {
  const auto& w = table().weight;
  const std::size_t end = std::min(text.find('\0'), text.size());
  text = text.substr(0, end);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Weight& weight = w[byteOf(text[i])];
    out[i] = static_cast<char>(weight.primary);
    out[n + 1 + i] = static_cast<char>(weight.secondary);
    out[2 * n + 1 + i] = static_cast<char>(weight.tertiary);
  }
  out[n] = '\0';
  return 3 * n + 1;
}

void appendCollationKey(std::string_view text, std::string& key) {
  const std::size_t at = key.size();
  key.resize(at + 3 * text.size() + 1);
  key.resize(at + collationKey(text, key.data() + at));
}

int compareCollatedNoCase(const char* a, const char* b) { return compare(a, b, false); }

char upperCase1252(char c) { return static_cast<char>(table().upper[byteOf(c)]); }

char lowerCase1252(char c) { return static_cast<char>(table().lower[byteOf(c)]); }

}  // namespace plat
