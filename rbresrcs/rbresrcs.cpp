// rbresrcs: the resource library of Reelbook, loaded by file name while the
// program runs. It holds the welcome picture, bitmap 1256: a tape deck with
// its two reels and the program's name, as a device-independent bitmap of
// 401 x 319 pixels with a colour table of 256 entries (welcome.bmp, made by
// make-welcome.sh; the library holds it without the file's own header).
#include <cstddef>

extern const unsigned char welcomeDib[];
extern const std::size_t welcomeDib_size;

namespace {

constexpr int kBitmapType = 2;
constexpr int kWelcomeBitmap = 1256;

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* FindModuleResource(int type, int id,
                                                                                  std::size_t* size) {
  if (type != kBitmapType || id != kWelcomeBitmap) {
    if (size) *size = 0;
    return nullptr;
  }
  if (size) *size = welcomeDib_size;
  return welcomeDib;
}
