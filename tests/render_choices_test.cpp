// lumora-render's choices over the usual greeting: --greeting-lang,
// --greeting and --variant, their notes in the PNG, and --from making the
// same picture again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// A bitmap of 896 x 671 pixels: a 54-byte header, then 24-bit rows of 2688
// bytes from the bottom row up. The band starts at pixel row 631 (635 units).
constexpr std::size_t kHeaderBytes = 54, kRowBytes = 896 * 3;
constexpr int kRows = 671, kBandTopRow = 631;

// The rows above the band, as the file stores them.
std::string rowsAboveTheBand(const std::string& bmp) { return bmp.substr(kHeaderBytes + (kRows - kBandTopRow) * kRowBytes); }

class RenderChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-render-choices-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  struct Run {
    int exitCode;
    std::string out, err;
  };
  Run render(const std::string& args, const std::string& environment = {}) {
    const std::string command =
        environment + " " + LUMORA_RENDER_BIN + " " + args + " >" + path("out") + " 2>" + path("err");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::readFile(path("out")), test::readFile(path("err"))};
  }
  std::string picture(const std::string& args, const std::string& name, const std::string& environment = {}) {
    const Run run = render(args + " --out " + path(name), environment);
    EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
    return test::readFile(path(name));
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// The English line and an own line: the rows above the band are the
// Slovenian picture's; the band's are not.
TEST_F(RenderChoicesTest, AnotherLineLeavesTheRowsAboveTheBand) {
  const std::string slovenian = picture("--friend Ana --own Bo", "sl.bmp");
  EXPECT_EQ(picture("--friend Ana --own Bo --greeting-lang sl", "sl-again.bmp"), slovenian);
  for (const std::string args : {"--greeting-lang en", "--greeting 'Za {friend}: srečno {year}! {own}'"}) {
    const std::string other = picture("--friend Ana --own Bo " + args, "other.bmp");
    EXPECT_EQ(rowsAboveTheBand(other), rowsAboveTheBand(slovenian)) << args;
    EXPECT_NE(other, slovenian) << args;
  }
}

// Without --greeting-lang the line is Slovenian whatever the locale.
TEST_F(RenderChoicesTest, TheLocaleChoosesNothing) {
  const std::string slovenian = picture("--friend Ana --own Bo", "sl.bmp");
  for (const std::string locale : {"LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 LANGUAGE=en", "LANG=de_DE.UTF-8 LANGUAGE=de"})
    EXPECT_EQ(picture("--friend Ana --own Bo", "locale.bmp", "env " + locale), slovenian) << locale;
}

// The notes of a PNG carry the choices, and --from makes the very picture
// again; an option given beside --from replaces the picture's choice.
TEST_F(RenderChoicesTest, FromMakesTheChoicesAgain) {
  const std::string args = "--friend Ana --own Bo --greeting-lang en --greeting '{own} to {friend}, {year}' --variant 3";
  const std::string first = picture(args, "first.png");
  EXPECT_EQ(picture("--from " + path("first.png"), "again.png"), first);

  const Run recipe = render("--from " + path("first.png") + " --recipe");
  ASSERT_EQ(recipe.exitCode, 0) << recipe.err;
  const auto r = nlohmann::json::parse(recipe.out);
  EXPECT_EQ(r["variant"], 3);
  EXPECT_EQ(r["greetingLanguage"], "en");
  EXPECT_EQ(r["greetingText"], "{own} to {friend}, {year}");

  EXPECT_EQ(picture("--from " + path("first.png") + " --variant 0 --greeting '' --greeting-lang sl", "usual.bmp"),
            picture("--friend Ana --own Bo", "plain.bmp"));
}

// --variant 0 is the names' own picture; 1 and 2 differ from it and from each other.
TEST_F(RenderChoicesTest, VariantsOnTheCommandLine) {
  const std::string own = picture("--friend Ana --own Bo", "own.bmp");
  EXPECT_EQ(picture("--friend Ana --own Bo --variant 0", "v0.bmp"), own);
  const std::string v1 = picture("--friend Ana --own Bo --variant 1", "v1.bmp");
  const std::string v2 = picture("--friend Ana --own Bo --variant 2", "v2.bmp");
  EXPECT_NE(v1, own);
  EXPECT_NE(v2, own);
  EXPECT_NE(v1, v2);
}

TEST_F(RenderChoicesTest, RefusedChoices) {
  const struct {
    std::string args, says;
  } cases[] = {
      {"--greeting-lang de", "--greeting-lang: must be sl or en"},
      {"--greeting 'Hi {name}'", "knows only {friend}, {own} and {year}, not {name}"},
      {"--greeting " + std::string(301, 'x'), "more than 300 characters"},
      {"--greeting \"$(printf 'two\\nlines')\"", "one line"},
      {"--variant -1", "--variant"},
      {"--variant 10000", "--variant"},
      {"--variant two", "--variant"},
  };
  for (const auto& c : cases) {
    const Run run = render("--friend Ana --own Bo --out " + path("x.png") + " " + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_FALSE(fs::exists(path("x.png"))) << c.args;
  }
}

// The help names the language rule and the options.
TEST_F(RenderChoicesTest, HelpNamesTheChoices) {
  const Run run = render("--help");
  for (const char* words : {"--greeting-lang", "sl (the default, whatever the locale) or en", "--greeting TEXT",
                            "{friend}, {own} and {year}", "--variant", "--greeting-column"})
    EXPECT_NE(run.out.find(words), std::string::npos) << words << "\n" << run.out;
}

}  // namespace
}  // namespace lumora
