// lumora-render from the outside: the recipe, the files it writes and its
// error exits.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <vector>
#include <cstdio>
#include <cstdint>
#include <string>

#include "raster/CardLayout.h"
#include "support/Files.h"
#include "support/RenderCommand.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

struct RenderRun {
  int exitCode;
  std::string out, err;
};

// Each test gets a fresh folder for the pictures and the captured output.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("lumora-render-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs lumora-render with the arguments (already quoted for the shell),
  // and with the environment's assignments when there are any.
  RenderRun render(const std::string& args, const std::string& environment = {}) {
    const std::string command = environment + " " + LUMORA_RENDER_BIN + " " + args + " >" + (dir_ / "out").string() +
                                " 2>" + (dir_ / "err").string();
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::readFile(dir_ / "out"), test::readFile(dir_ / "err")};
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A 24-bit bitmap's pixels as packed 0xRRGGBB, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

Pixels bmpPixels(const std::string& bytes) {
  const auto word = [&](std::size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                            static_cast<unsigned char>(bytes[at + 2]) << 16 | static_cast<unsigned char>(bytes[at + 3]) << 24);
  };
  Pixels p{word(18), word(22), {}};
  const std::size_t stride = (static_cast<std::size_t>(p.width) * 3 + 3) / 4 * 4;
  for (int y = 0; y < p.height; ++y) {
    const std::size_t row = 54 + static_cast<std::size_t>(p.height - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < p.width; ++x) {
      const auto* bgr = reinterpret_cast<const unsigned char*>(bytes.data() + row + static_cast<std::size_t>(x) * 3);
      p.rgb.push_back(std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0]);
    }
  }
  return p;
}

// A binary PPM ("P6 W H 255") as pdftoppm writes it.
Pixels ppmPixels(const std::string& bytes) {
  std::istringstream header(bytes);
  std::string magic;
  int maximum = 0;
  Pixels p;
  header >> magic >> p.width >> p.height >> maximum;
  const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
  for (std::size_t k = 0; k < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height); ++k) {
    const auto* rgb = reinterpret_cast<const unsigned char*>(bytes.data() + start + 3 * k);
    p.rgb.push_back(std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2]);
  }
  return p;
}

int largestChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

std::string shellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

TEST_F(RenderTest, RecipeOfAnaAndBo) {
  const RenderRun run = render("--friend Ana --own Bo --recipe");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no progress line when stderr is not a terminal
  const std::string& r = run.out;
  EXPECT_NE(r.find("{\"friend\":\"Ana\",\"own\":\"Bo\",\"codes\":[65,110,97,66,111],\"seed\":4399015,"),
            std::string::npos) << r;

  // Every field, in order, each with a value of its shape.
  const std::string n = R"(-?[0-9.e+-]+)";
  const std::string pair = "\\[" + n + "," + n + "\\]";
  const std::regex shape("\\{\"friend\":\"Ana\",\"own\":\"Bo\",\"codes\":\\[65,110,97,66,111\\],\"seed\":4399015,"
                         "\"variant\":0,\"greetingLanguage\":\"sl\",\"greetingText\":\"\","
                         "\"palette\":24,\"backgroundRow\":" + n +
                         ",\"bb\":\\[(" + n + ",){6}" + n + "\\],\"centres\":\\[" + pair + "," + pair + "," + pair +
                         "\\],\"kindAttempts\":[1-9][0-9]*,\"kinds\":\\[([0-9]+,)*[0-9]+\\],\"rounds\":" + n +
                         ",\"deformationMode\":" + n + ",\"offsetMode\":[123],\"offsetModeRead\":" + n +
                         ",\"armAngles\":\\[(" + n + ",){2}" + n + "\\],\"armLengths\":\\[(" + n + ",){2}" + n +
                         "\\],\"armIncrements\":\\[(" + n + ",){2}" + n + "\\],\"treeApexDepth\":" + n +
                         ",\"treeAxis\":" + n + ",\"lastBauble\":" + pair + ",\"draws\":[0-9]+,"
                         "\"greetingFonts\":\\[\"DejaVu Sans\"\\],\"missingGlyphs\":0,\"greetingPoints\":14,\"systemFonts\":false,\"algorithm\":1,"
                         "\"faces\":\\[(\\{\"family\":\"[A-Za-z ]+\",\"file\":\"[^\"]+\\.ttf\",\"sha256\":\"[0-9a-f]{64}\"\\},?){3}\\],"
                         "\"facesPinned\":true,\"freetype\":\"[0-9]+\\.[0-9]+\\.[0-9]+\"\\}\n");
  EXPECT_TRUE(std::regex_match(r, shape)) << r;

  // Kinds ascending; doubles with all their digits.
  std::smatch kinds;
  ASSERT_TRUE(std::regex_search(r, kinds, std::regex("\"kinds\":\\[([0-9,]+)\\]")));
  const std::string list = kinds[1].str() + ",";
  int last = 0;
  for (size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1) {
    const int kind = std::stoi(list.substr(at, comma - at));
    EXPECT_GT(kind, last);
    EXPECT_LE(kind, 23);
    last = kind;
  }
  EXPECT_TRUE(std::regex_search(r, std::regex("\"armAngles\":\\[[0-9]\\.[0-9]{15,17},"))) << r;
}

