// The failures the rasteriser raises: pictures that cannot be encoded or
// read, and faces that cannot be found.
#pragma once

#include "platform/Result.h"

namespace lumora {

struct RasterFailure {
  static constexpr Failure NotEncoded{100};  // the picture could not be encoded
  static constexpr Failure NotAPicture{101};  // details: the file, which is no readable PNG
  static constexpr Failure FontMissing{102};  // details: the family, for which no face comes with lumora
  static constexpr Failure FaceFileUnreadable{103};  // details: the file of a pinned face
};

}  // namespace lumora
