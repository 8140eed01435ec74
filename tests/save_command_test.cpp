#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "commands/Messages.h"
#include "commands/SaveCommand.h"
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
    s_->resultCanvas.line(0, 0, 900, 675, 0x0000FF);
    s_->pictureFinished = true;
  }
  void TearDown() override { fs::remove_all(root_); }

  // What savePicture writes for resultCanvas as it is now.
  std::string expectedBitmap() {
    const fs::path reference = root_ / "reference.bmp";
    EXPECT_TRUE(savePicture(s_->resultCanvas.image(), reference.string()));
    return test::readFile(reference);
  }

  fs::path root_;
  FixedClock clock_;
  std::unique_ptr<Session> s_ = test::freshSession();
};

std::size_t filesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Two saves in one second, or a picture of another window, never replace
// each other: each save writes a file of its own.
TEST_F(SaveCommandTest, WritesPicture4IntoANewFileNeverReplacingOne) {
  const fs::path older = root_ / "wimgx" / "GR-20170101093005.bmp";
  std::ofstream(older) << "an older picture of the same second";
  s_->imeslike = "GR-20161231235959";

  ASSERT_TRUE(savePictureCommand(*s_));
  EXPECT_EQ(s_->imeslike, "GR-20170101093005-2");
  EXPECT_EQ(s_->savedPicture, (root_ / "wimgx" / "GR-20170101093005-2.bmp").string());
  EXPECT_EQ(test::readFile(s_->savedPicture), expectedBitmap());
  EXPECT_EQ(test::readFile(older), "an older picture of the same second");

  ASSERT_TRUE(savePictureCommand(*s_));
  EXPECT_EQ(s_->imeslike, "GR-20170101093005-3");
  EXPECT_EQ(test::readFile(s_->savedPicture), expectedBitmap());
  EXPECT_EQ(filesIn(root_ / "wimgx"), 3u);  // and no temporary file
}

TEST_F(SaveCommandTest, NothingIsSavedBeforeTheFirstGreeting) {
  s_->pictureFinished = false;
  const Result saved = savePictureCommand(*s_);
  EXPECT_EQ(notSavedInSlovenian(s_->outputFolder, saved), "Najprej naredite voščilo z gumbom novo.");
  EXPECT_TRUE(fs::is_empty(root_ / "wimgx"));
  EXPECT_TRUE(s_->imeslike.empty());
}

TEST_F(SaveCommandTest, FolderThatHasGoneIsMadeAgain) {
  fs::remove_all(root_ / "wimgx");
  ASSERT_TRUE(savePictureCommand(*s_));
  EXPECT_EQ(s_->savedPicture, (root_ / "wimgx" / "GR-20170101093005.bmp").string());
  EXPECT_EQ(test::readFile(s_->savedPicture), expectedBitmap());
}

TEST_F(SaveCommandTest, FileInTheFoldersPlaceIsReportedInSlovenian) {
  const fs::path folder = root_ / "wimgx";
  fs::remove_all(folder);
  std::ofstream(folder) << "not a folder";

  const Result saved = savePictureCommand(*s_);
  EXPECT_FALSE(saved);
  EXPECT_EQ(notSavedInSlovenian(s_->outputFolder, saved), "Slika ni shranjena v " + folder.string() + ": mapa ne obstaja.");
  EXPECT_EQ(test::readFile(folder), "not a folder");
  EXPECT_TRUE(s_->savedPicture.empty());
}

// The send command mails the file saved for this picture, saving it only
// when there is none (yet, or any more).
TEST_F(SaveCommandTest, SendingReusesTheFileSavedForThisPicture) {
  const fs::path folder = root_ / "wimgx";
  s_->imeslike = "GR-20161231235959";  // the name the greeting made
  ASSERT_TRUE(savePictureForSending(*s_));
  EXPECT_EQ(s_->savedPicture, (folder / "GR-20161231235959.bmp").string());
  ASSERT_TRUE(savePictureForSending(*s_));
  EXPECT_EQ(filesIn(folder), 1u);

  ASSERT_TRUE(savePictureCommand(*s_));  // a save of the same picture: the send then takes its file
  const std::string saved = s_->savedPicture;
  ASSERT_TRUE(savePictureForSending(*s_));
  EXPECT_EQ(s_->savedPicture, saved);
  EXPECT_EQ(filesIn(folder), 2u);

  fs::remove(saved);  // the user removed it: it is saved again
  ASSERT_TRUE(savePictureForSending(*s_));
  EXPECT_EQ(s_->savedPicture, saved);
  EXPECT_EQ(test::readFile(saved), expectedBitmap());
}

}  // namespace
}  // namespace lumora
