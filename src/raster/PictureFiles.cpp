#include "raster/PictureFiles.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "raster/Bmp.h"
#include "raster/RasterFailures.h"

namespace lumora {

namespace {

// The whole file's content, or nothing when the encoder fails.
std::optional<PictureFileBytes> encode(BitmapView bitmap, ImageFormat format, const PictureNotes& notes) {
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
  if (!bytes) return {failed(RasterFailure::NotEncoded, (std::filesystem::path(folder) / (stem + extensionOf(format))).string()), {}};
  return writeNewFile(asText(*bytes), folder, stem, extensionOf(format));
}

}  // namespace lumora
