// Pictures that carry their names: the notes in every PNG lumora-render
// writes, and the same picture made again from them with --from.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/RenderCommand.h"
#include "commands/GreetingNotes.h"
#include "raster/Png.h"
#include "raster/RasterFailures.h"

namespace lumora {
namespace {

using test::readFile;
using test::shellQuoted;

// The type of the chunk whose data starts with the keyword, or "" when none does.
std::string chunkTypeOf(const std::string& png, const std::string& keyword) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
                          (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    if (png.compare(at + 8, keyword.size() + 1, keyword + '\0') == 0) return png.substr(at + 4, 4);
    at += 12 + length;
  }
  return "";
}

class PictureNotesTest : public test::RenderCommandTest {};

// Each pair of names is written into its PNG as it was given, whether it is
// ASCII, other UTF-8 or no UTF-8 at all, and --from makes the same file again.
TEST_F(PictureNotesTest, APictureMadeAgainFromItsNotesIsTheSameFile) {
  struct Case { std::string friendName, ownName, friendChunk; } cases[] = {
      {"Ana", "Bo", "tEXt"},
      {"Špela Kovač", "Žiga", "iTXt"},
      {"An\xFF\xC4", "", "tEXt"},  // bytes that are no UTF-8: kept as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.friendName);
    ASSERT_EQ(render("--friend " + shellQuoted(c.friendName) + " --own " + shellQuoted(c.ownName) + " --out " +
                     path("first.png") + " --recipe").exitCode, 0);
    const ReadGreetingNames read = greetingNamesOf(path("first.png"));
    ASSERT_TRUE(read.result) << read.result.details;
    EXPECT_EQ(read.names.friendName, c.friendName);
    EXPECT_EQ(read.names.ownName, c.ownName);
    EXPECT_EQ(read.names.version, programVersion());
    EXPECT_EQ(chunkTypeOf(readFile(path("first.png")), "lumora friend"), c.friendChunk);

    const test::RenderRun again = render("--from " + path("first.png") + " --out " + path("again.png"));
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(readFile(path("again.png")), readFile(path("first.png")));
  }
  // The seed as the recipe says.
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("ana.png")).exitCode, 0);
  EXPECT_EQ(greetingNamesOf(path("ana.png")).names.seed, 4399015);
}

// A bitmap made from a PNG's names is the bitmap of the names themselves.
TEST_F(PictureNotesTest, ABitmapFromAPictureEqualsTheBitmapOfItsNames) {
  ASSERT_EQ(render("--friend Tomaž --own Mojca --out " + path("t.png")).exitCode, 0);
  ASSERT_EQ(render("--friend Tomaž --own Mojca --out " + path("direct.bmp")).exitCode, 0);
  ASSERT_EQ(render("--from " + path("t.png") + " --out " + path("from.bmp")).exitCode, 0);
  EXPECT_EQ(readFile(path("from.bmp")), readFile(path("direct.bmp")));
}

// The greeting line's year travels with the picture: made again in another
// year, the picture still wishes luck for the year it did. A picture of
// another version is made, with a word that it may differ.
TEST_F(PictureNotesTest, TheYearOfTheGreetingTravelsWithIt) {
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("now.png")).exitCode, 0);
  const GreetingNames names = greetingNamesOf(path("now.png")).names;
  PictureNotes notes = readPngNotes(path("now.png")).notes;
  for (PictureNote& note : notes)
    if (note.keyword == "lumora year") note.text = std::to_string(names.year - 5);
    else if (note.keyword == "Software") note.text = "lumora 0.9";
  const Snapshot white{896, 671, std::vector<Colour>(896 * 671, 0xFFFFFF)};
  ASSERT_TRUE(savePicture(white, path("older.png"), ImageFormat::Png, notes));

  const test::RenderRun older = render("--from " + path("older.png") + " --out " + path("older-again.png"));
  ASSERT_EQ(older.exitCode, 0);
  EXPECT_NE(older.err.find("was made by lumora 0.9, this is " + std::string(programVersion()) + ": the picture may differ"),
            std::string::npos) << older.err;
  ASSERT_EQ(render("--from " + path("now.png") + " --out " + path("now-again.png")).exitCode, 0);
  EXPECT_EQ(greetingNamesOf(path("older-again.png")).names.year, names.year - 5);
  EXPECT_NE(readFile(path("older-again.png")), readFile(path("now-again.png")));  // the line differs
}

