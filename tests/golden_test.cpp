// The golden pictures: names -> what the greeting drew and the SHA-256 of the
// bitmap lumora-render writes. Any change of any picture shows up here.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "support/Files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += text;
  return out;
}

std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  char buf[3];
  for (unsigned int k = 0; k < length; ++k) {
    std::snprintf(buf, sizeof buf, "%02x", digest[k]);
    hex += buf;
  }
  return hex;
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct GoldenPicture {
  std::string friendName, ownName;
  long seed;
  int palette;
  std::vector<int> kinds;
  long draws;
  int treeAxis;
  int deformationMode;
  int offsetModeRead;  // 1 to 3 as drawn, 5 or more when kind 13 ran
  const char* sha256;  // of the .bmp
};

// Values taken from the build of 2026-12-12 (commit 5c05fb9), before the code
// was split into its layers; the rows together reach all 13 deformation modes,
// the three offset modes and all 23 kinds.
const GoldenPicture kGoldenPictures[] = {
    {"Ana", "Bo", 4399015, 24, {1, 3, 4, 9, 11, 13, 16, 17, 18, 21, 22, 23}, 258665, 629, 13, 5,
     "9fbdef1210c5959743689ec5377549b09462c138ed2ca8e80755e468dd99fd7c"},
    {"Ana", "", 4397488, 18, {10, 12, 14, 15, 18, 19, 20, 21, 22}, 9825, 701, 10, 1,
     "15724e4303202711ff120ac1740ff31ec71cb4d79fd94af1b2e4d2c2201e551b"},
    {"Tomaž", "Mojca", 4408135, 24, {2, 5, 6, 7, 8, 10, 11, 14, 15, 17, 19, 21, 22, 23}, 27603, 754, 6, 3,
     "c22cb6eb1dc4f8f059ce03b7920352abe9454e8b0e97e3ee26f84943a5cbd8d5"},
    {"Ana", "Jan", 4400179, 5, {2, 4, 8, 9, 10, 17, 18, 20, 21, 22, 23}, 29309, 702, 11, 2,
     "b55fd50616ef063755275680902e080e058855fa3e2887b351438003826a7e1b"},
    {"Ana", "Tomaž", 4403805, 14, {4, 5, 10, 15, 19, 21, 22}, 8245, 693, 7, 1,
     "b6180c593c4fe9e799e664e33c89cb7b5399be9e9dbeb5c37933794efa451ca2"},
    {"Ana", "Ana", 4400125, 6, {1, 5, 6, 8, 11, 12, 13, 14, 15, 19, 20, 22, 23}, 15999, 628, 1, 29,
     "2ddcc0744faf6f567c71f5806cfff4dbef0908539ba902bafd6611d342f49e10"},
    {"Bo", "Bo", 4398125, 25, {1, 2, 3, 6, 9, 12, 14, 17, 18, 21, 23}, 34727, 769, 5, 1,
     "42926b845e94358b8dbfc7f29d860580563c562c8d078027ace2fd52012b3da8"},
    {"Bo", "Tomaž", 4402140, 2, {1, 6, 7, 9, 13, 14, 17, 19, 21, 22, 23}, 26163, 723, 2, 11,
     "8071343b6f636cda0c4ed4ca5b30189082c91a40511dd24588cd4870f96fcfeb"},
    {"Bo", "Žiga", 4400605, 3, {1, 3, 4, 5, 8, 9, 12, 14, 20, 22, 23}, 25295, 682, 4, 2,
     "4a2fa91df275836a109c5306181ad0f7036ae05c46ce7305bb73d30c86309ef8"},
    {"Bo", "", 4397007, 2, {2, 6, 9, 10, 11, 14, 15, 16, 19}, 271707, 779, 8, 2,
     "c4c14e67c49e4fcc457b49ce710a14d23eb94ebf102bed010c48cee374bea09a"},
    {"Špela", "Mojca", 4408105, 14, {1, 2, 7, 9, 11, 13, 15, 17, 18, 19, 20, 22, 23}, 7340135, 633, 3, 19,
     "777179a2b53e5a6b8b1dbfa73f28ecd1a5ba5e36db07aee9a141b9a87889f4bf"},
    {"Špela", "", 4399550, 12, {3, 4, 7, 8, 9, 10, 12, 13, 14, 15, 18, 19, 20}, 24165, 767, 9, 38,
     "bf540bf77c70f427938a14e81252bc730aee5749857f8fbe60151407abe1293a"},
    {"Luka", "Ana", 4401671, 6, {1, 6, 11, 12, 14, 16, 17, 18, 20, 21, 22, 23}, 255121, 625, 12, 3,
     "ac9e67ab7fa7453ef397183b1b83ff47eacab9581947703d97ba7267235e99ae"},
    // A friend's name of 100 characters. Its line is too wide for the band at
    // 14 points and is set at 7 since long lines shrink to fit; the build
    // of 2026-12-12 cut it at the canvas's edge (ec3ab481...; this picture
    // with the band drawn again and the line printed at 14 points is that
    // one, byte for byte: nothing but the line changed).
    {repeated("Žiga ", 20), "Čedo", 6571077, 14, {2, 4, 5, 6, 8, 9, 12, 13, 14, 17, 18}, 39119, 722, 6, 23,
     "5c928c7ea4b57abc0b9e42b9d332c57b2d5b3bfe7d93f7bff277e0ba5990e1ac"},
};

