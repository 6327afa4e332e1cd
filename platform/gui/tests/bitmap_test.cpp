// TDib, TPalette and TBitmap from DIBs, and TDC::BitBlt: the depths a DIB
// is read at, both row orders, what a malformed DIB gives, and how BitBlt
// copies, inverts and clips.
#include "platform/gui/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/recordingdc.h"

namespace {

// Builds small packed DIBs byte by byte, reads them with TDib and checks the pixels that reach a
// device context. The usual path runs from makeDib through TDib and TBitmap to BitBlt on a
// TMemoryDC, where GetPixel is compared with the same picture the bytes were made from. The
// malformed cases start from a good DIB and spoil one thing each, while a RecordingDC shows which
// arguments a blit passes on. The fixture sets up the application before each test body runs.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(90, 100, 110);
constexpr COLORREF kInk = RGB(20, 30, 40);

// Stores v lowest byte first, as DIB headers need: 40000 (0x9C40) becomes 40 9C 00 00. The four
// bytes must already exist in b, since nothing here grows it.
void put32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A packed DIB of width x height at the given depth: the 40-byte header,
// the colour table, the rows padded to four bytes, bottom row first unless
// topDown. value(x, y) is the pixel's index (up to 8 bits) or its colour.
std::vector<unsigned char> makeDib(int width, int height, int bits, const std::vector<COLORREF>& table,
                                   const std::function<std::uint32_t(int, int)>& value, bool topDown = false) {
  // Rounds a row up to whole 32-bit units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, so 12 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  // The zero fill matters: it leaves the compression field at 0, pads the rows, and gives the OR
  // below empty bytes to work on.
  std::vector<unsigned char> b(40 + table.size() * 4 + stride * height, 0);
  put32(b, 0, 40);
  put32(b, 4, static_cast<std::uint32_t>(width));
  // A negative height is how a DIB says that its top row comes first; the cast keeps its two's
  // complement bits.
  put32(b, 8, static_cast<std::uint32_t>(topDown ? -height : height));
  b[12] = 1;
  b[14] = static_cast<unsigned char>(bits);
  put32(b, 32, static_cast<std::uint32_t>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    // A COLORREF has red in its lowest byte, while a table entry starts with blue, so the order is
    // turned round. The fourth byte stays 0.
    b[40 + i * 4] = static_cast<unsigned char>(table[i] >> 16);     // blue
    b[40 + i * 4 + 1] = static_cast<unsigned char>(table[i] >> 8);  // green
    b[40 + i * 4 + 2] = static_cast<unsigned char>(table[i]);       // red
  }
  const std::size_t pixels = 40 + table.size() * 4;
  for (int y = 0; y < height; ++y) {
    // Bottom-up, picture row 0 of 2 goes to stored row 2 - 1 - 0 = 1, the last in memory.
    unsigned char* row = b.data() + pixels + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = value(x, y);
      if (bits < 8) {
        const int perByte = 8 / bits;
        // The leftmost pixel takes the highest bits. At 1 bit, x = 0 shifts by 7 and x = 9 by 6 in
        // the second byte.
        const int shift = 8 - bits * (x % perByte + 1);
        row[x / perByte] |= static_cast<unsigned char>(v << shift);
      } else if (bits == 8) {
        row[x] = static_cast<unsigned char>(v);
      } else {
        // The value is a COLORREF here, so its bytes are swapped to blue, green, red. At 32 bits
        // the fourth byte of the pixel stays 0.
        unsigned char* p = row + static_cast<std::size_t>(x) * (bits / 8);
        p[0] = static_cast<unsigned char>(v >> 16);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v);
      }
    }
  }
  return b;
}

// A 3 x 2 picture: red, green, blue over grey, ink, white.
const COLORREF kPicture[2][3] = {{kRed, kGreen, kBlue}, {kGrey, kInk, kWhite}};

