// The mail password of lumora-render's --password-file: the file's content
// as an editor saves it, from a regular file only its owner may read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/CommandLineMail.h"
#include "support/RenderCommand.h"
#include "commands/CommandFailures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

class PasswordFileTest : public ::testing::Test {
 protected:
  void SetUp() override { scratch_ = test::freshFolder("password-file"); }
  void TearDown() override { fs::remove_all(scratch_); }

  std::string written(const std::string& content, mode_t mode = 0600) {
    const fs::path path = scratch_ / "password";
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), mode);
    return path.string();
  }

  fs::path scratch_;
};

// One line end, as Unix or Windows editors leave it, is no part of the
// password; anything else is.
TEST_F(PasswordFileTest, OneLineEndIsLeftOut) {
  struct Case { std::string content, password; } cases[] = {
      {"secret", "secret"},       {"secret\n", "secret"},      {"secret\r\n", "secret"},
      {"secret\n\n", "secret\n"}, {"secret\r", "secret\r"},    {" secret \r\n", " secret "},
  };
  for (const Case& c : cases) {
    std::string password;
    ASSERT_TRUE(readPasswordFile(written(c.content), password)) << c.content;
    EXPECT_EQ(password, c.password);
  }
}

TEST_F(PasswordFileTest, WhatIsNoPrivateFileIsRefused) {
  ASSERT_EQ(::mkfifo((scratch_ / "pipe").c_str(), 0600), 0);
  fs::create_directory(scratch_ / "folder");
  ::chmod((scratch_ / "folder").c_str(), 0700);
  struct Case { std::string path; Failure failure; } cases[] = {
      {written("secret\n", 0644), CommandFailure::PasswordFileUnsafe},
      {(scratch_ / "folder").string(), Failure::IsAFolder},
      {(scratch_ / "pipe").string(), Failure::NotARegularFile},  // which would wait for a writer for ever
      {(scratch_ / "missing").string(), CommandFailure::PasswordFileUnreadable},
  };
  for (const Case& c : cases) {
    std::string password = "untouched";
    const Result read = readPasswordFile(c.path, password);
    EXPECT_EQ(read.failure, c.failure) << c.path;
    EXPECT_EQ(password, "untouched");
  }
}

}  // namespace
}  // namespace lumora
