// TBitmap: a picture that a device context draws (TDC::DrawBitmap).
//
// The layer makes bitmaps from the images it holds (resources, the clipboard);
// a copy shares the picture.
#pragma once

#include <memory>

class QImage;

class TBitmap {
 public:
  // For the platform layer.
  explicit TBitmap(const QImage& image);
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
