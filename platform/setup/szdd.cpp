// The SZDD expander and compressor (see szdd.h for the format).
#include "platform/setup/szdd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace plat {

namespace {

// Expands and compresses with one shared numbering of the window: input byte p of compressSzdd
// lies at (p + kStart) & kMask. expandSzdd checks the header, replays the items through a real
// window, then checks that output and input end together. compressSzdd keeps no window and looks
// for matches in its input through hash chains. The character that compressedName takes off
// travels in header byte 9 and comes back as missingChar for expandedName.
constexpr unsigned char kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t kHeaderSize = 14;
constexpr unsigned kWindow = 4096;
constexpr unsigned kMask = kWindow - 1;
constexpr unsigned kStart = kWindow - 16;
// A match costs two bytes, so three is the shortest that saves one; its four-bit count, 0 to 15,
// then reaches 18.
constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 18;

}  // namespace

bool isSzdd(const Bytes& data) {
  return data.size() >= sizeof kMagic && std::memcmp(data.data(), kMagic, sizeof kMagic) == 0;
}

SzddExpansion expandSzdd(const Bytes& in) {
  SzddExpansion result;
  if (!isSzdd(in)) {
    result.error = "it is not an LZ-compressed file";
    return result;
  }
  // The magic test vouches for eight bytes, and the code below reads up to byte 13.
  if (in.size() < kHeaderSize) {
    result.error = "its header is cut short";
    return result;
  }
  if (in[8] != 'A') {
    result.error = "its compression mode is unknown";
    return result;
  }
  result.missingChar = static_cast<char>(in[9]);
  const std::uint32_t length = std::uint32_t{in[10]} | std::uint32_t{in[11]} << 8 |
                               std::uint32_t{in[12]} << 16 | std::uint32_t{in[13]} << 24;

  std::array<unsigned char, kWindow> window;
  window.fill(' ');
  unsigned pos = kStart;
  Bytes& out = result.data;
  // No reserve from the stated length: a lying header must not make us
  // allocate gigabytes. Each input byte yields at most 18 / 2 output bytes.
  out.reserve(std::min<std::size_t>(length, (in.size() - kHeaderSize) * 9 + 16));

  std::size_t i = kHeaderSize;
  while (out.size() < length) {
    if (i >= in.size()) break;
    const unsigned flags = in[i++];
    for (int bit = 0; bit < 8 && out.size() < length; ++bit) {
      if (i >= in.size()) break;
      if (flags & (1u << bit)) {
        const unsigned char c = in[i++];
        out.push_back(c);
        window[pos] = c;
        pos = (pos + 1) & kMask;
      } else {
        if (i + 1 >= in.size()) {
          // One byte is left of a two-byte match: dropping it ends both loops, and the length
          // check below reports the truncation.
          i = in.size();
          break;
        }
        const unsigned b0 = in[i++];
        const unsigned b1 = in[i++];
        // Bytes F0 F2 give position FF0 hex, which is 4080, and a count of 2 + 3 = 5.
        unsigned from = b0 | (b1 & 0xF0) << 4;
        const unsigned count = (b1 & 0x0F) + kMinMatch;
        if (out.size() + count > length) {
          result.error = "it holds more data than its stated length of " + std::to_string(length) +
                         " bytes";
          return result;
        }
        // Byte by byte because source and target may overlap: a match that starts one position
        // behind pos repeats the last byte count times.
        for (unsigned k = 0; k < count; ++k) {
          const unsigned char c = window[from];
          from = (from + 1) & kMask;
          out.push_back(c);
          window[pos] = c;
          pos = (pos + 1) & kMask;
        }
      }
    }
  }
  if (out.size() < length) {
    result.error = "it is truncated: it ends after " + std::to_string(out.size()) + " of " +
                   std::to_string(length) + " bytes";
    return result;
  }
  // Compressors write one group of a single literal for an empty file; that
  // is the only data tolerated after the stated length.
  const bool emptyFileGroup = length == 0 && in.size() == kHeaderSize + 2 && (in[kHeaderSize] & 1);
  if (i < in.size() && !emptyFileGroup) {
    result.error = "it holds more data than its stated length of " + std::to_string(length) +
                   " bytes";
    return result;
  }
  result.ok = true;
  return result;
}