// Bytes that are not UTF-8 still give valid JSON, each bad byte as U+FFFD;
// the seed counts each as one character of code 63, as the window would. The
// friend's name ends in the first byte of "Ä", which the own name must not
// complete.
TEST_F(RenderTest, RecipeOfNamesThatAreNotUtf8IsValidJson) {
  const RenderRun run = render("--friend \"$(printf 'An\\377\\303')\" --own \"$(printf '\\204o')\" --recipe");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto r = nlohmann::json::parse(run.out);
  EXPECT_EQ(r["friend"], "An\uFFFD\uFFFD");
  EXPECT_EQ(r["own"], "\uFFFDo");
  EXPECT_EQ(r["codes"].get<std::vector<int>>(), (std::vector<int>{65, 110, 63, 63, 63, 111}));
}

// The faces of the greeting line and the characters none of them has.
TEST_F(RenderTest, RecipeNamesTheFacesOfTheGreetingLine) {
  struct Case {
    std::string args;
    std::vector<std::string> fonts;
  } cases[] = {
      {"--friend 张伟 --own Маша", {"DejaVu Sans", "Noto Sans CJK JP"}},
      {"--friend Ana --own Bo", {"DejaVu Sans"}},
      {"--friend Ana --own ''", {}},  // no line
  };
  for (const Case& c : cases) {
    const RenderRun run = render(c.args + " --recipe");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto r = nlohmann::json::parse(run.out);
    EXPECT_EQ(r["greetingFonts"].get<std::vector<std::string>>(), c.fonts) << c.args;
    EXPECT_EQ(r["missingGlyphs"], 0) << c.args;
  }
}

// The faces come from share/lumora/fonts beside the program's bin folder,
// the build folder's as the installed one's, and the recipe names each file.
// A program without them fails, naming the file, with nothing written.
TEST_F(RenderTest, TheFacesComeFromBesideTheProgram) {
  const RenderRun run = render("--friend Ana --own Bo --recipe");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto r = nlohmann::json::parse(run.out);
  const fs::path faces = fs::path(LUMORA_RENDER_BIN).parent_path().parent_path() / "share/lumora/fonts";
  std::vector<std::string> files;
  for (const auto& face : r["faces"]) files.push_back(face["file"].get<std::string>());
  EXPECT_EQ(files, (std::vector<std::string>{(faces / "DejaVuSans.ttf").string(),
                                              (faces / "LiberationSerif-Regular.ttf").string(),
                                              (faces / "LiberationSans-Regular.ttf").string()}));
  EXPECT_EQ(r["facesPinned"], true);

  fs::create_directories(path("bin"));
  fs::copy_file(LUMORA_RENDER_BIN, path("bin/lumora-render"));
  const std::string command = path("bin/lumora-render") + " --friend Ana --own Bo --out " + path("x.bmp") + " 2>" +
                              path("err");
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_NE(test::readFile(path("err")).find("cannot read the face " + path("share/lumora/fonts/DejaVuSans.ttf") +
                                             "; install lumora again"),
            std::string::npos) << test::readFile(path("err"));
  EXPECT_FALSE(fs::exists(path("x.bmp")));
}

