// The names a PNG greeting carries, so that anyone who has the picture can
// tell whose greeting it is and make the same picture again.
#pragma once

#include <cstdint>
#include <string>

#include "raster/PictureFiles.h"
#include "raster/Png.h"
#include "platform/Runtime.h"
#include "session/Session.h"

namespace lumora {

// The version written into every PNG, as "lumora VERSION".
const char* programVersion();

struct GreetingNames {
  std::string friendName;  // as given: any bytes
  std::string ownName;
  std::int32_t seed = 0;
  int year = 0;            // the year the greeting line wishes luck for
  std::string version;     // of the lumora that made the picture
  GreetingChoices choices; // the line's language and words, the variant; the defaults when not noted
  int algorithm = 1;       // that made the picture; pictures from before the notes said so were all 1
};

// The friend's and the own name, the seed, the greeting line's year, the
// picture's algorithm and faces and the program version, as text notes of a
// PNG; the line's language, the sender's own words and the variant too, each
// only where it is not the default.
PictureNotes greetingNotes(const Session& s);

struct ReadGreetingNames {
  Result result;  // NotAPicture, NoGreetingNames when the notes are missing or garbled, UnknownAlgorithm
  GreetingNames names;
};

ReadGreetingNames greetingNamesOf(const std::string& pngPath);

// resultCanvas as a bitmap, or as a PNG that carries the greeting's notes;
// with a scale of 2 to 4, each pixel repeated that often across and down.
Result saveGreetingPicture(const Session& s, const std::string& path, ImageFormat format, int scale = 1);

// A clock that stands at the first moment of a year, so that a greeting made
// with it wishes luck for that year whatever the date.
class YearClock final : public Clock {
 public:
  explicit YearClock(int year) : year_(year) {}
  LocalTime now() const override { return {year_, 1, 1, 0, 0, 0}; }

 private:
  int year_;
};

}  // namespace lumora
