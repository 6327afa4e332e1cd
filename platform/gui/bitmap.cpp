// TBitmap on a QImage; TDib read from packed DIB bytes; TPalette.
#include "platform/gui/bitmap.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstring>

#include "platform/core/module.h"

namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::int64_t kMaxSide = 32767;

std::uint32_t u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t i32(const unsigned char* p) { return static_cast<std::int32_t>(u32(p)); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void putU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

// --- TDib -----------------------------------------------------------------------------

TDib::TDib(const void* data, std::size_t size) : image_(std::make_unique<QImage>()) {
  if (data) read(static_cast<const unsigned char*>(data), size);
}

TDib::TDib(const TModule& module, int resId) : image_(std::make_unique<QImage>()) {
  const void* data = nullptr;
  std::size_t size = 0;
  if (module.FindResource(RT_BITMAP, resId, &data, &size)) read(static_cast<const unsigned char*>(data), size);
}

TDib::TDib(const TDib& other)
    : image_(std::make_unique<QImage>(*other.image_)), colors_(other.colors_), bitsPerPixel_(other.bitsPerPixel_) {}

TDib& TDib::operator=(const TDib& other) {
  *image_ = *other.image_;
  colors_ = other.colors_;
  bitsPerPixel_ = other.bitsPerPixel_;
  return *this;
}

TDib::~TDib() = default;

void TDib::read(const unsigned char* bytes, std::size_t size) {
  if (size < kInfoHeaderSize) return;
  const std::uint32_t headerSize = u32(bytes);
  if (headerSize < kInfoHeaderSize || headerSize > size) return;
  const std::int64_t width = i32(bytes + 4);
  const std::int64_t height = i32(bytes + 8);
  const int planes = u16(bytes + 12);
  const int bits = u16(bytes + 14);
  const std::uint32_t compression = u32(bytes + 16);
  const std::uint32_t used = u32(bytes + 32);
  if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return;
  if (planes != 1 || compression != kBiRgb) return;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return;
  std::int64_t colors = used;
  if (bits <= 8) {
    if (colors == 0) colors = std::int64_t{1} << bits;
    if (colors > (std::int64_t{1} << bits)) return;
  } else if (colors > 256) {
    return;
  }
  const std::int64_t rows = height < 0 ? -height : height;
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  const std::int64_t pixelsAt = static_cast<std::int64_t>(headerSize) + colors * 4;
  if (pixelsAt + stride * rows > static_cast<std::int64_t>(size)) return;

  // Qt reads the DIB as a bitmap file: the file header goes in front.
  const std::int64_t used64 = pixelsAt + stride * rows;
  QByteArray file(static_cast<qsizetype>(kFileHeaderSize + used64), '\0');
  auto* out = reinterpret_cast<unsigned char*>(file.data());
  out[0] = 'B';
  out[1] = 'M';
  putU32(out + 2, static_cast<std::uint32_t>(file.size()));
  putU32(out + 10, static_cast<std::uint32_t>(kFileHeaderSize + pixelsAt));
  std::memcpy(out + kFileHeaderSize, bytes, static_cast<std::size_t>(used64));
  QImage image;
  if (!image.loadFromData(file, "BMP") || image.width() != width || image.height() != rows) return;

  *image_ = image.convertToFormat(QImage::Format_RGB32);
  bitsPerPixel_ = bits;
  colors_.clear();
  for (std::int64_t i = 0; i < colors; ++i) {
    const unsigned char* quad = bytes + headerSize + i * 4;  // blue, green, red, reserved
    colors_.push_back(RGB(quad[2], quad[1], quad[0]));
  }
}

bool TDib::IsOK() const { return !image_->isNull(); }
int TDib::Width() const { return image_->width(); }
int TDib::Height() const { return image_->height(); }
int TDib::BitsPerPixel() const { return IsOK() ? bitsPerPixel_ : 0; }
int TDib::NumColors() const { return IsOK() ? static_cast<int>(colors_.size()) : 0; }

COLORREF TDib::GetColor(int index) const {
  if (!IsOK() || index < 0 || index >= static_cast<int>(colors_.size())) return RGB(0, 0, 0);
  return colors_[static_cast<std::size_t>(index)];
}

const QImage& TDib::image() const { return *image_; }

// --- TPalette -------------------------------------------------------------------------

TPalette::TPalette(const TDib& dib) {
  for (int i = 0; i < dib.NumColors(); ++i) entries_.push_back(dib.GetColor(i));
}

COLORREF TPalette::GetEntry(int index) const {
  if (index < 0 || index >= GetNumEntries()) return RGB(0, 0, 0);
  return entries_[static_cast<std::size_t>(index)];
}

// --- TBitmap --------------------------------------------------------------------------

TBitmap::TBitmap(const QImage& image) : image_(std::make_unique<QImage>(image)) {}
TBitmap::TBitmap(const TDib& dib, const TPalette*) : image_(std::make_unique<QImage>(dib.image())) {}
TBitmap::TBitmap(const TBitmap& other) : image_(std::make_unique<QImage>(*other.image_)) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  *image_ = *other.image_;
  return *this;
}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }
const QImage& TBitmap::image() const { return *image_; }
