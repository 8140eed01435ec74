// lumora-render run as a user runs it, in a fresh folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Files.h"

namespace lumora::test {

namespace fs = std::filesystem;

inline void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct RenderRun {
  int exitCode;
  std::string out, err;
};

// Runs lumora-render (the build's, unless another copy is named) with the
// arguments (already quoted for the shell), its output caught in files of the
// scratch folder for the while.
inline RenderRun runRender(const std::string& args, const fs::path& scratch, const fs::path& program = LUMORA_RENDER_BIN) {
  const std::string command = program.string() + " " + args + " >" + (scratch / "stdout").string() +
                              " 2>" + (scratch / "stderr").string() + " </dev/null";
  const int status = std::system(command.c_str());
  RenderRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(scratch / "stdout"), readFile(scratch / "stderr")};
  fs::remove(scratch / "stdout");
  fs::remove(scratch / "stderr");
  return run;
}

// A fresh folder of its own.
inline fs::path freshFolder(const std::string& purpose) {
  static std::atomic<int> count{0};
  const fs::path dir = fs::temp_directory_path() /
                       ("lumora-" + purpose + "-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A fresh folder per test for the files lumora-render reads and writes.
class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = freshFolder("test"); }
  void TearDown() override { fs::remove_all(dir_); }

  RenderRun render(const std::string& args) { return runRender(args, dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

}  // namespace lumora::test
