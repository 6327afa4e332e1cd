// TFont: a font by face name and height, with text extents and metrics at
// screen resolution (device pixels).
//
// Heights follow the old rule: a positive height is the cell height (ascent
// plus descent), a negative one the character height (the cell less its
// internal leading, i.e. the em size), 0 a default size. Faces are the stored
// names ("Arial", "Times New Roman" ...), resolved through fontconfig to the
// installed fonts, so the classic faces draw with their metric-compatible
// substitutes; a face that is not installed falls back to a similar one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/geometry.h"

class QFont;

inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;
inline constexpr int OEM_CHARSET = 255;

// A face name holds at most this many bytes; a longer (or unterminated) one is cut.
inline constexpr int LF_FACESIZE = 32;

// Metrics in pixels.
struct TEXTMETRIC {
  int tmHeight = 0;  // cell height: ascent + descent
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;  // cell height less the em size
  int tmExternalLeading = 0;  // space the font asks for between lines
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
};

class TFont {
 public:
  // The face is Windows-1252, read up to its terminator or LF_FACESIZE bytes.
  // Weight 1 to 1000 (FW_DONTCARE = normal); escapement in tenths of a degree,
  // counter-clockwise, applied by whoever draws with the font.
  TFont(const char* faceName, int height, int weight = FW_NORMAL, bool italic = false,
        bool underline = false, int escapement = 0, int charSet = DEFAULT_CHARSET);
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);
  ~TFont();

  const char* GetFaceName() const;
  int GetHeight() const;  // as asked, by the rule above
  int GetEscapement() const;
  int GetCharSet() const;

  // Width and height of the first len bytes of a Windows-1252 text, leading and
  // trailing blanks counted; the height is the cell height.
  TSize GetTextExtent(const char* text, int len) const;
  // The same width in 64ths of a pixel, before rounding. Widths of pieces add
  // up exactly to the width of the whole, so a line can be measured piece by
  // piece; RoundedTextWidth gives the pixels GetTextExtent reports.
  std::int64_t GetTextWidth64(const char* text, int len) const;
  // Fonts with the same id measure alike (a copy keeps its original's id);
  // a font made anew gets an id of its own. For caches of measured widths.
  std::uint64_t MetricsId() const;
  void GetTextMetrics(TEXTMETRIC& tm) const;

  // For the platform layer: the resolved Qt font (pixel-sized).
  const QFont& qfont() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whole pixels of a width in 64ths, rounded as GetTextExtent rounds.
int RoundedTextWidth(std::int64_t width64);

namespace plat {

// The faces a font list offers: every installed font family, and the classic
// faces "Arial", "Times New Roman", "Courier New" and "Symbol" wherever a
// metric-compatible font stands in for them (fontconfig resolves the classic
// name to it, as "Arial" to "Liberation Sans"), so that stored faces stay
// selectable. Windows-1252 names, sorted in the collation without regard to
// case, each once: a family installed from several foundries is one name,
// without its foundry. Left out: fontconfig's generic names ("Serif", "Sans
// Serif", "Monospace"), families private to the system, and names that do not
// fit the code page or a face field (LF_FACESIZE - 1 bytes). Empty without
// the application object.
std::vector<std::string> installedFontFamilies();

}  // namespace plat
