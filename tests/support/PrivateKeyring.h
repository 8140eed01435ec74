// A keyring of the test's own: a private D-Bus session (dbus-daemon) with
// gnome-keyring's Secret Service on it, its login collection made and
// unlocked in a private home, so that the user's own keyring is never
// touched. Both run for as long as the object lives.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lumora::test {

// Why the keyring cannot run here, or empty when it can.
inline std::string privateKeyringMissing() {
  if (std::system("command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null") != 0)
    return "the private session bus needs dbus-daemon and dbus-send (package dbus)";
  if (std::system("command -v gnome-keyring-daemon >/dev/null") != 0)
    return "the keyring needs gnome-keyring-daemon (package gnome-keyring)";
  return {};
}

class PrivateKeyring {
 public:
  explicit PrivateKeyring(const std::filesystem::path& folder) {
    for (const char* place : {"home", "data", "config", "runtime"}) std::filesystem::create_directories(folder / place);
    std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
    environment_ = privateEnvironment(folder);
    address_ = startBus();
    if (address_.empty()) return;
    environment_.push_back("DBUS_SESSION_BUS_ADDRESS=" + address_);
    startKeyring();
  }

  ~PrivateKeyring() {
    resumer_ = {};  // a stopped keyring goes on at once, so that it can end
    for (pid_t pid : {keyring_, bus_}) {
      if (pid <= 0) continue;
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }

  // Whether the Secret Service answers on the bus.
  bool ready() const { return serving_; }
  const std::string& address() const { return address_; }

  // Makes the keyring answer late, as one that asks its user for a password
  // does: it is stopped now and goes on after `delay`. The bus keeps the calls
  // made to it meanwhile and hands them over then.
  void answerLate(std::chrono::milliseconds delay) {
    ::kill(keyring_, SIGSTOP);
    resumer_ = std::jthread([pid = keyring_, delay](std::stop_token ending) {
      std::mutex mutex;
      std::condition_variable_any never;
      std::unique_lock lock(mutex);
      never.wait_for(lock, ending, delay, [] { return false; });
      ::kill(pid, SIGCONT);
    });
  }

 private:
  // The test's environment with a private home and no display: the bus and
  // anything it starts find only the test's folders.
  static std::vector<std::string> privateEnvironment(const std::filesystem::path& folder) {
    std::vector<std::string> kept;
    for (char** v = environ; *v; ++v) {
      const std::string entry = *v;
      const std::string name = entry.substr(0, entry.find('='));
      if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
          name != "DBUS_SESSION_BUS_ADDRESS")
        kept.push_back(entry);
    }
    kept.push_back("HOME=" + (folder / "home").string());
    kept.push_back("XDG_DATA_HOME=" + (folder / "data").string());
    kept.push_back("XDG_CONFIG_HOME=" + (folder / "config").string());
    kept.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    return kept;
  }

  // Starts the program with the private environment; it ends with the test
  // process, should that die first.
  pid_t spawn(std::vector<std::string> args, int input, int output) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment_) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (input >= 0) ::dup2(input, STDIN_FILENO);
      if (output >= 0) ::dup2(output, STDOUT_FILENO);
      ::execvpe(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    return pid;
  }

  // The bus, and the address it prints once it listens.
  std::string startBus() {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    bus_ = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, -1, out[1]);
    ::close(out[1]);
    std::string line;
    char c;
    while (bus_ > 0 && line.find('\n') == std::string::npos) {
      pollfd ready{out[0], POLLIN, 0};
      if (::poll(&ready, 1, 20000) <= 0 || ::read(out[0], &c, 1) != 1) break;
      line += c;
    }
    ::close(out[0]);
    return line.find('\n') == std::string::npos ? std::string() : line.substr(0, line.find('\n'));
  }

  // gnome-keyring's secrets, the login collection unlocked with the password
  // it reads on its input; then waits until it serves on the bus.
  void startKeyring() {
    int in[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    keyring_ = spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, in[0], quiet);
    ::close(in[0]);
    ::close(quiet);
    const std::string unlock = "lumora-test";
    const bool written = ::write(in[1], unlock.data(), unlock.size()) == static_cast<ssize_t>(unlock.size());
    ::close(in[1]);
    if (!written || keyring_ <= 0) return;
    const std::string asked = "dbus-send --bus='" + address_ +
                              "' --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                              "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets | grep -q 'boolean true'";
    for (int tries = 0; tries < 100 && !serving_; ++tries) {
      serving_ = std::system(asked.c_str()) == 0;
      if (!serving_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::vector<std::string> environment_;
  std::string address_;
  pid_t bus_ = -1, keyring_ = -1;
  bool serving_ = false;
  std::jthread resumer_;  // wakes a keyring that answerLate stopped
};

}  // namespace lumora::test
