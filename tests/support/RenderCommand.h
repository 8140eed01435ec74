// lumora-render run as a user runs it, in a fresh folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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

// lumora-render started in the background, its standard error in `log`.
inline pid_t startRender(const std::string& args, const fs::path& log) {
  const std::string command = std::string("exec ") + LUMORA_RENDER_BIN + " " + args + " >/dev/null 2>" +
                              shellQuoted(log.string()) + " </dev/null";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = -1;
  posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ);
  return pid;
}

// Waits for the process to end: its exit code, or -1 when a signal ended it.
inline int exitCodeOf(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits up to a minute for the condition, checking it every 20 ms.
template <typename Condition>
bool eventually(Condition condition) {
  for (int waited = 0; waited < 60000; waited += 20) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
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
