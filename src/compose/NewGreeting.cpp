#include <algorithm>
#include <string>

#include "colour/Colour.h"
#include "compose/Greeting.h"
#include "motifs/Motifs.h"
#include "output/Output.h"
#include "platform/Font.h"
#include "platform/TextCodes.h"
#include "session/Settings.h"

namespace lumora {

namespace {

constexpr std::int32_t kSeedBase = 4396645;

// One name prompt, asked again silently while the answer is too long. The
// answer is normalised first, so its length is that of the name as stored.
std::string askName(Session& s, const std::string& text, int x, int y) {
  const std::string prompt = text + "\r" + s.t2;
  std::string answer = normalisedName(s.prompts->inputBox(prompt, "", x, y));
  while (characterCount(answer) > kMaxNameLength) answer = normalisedName(s.prompts->inputBox(prompt, "", x, y));
  return answer;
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

Result loadFonts() {
  for (const std::string_view family : {std::string_view(kDefaultFontName), kLetterFont})
    if (Result loaded = Font::load(family); !loaded) return loaded;
  return {};
}

void prepareSession(Session& s) {
  applySettings(s);
  loadPresetPalettes(s);
}

std::unique_ptr<Session> makeGreeting(const std::string& friendName, const std::string& ownName, const Clock* clock,
                                      std::optional<int> threads) {
  auto session = std::make_unique<Session>();
  Session& s = *session;
  prepareSession(s);
  if (clock) s.clock = clock;
  if (threads) s.workers.setThreads(*threads);
  ScriptedPrompts names({friendName, ownName});
  PromptService* const prompts = s.prompts;
  s.prompts = &names;
  newGreeting(s);
  s.prompts = prompts;
  return session;
}

void newGreeting(Session& s) {
  s.drgb = 0;
  s.ddrgb = 0;
  s.colorr = 0;
  askNames(s);
  generatePalette(s);
  renderGreeting(s);
}

void renderGreeting(Session& s) {
  // A new picture: a name of its own, and no file saved for it yet.
  makeImageName(s);
  s.savedPicture.clear();
  composePicture(s);
  drawGreetingText(s);
}

void askNames(Session& s) {
  // The friend's name, then the own name.
  s.tt = askName(s, s.t3, kFriendPromptX, kFriendPromptY);
  s.t = askName(s, s.t1, kOwnPromptX, kOwnPromptY);

  // The seed of the joined names.
  deriveSeed(s);

  // Restart the sequence from the seed alone.
  s.rnd.restart();
  s.rnd.randomize(s.seed);
  s.rnd.resetDrawCount();
}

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
  // does not run and znak keeps what it held.
  if (s.dolz > 0) s.znak = std::string(lastCharacter(s.t.empty() ? s.tt : s.t));
  s.seed = seedOfCodes(codes);
}

}  // namespace lumora
