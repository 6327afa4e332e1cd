// TBitmap: a picture that a device context draws (TDC::DrawBitmap, BitBlt);
// TDib: a device-independent bitmap as resources hold it; TPalette: the
// colours of a DIB's colour table.
//
// The layer makes bitmaps from the images it holds (resources, the clipboard)
// and from DIBs; a copy shares the picture.
//
// A DIB is the packed form the old resources had: a BITMAPINFOHEADER (40
// bytes or more), the colour table, then the rows of pixels, each padded to
// four bytes, the bottom row first (the top row first for a negative
// height). It is read uncompressed (BI_RGB) at 1, 4, 8, 16, 24 or 32 bits
// per pixel. Nothing in it is trusted: a short or malformed DIB makes a TDib
// that is not OK, with no picture, and the bytes are never read beyond the
// size given.
//
// The screen is a true-colour one: a palette is kept as the DIB's colours,
// and a bitmap made from a DIB shows the DIB's own colours with or without
// it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gui/dc.h"

class QImage;
class TModule;

class TDib {
 public:
  // Reads the bytes now; the caller may free them afterwards.
  TDib(const void* data, std::size_t size);
  // The bitmap resource of the module (RT_BITMAP, platform/core/module.h).
  TDib(const TModule& module, int resId);
  TDib(const TDib& other);
  TDib& operator=(const TDib& other);
  ~TDib();

  bool IsOK() const;
  // In pixels; 0 when not OK.
  int Width() const;
  int Height() const;
  int BitsPerPixel() const;
  // The colour table's entries (none for a DIB without one).
  int NumColors() const;
  COLORREF GetColor(int index) const;  // black outside the table

  // For the platform layer: the picture, null when not OK.
  const QImage& image() const;

 private:
  void read(const unsigned char* bytes, std::size_t size);

  std::unique_ptr<QImage> image_;
  std::vector<COLORREF> colors_;
  int bitsPerPixel_ = 0;
};

class TPalette {
 public:
  // The colour table of the DIB (empty when it has none).
  explicit TPalette(const TDib& dib);

  int GetNumEntries() const { return static_cast<int>(entries_.size()); }
  COLORREF GetEntry(int index) const;  // black outside the palette

 private:
  std::vector<COLORREF> entries_;
};

class TBitmap {
 public:
  // For the platform layer.
  explicit TBitmap(const QImage& image);
  // The device bitmap of a DIB, in the DIB's colours (see the top); empty
  // (0 by 0) for a DIB that is not OK.
  explicit TBitmap(const TDib& dib, const TPalette* palette = nullptr);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap();

  // In pixels.
  int Width() const;
  int Height() const;

  // For the platform layer.
  const QImage& image() const;

 private:
  std::unique_ptr<QImage> image_;
};
