// The letters the pinned faces draw, pixel for pixel: the greeting line's
// (DejaVu Sans at 14 points) and kind 8's capitals (Times New Roman's
// stand-in at 250 points). The faces are pinned by their files' SHA-256;
// what a new FreeType makes of them shows here first, named as such,
// rather than as every golden picture failing at once.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "motifs/Motifs.h"
#include "raster/Canvas.h"
#include "raster/Font.h"
#include "raster/PinnedFaces.h"

namespace lumora {
namespace {

// The FreeType the table was made with.
constexpr const char* kTableFreeType = "2.12.1";

std::string sha256Of(const Canvas& canvas) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(canvas.pixels(), sizeof(Colour) * canvas.widthPx() * canvas.heightPx(), digest, &length, EVP_sha256(),
             nullptr);
  std::string hex;
  char byte[3];
  for (unsigned int k = 0; k < length; ++k) std::snprintf(byte, sizeof byte, "%02x", digest[k]), hex += byte;
  return hex;
}

struct Letters {
  std::string_view family;
  float points;
  const char* text;
  const char* sha256;  // of the canvas's pixels with the text drawn
};

const Letters kLetters[] = {
    {kDefaultFontName, 14, "dragi/a Ana, veliko sreče v novem letu 2027! Bo",
     "658a22b7a38177e260e06ab6c41452c76a5faa4fa25e415f40d0e84f69f8ea10"},
    {kDefaultFontName, 14, "Špela Kovač, Žiga Čedo, Tomaž, Mojca, Luka, Jan",
     "0f80b55d1e7ce58225797a3f6bd523f30b8a57e2176300c714a0efe55d88a1c3"},
    {kDefaultFontName, 14, "0123456789 ABCXYZ abcxyz .,;:!?/()-_@ ščžŠČŽ",
     "85edadab466f2d382abaeb29458bb0519ec44f7c3d4512710d6dea52e83f1b15"},
    {kLetterFont, 250, "ABCDE",
     "45b1818141a4a043303f64181930b0978e134cb5255fcc650d4d233b95f7a75e"},
    {kLetterFont, 250, "FGHIJ",
     "b339f723c63b7bc1e99c6ba3026c4fb58f3cb7098dbf2c0f0706b35988e806be"},
    {kLetterFont, 250, "KLMNO",
     "2f9e7a5509a4640c0602ab2f83eeb7ca4430ded89a2e8120b3f0ec10d9458444"},
    {kLetterFont, 250, "PQRST",
     "89db354fd5d1192f079ac5dab92c92c13c99caf7f03689a613d677a952f653cf"},
    {kLetterFont, 250, "UVWXY",
     "ef1a9f6016706730e7ca54bb7bebe50ac458de86d533298fa56f638e7009764a"},
    {kLetterFont, 250, "Z[",
     "4e9bfdd56a2f873219397333508b079cbb2dce9d8e01dd9b6f6b24ae13a0af8c"},
};

TEST(PinnedGlyphsTest, ThePinnedFacesDrawTheirLettersAsAlways) {
  for (const Letters& l : kLetters) {
    Canvas canvas(1600, 400, 1599, 399);  // five capitals at 250 points fit
    canvas.setBackColor(0xFFFFFF);
    canvas.setForeColor(0x000000);
    canvas.setFontName(l.family);
    canvas.setFontSize(l.points);
    canvas.currentX = 2;
    canvas.currentY = 2;
    canvas.print(l.text, true);
    ASSERT_TRUE(canvas.textFailure()) << l.family;
    EXPECT_EQ(sha256Of(canvas), l.sha256)
        << "\"" << l.text << "\" in " << l.family << " at " << l.points << " points: the pinned faces' letters differ "
        << "(FreeType " << freeTypeVersion() << " here, FreeType " << kTableFreeType << " made this table: a "
        << "different FreeType rasterises the faces otherwise; with the same, our text drawing changed). Every "
        << "picture with these letters would change.";
  }
}

}  // namespace
}  // namespace lumora
