// Picture files written safely: a failed save leaves the old file as it was
// and nothing else behind, a save never writes through a link nor over a
// user's file of a similar name, and a replaced file keeps its permissions.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "raster/PictureFiles.h"
#include "support/Files.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& content, mode_t mode) {
  std::ofstream(path, std::ios::binary) << content;
  ::chmod(path.c_str(), mode);
}

mode_t modeOf(const fs::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A small picture: a 4 x 3 bitmap is 90 bytes, with its header.
Snapshot smallPicture() { return {4, 3, std::vector<Colour>(12, 0x336699)}; }

// A folder of its own for each test. The tests run as root, whom permissions
// do not stop: a read-only folder and a full disk are small tmpfs mounts, and
// a test that may not mount is skipped with its reason.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumora-files-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    folder_ = root_ / "wimgx";
    fs::create_directory(folder_);
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    fs::remove_all(root_);
  }

  // folder_ becomes a tmpfs of the given options; the reason when it cannot.
  std::string mountTmpfs(const char* options) {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options) != 0)
      return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    mounted_ = true;
    return {};
  }
  std::string remountReadOnly() {
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("cannot make the tmpfs read-only: ") + std::strerror(errno);
    return {};
  }

  fs::path root_, folder_;
  bool mounted_ = false;
};

// What the bitmap of smallPicture looks like in a file.
std::string smallBitmap(const fs::path& scratch) {
  EXPECT_TRUE(savePicture(smallPicture(), scratch.string()));
  return test::readFile(scratch);
}

TEST_F(FilesTest, ReplacingKeepsPermissionsAndTouchesNoOtherFile) {
  const std::string picture = smallBitmap(root_ / "reference.bmp");
  const fs::path target = folder_ / "x.bmp";
  writeFile(target, "old picture", 0600);
  writeFile(folder_ / "x.bmp.part", "the user's own file", 0644);  // the name older versions wrote to
  writeFile(root_ / "elsewhere", "another file", 0644);
  fs::create_symlink(root_ / "elsewhere", folder_ / "x.bmp.tmp");

  ASSERT_TRUE(savePicture(smallPicture(), target.string()));
  EXPECT_EQ(test::readFile(target), picture);
  EXPECT_EQ(modeOf(target), 0600u);
  EXPECT_EQ(test::readFile(folder_ / "x.bmp.part"), "the user's own file");
  EXPECT_EQ(test::readFile(root_ / "elsewhere"), "another file");
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"x.bmp", "x.bmp.part", "x.bmp.tmp"}));
}

TEST_F(FilesTest, LinkInTheTargetsPlaceIsReplacedNotWrittenThrough) {
  writeFile(root_ / "elsewhere", "another file", 0644);
  fs::create_symlink(root_ / "elsewhere", folder_ / "x.bmp");
  ASSERT_TRUE(savePicture(smallPicture(), (folder_ / "x.bmp").string()));
  EXPECT_FALSE(fs::is_symlink(folder_ / "x.bmp"));
  EXPECT_EQ(test::readFile(root_ / "elsewhere"), "another file");
}

TEST_F(FilesTest, NameOfTheLongestLengthIsSaved) {
  const fs::path target = folder_ / (std::string(251, 'g') + ".bmp");  // 255 bytes, the most a name may have
  ASSERT_TRUE(savePicture(smallPicture(), target.string()));
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{target.filename().string()});
}

// The ways a save can fail part-way; each leaves the old file's bytes and
// permissions and nothing else.
struct FailedSave {
  const char* what;
  const char* tmpfsOptions;  // the folder is a tmpfs of these options; nullptr: a plain folder
  bool readOnly;             // the tmpfs is made read-only once the old file is in it
  rlim_t sizeLimit;          // a file-size limit (ulimit -f) in bytes; 0: none
  Failure expected;
};

const FailedSave kFailedSaves[] = {
    {"file-size limit", nullptr, false, 60, Failure::FileTooLarge},
    {"read-only folder", "size=1m", true, 0, Failure::NotWritable},
    {"full disk", "size=8k", false, 0, Failure::DiskFull},
};

void PrintTo(const FailedSave& c, std::ostream* out) { *out << c.what; }

