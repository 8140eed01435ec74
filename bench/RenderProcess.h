// lumora-render run as a user runs it, from process start to exit, its output
// thrown away: the time it took and its peak memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace lumora {

struct ProcessRun {
  std::chrono::steady_clock::duration took;
  long peakRssKb;  // of the largest process: lumora-render or one of its workers
};

// Throws when lumora-render cannot start or does not exit with 0.
inline ProcessRun runRenderQuietly(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(LUMORA_RENDER_BIN)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  rusage usage{};
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  if (spawned == 0) wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string command = "lumora-render";
    for (const std::string& argument : arguments) command += " " + argument;
    throw std::runtime_error(command + " failed");
  }
  return {end - start, usage.ru_maxrss};
}

}  // namespace lumora
