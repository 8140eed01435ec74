// The sender's choices over the usual greeting: the line's language, the
// sender's own words, and other pictures of the same names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/Messages.h"
#include "compose/Greeting.h"
#include "compose/GreetingLine.h"
#include "compose/GreetingWords.h"
#include "commands/GreetingNotes.h"

namespace lumora {
namespace {

TEST(GreetingWordsTest, TemplatesTheLineTakesOrRefuses) {
  const struct {
    std::string text;
    Failure failure;
    std::string details;
  } cases[] = {
      {"", Failure::None, ""},
      {"Dear {friend}, all the best in {year}! {own}", Failure::None, ""},
      {"{own}{own} } and a lone closing brace", Failure::None, ""},
      {std::string(300, 'x'), Failure::None, ""},
      {[] { std::string t; for (int k = 0; k < 300; ++k) t += "č"; return t; }(), Failure::None, ""},  // characters, not bytes
      {std::string(301, 'x'), GreetingFailure::GreetingTooLong, "300"},
      {"Dear {name}, happy {year}!", GreetingFailure::UnknownPlaceholder, "{name}"},
      {"Dear {Friend}", GreetingFailure::UnknownPlaceholder, "{Friend}"},
      {"{}", GreetingFailure::UnknownPlaceholder, "{}"},
      {"Dear {friend", GreetingFailure::PlaceholderNotClosed, "{friend"},
      {"{{friend}}", GreetingFailure::PlaceholderNotClosed, "{"},
      {"first line\nsecond line {own}", GreetingFailure::GreetingNotOneLine, ""},
      {"tab\there", GreetingFailure::GreetingNotOneLine, ""},
  };
  for (const auto& c : cases) {
    const Result checked = checkGreetingText(c.text);
    EXPECT_EQ(checked.failure, c.failure) << c.text;
    EXPECT_EQ(checked.details, c.details) << c.text;
  }
  // The refusal names the placeholder, in either language.
  const Result unknown = checkGreetingText("Hi {name}");
  EXPECT_EQ(reasonInEnglish(unknown), "a greeting text knows only {friend}, {own} and {year}, not {name}");
  EXPECT_EQ(reasonInSlovenian(unknown), "besedilo voščila pozna le {friend}, {own} in {year}, ne {name}");
}

TEST(GreetingWordsTest, PlaceholdersAreFilledInOnePass) {
  const struct {
    std::string text, friendName, own, line;
  } cases[] = {
      {"dragi/a {friend}, veliko sreče v novem letu {year}! {own}", "Ana", "Bo",
       "dragi/a Ana, veliko sreče v novem letu 2027! Bo"},
      {"{year}: {own} greets {friend}", "Ana", "Bo", "2027: Bo greets Ana"},
      {"Hi {friend}", "{own}", "Bo", "Hi {own}"},  // a name is never read as a placeholder
      {"no names at all", "Ana", "Bo", "no names at all"},
  };
  for (const auto& c : cases) EXPECT_EQ(filledGreeting(c.text, c.friendName, c.own, 2027), c.line);
}

TEST(GreetingWordsTest, LanguagesHaveTheSameStructure) {
  EXPECT_EQ(languageTemplate(GreetingLanguage::Slovenian), "dragi/a {friend}, veliko sreče v novem letu {year}! {own}");
  EXPECT_EQ(languageTemplate(GreetingLanguage::English), "Dear {friend}, wishing you a happy New Year {year}! {own}");
  EXPECT_EQ(greetingLanguageNamed("en"), GreetingLanguage::English);
  EXPECT_EQ(greetingLanguageNamed("sl"), GreetingLanguage::Slovenian);
  EXPECT_EQ(greetingLanguageNamed("EN"), std::nullopt);
  EXPECT_EQ(greetingLanguageNamed(""), std::nullopt);
}

// A greeting of the names with the choices, at a fixed year.
std::unique_ptr<Session> greetingWith(const GreetingChoices& choices, const std::string& friendName = "Ana",
                                      const std::string& own = "Bo") {
  static const YearClock year(2027);
  auto s = headlessSession(&year);
  s->choices = choices;
  makeGreeting(*s, friendName, own);
  return s;
}

std::vector<Colour> rows(const Session& s, int from, int to) {
  const Colour* px = s.resultCanvas.pixels();
  return {px + static_cast<std::ptrdiff_t>(from) * kPictureWidthPx, px + static_cast<std::ptrdiff_t>(to) * kPictureWidthPx};
}

// Another line changes only the band's rows: the picture above stays the
// usual one, its draws and all. The own text keeps the band, the signature
// and shrink-to-fit; an empty own name still draws no line.
TEST(GreetingChoicesTest, AnotherLineChangesOnlyTheBandsRows) {
  ASSERT_TRUE(loadFonts());
  const auto usual = greetingWith({});
  const int bandTop = usual->resultCanvas.toPxY(635), bandBottom = usual->resultCanvas.toPxY(665) + 1;
  const struct {
    GreetingChoices choices;
    std::string friendName, own;
  } cases[] = {
      {{GreetingLanguage::English, "", 0}, "Ana", "Bo"},
      {{GreetingLanguage::Slovenian, "Za {friend}: srečno {year}, {own} in Podjetje d.o.o.", 0}, "Ana", "Bo"},
      {{GreetingLanguage::English, std::string(150, 'W') + " {friend} {own}", 0}, "Ana", "Bo"},
  };
  for (const auto& c : cases) {
    const auto chosen = greetingWith(c.choices, c.friendName, c.own);
    EXPECT_EQ(chosen->seed, usual->seed);
    EXPECT_EQ(chosen->rnd.draws(), usual->rnd.draws());
    EXPECT_TRUE(rows(*chosen, 0, bandTop) == rows(*usual, 0, bandTop)) << c.choices.text;
    EXPECT_TRUE(rows(*chosen, bandBottom, kPictureHeightPx) == rows(*usual, bandBottom, kPictureHeightPx));
    EXPECT_FALSE(rows(*chosen, bandTop, bandBottom) == rows(*usual, bandTop, bandBottom)) << c.choices.text;
    const std::optional<TextLine> line = fittedGreetingLine(*chosen);
    ASSERT_TRUE(line);
    EXPECT_LE(line->widthPx(), bandRoomPx(chosen->resultCanvas));
    EXPECT_TRUE(line->text().ends_with(std::string(kAuthorWebAddress) + " "));
  }
  EXPECT_EQ(greetingLine(*greetingWith({GreetingLanguage::English, "", 0})),
            "Dear Ana, wishing you a happy New Year 2027! Bo           lumora.example ");

  // No own name, no line, whatever the words.
  const auto noLine = greetingWith({GreetingLanguage::English, "{friend} {year}", 0}, "Ana", "");
  const auto usualNoLine = greetingWith({}, "Ana", "");
  EXPECT_TRUE(rows(*noLine, 0, kPictureHeightPx) == rows(*usualNoLine, 0, kPictureHeightPx));
}

// Variant 0 is the names' own picture; 1 to 20 are twenty others, each
// different from the rest, and each the same again when made again.
TEST(GreetingChoicesTest, VariantsAreOtherFixedPicturesOfTheNames) {
  ASSERT_TRUE(loadFonts());
  const auto own = greetingWith({});
  EXPECT_TRUE(rows(*greetingWith({GreetingLanguage::Slovenian, "", 0}), 0, kPictureHeightPx) ==
              rows(*own, 0, kPictureHeightPx));
  std::set<std::vector<Colour>> pictures = {rows(*own, 0, kPictureHeightPx)};
  for (int variant = 1; variant <= 20; ++variant) {
    const auto other = greetingWith({GreetingLanguage::Slovenian, "", variant});
    EXPECT_EQ(other->seed, own->seed);  // the names' seed; the variant moves the sequence
    EXPECT_TRUE(pictures.insert(rows(*other, 0, kPictureHeightPx)).second) << "variant " << variant;
  }
  EXPECT_TRUE(rows(*greetingWith({GreetingLanguage::Slovenian, "", 7}), 0, kPictureHeightPx) ==
              rows(*greetingWith({GreetingLanguage::Slovenian, "", 7}), 0, kPictureHeightPx));
}

TEST(GreetingChoicesTest, VariantStatesDifferForEveryVariant) {
  std::set<std::uint32_t> states;
  for (int variant = 0; variant <= kMaxVariant; ++variant) EXPECT_TRUE(states.insert(variantState(0x123456, variant)).second);
  EXPECT_EQ(variantState(0x123456, 0), 0x123456u);
}

}  // namespace
}  // namespace lumora
