#include <gtest/gtest.h>

#include <string>

#include "TestSession.h"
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

TEST(SeedTest, ExamplesOfTheNames) {
  EXPECT_EQ(seedOf("Ana", "Bo"), 4399015);
  EXPECT_EQ(seedOf("Bo", "Ana"), 4399015);
  EXPECT_EQ(seedOf("", ""), 4396645);
  EXPECT_NE(seedOf("Marija", "x"), seedOf("marija", "x"));
  // Same length and code sum give the same seed.
  EXPECT_EQ(seedOf("ab", "c"), seedOf("ba", "c"));
}

TEST(SeedTest, CountsCharactersByTheirWindows1250Codes) {
  struct Case { const char* text; int code; } cases[] = {
      {"A", 65}, {"Č", 200}, {"č", 232}, {"ž", 158}, {"Ž", 142}, {"š", 154}, {"€", 128},
      {"中", 63}, {"\xff", 63},  // outside the code page, and a malformed byte
  };
  for (const Case& c : cases) {
    const std::vector<int> codes = windows1250Codes(c.text);
    ASSERT_EQ(codes.size(), 1u) << c.text;
    EXPECT_EQ(codes[0], c.code) << c.text;
    // One character: seed = 4396645 + 1 * (code + 1).
    EXPECT_EQ(seedOf(c.text, ""), 4396645 + c.code + 1) << c.text;
  }
}

TEST(SeedTest, JoinedNamesLongerThanTheCodeTableStillGiveASeed) {
  const std::string hundred(100, 'z');  // two names of 100 characters each
  const std::int32_t dolz = 200, sum = 200 * 122;
  EXPECT_EQ(seedOf(hundred, hundred), 4396645 + dolz * (sum + dolz * dolz));
}

TEST(AskNamesTest, AsksAgainForANameOver100Characters) {
  auto s = test::freshSession();
  ScriptedPrompts prompts({std::string(101, 'a'), std::string(100, 'b'), "Č" + std::string(99, 'c')});
  s->prompts = &prompts;
  askNames(*s);
  EXPECT_EQ(prompts.asked(), 3);
  EXPECT_EQ(s->tt, std::string(100, 'b'));
  EXPECT_EQ(s->t.substr(0, 2), "Č");  // 100 characters though 101 bytes
  EXPECT_EQ(s->dolz, 200);
}

TEST(AskNamesTest, RestartsTheSequenceFromTheSeedAlone) {
  auto first = test::freshSession(), second = test::freshSession();
  ScriptedPrompts p1({"Ana", "Bo"}), p2({"Bo", "Ana"});
  first->prompts = &p1;
  second->prompts = &p2;
  second->rnd.next();  // whatever was drawn before
  askNames(*first);
  askNames(*second);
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

TEST(AskNamesTest, CancelGivesAnEmptyName) {
  auto s = test::freshSession();
  ScriptedPrompts prompts;  // every prompt cancelled
  s->prompts = &prompts;
  askNames(*s);
  EXPECT_EQ(s->tt, "");
  EXPECT_EQ(s->t, "");
  EXPECT_EQ(s->seed, 4396645);
}

}  // namespace
}  // namespace lumora
