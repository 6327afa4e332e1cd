// Windows-1252 <-> UTF-8.
//
// Record texts are Windows-1252 bytes; they become UTF-8 only where they meet a
// widget, the clipboard or a font. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control characters of the same
// value, so every byte string survives a round trip.
#pragma once

#include <string>
#include <string_view>

namespace plat {

std::string cp1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252. A character the code page cannot hold (or a
// malformed sequence) becomes the replacement byte; *lossless, when given, says
// whether that happened.
std::string utf8ToCp1252(std::string_view text, char replacement = '?', bool* lossless = nullptr);

// True when every character of the UTF-8 text exists in Windows-1252.
bool fitsCp1252(std::string_view utf8);

}  // namespace plat