Bytes compressSzdd(const Bytes& data, char missingChar) {
  Bytes out(kMagic, kMagic + sizeof kMagic);
  const std::uint32_t length = static_cast<std::uint32_t>(data.size());
  out.push_back('A');
  out.push_back(static_cast<unsigned char>(missingChar));
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(length >> shift));

  // Hash chains over three-byte prefixes; matches reach back at most
  // kWindow - kMaxMatch bytes, so the bytes a match reads are never ones it
  // has just overwritten.
  constexpr unsigned kHashSize = 1u << 15;
  constexpr int kChainLimit = 256;
  // head holds the latest position for a hash and prev the one before it with the same hash; -1
  // ends a chain.
  std::vector<std::int64_t> head(kHashSize, -1);
  std::vector<std::int64_t> prev(data.size(), -1);
  auto hashAt = [&](std::size_t p) {
    return ((data[p] << 10) ^ (data[p + 1] << 5) ^ data[p + 2]) & (kHashSize - 1);
  };
  auto insert = [&](std::size_t p) {
    if (p + kMinMatch > data.size()) return;
    const unsigned h = hashAt(p);
    prev[p] = head[h];
    head[h] = static_cast<std::int64_t>(p);
  };

  std::size_t p = 0;
  while (p < data.size()) {
    const std::size_t flagAt = out.size();
    // Room for the flag byte, filled in once its items are known; its place is kept as an index
    // because growing out may move the bytes.
    out.push_back(0);
    unsigned flags = 0;
    for (int bit = 0; bit < 8 && p < data.size(); ++bit) {
      std::size_t bestLen = 0;
      std::size_t bestAt = 0;
      if (p + kMinMatch <= data.size()) {
        const std::size_t maxLen = std::min<std::size_t>(kMaxMatch, data.size() - p);
        std::int64_t cand = head[hashAt(p)];
        for (int n = 0; cand >= 0 && n < kChainLimit; ++n, cand = prev[cand]) {
          const std::size_t c = static_cast<std::size_t>(cand);
          // Positions fall along a chain, so once one is more than 4096 - 18 = 4078 bytes back,
          // the rest are too.
          if (p - c > kWindow - kMaxMatch) break;
          // The comparison may run past p: in six equal bytes, p = 1 matches position 0 for five,
          // which the expander's bytewise copy reproduces.
          std::size_t len = 0;
          while (len < maxLen && data[c + len] == data[p + len]) ++len;
          if (len > bestLen) {
            bestLen = len;
            bestAt = c;
            if (len == maxLen) break;
          }
        }
      }
      if (bestLen >= kMinMatch) {
        const unsigned from = static_cast<unsigned>((bestAt + kStart) & kMask);
        out.push_back(static_cast<unsigned char>(from & 0xFF));
        out.push_back(static_cast<unsigned char>(((from >> 4) & 0xF0) | (bestLen - kMinMatch)));
        // Skipped positions are entered too, so that a later match can start inside this one.
        for (std::size_t k = 0; k < bestLen; ++k) insert(p + k);
        p += bestLen;
      } else {
        flags |= 1u << bit;
        out.push_back(data[p]);
        insert(p);
        ++p;
      }
    }
    out[flagAt] = static_cast<unsigned char>(flags);
  }
  return out;
}

std::string compressedName(const std::string& name, char* missing) {
  const std::size_t dot = name.rfind('.');
  // A dot in first or last place marks no extension: .profile becomes .profile_ and loses nothing.
  if (dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
    if (missing) *missing = name.back();
    return name.substr(0, name.size() - 1) + "_";
  }
  if (missing) *missing = 0;
  return name + "_";
}

std::string expandedName(const std::string& compressed, char missingChar) {
  if (compressed.empty() || compressed.back() != '_') return compressed;
  std::string name = compressed.substr(0, compressed.size() - 1);
  if (missingChar) name += missingChar;
  return name;
}

}  // namespace plat
