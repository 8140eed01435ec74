// Windows bitmap files: 24 bits per pixel, rows bottom up, each padded to
// four bytes, byte for byte what stb_image_write writes for the same picture.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/Result.h"
#include "raster/Canvas.h"

namespace lumora {

// The whole file: the headers, then the pixels as blue, green, red (the
// colour read outside a canvas as black).
PictureFileBytes encodeBmp(BitmapView bitmap);

// A bitmap file as encodeBmp writes it, read back into `picture`: the
// headers of a 24-bit uncompressed bitmap, rows bottom up, of at most
// kMostBmpPixels pixels, and exactly as many bytes as they say. Anything
// else is RasterFailure::NotAPicture, found before any pixel is read.
Result decodeBmp(std::string_view file, Snapshot& picture);
inline constexpr std::size_t kMostBmpPixels = std::size_t(1) << 24;  // 16 megapixels: lumora saves at most 3584 x 2684

}  // namespace lumora
