/*
 * Writes and reads the PNG text notes that record a greeting: both names, seed, year, algorithm,
 * pinned faces, the choices that differ from the defaults, and the program version. greetingNotes
 * builds the notes from a Session, and saveGreetingPicture attaches them to PNG output only.
 * greetingNamesOf reads them back. It requires the friend, own, seed and year notes, takes a
 * missing algorithm note as GreetingNames' default, and rejects garbled choice notes. The keys
 * below are what writer and reader share, so a picture written under a renamed key no longer
 * reads.
 */
#include "commands/GreetingNotes.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "compose/Greeting.h"
#include "compose/GreetingLine.h"
#include "compose/GreetingWords.h"
#include "commands/CommandFailures.h"
#include "raster/PinnedFaces.h"

namespace lumora {

namespace {

constexpr const char* kFriendKey = "lumora friend";
constexpr const char* kOwnKey = "lumora own";
constexpr const char* kSeedKey = "lumora seed";
constexpr const char* kYearKey = "lumora year";
constexpr const char* kLanguageKey = "lumora greeting language";
constexpr const char* kTextKey = "lumora greeting text";
constexpr const char* kVariantKey = "lumora variant";
constexpr const char* kAlgorithmKey = "lumora algorithm";
constexpr const char* kFacesKey = "lumora faces";
constexpr const char* kSoftwareKey = "Software";  // the keyword viewers show
constexpr std::string_view kSoftwarePrefix = "lumora ";

// The first note with the keyword wins; nullptr means not noted, which the callers treat as absent
// or as the default.
const std::string* textOf(const PictureNotes& notes, std::string_view keyword) {
  for (const PictureNote& note : notes)
    if (note.keyword == keyword) return &note.text;
  return nullptr;
}

// Null or empty text fails. from_chars must use up the whole text and stay in range, so "2025"
// parses, while "2025 " and "20x5" fail.
template <typename Number>
bool parseNumber(const std::string* text, Number& value) {
  if (!text || text->empty()) return false;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size();
}

// The notes of the choices that are not the defaults: a picture made
// without any carries the notes it always has.
void addChoiceNotes(PictureNotes& notes, const GreetingChoices& choices) {
  // Only choices that differ from the defaults are written; the reader starts from
  // GreetingChoices' own defaults, so a missing note reads back as the default.
  if (choices.language != GreetingLanguage::Slovenian) notes.push_back({kLanguageKey, languageCode(choices.language)});
  if (!choices.text.empty()) notes.push_back({kTextKey, choices.text});
  if (choices.variant != 0) notes.push_back({kVariantKey, std::to_string(choices.variant)});
}

// The choices the notes record; nothing when one of them is garbled.
std::optional<GreetingChoices> choicesOf(const PictureNotes& notes) {
  GreetingChoices choices;
  if (const std::string* language = textOf(notes, kLanguageKey)) {
    const std::optional<GreetingLanguage> named = greetingLanguageNamed(*language);
    if (!named) return std::nullopt;
    choices.language = *named;
  }
  if (const std::string* text = textOf(notes, kTextKey)) {
    if (!checkGreetingText(*text)) return std::nullopt;
    choices.text = *text;
  }
  // A variant outside 0 to kMaxVariant, or one that does not parse, makes all the choices
  // unreadable.
  if (const std::string* variant = textOf(notes, kVariantKey))
    if (!parseNumber(variant, choices.variant) || choices.variant < 0 || choices.variant > kMaxVariant)
      return std::nullopt;
  return choices;
}

// "DejaVuSans.ttf SHA-256, ...": the pinned faces the picture was drawn with.
std::string facesNote() {
  std::string note;
  for (const PinnedFace& face : pinnedFaces())
    note += (note.empty() ? "" : ", ") + std::string(face.file) + " " + face.sha256;
  return note;
}

}  // namespace

const char* programVersion() { return LUMORA_VERSION; }

PictureNotes greetingNotes(const Session& s) {
  PictureNotes notes = {{kFriendKey, s.tt},
                        {kOwnKey, s.t},
                        {kSeedKey, std::to_string(s.seed)},
                        {kYearKey, std::to_string(comingYear(s.clock->now()))},
                        {kAlgorithmKey, std::to_string(kPictureAlgorithm)},
                        {kFacesKey, facesNote()}};
  addChoiceNotes(notes, s.choices);
  // The Software note goes last, after the optional choice notes.
  notes.push_back({kSoftwareKey, std::string(kSoftwarePrefix) + programVersion()});
  return notes;
}

ReadGreetingNames greetingNamesOf(const std::string& pngPath) {
  const PngNotes read = readPngNotes(pngPath);
  // A picture that cannot be read gives its own failure and empty names.
  if (!read.result) return {read.result, {}};

  GreetingNames names;
  const std::string* friendName = textOf(read.notes, kFriendKey);
  const std::string* ownName = textOf(read.notes, kOwnKey);
  const std::string* software = textOf(read.notes, kSoftwareKey);
  // All four notes are required. A missing name, or a seed or year that is missing or not wholly
  // numeric, gives NoGreetingNames.
  if (!friendName || !ownName || !parseNumber(textOf(read.notes, kSeedKey), names.seed) ||
      !parseNumber(textOf(read.notes, kYearKey), names.year))
    return {failed(CommandFailure::NoGreetingNames, pngPath), {}};
  const std::string* algorithm = textOf(read.notes, kAlgorithmKey);
  // With no algorithm note, names.algorithm keeps its default of 1; a note that is there must
  // parse.
  if (algorithm && !parseNumber(algorithm, names.algorithm)) return {failed(CommandFailure::NoGreetingNames, pngPath), {}};
  // Checked for the default too, so a build that cannot draw algorithm 1 refuses old pictures.
  if (!drawsByAlgorithm(names.algorithm))
    return {failed(CommandFailure::UnknownAlgorithm, std::to_string(names.algorithm)), {}};
  const std::optional<GreetingChoices> choices = choicesOf(read.notes);
  if (!choices) return {failed(CommandFailure::NoGreetingNames, pngPath), {}};
  names.friendName = *friendName;
  names.ownName = *ownName;
  names.choices = *choices;
  // The version stays empty when the Software note is missing or does not start with the prefix.
  if (software && software->starts_with(kSoftwarePrefix)) names.version = software->substr(kSoftwarePrefix.size());
  return {{}, names};
}

Result saveGreetingPicture(const Session& s, const std::string& path, ImageFormat format, int scale) {
  // Bitmaps get no notes, so a bitmap cannot be read back by greetingNamesOf.
  const PictureNotes notes = format == ImageFormat::Png ? greetingNotes(s) : PictureNotes{};
  // Any scale of 1 or less, 0 and negatives too, saves the canvas as it is.
  if (scale <= 1) return savePicture(s.resultCanvas, path, format, notes);
  return savePicture(enlargedPicture(s.resultCanvas, scale), path, format, notes);
}

}  // namespace lumora
