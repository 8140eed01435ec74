#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output/Messages.h"
#include "output/SaveCommand.h"
#include "support/Files.h"
#include "support/FreshSession.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// 1 January 2017, 09:30:05, which names a picture GR-20170101093005.
class FixedClock final : public Clock {
 public:
  LocalTime now() const override { return {2017, 1, 1, 9, 30, 5}; }
};

// A session whose output folder is a fresh temporary one, with a clock that stands still.
class SaveCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("lumora-save-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "wimgx");
    s_->outputFolder = (root_ / "wimgx").string();
    s_->clock = &clock_;
    s_->Picture4.line(0, 0, 900, 675, 0x0000FF);
  }
  void TearDown() override { fs::remove_all(root_); }

  // What savePicture writes for Picture4 as it is now.
  std::string expectedBitmap() {
    const fs::path reference = root_ / "reference.bmp";
    EXPECT_TRUE(savePicture(s_->Picture4.image(), reference.string()));
    return test::readFile(reference);
  }

  fs::path root_;
  FixedClock clock_;
  std::unique_ptr<Session> s_ = test::freshSession();
};

TEST_F(SaveCommandTest, WritesPicture4UnderAFreshNameReplacingAnOldFile) {
  const fs::path file = root_ / "wimgx" / "GR-20170101093005.bmp";
  std::ofstream(file) << "an older picture of the same second";
  s_->imeslike = "GR-20161231235959";

  ASSERT_TRUE(savePictureCommand(*s_));
  EXPECT_EQ(s_->imeslike, "GR-20170101093005");
  EXPECT_EQ(savedPicturePath(*s_), file.string());
  EXPECT_EQ(test::readFile(file), expectedBitmap());
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "wimgx"), fs::directory_iterator()), 1);
}

TEST_F(SaveCommandTest, SaysInSlovenianWhyNothingWasSaved) {
  struct Case {
    const char* what;
    void (*prepare)(const fs::path& folder);
  } cases[] = {
      {"the folder is missing", [](const fs::path& folder) { fs::remove_all(folder); }},
      {"a file stands where the folder should be",
       [](const fs::path& folder) {
         fs::remove_all(folder);
         std::ofstream(folder) << "not a folder";
       }},
  };
  for (const Case& c : cases) {
    const fs::path folder = root_ / "wimgx";
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.prepare(folder);

    const Result saved = savePictureCommand(*s_);
    EXPECT_FALSE(saved) << c.what;
    EXPECT_EQ(notSavedInSlovenian(s_->outputFolder, saved), "Slika ni shranjena v " + folder.string() + ": mapa ne obstaja.") << c.what;
    EXPECT_FALSE(fs::is_directory(folder)) << c.what;
  }
}

}  // namespace
}  // namespace lumora