TEST_F(PictureNotesTest, PicturesWithoutNamesAreRefused) {
  const Snapshot white{4, 3, std::vector<Colour>(12, 0xFFFFFF)};
  ASSERT_TRUE(savePicture(white, path("foreign.png"), ImageFormat::Png));
  ASSERT_TRUE(savePicture(white, path("no-seed.png"), ImageFormat::Png,
                          {{"lumora friend", "Ana"}, {"lumora own", "Bo"}, {"lumora seed", "12x"}, {"lumora year", "2027"}}));
  ASSERT_TRUE(savePicture(white, path("long-name.png"), ImageFormat::Png,
                          {{"lumora friend", std::string(101, 'a')}, {"lumora own", "Bo"}, {"lumora seed", "1"}, {"lumora year", "2027"}}));
  // Choices no greeting could have had.
  const PictureNotes names = {{"lumora friend", "Ana"}, {"lumora own", "Bo"}, {"lumora seed", "4399015"}, {"lumora year", "2027"}};
  const struct {
    const char* file;
    PictureNote note;
  } garbled[] = {
      {"language.png", {"lumora greeting language", "de"}},
      {"text.png", {"lumora greeting text", "Hi {name}"}},
      {"variant.png", {"lumora variant", "-1"}},
      {"variant-word.png", {"lumora variant", "two"}},
  };
  for (const auto& g : garbled) {
    PictureNotes notes = names;
    notes.push_back(g.note);
    ASSERT_TRUE(savePicture(white, path(g.file), ImageFormat::Png, notes));
  }
  ASSERT_TRUE(savePicture(white, path("picture.bmp"), ImageFormat::Bmp));
  test::writeFile(path("cut.png"), readFile(path("no-seed.png")).substr(0, 40));

  struct Case { std::string file, says; } cases[] = {
      {"foreign.png", "foreign.png does not say whose greeting it is"},
      {"no-seed.png", "no-seed.png does not say whose greeting it is"},
      {"long-name.png", "long-name.png does not say whose greeting it is"},  // no prompt takes a name that long
      {"language.png", "language.png does not say whose greeting it is"},
      {"text.png", "text.png does not say whose greeting it is"},
      {"variant.png", "variant.png does not say whose greeting it is"},
      {"variant-word.png", "variant-word.png does not say whose greeting it is"},
      {"picture.bmp", "picture.bmp is not a PNG picture"},
      {"cut.png", "cut.png is not a PNG picture"},
      {"missing.png", "No such file or directory"},
  };
  for (const Case& c : cases) {
    const test::RenderRun run = render("--from " + path(c.file) + " --out " + path("copy.png"));
    EXPECT_EQ(run.exitCode, 1) << c.file;
    EXPECT_NE(run.err.find("cannot make the greeting of " + path(c.file) + " again"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(test::fs::exists(path("copy.png")));
  }
  EXPECT_EQ(render("--from " + path("foreign.png") + " --friend Ana").exitCode, 2);
}

// A 1 by 1 PNG with the texts as they are given, compressed or not; libpng
// jumps back to the setjmp on an error, so nothing here needs a destructor.
bool writeTexts(png_structp png, png_infop info, std::FILE* file, std::vector<png_text>& texts) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_byte pixel[3] = {0x33, 0x66, 0x99};
  png_bytep rows[1] = {pixel};
  png_init_io(png, file);
  png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// A crafted PNG costs bounded memory however its notes inflate: a note of
// megabytes (from a few kilobytes of zTXt) is left out, and only so many
// notes are kept. Before the bounds, 100 such notes took 1.5 GB.
TEST(PngNotesTest, CraftedNotesAreBounded) {
  const std::string path =
      (test::fs::temp_directory_path() / ("lumora-crafted-notes-" + std::to_string(::getpid()) + ".png")).string();
  std::vector<std::string> keys = {"lumora friend", "lumora own", "lumora seed", "lumora year"};
  std::vector<std::string> values = {"Ana", "Bo", "4399015", "2027"};
  for (int k = 0; k < 8; ++k) {
    keys.push_back("inflated " + std::to_string(k));
    values.push_back(std::string(2'000'000, 'a'));
  }
  for (int k = 0; k < 150; ++k) {
    keys.push_back("note " + std::to_string(k));
    values.push_back("x");
  }
  std::vector<png_text> texts(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    texts[k] = {};
    texts[k].compression = values[k].size() > 100 ? PNG_TEXT_COMPRESSION_zTXt : PNG_TEXT_COMPRESSION_NONE;
    texts[k].key = keys[k].data();
    texts[k].text = values[k].data();
    texts[k].text_length = values[k].size();
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const bool written = writeTexts(png, info, file, texts);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  ASSERT_TRUE(written);
  EXPECT_LT(test::fs::file_size(path), 100'000u);

  const PngNotes read = readPngNotes(path);
  ASSERT_TRUE(read.result);
  EXPECT_LE(read.notes.size(), static_cast<std::size_t>(kMaxPngNotes));
  EXPECT_GE(read.notes.size(), static_cast<std::size_t>(kMaxPngNotes) - 10);  // the small ones up to the bound
  for (const PictureNote& note : read.notes) EXPECT_LE(note.text.size(), kMaxPngChunkBytes) << note.keyword;
  const ReadGreetingNames names = greetingNamesOf(path);
  ASSERT_TRUE(names.result);
  EXPECT_EQ(names.names.friendName, "Ana");
  EXPECT_EQ(names.names.ownName, "Bo");
  test::fs::remove(path);
}

// libpng allocates what a chunk claims before reading it: a note whose
// header claims 352 MB in a file of 300 bytes took that memory, zeroed,
// before the file ran out. Now it is refused before libpng reads it.
TEST(PngNotesTest, ANoteThatClaimsTooMuchIsRefused) {
  const std::string path =
      (test::fs::temp_directory_path() / ("lumora-claiming-note-" + std::to_string(::getpid()) + ".png")).string();
  const Snapshot white{1, 1, {0xFFFFFF}};
  ASSERT_TRUE(savePicture(white, path, ImageFormat::Png, {{"lumora friend", "Ana"}, {"Software", "lumora 1.0.0"}}));
  std::string png = readFile(path);
  const std::size_t software = png.find("tEXtSoftware");
  ASSERT_NE(software, std::string::npos);
  png.replace(software - 4, 4, std::string("\x15\x00\x00\x00", 4));
  test::writeFile(path, png);

  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_EQ(readPngNotes(path).result.failure, RasterFailure::NotAPicture);
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kB more at the peak";
  test::fs::remove(path);
}

// Bitmaps stay as they were: no notes, the same bytes as ever (the golden
// pictures hold their hashes).
TEST_F(PictureNotesTest, BitmapsCarryNothing) {
  ASSERT_EQ(render("--friend Ana --own Bo --out " + path("a.bmp")).exitCode, 0);
  EXPECT_EQ(readFile(path("a.bmp")).size(), 54u + 896 * 3 * 671);
}

}  // namespace
}  // namespace lumora