// One test per pair, named after it, so that a failure says whose picture changed.
class GoldenPictures : public testing::TestWithParam<GoldenPicture> {};

TEST_P(GoldenPictures, NamesGiveTheirPicture) {
  const GoldenPicture& g = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("lumora-golden-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path picture = dir / "picture.bmp", recipe = dir / "recipe.json";
  const std::string command = std::string(LUMORA_RENDER_BIN) + " --friend " + shellQuoted(g.friendName) +
                              " --own " + shellQuoted(g.ownName) + " --out " + picture.string() + " --recipe >" +
                              recipe.string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  const auto r = nlohmann::json::parse(test::readFile(recipe));
  EXPECT_EQ(r["seed"].get<long>(), g.seed);
  EXPECT_EQ(r["palette"].get<int>(), g.palette);
  EXPECT_EQ(r["kinds"].get<std::vector<int>>(), g.kinds);
  EXPECT_EQ(r["draws"].get<long>(), g.draws);
  EXPECT_EQ(r["treeAxis"].get<int>(), g.treeAxis);
  EXPECT_EQ(r["deformationMode"].get<int>(), g.deformationMode);
  EXPECT_EQ(r["offsetModeRead"].get<int>(), g.offsetModeRead);
  EXPECT_EQ(sha256Hex(test::readFile(picture)), g.sha256);
  fs::remove_all(dir);
}

// "row3_Tomaz_Mojca": the row's number and the names in ASCII letters, as
// a test's name must be (the table's letters with a caron without it).
std::string testName(const testing::TestParamInfo<GoldenPicture>& info) {
  const auto letters = [](std::string name) {
    const std::pair<std::string_view, const char*> withoutCaron[] = {{"Č", "C"}, {"č", "c"}, {"Š", "S"},
                                                                     {"š", "s"}, {"Ž", "Z"}, {"ž", "z"}};
    for (const auto& [caron, plain] : withoutCaron)
      for (std::size_t at = name.find(caron); at != std::string::npos; at = name.find(caron))
        name.replace(at, caron.size(), plain);
    std::string kept;
    for (const unsigned char c : name)
      if (std::isalnum(c) && c < 0x80 && kept.size() < 12) kept += static_cast<char>(c);
    return kept;
  };
  return "row" + std::to_string(info.index + 1) + "_" + letters(info.param.friendName) + "_" +
         letters(info.param.ownName);
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenPictures, testing::ValuesIn(kGoldenPictures), testName);

}  // namespace
}  // namespace lumora
