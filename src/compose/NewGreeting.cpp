#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <utility>

#include "colour/Colour.h"
#include "compose/Greeting.h"
#include "motifs/Motifs.h"
#include "compose/GreetingLine.h"
#include "raster/Font.h"
#include "platform/TextCodes.h"
#include "session/Settings.h"

namespace lumora {

namespace {

constexpr std::int32_t kSeedBase = 4396645;

// The line a name prompt adds when it is asked again for a name too long.
constexpr const char* kNameTooLong = "IME JE PREDOLGO: NAJVEČ 100 ZNAKOV";
static_assert(kMaxNameLength == 100, "the line names the longest name");

// One name prompt, asked again while the answer is too long: it then says
// why, and its field holds the name as it was typed, to be shortened. The
// answer is normalised first, so its length is that of the name as stored.
// Nothing when it is cancelled.
std::optional<std::string> askName(Session& s, PromptId id, const std::string& text, int x, int y) {
  const std::string question = text + "\r" + s.t2;
  const std::string questionAgain = question + "\r" + kNameTooLong;
  std::string tooLong;
  for (;;) {
    const bool again = !tooLong.empty();
    const std::optional<std::string> answer =
        s.prompts->inputBox({id, again ? questionAgain : question, "", again}, tooLong, x, y);
    if (!answer) return std::nullopt;
    std::string name = normalisedName(*answer);
    if (characterCount(name) <= kMaxNameLength) return name;
    tooLong = *answer;
  }
}

// The codes of the two names as stored, each decoded on its own, so that a
// sequence cut off at the end of the friend's name stays apart from the own name.
std::vector<int> joinedCodes(const std::string& friendName, const std::string& ownName) {
  std::vector<int> codes = characterCodes(friendName);
  const std::vector<int> ownCodes = characterCodes(ownName);
  codes.insert(codes.end(), ownCodes.begin(), ownCodes.end());
  return codes;
}

// seed = 4396645 + dolz * (sum of the codes + dolz * dolz). Every character of
// the joined names counts, however long they are together: the code table
// holds the first 100 of them, the sum takes them all. With at most 200
// characters of code 32767 or less, 200 * (200 * 32767) + 200^3 < 2^31, so the
// seed stays inside 32 bits.
std::int32_t seedOfCodes(const std::vector<int>& codes) {
  const auto dolz = static_cast<std::int32_t>(codes.size());
  std::int32_t sum = 0;
  for (const int code : codes) sum += code + dolz;
  return kSeedBase + dolz * sum;
}

}  // namespace

// Variant n of a pair of names starts the sequence n × 0x9E3779 further along
// the 24-bit state the names' seed gives, modulo 2^24. Variant 0 starts where
// the names' own picture always has. The step is odd, so that variants 1 to
// 2^24 - 1 each start where no other variant of the same names does.
std::uint32_t variantState(std::uint32_t namesState, int variant) {
  assert(variant >= 0 && variant <= kMaxVariant);
  constexpr std::uint32_t kVariantStep = 0x9E3779;
  return (namesState + static_cast<std::uint32_t>(variant) * kVariantStep) & 0xFFFFFFu;
}

Result loadFonts() {
  for (const std::string_view family : {std::string_view(kDefaultFontName), kLetterFont})
    if (Result loaded = Font::load(family); !loaded) return loaded;
  return {};
}

void prepareSession(Session& s) {
  applySettings(s);
  loadPresetPalettes(s);
}

std::unique_ptr<Session> headlessSession(const Clock* clock, std::optional<int> threads) {
  auto session = std::make_unique<Session>();
  prepareSession(*session);
  if (clock) session->clock = clock;
  if (threads) session->workers.setThreads(*threads);
  return session;
}

std::unique_ptr<Session> makeGreeting(const std::string& friendName, const std::string& ownName, const Clock* clock,
                                      std::optional<int> threads) {
  std::unique_ptr<Session> session = headlessSession(clock, threads);
  makeGreeting(*session, friendName, ownName);
  return session;
}

void makeGreeting(Session& s, const std::string& friendName, const std::string& ownName) {
  ScriptedPrompts names({friendName, ownName});
  PromptService* const prompts = s.prompts;
  s.prompts = &names;
  [[maybe_unused]] const bool made = newGreeting(s);
  assert(made && "names within the prompts' limit, as the callers check, and the fonts loaded");
  s.prompts = prompts;
}

bool newGreeting(Session& s) {
  const std::optional<AnsweredNames> names = askNames(s);
  if (!names) return false;
  [[maybe_unused]] const Result made = newGreeting(s, *names);
  assert(made && "the fonts loaded before");
  return true;
}

Result newGreeting(Session& s, const AnsweredNames& names) {
  beginGreeting(s, names);
  return finishGreeting(s);
}

void beginGreeting(Session& s, const AnsweredNames& names) {
  // Nothing of an earlier greeting reaches this one: the same names give the
  // same picture as the first greeting of a session, and as lumora-render.
  startFromFreshState(s);
  s.pictureFinished = false;
  s.savedPicture.clear();

  // The three settings every greeting resets, the names and their seed, the
  // palette strip.
  s.drgb = 0;
  s.ddrgb = 0;
  s.colorr = 0;
  takeNames(s, names);
  generatePalette(s);
}

Result finishGreeting(Session& s) {
  if (Result rendered = renderGreeting(s); !rendered) return rendered;
  s.pictureFinished = true;
  return {};
}

Result renderGreeting(Session& s) {
  makeImageName(s);
  if (Result composed = composePicture(s); !composed) return composed;
  return drawGreetingText(s);
}

std::optional<AnsweredNames> askNames(Session& s) {
  // The friend's name, then the own name.
  std::optional<std::string> friendName = askName(s, PromptId::FriendName, s.t3, kFriendPromptX, kFriendPromptY);
  if (!friendName) return std::nullopt;
  std::optional<std::string> ownName = askName(s, PromptId::OwnName, s.t1, kOwnPromptX, kOwnPromptY);
  if (!ownName) return std::nullopt;
  return AnsweredNames{std::move(*friendName), std::move(*ownName)};
}

void takeNames(Session& s, const AnsweredNames& names) {
  s.tt = names.friendName;
  s.t = names.ownName;

  // The seed of the joined names.
  deriveSeed(s);

  // Restart the sequence from the seed alone; another picture of the same
  // names starts it elsewhere.
  s.rnd.restart();
  s.rnd.randomize(s.seed);
  s.rnd.setState(variantState(s.rnd.state(), s.choices.variant));
  s.rnd.resetDrawCount();
}

bool nameFitsPrompt(const std::string& name) { return characterCount(normalisedName(name)) <= kMaxNameLength; }

std::int32_t seedOfNames(const std::string& friendName, const std::string& ownName) {
  return seedOfCodes(joinedCodes(normalisedName(friendName), normalisedName(ownName)));
}

void deriveSeed(Session& s) {
  const std::vector<int> codes = joinedCodes(s.tt, s.t);
  s.dolz = static_cast<std::int32_t>(codes.size());
  s.recipe.codes = codes;
  for (std::int32_t k = 1; k <= std::min<std::int32_t>(s.dolz, 100); ++k)
    s.nameCodes[k] = static_cast<std::int16_t>(codes[static_cast<size_t>(k - 1)]);
  // The coding loop leaves its last character in znak; with no characters it
  // does not run and znak keeps what it held (empty, in a fresh greeting state).
  if (s.dolz > 0) s.znak = std::string(lastCharacter(s.t.empty() ? s.tt : s.t));
  s.seed = seedOfCodes(codes);
}

}  // namespace lumora
