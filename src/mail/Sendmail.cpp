#include "mail/Sendmail.h"
#include "mail/MailFailures.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

namespace lumora {

namespace {

constexpr size_t kMaxReasonLength = 300;  // of sendmail's own words in a failure

// A file descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

using TempFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Starts sendmail reading from `input`, its output and errors going to `log`,
// in a process group of its own so that it can be stopped with everything it
// started; SIGPIPE is back to its default in the child.
int startSendmail(const std::string& path, int input, int log, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::string t = "-t", oi = "-oi", program = path;
  char* argv[] = {program.data(), t.data(), oi.data(), nullptr};
  const int err = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return err;
}

using Clock = std::chrono::steady_clock;

enum class Outcome { Done, ReaderGone, TimedOut, Cancelled };

constexpr int kPollMs = 20;  // how often a wait looks at the cancel flag

// Writes all of the text to a non-blocking pipe before the deadline.
Outcome writeAll(int fd, const std::string& text, Clock::time_point deadline, const SendLimits& limits) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  size_t done = 0;
  while (done < text.size()) {
    if (limits.cancelRequested()) return Outcome::Cancelled;
    if (Clock::now() >= deadline) return Outcome::TimedOut;
    pollfd ready{fd, POLLOUT, 0};
    if (::poll(&ready, 1, kPollMs) == 0) continue;
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return Outcome::ReaderGone;
    done += static_cast<size_t>(n);
  }
  return Outcome::Done;
}

// sendmail's exit status. One that outlives the deadline, or is no longer
// wanted, is killed first, with every process of its group.
int waitFor(pid_t pid, Clock::time_point deadline, const SendLimits& limits, Outcome& outcome) {
  int status = 0;
  bool killed = false;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) break;
    const bool cancelled = limits.cancelRequested();
    if (!killed && (cancelled || Clock::now() >= deadline)) {
      killed = true;
      outcome = cancelled ? Outcome::Cancelled : Outcome::TimedOut;
      ::kill(-pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (killed) ::kill(-pid, SIGKILL);  // what it started and left behind
  return status;
}

// What sendmail said, on one line and cut short.
std::string logText(std::FILE* log) {
  std::string text;
  std::rewind(log);
  char buffer[512];
  size_t n;
  while (text.size() < kMaxReasonLength && (n = std::fread(buffer, 1, sizeof buffer, log)) > 0) text.append(buffer, n);
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > kMaxReasonLength) text = text.substr(0, kMaxReasonLength) + "…";
  return text;
}

// sendmail's verdict: how it ended, and what it said when that was a failure.
Result verdict(int status, bool tookAll, std::FILE* log) {
  std::string how;
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    how = "exit " + std::to_string(WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    how = "signal " + std::to_string(WTERMSIG(status));
  else
    return tookAll ? Result{} : failed(MailFailure::MailIncomplete, logText(log));
  const std::string said = logText(log);
  return failed(MailFailure::MailRefused, said.empty() ? how : how + ": " + said);
}

}  // namespace

Result deliverBySendmail(const std::string& message, const std::string& sendmailPath, const SendLimits& limits) {
  if (!hasSendmail(sendmailPath))
    return failed(MailFailure::NoMailSystem, sendmailPath);

  // sendmail's messages go to a nameless temporary file, to be read back on failure.
  TempFile log(std::tmpfile(), &std::fclose);
  int ends[2];
  if (!log || ::fcntl(fileno(log.get()), F_SETFD, FD_CLOEXEC) != 0 || ::pipe2(ends, O_CLOEXEC) != 0)
    return failed(MailFailure::MailSystemNotStarted, std::strerror(errno));
  Descriptor reader{ends[0]}, writer{ends[1]};

  pid_t pid = 0;
  if (const int err = startSendmail(sendmailPath, reader.fd, fileno(log.get()), pid); err != 0)
    return failed(MailFailure::MailSystemNotStarted, sendmailPath + ": " + std::strerror(err));
  reader.close();

  // The message, then end of input; then sendmail's verdict, all within the limit.
  const Clock::time_point deadline = Clock::now() + limits.timeout;
  Outcome outcome = writeAll(writer.fd, message, deadline, limits);
  writer.close();
  const bool stopNow = outcome == Outcome::TimedOut || outcome == Outcome::Cancelled;
  const int status = waitFor(pid, stopNow ? Clock::now() : deadline, limits, outcome);
  if (outcome == Outcome::Cancelled) return failed(MailFailure::MailCancelled);
  if (outcome == Outcome::TimedOut)
    return failed(MailFailure::MailTimedOut, std::to_string(std::chrono::ceil<std::chrono::seconds>(limits.timeout).count()));
  return verdict(status, outcome == Outcome::Done, log.get());
}

bool hasSendmail(const std::string& sendmailPath) { return ::access(sendmailPath.c_str(), X_OK) == 0; }

Result SendmailRoute::deliver(const OutgoingMail& mail) {
  std::string message;
  if (Result built = buildMimeMessage(mail, message, LineEnds::Lf); !built) return built;
  return deliverBySendmail(message, sendmailPath_, limits_);
}

}  // namespace lumora
