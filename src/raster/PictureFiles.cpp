/*
 * Encodes a bitmap as BMP or PNG and writes it, either over a given path or as a new file in a
 * folder; it also enlarges bitmaps by repeating pixels. Both save functions encode first. When
 * encoding fails they report NotEncoded without touching the disk.
 */
#include "raster/PictureFiles.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>

#include "raster/Bmp.h"
#include "raster/RasterFailures.h"

namespace lumora {

namespace {

// The whole file's content, or nothing when the encoder fails.
std::optional<PictureFileBytes> encode(BitmapView bitmap, ImageFormat format, const PictureNotes& notes) {
  // The BMP bytes are used as they come; only an empty PNG counts as a failed encoding.
  if (format == ImageFormat::Bmp) return encodeBmp(bitmap);
  PictureFileBytes png = encodePng(bitmap, notes);
  if (png.empty()) return std::nullopt;
  return png;
}

std::string_view asText(const PictureFileBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const char* extensionOf(ImageFormat format) { return format == ImageFormat::Bmp ? ".bmp" : ".png"; }

}  // namespace

Result savePicture(BitmapView bitmap, const std::string& path, ImageFormat format, const PictureNotes& notes) {
  const std::optional<PictureFileBytes> bytes = encode(bitmap, format, notes);
  if (!bytes) return failed(RasterFailure::NotEncoded, path);
  return writeFileAtomically(path, asText(*bytes));
}

NewFile saveNewPicture(BitmapView bitmap, const std::string& folder, const std::string& stem, ImageFormat format,
                       const PictureNotes& notes) {
  const std::optional<PictureFileBytes> bytes = encode(bitmap, format, notes);
  // The failure names the folder, stem and extension joined as one path.
  if (!bytes) return {failed(RasterFailure::NotEncoded, (std::filesystem::path(folder) / (stem + extensionOf(format))).string()), {}};
  return writeNewFile(asText(*bytes), folder, stem, extensionOf(format));
}

Snapshot enlargedPicture(BitmapView bitmap, int factor) {
  const auto width = static_cast<std::size_t>(bitmap.width), step = static_cast<std::size_t>(factor);
  // Each pixel becomes a factor by factor block: factor 3 turns 2 by 1 pixels into 6 by 3.
  Snapshot large{bitmap.width * factor, bitmap.height * factor, {}};
  large.pixels.resize(width * step * static_cast<std::size_t>(large.height));
  Colour* out = large.pixels.data();
  for (int y = 0; y < bitmap.height; ++y) {
    const Colour* row = bitmap.pixels + static_cast<std::size_t>(y) * width;
    Colour* first = out;
    // Builds one enlarged row by writing each pixel factor times: [A, B] at factor 2 becomes [A,
    // A, B, B].
    for (std::size_t x = 0; x < width; ++x) out = std::fill_n(out, step, row[x]);
    // Copies that finished row factor − 1 more times below it, so the row is built only once.
    for (std::size_t k = 1; k < step; ++k) out = std::copy_n(first, width * step, out);
  }
  return large;
}

}  // namespace lumora