// Fontconfig has no say in the pinned faces: where it maps the motifs'
// families and the greeting line's to other faces, the picture (one with
// kind 8's letters) is the same, and so is its recipe.
TEST_F(RenderTest, OtherFacesOfTheSameNamesChangeNoPicture) {
  const std::string conf = path("other-faces.conf");
  std::ofstream(conf) << R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype/noto</dir>
  <dir>/usr/share/fonts/opentype/noto</dir>
  <cachedir>)" << path("fontconfig-cache") << R"(</cachedir>
  <match><test name="family"><string>Times New Roman</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Noto Serif</string></edit></match>
  <match><test name="family"><string>Arial</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Noto Sans Mono</string></edit></match>
  <match><test name="family"><string>DejaVu Sans</string></test>
    <edit name="family" mode="assign" binding="strong"><string>Noto Sans</string></edit></match>
</fontconfig>
)";
  const std::string names = "--friend Tomaž --own Mojca --recipe --out ";
  const RenderRun packaged = render(names + path("packaged.bmp"));
  const RenderRun other = render(names + path("other.bmp"), "FONTCONFIG_FILE=" + conf);
  ASSERT_EQ(packaged.exitCode, 0) << packaged.err;
  ASSERT_EQ(other.exitCode, 0) << other.err;
  EXPECT_EQ(nlohmann::json::parse(other.out)["kinds"].get<std::vector<int>>()[4], 8);
  EXPECT_EQ(other.out, packaged.out);
  EXPECT_EQ(test::readFile(path("other.bmp")), test::readFile(path("packaged.bmp")));
  // The configuration does map them elsewhere.
  for (const char* family : {"Times New Roman", "Arial", "DejaVu Sans"}) {
    const int status = std::system(("FONTCONFIG_FILE=" + conf + " fc-match -f '%{family}' '" + family + "' >" +
                                    path("matched")).c_str());
    ASSERT_EQ(status, 0);
    EXPECT_EQ(test::readFile(path("matched")).find("Liberation"), std::string::npos) << family;
    EXPECT_EQ(test::readFile(path("matched")).find("DejaVu"), std::string::npos) << family;
  }
}

TEST_F(RenderTest, SameNamesWriteIdenticalFiles) {
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("a.png")).exitCode, 0);
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("b.png")).exitCode, 0);
  const std::string a = test::readFile(path("a.png"));
  EXPECT_EQ(a.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(a, test::readFile(path("b.png")));

  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("c.BMP")).exitCode, 0);
  const std::string c = test::readFile(path("c.BMP"));
  EXPECT_EQ(c.substr(0, 2), "BM");
  EXPECT_EQ(c.size(), 54u + 896 * 3 * 671);  // 24-bit rows of 2688 bytes need no padding
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5);  // a, b, c, out, err
}

// The picture is the same on any number of threads; a thread count in the
// environment that means nothing is said so, and the picture is made all the same.
TEST_F(RenderTest, ThreadsChangeNoPicture) {
  ASSERT_EQ(render("--friend Ana --own Bo --threads 1 --out " + path("one.bmp")).exitCode, 0);
  ASSERT_EQ(render("--friend Ana --own Bo --threads 3 --out " + path("three.bmp")).exitCode, 0);
  EXPECT_EQ(test::readFile(path("one.bmp")), test::readFile(path("three.bmp")));

  setenv("LUMORA_THREADS", "lots", 1);
  const RenderRun run = render("--friend Ana --own Bo --out " + path("default.bmp"));
  unsetenv("LUMORA_THREADS");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("LUMORA_THREADS=lots is not a whole number"), std::string::npos) << run.err;
  EXPECT_EQ(test::readFile(path("default.bmp")), test::readFile(path("one.bmp")));
}

