#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/FreshSession.h"
#include "compose/Greeting.h"
#include "platform/TextCodes.h"

namespace lumora {
namespace {

std::int32_t seedOf(const std::string& friendName, const std::string& own) {
  auto s = test::freshSession();
  s->tt = friendName;
  s->t = own;
  deriveSeed(*s);
  return s->seed;
}

// The two prompts answered, the names taken: the first half of "novo".
void askAndTakeNames(Session& s) {
  const std::optional<AnsweredNames> names = askNames(s);
  ASSERT_TRUE(names);
  takeNames(s, *names);
}

TEST(SeedTest, ExamplesOfTheNames) {
  EXPECT_EQ(seedOf("Ana", "Bo"), 4399015);
  EXPECT_EQ(seedOf("Bo", "Ana"), 4399015);
  EXPECT_EQ(seedOf("", ""), 4396645);
  EXPECT_NE(seedOf("Marija", "x"), seedOf("marija", "x"));
  // Same length and code sum give the same seed.
  EXPECT_EQ(seedOf("ab", "c"), seedOf("ba", "c"));
}

TEST(SeedTest, CodesCharactersByWindows1250OrACodeOfTheirOwn) {
  struct Case { const char* text; int code; } cases[] = {
      {"A", 65}, {"Č", 200}, {"č", 232}, {"ž", 158}, {"Ž", 142}, {"š", 154}, {"€", 128},
      // Outside the code page: 256 + (code point mod 32512).
      {"中", 256 + 0x4E2D}, {"Ж", 256 + 0x0416}, {"\u0081", 256 + 0x81},  // 0x81 is a gap of the code page
      {"🎄", 256 + 0x1F384 % 32512}, {"\u7EFF", 32767},                     // the highest code
      {"\xff", 63}, {"\xed\xa0\x80", 63},                                // malformed: a lone byte; a surrogate's first byte
  };
  for (const Case& c : cases) {
    const std::vector<int> codes = characterCodes(c.text);
    ASSERT_FALSE(codes.empty()) << c.text;
    EXPECT_EQ(codes[0], c.code) << c.text;
  }
}

// Two names, each decoded on its own: the seed, the characters counted and the codes.
TEST(SeedTest, NamesInAnyScript) {
  struct Case { const char* friendName; const char* own; std::int32_t dolz; std::vector<int> codes; } cases[] = {
      {"Tomaž", "Mojca", 10, {84, 111, 109, 97, 158, 77, 111, 106, 99, 97}},  // as before: seed 4408135 (golden table)
      {"张伟", "", 2, {256 + 0x5F20, 256 + 0x4F1F}},
      {"Маша", "", 4, {256 + 0x41C, 256 + 0x430, 256 + 0x448, 256 + 0x430}},
      // The euro sign cut after two bytes, its last byte as the own name: four
      // characters, not "a€"; every malformed byte is one character of code 63.
      {"a\xe2\x82", "\xac", 4, {97, 63, 63, 63}},
  };
  for (const Case& c : cases) {
    auto s = test::freshSession();
    s->tt = c.friendName;
    s->t = c.own;
    deriveSeed(*s);
    EXPECT_EQ(s->dolz, c.dolz) << c.friendName;
    EXPECT_EQ(s->recipe.codes, c.codes) << c.friendName;
    std::int32_t sum = 0;
    for (int code : c.codes) sum += code;
    EXPECT_EQ(s->seed, 4396645 + c.dolz * (sum + c.dolz * c.dolz)) << c.friendName;
  }
  EXPECT_EQ(seedOf("Tomaž", "Mojca"), 4408135);
  // Names of the same length in one script no longer share a seed.
  EXPECT_NE(seedOf("张伟", "Ana"), seedOf("王芳", "Ana"));
  EXPECT_NE(seedOf("Маша", "Ana"), seedOf("Олег", "Ana"));
}

TEST(SeedTest, NormalisingKeepsMalformedBytesInTheirPlace) {
  EXPECT_EQ(normalisedName("S\u030C\xff" "c\u030C\xe2\x82"), "Š\xff" "č\xe2\x82");
  EXPECT_EQ(normalisedName("Ana"), "Ana");
}

TEST(SeedTest, JoinedNamesLongerThanTheCodeTableStillGiveASeed) {
  const std::string hundred(100, 'z');  // two names of 100 characters each
  const std::int32_t dolz = 200, sum = 200 * 122;
  EXPECT_EQ(seedOf(hundred, hundred), 4396645 + dolz * (sum + dolz * dolz));

  // The highest code in every place still gives an exact 32-bit seed.
  auto s = test::freshSession();
  for (int k = 0; k < 100; ++k) s->tt += "\u7EFF", s->t += "\u7EFF";
  deriveSeed(*s);
  EXPECT_EQ(s->seed, 4396645 + 200 * (200 * 32767 + 200 * 200));
  EXPECT_EQ(s->nameCodes[100], 32767);
}

// Asked again, the prompt says why, and its field holds the name as typed.
TEST(AskNamesTest, AsksAgainForANameOver100Characters) {
  class Prompts final : public PromptService {
   public:
    std::optional<std::string> inputBox(const Prompt& prompt, std::string_view text, int, int) override {
      asked.emplace_back(prompt.question, text);
      return answers.inputBox(prompt, text, 0, 0);
    }
    ScriptedPrompts answers{{std::string(101, 'a'), std::string(100, 'b'), "Č" + std::string(99, 'c')}};
    std::vector<std::pair<std::string, std::string>> asked;  // prompt, text
  } prompts;
  auto s = test::freshSession();
  s->prompts = &prompts;
  askAndTakeNames(*s);
  EXPECT_EQ(s->tt, std::string(100, 'b'));
  EXPECT_EQ(s->t.substr(0, 2), "Č");  // 100 characters though 101 bytes
  EXPECT_EQ(s->dolz, 200);

  const std::string friendPrompt = s->t3 + "\r" + s->t2;
  ASSERT_EQ(prompts.asked.size(), 3u);
  EXPECT_EQ(prompts.asked[0], std::pair(friendPrompt, std::string()));
  EXPECT_EQ(prompts.asked[1], std::pair(friendPrompt + "\rIME JE PREDOLGO: NAJVEČ 100 ZNAKOV", std::string(101, 'a')));
  EXPECT_EQ(prompts.asked[2], std::pair(s->t1 + "\r" + s->t2, std::string()));
}

TEST(AskNamesTest, RestartsTheSequenceFromTheSeedAlone) {
  auto first = test::freshSession(), second = test::freshSession();
  ScriptedPrompts p1({"Ana", "Bo"}), p2({"Bo", "Ana"});
  first->prompts = &p1;
  second->prompts = &p2;
  second->rnd.next();  // whatever was drawn before
  askAndTakeNames(*first);
  askAndTakeNames(*second);
  EXPECT_EQ(first->seed, 4399015);
  EXPECT_EQ(first->rnd.state(), second->rnd.state());
  EXPECT_EQ(first->nameCodes[1], 65);  // "A" of AnaBo
  EXPECT_EQ(first->nameCodes[5], 111);
}

TEST(SeedTest, LeavesTheLastCharacterCodedInZnak) {
  auto s = test::freshSession();
  s->znak = "Q";  // as kind 8 left it in an earlier greeting
  s->tt = "Ana", s->t = "Boč";
  deriveSeed(*s);
  EXPECT_EQ(s->znak, "č");

  // With both names empty nothing is coded and znak keeps its value.
  s->znak = "Q";
  s->tt = "", s->t = "";
  deriveSeed(*s);
  EXPECT_EQ(s->znak, "Q");
}

TEST(AskNamesTest, NormalisesTheNamesFirst) {
  // "Špela" with a combining caron, and precomposed; 101 letters with 100
  // carons are 100 characters once composed.
  const std::string decomposed = "S\u030Cpela", composed = "Špela";
  std::string longDecomposed;
  for (int k = 0; k < 100; ++k) longDecomposed += "c\u030C";
  auto first = test::freshSession(), second = test::freshSession();
  ScriptedPrompts p1({decomposed, longDecomposed}), p2({composed, longDecomposed});
  first->prompts = &p1;
  second->prompts = &p2;
  askAndTakeNames(*first);
  askAndTakeNames(*second);
  EXPECT_EQ(p1.asked(), 2);
  EXPECT_EQ(first->tt, composed);
  EXPECT_EQ(characterCount(first->t), 100u);
  EXPECT_EQ(first->seed, second->seed);
  EXPECT_EQ(first->recipe.codes, second->recipe.codes);
}

// OK with empty fields gives empty names; Cancel at either prompt ends the
// command there and changes nothing.
TEST(AskNamesTest, EmptyNamesAreNamesButCancelEndsTheCommand) {
  auto s = test::freshSession();
  ScriptedPrompts empty({"", ""});
  s->prompts = &empty;
  askAndTakeNames(*s);
  EXPECT_EQ(s->tt, "");
  EXPECT_EQ(s->t, "");
  EXPECT_EQ(s->seed, 4396645);

  const ScriptedPrompts::Answers cancelled[] = {{std::nullopt}, {"Ana", std::nullopt}};
  for (const auto& answers : cancelled) {
    ScriptedPrompts prompts(answers);
    s->prompts = &prompts;
    EXPECT_FALSE(newGreeting(*s));
    EXPECT_EQ(prompts.asked(), static_cast<int>(answers.size()));
  }
}

}  // namespace
}  // namespace lumora
