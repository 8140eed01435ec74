// The test mail server (tests/support/smtp_server.py, on Debian's aiosmtpd) in a
// process of its own, on 127.0.0.1, for as long as the object lives.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace lumora::test {

inline constexpr const char* kSystemPython = "/usr/bin/python3";  // Debian's, with Debian's modules

// Why the test server cannot run here, or empty when it can.
inline std::string smtpServerMissing() {
  if (std::system((std::string(kSystemPython) + " -c 'import aiosmtpd' 2>/dev/null").c_str()) != 0)
    return "the test mail server needs python3-aiosmtpd (scripts/packages.txt)";
  if (std::system("command -v openssl >/dev/null") != 0) return "the test certificates need openssl";
  return {};
}

class SmtpServer {
 public:
  // Starts the server with its certificates in `folder`; ready() tells whether it listens.
  explicit SmtpServer(const std::filesystem::path& folder) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string script = std::string(LUMORA_TEST_SOURCE_DIR) + "/support/smtp_server.py";
    std::string python = kSystemPython, dir = folder.string();
    char* argv[] = {python.data(), const_cast<char*>(script.c_str()), dir.data(), nullptr};
    const bool started = posix_spawn(&pid_, kSystemPython, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    if (started) readPorts(out[0]);
    ::close(out[0]);
  }

  ~SmtpServer() {
    if (input_ >= 0) ::close(input_);  // the server ends when its input closes
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool ready() const { return !info_.is_null(); }
  int port(const char* server) const { return info_.at(server).get<int>(); }
  std::string caFile() const { return info_.at("ca").get<std::string>(); }
  // The folder that stands in for the system's trust store: the test CA alone.
  std::string systemCaFolder() const { return info_.at("system_cas").get<std::string>(); }
  // The port of the server, "starttls" or "tls", that presents a chain of make_certificates.
  int chainPort(const std::string& chain, const char* server) const {
    return info_.at("chains").at(chain).at(server).get<int>();
  }

  // What the server logged so far: AUTH commands, messages taken, connections dropped.
  std::vector<nlohmann::json> events() const {
    std::vector<nlohmann::json> list;
    std::ifstream in(info_.at("events").get<std::string>());
    for (std::string line; std::getline(in, line);) list.push_back(nlohmann::json::parse(line));
    return list;
  }

 private:
  // The one line the server prints once it listens, within a few seconds.
  void readPorts(int fd) {
    std::string line;
    char c;
    while (line.find('\n') == std::string::npos) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, 20000) <= 0 || ::read(fd, &c, 1) != 1) return;
      line += c;
    }
    info_ = nlohmann::json::parse(line, nullptr, false);
    if (info_.is_discarded()) info_ = nullptr;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  nlohmann::json info_;
};

}  // namespace lumora::test
