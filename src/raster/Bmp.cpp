#include "raster/Bmp.h"

#include <cstdint>

namespace lumora {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kBitsPerPixel = 24;

class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(unsigned char* at) : at_(at) {}
  void u16(std::uint16_t v) { bytes(v, 2); }
  void u32(std::uint32_t v) { bytes(v, 4); }
  unsigned char* end() const { return at_; }

 private:
  void bytes(std::uint32_t v, int count) {
    for (int k = 0; k < count; ++k) *at_++ = static_cast<unsigned char>(v >> (8 * k));
  }
  unsigned char* at_;
};

}  // namespace

// Written straight into the file's bytes: a general encoder's per-pixel
// calls and its copies of the picture cost more than the rest of a save.
PictureFileBytes encodeBmp(BitmapView bitmap) {
  const int pad = (-bitmap.width * 3) & 3;
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(bitmap.width) * 3 + static_cast<std::uint32_t>(pad);
  const std::uint32_t headerBytes = kFileHeaderBytes + kInfoHeaderBytes;
  const std::uint32_t fileBytes = headerBytes + rowBytes * static_cast<std::uint32_t>(bitmap.height);
  PictureFileBytes file(fileBytes);

  LittleEndianWriter header(file.data());
  header.u16('B' | 'M' << 8);
  header.u32(fileBytes);
  header.u32(0);  // reserved
  header.u32(headerBytes);
  header.u32(kInfoHeaderBytes);
  header.u32(static_cast<std::uint32_t>(bitmap.width));
  header.u32(static_cast<std::uint32_t>(bitmap.height));
  header.u16(1);  // planes
  header.u16(kBitsPerPixel);
  for (int field = 0; field < 6; ++field) header.u32(0);  // uncompressed, sizes and palette left to the reader

  unsigned char* out = header.end();
  for (int y = bitmap.height - 1; y >= 0; --y) {
    const Colour* row = bitmap.pixels + static_cast<size_t>(y) * bitmap.width;
    for (int x = 0; x < bitmap.width; ++x) {
      const Colour c = row[x] < 0 ? 0 : row[x];
      *out++ = static_cast<unsigned char>(c >> 16);
      *out++ = static_cast<unsigned char>(c >> 8);
      *out++ = static_cast<unsigned char>(c);
    }
    out += pad;  // the vector starts as zeros
  }
  return file;
}

}  // namespace lumora
