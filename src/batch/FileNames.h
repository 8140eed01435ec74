// File names for the friends' pictures: made from the names, safe on any
// file system, and unique within one list.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace lumora {

// The name with every character that a file system, a shell or a reader could
// take amiss replaced by "-": separators, dots and dashes at the ends, control
// and invisible characters, look-alikes of "/". Letters of any script stay.
// Never empty, never longer than 120 bytes, never a device name of Windows.
std::string safeFileStem(std::string_view name);

// Names handed out in order: "Ana-Novak.png", then "Ana-Novak-2.png" for the
// next Ana Novak, upper and lower case (of any script) counting as the same.
class PictureFileNames {
 public:
  explicit PictureFileNames(std::string extension) : extension_(std::move(extension)) {}
  std::string nameFor(std::string_view friendName);

 private:
  std::string extension_;      // with its dot
  std::set<std::string> taken_;  // case-folded
};

}  // namespace lumora
