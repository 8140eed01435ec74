#include "commands/GreetingNotes.h"

#include <charconv>
#include <string_view>

#include "compose/GreetingLine.h"
#include "commands/CommandFailures.h"

namespace lumora {

namespace {

constexpr const char* kFriendKey = "lumora friend";
constexpr const char* kOwnKey = "lumora own";
constexpr const char* kSeedKey = "lumora seed";
constexpr const char* kYearKey = "lumora year";
constexpr const char* kSoftwareKey = "Software";  // the keyword viewers show
constexpr std::string_view kSoftwarePrefix = "lumora ";

const std::string* textOf(const PictureNotes& notes, std::string_view keyword) {
  for (const PictureNote& note : notes)
    if (note.keyword == keyword) return &note.text;
  return nullptr;
}

template <typename Number>
bool parseNumber(const std::string* text, Number& value) {
  if (!text || text->empty()) return false;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size();
}

}  // namespace

const char* programVersion() { return LUMORA_VERSION; }

PictureNotes greetingNotes(const Session& s) {
  return {{kFriendKey, s.tt},
          {kOwnKey, s.t},
          {kSeedKey, std::to_string(s.seed)},
          {kYearKey, std::to_string(comingYear(s.clock->now()))},
          {kSoftwareKey, std::string(kSoftwarePrefix) + programVersion()}};
}

ReadGreetingNames greetingNamesOf(const std::string& pngPath) {
  const PngNotes read = readPngNotes(pngPath);
  if (!read.result) return {read.result, {}};

  GreetingNames names;
  const std::string* friendName = textOf(read.notes, kFriendKey);
  const std::string* ownName = textOf(read.notes, kOwnKey);
  const std::string* software = textOf(read.notes, kSoftwareKey);
  if (!friendName || !ownName || !parseNumber(textOf(read.notes, kSeedKey), names.seed) ||
      !parseNumber(textOf(read.notes, kYearKey), names.year))
    return {failed(CommandFailure::NoGreetingNames, pngPath), {}};
  names.friendName = *friendName;
  names.ownName = *ownName;
  if (software && software->starts_with(kSoftwarePrefix)) names.version = software->substr(kSoftwarePrefix.size());
  return {{}, names};
}

Result saveGreetingPicture(const Session& s, const std::string& path, ImageFormat format, int scale) {
  const PictureNotes notes = format == ImageFormat::Png ? greetingNotes(s) : PictureNotes{};
  if (scale <= 1) return savePicture(s.resultCanvas, path, format, notes);
  return savePicture(enlargedPicture(s.resultCanvas, scale), path, format, notes);
}

}  // namespace lumora