std::vector<unsigned char> pictureAt(int bits, bool topDown = false) {
  if (bits > 8)
    return makeDib(3, 2, bits, {}, [](int x, int y) { return kPicture[y][x]; }, topDown);
  // The table lists the picture in reading order, so y * 3 + x is each pixel's index: ink at (1,
  // 1) is entry 4.
  const std::vector<COLORREF> table = {kRed, kGreen, kBlue, kGrey, kInk, kWhite};
  return makeDib(3, 2, 8, table, [](int x, int y) { return static_cast<std::uint32_t>(y * 3 + x); }, topDown);
}

class BitmapTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::ensureTestApplication(); }
};

TEST_F(BitmapTest, ADibIsReadAtEachDepthInEitherRowOrder) {
  // The colors column is the size of the table makeDib wrote: six entries at 8 bits, none where
  // pixels hold their own colour.
  const struct {
    int bits;
    bool topDown;
    int colors;
  } cases[] = {{8, false, 6}, {8, true, 6}, {24, false, 0}, {24, true, 0}, {32, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, top-down " << c.topDown);
    const std::vector<unsigned char> bytes = pictureAt(c.bits, c.topDown);
    const TDib dib(bytes.data(), bytes.size());
    ASSERT_TRUE(dib.IsOK());
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.BitsPerPixel(), c.bits);
    EXPECT_EQ(dib.NumColors(), c.colors);
    TMemoryDC dc(3, 2);
    EXPECT_TRUE(dc.BitBlt(0, 0, 3, 2, TBitmap(dib), 0, 0, SRCCOPY));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(dc.GetPixel(x, y), kPicture[y][x]) << x << "," << y;
  }
  // Two colours, eight pixels to a byte.
  const auto mono = makeDib(10, 1, 1, {kInk, kWhite}, [](int x, int) { return x % 3 == 0 ? 0u : 1u; });
  // Ten pixels spill into a second byte: the row is 0x6D, 0x80 and two bytes of padding, so a
  // reader that stopped after one byte would fail at x = 8.
  const TDib dib(mono.data(), mono.size());
  ASSERT_TRUE(dib.IsOK());
  TMemoryDC dc(10, 1);
  dc.BitBlt(0, 0, 10, 1, TBitmap(dib), 0, 0, SRCCOPY);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(dc.GetPixel(x, 0), x % 3 == 0 ? kInk : kWhite) << x;
}

TEST_F(BitmapTest, ThePaletteIsTheColourTable) {
  const std::vector<unsigned char> bytes = pictureAt(8);
  const TDib dib(bytes.data(), bytes.size());
  const TPalette palette(dib);
  ASSERT_EQ(palette.GetNumEntries(), 6);
  EXPECT_EQ(palette.GetEntry(0), kRed);
  EXPECT_EQ(palette.GetEntry(4), kInk);
  // Six entries end at index 5; an index past the end, like the -1 below, gives black instead of
  // reading outside the table.
  EXPECT_EQ(palette.GetEntry(6), RGB(0, 0, 0));
  EXPECT_EQ(dib.GetColor(-1), RGB(0, 0, 0));
  const std::vector<unsigned char> rgb = pictureAt(24);
  EXPECT_EQ(TPalette(TDib(rgb.data(), rgb.size())).GetNumEntries(), 0);
}