TEST_F(RenderTest, ErrorExits) {
  fs::create_directories(dir_ / "taken.bmp");  // a folder where the picture should go
  struct Case { std::string args; int exitCode; const char* says; } cases[] = {
      {"--friend Ana --own Bo --out " + path("x.jpg"), 2, "unknown picture type"},
      {"--friend Ana --own Bo --out " + path("noext"), 2, "unknown picture type"},
      {"--friend " + std::string(101, 'x') + " --own Bo", 2, "at most 100 characters"},
      {"--friend Ana --own " + std::string(101, 'x'), 2, "at most 100 characters"},
      {"--friend Ana", 2, "--own is required"},
      {"--friend Ana --own Bo --colour red", 2, "unknown option --colour"},
      {"--friend Ana --friend Jan --own Bo", 2, "--friend"},
      {"--friend=Ana --own= --own=Bo", 2, "--own is given more than once"},
      {"--friend Ana --own Bo --recipe --recipe", 2, "--recipe is given more than once"},
      {"--friend Ana --own Bo --out ''", 2, "--out"},
      {"--friend --own Bo", 2, "--friend needs a value"},
      {"--friend Ana --own", 2, "--own"},
      {"--friend Ana --own Bo --threads 0", 2, "from 1 to 64"},
      {"--friend Ana --own Bo --threads two", 2, "from 1 to 64"},
      {"--friend Ana --own Bo --threads", 2, "--threads"},
      {"--friend Ana --own Bo --out " + path("missing/x.bmp"), 1, "cannot write"},
      {"--friend Ana --own Bo --out " + path("taken.bmp"), 1, "cannot write"},
  };
  for (const Case& c : cases) {
    const RenderRun run = render(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;  // no help text
    EXPECT_EQ(run.out, "") << c.args;
  }
  // Nothing was written, not even a part of a picture.
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_TRUE(entry.path().filename() == "out" || entry.path().filename() == "err" ||
                entry.path().filename() == "taken.bmp")
        << entry.path();
  EXPECT_TRUE(fs::is_empty(dir_ / "taken.bmp"));
}

// The command line answers as its peers do: the version, one line for a
// mistyped option with the one it most likely meant, and a command that
// would write nothing refused. Each line is the whole of what is printed.
TEST_F(RenderTest, CommandLineAnswers) {
  const std::string help = " (see lumora-render --help)\n";
  struct Case {
    std::string args;
    int exitCode;
    std::string err;  // the whole of it; nothing on standard output
  } cases[] = {
      {"--frend Ana --own Bo --out a.png", 2, "lumora-render: unknown option --frend: did you mean --friend?" + help},
      {"--friend=Ana --onw=Bo --out a.png", 2, "lumora-render: unknown option --onw: did you mean --own?" + help},
      {"-friend Ana --own Bo --out a.png", 2, "lumora-render: unknown option -friend: did you mean --friend?" + help},
      {"--friend Ana --own Bo --recpie", 2, "lumora-render: unknown option --recpie: did you mean --recipe?" + help},
      {"--friend Ana --own Bo --Out a.png", 2, "lumora-render: unknown option --Out: did you mean --out?" + help},
      {"--friend Ana --own Bo --sendto a@b.si", 2, "lumora-render: unknown option --sendto: did you mean --send-to?" + help},
      {"--friend Ana --own Bo --send-to a@b.si --password p", 2,
       "lumora-render: unknown option --password: did you mean --password-file?" + help},
      {"--friend Ana --own Bo --colour red", 2, "lumora-render: unknown option --colour" + help},
      {"--friend Ana Novak --own Bo --out a.png", 2, "lumora-render: unexpected argument Novak" + help},
      {"--friend Ana --own Bo", 2, "lumora-render: nothing to do: add --out FILE.png, --recipe or --send-to ADDRESS" + help},
      {"--from a.png", 2, "lumora-render: nothing to do: add --out FILE.png, --recipe or --send-to ADDRESS" + help},
      {"--friend Ana --own Bo --message Hej", 2, "lumora-render: --message needs --send-to or --list" + help},
      // A word with a line break is said on one line all the same.
      {"\"$(printf -- '--fr\\nend\\033')\" Ana --own Bo --out a.png", 2,
       "lumora-render: unknown option --fr\\nend\\x1b: did you mean --friend?" + help},
  };
  for (const Case& c : cases) {
    const RenderRun run = render(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  for (const std::string args : {"--version", "--friend Ana --own Bo --version"}) {
    const RenderRun run = render(args);
    EXPECT_EQ(run.exitCode, 0) << args;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("lumora-render [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << args << ": " << run.out;
    EXPECT_EQ(run.err, "") << args;
  }
}

// The help names every option once and says what a mail says without --message.
// --scale N repeats each pixel N times across and down: taking every Nth
// pixel gives the very picture back.
TEST_F(RenderTest, ALargerPictureShrinksBackToThePicture) {
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("one.bmp")).exitCode, 0);
  ASSERT_EQ(render("--friend Ana --own Bo --scale 2 --out " + path("two.bmp")).exitCode, 0);
  ASSERT_EQ(render("--friend Ana --own Bo --scale 3 --out " + path("three.png")).exitCode, 0);
  const Pixels one = bmpPixels(test::readFile(path("one.bmp")));
  const Pixels two = bmpPixels(test::readFile(path("two.bmp")));
  ASSERT_EQ(two.width, 2 * one.width);
  ASSERT_EQ(two.height, 2 * one.height);
  for (int y = 0; y < two.height; ++y)
    for (int x = 0; x < two.width; ++x)
      ASSERT_EQ(two.at(x, y), one.at(x / 2, y / 2)) << x << ", " << y;
  // A larger PNG still carries the names: made again from it, it is the picture one to one.
  ASSERT_EQ(render("--from " + path("three.png") + " --out " + path("again.bmp")).exitCode, 0);
  EXPECT_EQ(test::readFile(path("again.bmp")), test::readFile(path("one.bmp")));
  EXPECT_EQ(render("--friend Ana --own Bo --scale 5 --out " + path("five.bmp")).exitCode, 2);
  EXPECT_EQ(render("--friend Ana --own Bo --scale 2 --out " + path("card.pdf")).exitCode, 2);
  EXPECT_EQ(render("--friend Ana --own Bo --scale 2 --recipe").exitCode, 2);
}

// --out card.pdf: one A6 page, landscape, that shows the picture where the
// card layout puts it, and the message under it when there is one.
TEST_F(RenderTest, ACardIsOneA6PageThatHoldsThePicture) {
  if (std::system("command -v pdfinfo >/dev/null && command -v pdftoppm >/dev/null") != 0)
    GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("picture.bmp")).exitCode, 0);
  const RenderRun run = render("--friend Ana --own Bo --out " + path("card.pdf"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string info = shellOutput("pdfinfo " + path("card.pdf"));
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPage size: +420 x 297 pts"))) << info;  // A6 in whole points

  // The picture's area at 800 dpi: over four device pixels to a picture
  // pixel, where poppler copies an image's pixels without smoothing them (it
  // smooths below four), so that the centre of each picture pixel shows
  // exactly its colour: no tolerance is needed.
  const Pixels picture = bmpPixels(test::readFile(path("picture.bmp")));
  const CardBox box = cardLayout(picture.width, picture.height, false).picture;
  constexpr double kDotsPerPoint = 800.0 / 72;
  const int left = static_cast<int>(box.x * kDotsPerPoint), top = static_cast<int>(box.y * kDotsPerPoint);
  const int width = static_cast<int>(box.width * kDotsPerPoint) + 2, height = static_cast<int>(box.height * kDotsPerPoint) + 2;
  ASSERT_EQ(std::system(("pdftoppm -r 800 -singlefile -x " + std::to_string(left) + " -y " + std::to_string(top) + " -W " +
                         std::to_string(width) + " -H " + std::to_string(height) + " " + path("card.pdf") + " " + path("shown"))
                            .c_str()),
            0);
  const Pixels shown = ppmPixels(test::readFile(path("shown.ppm")));
  int unlike = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const int sx = static_cast<int>((box.x + (x + 0.5) * box.width / picture.width) * kDotsPerPoint) - left;
      const int sy = static_cast<int>((box.y + (y + 0.5) * box.height / picture.height) * kDotsPerPoint) - top;
      unlike += largestChannelDifference(shown.at(sx, sy), picture.at(x, y)) > 0;
    }
  EXPECT_EQ(unlike, 0);

  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("message.pdf") + " --message " +
                   test::shellQuoted("Draga {name},\nsrečno 2027!\n{own}")).exitCode, 0);
  const std::string text = shellOutput("pdftotext " + path("message.pdf") + " -");
  EXPECT_NE(text.find("Draga Ana,\nsrečno 2027!\nBo"), std::string::npos) << text;
}

TEST_F(RenderTest, HelpSaysTheDefaultMessage) {
  const RenderRun run = render("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.starts_with("Makes the greeting picture")) << run.out;
  EXPECT_NE(run.out.find("Usage: lumora-render [OPTIONS]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("without it, --send-to mails \"Srečno novo leto!\""), std::string::npos) << run.out;
  for (const char* option : {"--subject", "--message-file", "--scale", ".pdf"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace lumora
