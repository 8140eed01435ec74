// The bitmap files lumora writes are those stb_image_write writes for the same
// picture, byte for byte: the greetings' files stay what they always were.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <vector>

#include "raster/Bmp.h"
#include "raster/RasterFailures.h"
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

// A bitmap of ours reads back to its pixels (every row padding); anything
// else is no picture before a pixel is read, however large it says it is.
TEST(BmpTest, OurBitmapsReadBackAndNothingElseDoes) {
  for (int width = 1; width <= 5; ++width) {
    Snapshot s{width, 3, {}};
    for (int k = 0; k < width * 3; ++k) s.pixels.push_back(static_cast<Colour>(k * 0x0A1B2C % 0x1000000));
    const PictureFileBytes file = encodeBmp(s);
    Snapshot read;
    ASSERT_TRUE(decodeBmp({reinterpret_cast<const char*>(file.data()), file.size()}, read)) << "width " << width;
    EXPECT_EQ(read.width, s.width);
    EXPECT_EQ(read.height, s.height);
    EXPECT_EQ(read.pixels, s.pixels) << "width " << width;
  }

  const PictureFileBytes good = encodeBmp(Snapshot{2, 2, {1, 2, 3, 4}});
  const std::string file(good.begin(), good.end());
  const auto withU32 = [&](size_t at, std::uint32_t v) {
    std::string changed = file;
    for (int k = 0; k < 4; ++k) changed[at + k] = static_cast<char>(v >> (8 * k));
    return changed;
  };
  const struct {
    const char* what;
    std::string bytes;
  } broken[] = {
      {"empty", ""},
      {"a PNG", "\x89PNG\r\n\x1a\n"},
      {"cut short", file.substr(0, file.size() - 1)},
      {"a byte more", file + "x"},
      {"32 bits a pixel", withU32(28, 32)},
      {"compressed", withU32(30, 1)},
      {"no width", withU32(18, 0)},
      {"a huge width", withU32(18, 0xFFFFFFFF)},
      {"too many pixels", withU32(18, 1 << 13).replace(22, 4, std::string("\0\x10\0\0", 4))},  // 8192 x 4096
  };
  for (const auto& b : broken) {
    Snapshot read;
    EXPECT_EQ(decodeBmp(b.bytes, read).failure, RasterFailure::NotAPicture) << b.what;
    EXPECT_TRUE(read.pixels.empty()) << b.what;
  }
}

}  // namespace
}  // namespace lumora
