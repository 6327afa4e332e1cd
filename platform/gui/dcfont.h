// Fonts realised for device contexts (layer-internal; the code above never
// includes this): a TFont's face, weight and style at a pixel size of the
// device, and the characters its face draws for the bytes of a text.
//
// A TFont keeps its own screen-sized font for its extents; a device context
// realises the same font again at its device's pixel size, through a cache, so
// that drawing many lines in one font resolves the face only once.
//
// Symbol faces. The old symbol fonts put their symbols on the byte codes of
// ordinary letters. A face that resolves to a symbol font (the font itself, or
// a symbol font put in its place, as "Standard Symbols PS" for "Symbol") gets
// the bytes as they are (code points 0x00 to 0xFF), which is where Qt finds a
// symbol font's glyphs; so does any face asked with SYMBOL_CHARSET. When
// "Symbol" or "Wingdings" (matched by name, whatever the character set asked)
// resolves to an ordinary font instead, its bytes are drawn as the Unicode
// characters they stand for, from whatever installed font has them:
// - "Symbol": the whole font (Greek letters, mathematical signs and arrows,
//   the card suits, the bracket pieces); 0xF0 has no symbol.
// - "Wingdings": the common symbols: scissors, telephone, envelope, hourglass,
//   keyboard, tape drive, writing and pointing hands, the faces, skull,
//   flag, aeroplane, sun, snowflake, crosses, star of David, crescent,
//   yin-yang, dharma wheel, the zodiac, circles, squares, diamonds, lozenges,
//   flowers, quotation marks, the circled numbers 0 to 10 (plain and
//   inverse), bullets, stars, the plain and white arrows, the check and
//   cross marks and the ballot boxes.
// A byte without a symbol in these lists is drawn as its Windows-1252
// character.
#pragma once

#include <QFont>
#include <QString>

#include <cstddef>
#include <string_view>

class TFont;

namespace plat {

// How a realised font turns the bytes of a text into characters.
enum class GlyphMap {
  Text1252,   // ordinary text
  Bytes,      // byte values as code points: a symbol font's own encoding
  Symbol,     // the "Symbol" table
  Wingdings,  // the "Wingdings" table
};

struct RealizedFont {
  QFont font;  // pixel-sized for the device
  int em = 0;  // its character height in pixels
  GlyphMap map = GlyphMap::Text1252;
};

// The TFont at a pixel height: positive for the cell height, negative for the
// character height. The size is kept between 1 and 16384 pixels.
RealizedFont realizeFont(const TFont& font, int pixels);

// The characters the font draws for a Windows-1252 text.
QString fontText(const RealizedFont& font, std::string_view bytes);

// How many realised fonts the cache holds.
std::size_t realizedFontCount();

}  // namespace plat
