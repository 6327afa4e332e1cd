// TBitmap on a QImage.
#include "platform/gui/bitmap.h"

#include <QImage>

TBitmap::TBitmap(const QImage& image) : image_(std::make_unique<QImage>(image)) {}
TBitmap::TBitmap(const TBitmap& other) : image_(std::make_unique<QImage>(*other.image_)) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  *image_ = *other.image_;
  return *this;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }
const QImage& TBitmap::image() const { return *image_; }
