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

// One name prompt, asked again silently while the answer is too long.
std::string askName(Session& s, const std::string& text, int x, int y) {
  const std::string prompt = text + "\r" + s.t2;
  std::string answer = s.prompts->inputBox(prompt, "", x, y);
  while (characterCount(answer) > kMaxNameLength) answer = s.prompts->inputBox(prompt, "", x, y);
  return answer;
}

// The last character of a UTF-8 text (empty for an empty text).
std::string lastCharacter(const std::string& text) {
  std::size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  return start > 0 ? text.substr(start - 1) : std::string();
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

void newGreeting(Session& s) {
  s.drgb = 0;
  s.ddrgb = 0;
  s.colorr = 0;
  askNames(s);
  generatePalette(s);
  renderGreeting(s);
}

void renderGreeting(Session& s) {
  makeImageName(s);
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

// seed = 4396645 + dolz * (sum of the codes + dolz * dolz). Every character of
// the joined names counts, however long they are together: the code table
// holds the first 100 of them, the sum takes them all (at most 200 characters
// of code 255 or less, so the seed stays far inside 32 bits).
void deriveSeed(Session& s) {
  const std::string joined = s.tt + s.t;
  const std::vector<int> codes = windows1250Codes(joined);
  s.dolz = static_cast<std::int32_t>(codes.size());

  std::int32_t sum = 0;
  for (std::int32_t k = 1; k <= s.dolz; ++k) {
    const int code = codes[static_cast<size_t>(k - 1)];
    if (k <= 100) s.nameCodes[k] = static_cast<std::int16_t>(code);
    sum += code + s.dolz;
  }
  // The coding loop leaves its last character in znak; with no characters it
  // does not run and znak keeps what it held.
  if (!joined.empty()) s.znak = lastCharacter(joined);
  s.seed = kSeedBase + s.dolz * sum;
}

}  // namespace lumora
