// The bitmap reader that gives a mail its picture, two ways. Any bytes as a
// file: refused as no picture, or a picture within the reader's bounds whose
// bitmap reads back to the same pixels. Any small picture written the way
// lumora writes one: read back exactly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "raster/Bmp.h"
#include "raster/RasterFailures.h"

namespace {

using namespace lumora;

std::string_view asText(const PictureFileBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A crafted file: a clear refusal, or pixels that write and read back unchanged.
void readCraftedFile(std::string_view bytes) {
  Snapshot picture;
  const Result read = decodeBmp(bytes, picture);
  if (!read) {
    FUZZ_CHECK(read.failure == RasterFailure::NotAPicture);
    return;
  }
  FUZZ_CHECK(picture.width > 0 && picture.height > 0);
  const auto pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  FUZZ_CHECK(pixels <= kMostBmpPixels && picture.pixels.size() == pixels);
  Snapshot again;
  FUZZ_CHECK(decodeBmp(asText(encodeBmp(picture)), again));
  FUZZ_CHECK(again.width == picture.width && again.height == picture.height && again.pixels == picture.pixels);
}

// The bytes as a picture of up to 32 x 32: its size from the first two, its
// colours from the rest (black where they run out).
void writeAndReadBack(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  Snapshot picture;
  picture.width = data[0] % 32 + 1;
  picture.height = data[1] % 32 + 1;
  picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
  for (std::size_t k = 0; k < picture.pixels.size() && 2 + 3 * k + 2 < size; ++k) {
    const std::uint8_t* rgb = data + 2 + 3 * k;
    picture.pixels[k] = rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
  }
  Snapshot read;
  FUZZ_CHECK(decodeBmp(asText(encodeBmp(picture)), read));
  FUZZ_CHECK(read.width == picture.width && read.height == picture.height && read.pixels == picture.pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readCraftedFile({reinterpret_cast<const char*>(data), size});
  writeAndReadBack(data, size);
  return 0;
}
