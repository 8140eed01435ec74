// Windows bitmap files: 24 bits per pixel, rows bottom up, each padded to
// four bytes, byte for byte what stb_image_write writes for the same picture.
#pragma once

#include "raster/Canvas.h"

namespace lumora {

// The whole file: the headers, then the pixels as blue, green, red (the
// colour read outside a canvas as black).
PictureFileBytes encodeBmp(BitmapView bitmap);

}  // namespace lumora
