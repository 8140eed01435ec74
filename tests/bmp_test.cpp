// The bitmap files lumora writes are those stb_image_write writes for the same
// picture, byte for byte: the greetings' files stay what they always were.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <vector>

#include "raster/Bmp.h"
#include "session/PictureSizes.h"

namespace lumora {
namespace {

PictureFileBytes stbBmp(const Snapshot& s) {
  std::vector<unsigned char> rgb = rgbBytes(s);
  PictureFileBytes file;
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<PictureFileBytes*>(context);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  EXPECT_TRUE(stbi_write_bmp_to_func(append, &file, s.width, s.height, 3, rgb.data()));
  return file;
}

// Widths 1 to 5 need every row padding; -1 (read outside a canvas) is black.
TEST(BmpTest, EveryRowPaddingAndColourAsStbWritesIt) {
  for (int width = 1; width <= 5; ++width) {
    Snapshot s{width, 3, {}};
    for (int k = 0; k < width * 3; ++k) s.pixels.push_back(k == 1 ? kNoColour : static_cast<Colour>(k * 0x0A1B2C % 0x1000000));
    EXPECT_EQ(encodeBmp(s), stbBmp(s)) << "width " << width;
  }
}

TEST(BmpTest, AGreetingSizedCanvasAsStbWritesIt) {
  Canvas c(kPictureWidthPx, kPictureHeightPx, kPictureWidthUnits, kPictureHeightUnits);
  c.setFillStyle(FillStyle::Solid);
  c.setFillColor(0x123456);
  c.circle(300, 200, 150, 0xABCDEF);
  c.line(0, 0, 900, 675, 0x010203);
  EXPECT_EQ(encodeBmp(c), stbBmp(c.image()));
}

}  // namespace
}  // namespace lumora