class FailedSaveTest : public FilesTest, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaveTest, LeavesTheOldFileAndNoTemporaryOne) {
  const FailedSave& c = GetParam();
  if (c.tmpfsOptions)
    if (const std::string why = mountTmpfs(c.tmpfsOptions); !why.empty()) GTEST_SKIP() << why;
  writeFile(folder_ / "x.bmp", "old picture", 0640);
  const std::set<std::string> before = namesIn(folder_);
  if (c.readOnly)
    if (const std::string why = remountReadOnly(); !why.empty()) GTEST_SKIP() << why;
  rlimit unlimited{};
  ::getrlimit(RLIMIT_FSIZE, &unlimited);
  if (c.sizeLimit) {
    rlimit limit = unlimited;
    limit.rlim_cur = c.sizeLimit;  // room for the old file, not for the picture
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  const Snapshot large{896, 671, std::vector<Colour>(896 * 671, 0x102030)};
  const Result saved = savePicture(large, (folder_ / "x.bmp").string());
  ::setrlimit(RLIMIT_FSIZE, &unlimited);

  EXPECT_EQ(saved.failure, c.expected);
  EXPECT_EQ(test::readFile(folder_ / "x.bmp"), "old picture");
  EXPECT_EQ(modeOf(folder_ / "x.bmp"), 0640u);
  EXPECT_EQ(namesIn(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(Files, FailedSaveTest, ::testing::ValuesIn(kFailedSaves),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (ch == ' ' || ch == '-') ch = '_';
                           return name;
                         });

TEST_F(FilesTest, MissingFolderIsReported) {
  const Result saved = savePicture(smallPicture(), (root_ / "gone" / "x.bmp").string());
  EXPECT_EQ(saved.failure, Failure::FolderMissing);
  EXPECT_EQ(namesIn(root_), std::set<std::string>{"wimgx"});
}

// A new picture takes the first free name of stem, stem-2, stem-3...; a name
// is taken by a file or by a link, even one that leads nowhere.
TEST_F(FilesTest, NewPictureTakesTheFirstFreeName) {
  const std::string picture = smallBitmap(root_ / "reference.bmp");
  writeFile(folder_ / "GR-1.bmp", "a picture of the same second", 0644);
  fs::create_symlink(root_ / "nowhere", folder_ / "GR-1-2.bmp");

  const NewFile third = saveNewPicture(smallPicture(), folder_.string(), "GR-1");
  ASSERT_TRUE(third.result);
  EXPECT_EQ(third.path, (folder_ / "GR-1-3.bmp").string());
  EXPECT_EQ(test::readFile(third.path), picture);
  EXPECT_EQ(modeOf(third.path) & 0600u, 0600u);
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
  EXPECT_EQ(test::readFile(folder_ / "GR-1.bmp"), "a picture of the same second");

  const NewFile fourth = saveNewPicture(smallPicture(), folder_.string(), "GR-1");
  EXPECT_EQ(fourth.path, (folder_ / "GR-1-4.bmp").string());
  EXPECT_EQ(namesIn(folder_), (std::set<std::string>{"GR-1.bmp", "GR-1-2.bmp", "GR-1-3.bmp", "GR-1-4.bmp"}));
}

TEST_F(FilesTest, NewPictureThatCannotBeWrittenLeavesNothing) {
  if (const std::string why = mountTmpfs("size=8k"); !why.empty()) GTEST_SKIP() << why;
  const Snapshot large{896, 671, std::vector<Colour>(896 * 671, 0x102030)};
  const NewFile saved = saveNewPicture(large, folder_.string(), "GR-1");
  EXPECT_EQ(saved.result.failure, Failure::DiskFull);
  EXPECT_TRUE(saved.path.empty());
  EXPECT_TRUE(namesIn(folder_).empty());
}

// Only a regular file is read: a folder and a pipe are named for what they
// are, and a pipe is refused without waiting for a writer that never comes.
TEST_F(FilesTest, OnlyRegularFilesAreRead) {
  writeFile(folder_ / "list.csv", "name\nAna\n", 0644);
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
  fs::create_symlink(root_ / "pipe", folder_ / "link-to-pipe");
  struct Case { fs::path path; std::size_t most; Failure failure; } cases[] = {
      {folder_ / "list.csv", 100, Failure::None},
      {folder_, 100, Failure::IsAFolder},
      {root_ / "pipe", 100, Failure::NotARegularFile},
      {folder_ / "link-to-pipe", 100, Failure::NotARegularFile},
      {"/dev/zero", 100, Failure::NotARegularFile},
      {folder_ / "list.csv", 8, Failure::FileTooLargeToRead},
      {folder_ / "missing.csv", 100, Failure::FileError},
  };
  for (const Case& c : cases) {
    std::string bytes;
    const Result read = readRegularFile(c.path.string(), c.most, bytes);
    EXPECT_EQ(read.failure, c.failure) << c.path;
    if (read) {
      EXPECT_EQ(bytes, "name\nAna\n");
    }
  }
}

// Folders are made with their parents; what stands in the way is named.
TEST_F(FilesTest, FoldersAndWhatStandsInTheirWay) {
  writeFile(root_ / "file", "x", 0644);
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  fs::create_symlink(folder_, root_ / "link-to-folder");
  struct Case { fs::path path; Failure failure; fs::path named; } cases[] = {
      {root_ / "a" / "b" / "c", Failure::None, {}},
      {folder_, Failure::None, {}},
      {root_ / "link-to-folder", Failure::None, {}},
      {root_ / "file", Failure::NotAFolder, root_ / "file"},
      {root_ / "dangling", Failure::LinkToMissingFolder, root_ / "dangling"},
      {root_ / "dangling" / "inside", Failure::LinkToMissingFolder, root_ / "dangling"},
  };
  for (const Case& c : cases) {
    const Result made = makeFolders(c.path.string());
    EXPECT_EQ(made.failure, c.failure) << c.path;
    if (made) {
      EXPECT_TRUE(fs::is_directory(c.path)) << c.path;
    } else {
      EXPECT_EQ(made.details, c.named.string());
    }
  }
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
}

}  // namespace
}  // namespace lumora
