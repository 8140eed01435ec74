/*
 * Writes a bitmap as a 24-bit uncompressed BMP file and reads back only files of exactly that
 * layout. Headers are written little-endian through LittleEndianWriter and read through u32At and
 * u16At. isOurBitmap checks every header field and the file length before decodeBmp touches a
 * pixel. Both sides store a colour's bits 16, 8 and 0 in that byte order.
 */
#include "raster/Bmp.h"

#include <cstdint>

#include "raster/RasterFailures.h"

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
  // Lowest byte first, so u16 of 'B' | 'M' << 8 puts 'B' and then 'M' in the file.
  void bytes(std::uint32_t v, int count) {
    for (int k = 0; k < count; ++k) *at_++ = static_cast<unsigned char>(v >> (8 * k));
  }
  unsigned char* at_;
};

std::uint32_t u32At(std::string_view file, size_t at) {
  std::uint32_t v = 0;
  // Builds the value from the highest byte down, so the byte at `at` ends lowest; callers must
  // keep at + 3 inside the file, as isOurBitmap does by checking the size first.
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(file[at + k]);
  return v;
}

std::uint16_t u16At(std::string_view file, size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8);
}

// The headers encodeBmp writes, and a file as long as they say.
bool isOurBitmap(std::string_view file, std::uint32_t& width, std::uint32_t& height) {
  constexpr size_t headerBytes = kFileHeaderBytes + kInfoHeaderBytes;
  if (file.size() < headerBytes || file[0] != 'B' || file[1] != 'M') return false;
  width = u32At(file, 18);
  height = u32At(file, 22);
  // Offsets 10, 14, 26, 28 and 30 hold the pixel data offset, the info header size, the planes,
  // the bits per pixel and the compression; each must match what encodeBmp writes.
  if (u32At(file, 10) != headerBytes || u32At(file, 14) != kInfoHeaderBytes || u16At(file, 26) != 1 ||
      u16At(file, 28) != kBitsPerPixel || u32At(file, 30) != 0)
    return false;
  // Dividing rather than multiplying keeps width * height within kMostBmpPixels without overflow,
  // which also lets both values fit an int.
  if (width == 0 || height == 0 || width > kMostBmpPixels || height > kMostBmpPixels / width) return false;
  // Rows round up to four bytes: width 5 gives 15 bytes, padded to 16.
  const std::uint64_t rowBytes = (std::uint64_t{width} * 3 + 3) & ~std::uint64_t{3};
  return file.size() == headerBytes + rowBytes * height;
}

}  // namespace

Result decodeBmp(std::string_view file, Snapshot& picture) {
  std::uint32_t width = 0, height = 0;
  if (!isOurBitmap(file, width, height)) return failed(RasterFailure::NotAPicture);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.resize(size_t{width} * height);
  const size_t rowBytes = (size_t{width} * 3 + 3) & ~size_t{3};
  for (size_t y = 0; y < height; ++y) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(file.data()) + kFileHeaderBytes + kInfoHeaderBytes +
                              (height - 1 - y) * rowBytes;
    Colour* out = picture.pixels.data() + y * width;
    for (size_t x = 0; x < width; ++x, in += 3) out[x] = static_cast<Colour>(in[2] | in[1] << 8 | in[0] << 16);
  }
  return {};
}

// Written straight into the file's bytes: a general encoder's per-pixel
// calls and its copies of the picture cost more than the rest of a save.
PictureFileBytes encodeBmp(BitmapView bitmap) {
  // Pads each row to the next multiple of four: width 5 gives -15 & 3 = 1, making 16-byte rows.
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
  // Bottom row first, the order that decodeBmp reverses.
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
