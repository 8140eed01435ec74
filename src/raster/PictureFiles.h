// Pictures as files: a 24-bit Windows bitmap or a PNG that carries notes,
// written whole or not at all (platform/Files.h).
#pragma once

#include <string>

#include "platform/Files.h"
#include "raster/Canvas.h"
#include "raster/Png.h"

namespace lumora {

enum class ImageFormat { Bmp, Png };

// SavePicture: the bitmap as a 24-bit Windows bitmap (or a PNG that carries
// the notes), replacing a file of that name and keeping its permissions.
Result savePicture(BitmapView bitmap, const std::string& path, ImageFormat format = ImageFormat::Bmp,
                   const PictureNotes& notes = {});

// The bitmap saved as folder/stem.bmp (or .png) when no file of that name
// exists, otherwise as stem-2, stem-3 and so on: the first free name.
NewFile saveNewPicture(BitmapView bitmap, const std::string& folder, const std::string& stem,
                       ImageFormat format = ImageFormat::Bmp, const PictureNotes& notes = {});

// The bitmap enlarged for print: each pixel repeated `factor` times across
// and down, so that taking every factor-th pixel gives the very bitmap back.
Snapshot enlargedPicture(BitmapView bitmap, int factor);

}  // namespace lumora
