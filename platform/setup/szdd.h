// LZ-compressed ("SZDD") distribution files: expanding and compressing.
//
// The format: a 14-byte header, then the compressed data.
//   bytes 0-7   the magic "SZDD" 88 F0 27 33
//   byte  8     the mode, 'A' (the only one there is)
//   byte  9     the character the compressed file's name lost to its final
//               "_" (0 when the name only had "_" added)
//   bytes 10-13 the length of the expanded data, little-endian
// The data are groups of a flag byte and up to eight items, flag bit 0 for
// the first item. A set bit is one literal byte; a clear bit is a two-byte
// match b0 b1 that copies (b1 & 0x0F) + 3 bytes from the 4,096-byte window,
// starting at window position b0 | (b1 & 0xF0) << 4. Every byte put out is
// also stored in the window at the next position; the window starts filled
// with blanks and the first position written is 4,096 - 16.
//
// What the expander promises: it writes exactly the length the header states
// or fails. Data that end before that length (a truncated file), data left
// over after it, or a match that runs past it (a header that lies about the
// length) are refused (but for the one literal that compressors write for
// an empty file) with a message that says which; it never puts out a
// byte past the stated length, and a huge stated length allocates nothing
// up front.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

using Bytes = std::vector<unsigned char>;

// True when the data begin with the SZDD magic.
bool isSzdd(const Bytes& data);

struct SzddExpansion {
  bool ok = false;
  Bytes data;              // the expanded bytes (all of them when ok)
  char missingChar = 0;    // byte 9 of the header
  std::string error;       // why it failed, for a message box
};

// Expands a whole compressed file held in memory.
SzddExpansion expandSzdd(const Bytes& compressed);

// Compresses into the format (greedy matches over the whole window).
// missingChar goes into byte 9.
Bytes compressSzdd(const Bytes& data, char missingChar = 0);

// The name a compressed copy of a file gets: the last character of its
// extension becomes "_" ("sample.rbf" -> "sample.rb_"); a name without an
// extension gets "_" added ("reelbook" -> "reelbook_"). *missing receives
// the character the name lost (0 when one was added).
std::string compressedName(const std::string& name, char* missing = nullptr);

// The name an expanded file gets back from its compressed name and the
// header's character: a final "_" becomes the character, or goes when the
// character is 0. A name without a final "_" is its own.
std::string expandedName(const std::string& compressedName, char missingChar);

}  // namespace plat
