// The desktop's mail program through xdg-email: a fake mail program,
// registered as the default mailto handler in a desktop of the test's own
// (XDG_CONFIG_HOME, XDG_DATA_HOME), records what it was given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "mail/MailProgram.h"
#include "commands/Messages.h"
#include "support/Files.h"
#include "mail/MailFailures.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using test::readFile;

class XdgEmailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xdg-email >/dev/null") != 0) GTEST_SKIP() << "xdg-email needs xdg-utils (scripts/packages.txt)";
    std::string pattern = (fs::temp_directory_path() / "lumora-xdg-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    fs::create_directories(folder / "data/applications");
    fs::create_directories(folder / "config");
    // A desktop of our own with no desktop environment of its own: xdg-email's generic way.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "MAILER", "BROWSER", "DBUS_SESSION_BUS_ADDRESS"})
      keep(name, nullptr);
    keep("DISPLAY", ":77");  // xdg-open looks for mailto handlers only with a display
    keep("XDG_CONFIG_HOME", (folder / "config").c_str());
    keep("XDG_DATA_HOME", (folder / "data").c_str());
    keep("XDG_DATA_DIRS", (folder / "data").c_str());
    picture = folder / "GR-20170101093005.bmp";
    std::ofstream(picture, std::ios::binary) << std::string("BM\0\x01\x02 picture", 14);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    if (!folder.empty()) fs::remove_all(folder);
  }

  void keep(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }

  // The fake mail program, made the default for mailto links.
  void registerMailProgram() {
    const fs::path program = folder / "fake-mail";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (folder / "given").string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    std::ofstream(folder / "data/applications/lumora-fake-mail.desktop")
        << "[Desktop Entry]\nType=Application\nName=Fake mail\nExec=" << program.string()
        << " %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(folder / "config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=lumora-fake-mail.desktop\n";
  }

  OutgoingMail mail() const { return {"", "bor@example.si", "", "voscilo", "Srečno, Bor!", {picture.string()}, {}}; }

  std::string given() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(folder / "given") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return readFile(folder / "given");
  }

  fs::path folder, picture;
  std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(XdgEmailTest, TheMailProgramGetsTheAddressTextAndPicture) {
  registerMailProgram();
  XdgEmailRoute route;
  const Result result = route.deliver(mail());
  ASSERT_TRUE(result) << reasonInEnglish(result);

  const std::string link = given();
  EXPECT_THAT(link, ::testing::StartsWith("mailto:bor@example.si?"));
  EXPECT_THAT(link, HasSubstr("subject=voscilo"));
  EXPECT_THAT(link, HasSubstr("body=Sre%C4%8Dno%2C%20Bor%21"));
  const size_t attach = link.find("attach=");
  ASSERT_NE(attach, std::string::npos) << link;
  std::string path = link.substr(attach + 7);
  path = path.substr(0, path.find_first_of("&\n"));
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  EXPECT_EQ(path, picture.string());
  EXPECT_EQ(readFile(path), readFile(picture));
}

// A mail program cannot show the picture in the text: it gets the PNG as a
// file of its own, named as the picture, that is still there after the call.
TEST_F(XdgEmailTest, TheShownPictureIsGivenAsAPngFile) {
  registerMailProgram();
  OutgoingMail shown = mail();
  shown.attachments.clear();
  shown.picture = {std::string("\x89PNG\r\n\x1a\n picture", 16), "GR-20170101093005.png", "Novoletno voščilo za Bor od Ana"};
  XdgEmailRoute route;
  const Result result = route.deliver(shown);
  ASSERT_TRUE(result) << reasonInEnglish(result);

  const std::string link = given();
  const size_t attach = link.find("attach=");
  ASSERT_NE(attach, std::string::npos) << link;
  std::string path = link.substr(attach + 7);
  path = path.substr(0, path.find_first_of("&\n"));
  if (path.rfind("file://", 0) == 0) path = path.substr(7);
  EXPECT_EQ(fs::path(path).filename(), "GR-20170101093005.png");
  EXPECT_EQ(readFile(path), shown.picture.png);
  fs::remove_all(fs::path(path).parent_path());
}

TEST_F(XdgEmailTest, NoMailProgramIsSaid) {
  XdgEmailRoute route;
  const Result result = route.deliver(mail());
  EXPECT_EQ(result.failure, MailFailure::MailProgramFailed);
  EXPECT_THAT(reasonInSlovenian(result), HasSubstr("poštnega programa ni bilo mogoče odpreti"));
}

}  // namespace
}  // namespace lumora
