/*
 * Checks the start-up state: prepareSession's fixed settings and prompt texts, and that startUp
 * makes a "wimgx" output folder under HOME, then keeps its files when run again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Startup.h"
#include "compose/Greeting.h"

namespace lumora {
namespace {

TEST(StartupTest, SettingsAfterStartUp) {
  auto s = std::make_unique<Session>();
  prepareSession(*s);
  EXPECT_EQ(s->sir, 900);
  EXPECT_EQ(s->vis, 675);
  EXPECT_EQ(s->sir1, 900);
  EXPECT_EQ(s->vis1, 675);
  EXPECT_EQ(s->nnn, 15);
  EXPECT_EQ(s->linepix, 1);
  EXPECT_EQ(s->colorr, 0);
  EXPECT_EQ(s->d1, 0);
  EXPECT_EQ(s->tt, "");
  EXPECT_EQ(s->t3, "VNESI IME PRIJATELJA");
  EXPECT_EQ(s->t1, "VNESI TVOJE IME");
  EXPECT_EQ(s->t2, "PROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)");
}

TEST(StartupTest, MakesTheOutputFolderAndLeavesAnExistingOneUntouched) {
  namespace fs = std::filesystem;
  // The process id in the name keeps concurrent test runs from sharing one home folder.
  const fs::path home = fs::temp_directory_path() / ("lumora-home-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const char* oldHome = std::getenv("HOME");
  const std::string saved = oldHome ? oldHome : "";
  // startUp reads HOME, so the output folder lands inside the temporary home.
  setenv("HOME", home.c_str(), 1);

  auto s = std::make_unique<Session>();
  startUp(*s);
  EXPECT_EQ(s->outputFolder, (home / "wimgx").string());
  EXPECT_TRUE(fs::is_directory(home / "wimgx"));
  // A file placed in the folder beforehand shows the second startUp leaves existing contents
  // alone.
  std::ofstream(home / "wimgx" / "GR-20170101093005.bmp") << "picture";
  auto again = std::make_unique<Session>();
  startUp(*again);
  EXPECT_TRUE(fs::exists(home / "wimgx" / "GR-20170101093005.bmp"));
  EXPECT_EQ(again->nnn, 15);

  // Only EXPECT checks come before this, so a failed check still reaches the restore of HOME and
  // the removal.
  setenv("HOME", saved.c_str(), 1);
  fs::remove_all(home);
}

}  // namespace
}  // namespace lumora
