// The greeting picture as a mail carries it: decoded by stb_image, a reader
// of its own, so that a PNG and the bitmap it was made from compare pixel by pixel.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>

#include <string>

#include "commands/SendCommand.h"

namespace lumora::test {

struct DecodedPicture {
  int width = 0, height = 0;
  std::string rgb;  // red, green, blue, row by row from the top; empty: not decoded
  bool operator==(const DecodedPicture&) const = default;
};

// A PNG's or a bitmap's bytes decoded.
inline DecodedPicture decodedPicture(const std::string& file) {
  DecodedPicture picture;
  int channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), static_cast<int>(file.size()),
                                          &picture.width, &picture.height, &channels, 3);
  if (!pixels) return {};
  picture.rgb.assign(reinterpret_cast<const char*>(pixels), static_cast<size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

inline bool isPng(const std::string& file) { return file.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// The greeting's mail, which the test expects to be composed.
inline OutgoingMail greetingOf(const GreetingMail& greeting, const std::string& from) {
  OutgoingMail mail;
  EXPECT_TRUE(outgoingGreeting(greeting, from, mail));
  return mail;
}

}  // namespace lumora::test