// Nothing is read beyond the bytes given, and nothing half-read is kept.
TEST_F(BitmapTest, AMalformedDibIsNotOK) {
  const std::vector<unsigned char> good = pictureAt(8);
  using Bytes = std::vector<unsigned char>;
  // The good DIB has 40 header, 24 table and 8 pixel bytes, 72 in all. Each case changes one field
  // or the length: a height of 3, for example, would need 76 bytes, and 257 colours is one more
  // than 8 bits can index.
  const struct {
    const char* what;
    std::function<void(Bytes&)> spoil;
  } cases[] = {
      {"shorter than its header", [](Bytes& b) { b.resize(39); }},
      {"a core header", [](Bytes& b) { put32(b, 0, 12); }},
      {"a header longer than the bytes", [](Bytes& b) { put32(b, 0, static_cast<std::uint32_t>(b.size() + 1)); }},
      {"no width", [](Bytes& b) { put32(b, 4, 0); }},
      {"a negative width", [](Bytes& b) { put32(b, 4, static_cast<std::uint32_t>(-3)); }},
      {"a width beyond 32767", [](Bytes& b) { put32(b, 4, 40000); }},
      {"no height", [](Bytes& b) { put32(b, 8, 0); }},
      {"two planes", [](Bytes& b) { b[12] = 2; }},
      {"7 bits per pixel", [](Bytes& b) { b[14] = 7; }},
      {"run-length compressed", [](Bytes& b) { put32(b, 16, 1); }},
      {"more colours than the depth has", [](Bytes& b) { put32(b, 32, 257); }},
      {"the last row cut short", [](Bytes& b) { b.pop_back(); }},
      {"rows claimed beyond the bytes", [](Bytes& b) { put32(b, 8, 3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one case's damage can't make the next one fail for the
    // wrong reason.
    Bytes bytes = good;
    c.spoil(bytes);
    const TDib dib(bytes.data(), bytes.size());
    EXPECT_FALSE(dib.IsOK());
    // A refused DIB must also report itself empty, and a bitmap made from it has no width.
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.NumColors(), 0);
    EXPECT_EQ(TBitmap(dib).Width(), 0);
  }
  EXPECT_FALSE(TDib(nullptr, 100).IsOK());
}

TEST_F(BitmapTest, BitBltCopiesOrInvertsThePartInsideTheBitmap) {
  const std::vector<unsigned char> bytes = pictureAt(24);
  // The TDib is a temporary and gone after this statement, so the bitmap can't depend on it later.
  const TBitmap bitmap{TDib(bytes.data(), bytes.size())};
  {
    // From (1, 0), 3 x 2 pixels: only two columns of them lie inside.
    TMemoryDC dc(6, 4);
    // Source columns 1 and 2 land on 2 and 3; column 3 doesn't exist, so destination column 4
    // keeps its white. A clipped copy still returns true.
    EXPECT_TRUE(dc.BitBlt(2, 1, 3, 2, bitmap, 1, 0, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(2, 1), kGreen);
    EXPECT_EQ(dc.GetPixel(3, 2), kWhite);
    EXPECT_EQ(dc.GetPixel(3, 1), kBlue);
    EXPECT_EQ(dc.GetPixel(2, 2), kInk);
    EXPECT_EQ(dc.GetPixel(4, 1), kWhite);  // beyond the bitmap: untouched
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
  }
  {
    TMemoryDC dc(3, 2);
    EXPECT_TRUE(dc.BitBlt(0, 0, 3, 2, bitmap, 0, 0, NOTSRCCOPY));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(dc.GetPixel(x, y), ~kPicture[y][x] & 0xFFFFFF) << x << "," << y;
    // Another operation is refused and draws nothing.
    TMemoryDC other(3, 2);
    EXPECT_FALSE(other.BitBlt(0, 0, 3, 2, bitmap, 0, 0, 0x00EE0086));
    // The source pixel here is red, so white shows that nothing was copied.
    EXPECT_EQ(other.GetPixel(0, 0), kWhite);
  }
  plat::RecordingDC log;
  log.BitBlt(5, 6, 3, 2, bitmap, 0, 0, NOTSRCCOPY);
  const auto calls = log.calls(plat::DCOp::BitBlt);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value, static_cast<int>(NOTSRCCOPY));
  // The destination is logged as two corners, the second exclusive: (5 + 3, 6 + 2) = (8, 8).
  EXPECT_EQ(calls[0].points, (std::vector<TPoint>{{5, 6}, {8, 8}}));
}

}  // namespace
