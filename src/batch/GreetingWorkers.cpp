#include "batch/GreetingWorkers.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "compose/Greeting.h"
#include "commands/GreetingNotes.h"
#include "commands/ListFailures.h"

namespace lumora {

namespace {

// A job's index, and from a worker the index followed by the job's outcome.
using JobIndex = std::uint64_t;
constexpr std::size_t kMostMessageBytes = 64 * 1024;

struct Worker {
  pid_t pid = -1;
  int socket = -1;                 // the caller's end
  std::optional<std::size_t> job;  // the one it is making
};

Result pictureOf(const GreetingJob& job, const GreetingSettings& settings) {
  const YearClock year(settings.year);
  const std::unique_ptr<Session> session = headlessSession(&year, settings.threads);
  session->choices = job.choices;
  makeGreeting(*session, job.friendName, settings.ownName);
  const Result saved = saveGreetingPicture(*session, job.path, settings.format);
  return saved ? Result() : failedBecause(ListFailure::PictureNotWritten, {}, saved);
}

// An outcome as a worker sends it: for it and each of its causes, the
// failure's number, the length of its details and the details.
void append(std::string& message, const Result& outcome) {
  for (const Result* r = &outcome; r; r = r->cause.get()) {
    const auto failure = static_cast<std::int32_t>(r->failure);
    const auto length = static_cast<std::uint32_t>(r->details.size());
    message.append(reinterpret_cast<const char*>(&failure), sizeof failure);
    message.append(reinterpret_cast<const char*>(&length), sizeof length);
    message += r->details;
  }
}

// The outcome as append wrote it; what does not fit a whole link is left off.
Result outcomeIn(std::string_view bytes) {
  std::int32_t failure;
  std::uint32_t length;
  if (bytes.size() < sizeof failure + sizeof length) return {};
  std::memcpy(&failure, bytes.data(), sizeof failure);
  std::memcpy(&length, bytes.data() + sizeof failure, sizeof length);
  bytes.remove_prefix(sizeof failure + sizeof length);
  Result r = failed(static_cast<Failure>(failure), std::string(bytes.substr(0, length)));
  if (bytes.size() > length)
    if (Result cause = outcomeIn(bytes.substr(length)); !cause) r.cause = std::make_shared<const Result>(std::move(cause));
  return r;
}

// The worker's life: a job's index in, its outcome out, until the caller
// closes its end. The index comes from the caller, which gives only its
// jobs'.
[[noreturn]] void work(int socket, const std::vector<GreetingJob>& jobs, const GreetingSettings& settings) {
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  for (JobIndex index; ::recv(socket, &index, sizeof index, 0) == static_cast<ssize_t>(sizeof index);) {
    std::string message(reinterpret_cast<const char*>(&index), sizeof index);
    append(message, pictureOf(jobs[index], settings));
    message.resize(std::min(message.size(), kMostMessageBytes));
    if (::send(socket, message.data(), message.size(), MSG_NOSIGNAL) < 0) break;
  }
  ::_exit(0);
}

std::optional<Worker> startWorker(const std::vector<GreetingJob>& jobs, const GreetingSettings& settings,
                                  const std::vector<Worker>& others) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    for (const Worker& other : others) ::close(other.socket);
    work(ends[1], jobs, settings);
  }
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return std::nullopt;
  }
  return Worker{pid, ends[0], std::nullopt};
}

bool give(Worker& worker, std::size_t job) {
  const JobIndex index = job;
  if (::send(worker.socket, &index, sizeof index, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof index)) return false;
  worker.job = job;
  return true;
}

// How a worker that stopped answering ended.
Result endOf(Worker& worker) {
  ::close(worker.socket);
  int status = 0;
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return failed(ListFailure::GreetingKilled, strsignal(WTERMSIG(status)));
  return failed(ListFailure::GreetingExited, std::to_string(WEXITSTATUS(status)));
}

void retire(Worker& worker) {
  ::close(worker.socket);
  while (::waitpid(worker.pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

class Dispatcher {
 public:
  Dispatcher(const std::vector<GreetingJob>& jobs, const GreetingSettings& settings, const GreetingFinished& finished,
             const volatile std::sig_atomic_t& stop)
      : jobs_(jobs), settings_(settings), finished_(finished), stop_(stop) {}

  void run() {
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(settings_.workers, 1)), jobs_.size());
    for (std::size_t k = 0; k < count; ++k) addWorker();
    while (!workers_.empty()) {
      waitForAnswers();
      std::erase_if(workers_, [](const Worker& w) { return w.socket < 0; });
    }
  }

 private:
  void addWorker() {
    std::optional<Worker> worker = startWorker(jobs_, settings_, workers_);
    if (!worker) {
      // The workers there are go on with the jobs; without any, they fail.
      const bool anyLeft = std::any_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.socket >= 0; });
      if (!anyLeft) failRemaining(failed(ListFailure::WorkerNotStarted, std::strerror(errno)));
      return;
    }
    workers_.push_back(*worker);
    nextJob(workers_.back());
  }

  // The worker's next job, or its end when there is none (or a stop).
  void nextJob(Worker& worker) {
    worker.job.reset();
    if (next_ < jobs_.size() && !stop_ && give(worker, next_)) {
      ++next_;
      return;
    }
    retire(worker);
    worker.socket = -1;
  }

  void failRemaining(const Result& why) {
    for (; next_ < jobs_.size(); ++next_) finished_(next_, why);
  }

  void waitForAnswers() {
    std::vector<pollfd> fds;
    for (const Worker& w : workers_) fds.push_back({w.socket, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) <= 0) return;  // a signal: the caller may have asked for a stop
    const std::size_t before = workers_.size();
    for (std::size_t k = 0; k < before; ++k)
      if (fds[k].revents != 0) answer(k);
  }

  void answer(std::size_t k) {
    char buffer[kMostMessageBytes];
    const ssize_t n = ::recv(workers_[k].socket, buffer, sizeof buffer, 0);
    if (n >= static_cast<ssize_t>(sizeof(JobIndex))) {
      JobIndex index;
      std::memcpy(&index, buffer, sizeof index);
      finished_(static_cast<std::size_t>(index), outcomeIn(std::string_view(buffer + sizeof index, static_cast<std::size_t>(n) - sizeof index)));
      nextJob(workers_[k]);
      return;
    }
    if (n < 0 && errno == EINTR) return;
    // The worker is gone: its greeting failed, and another worker takes its place.
    const std::optional<std::size_t> lost = workers_[k].job;
    const Result why = endOf(workers_[k]);
    workers_[k].socket = -1;
    if (lost) finished_(*lost, why);
    if (next_ < jobs_.size() && !stop_) addWorker();
  }

  const std::vector<GreetingJob>& jobs_;
  const GreetingSettings& settings_;
  const GreetingFinished& finished_;
  const volatile std::sig_atomic_t& stop_;
  std::vector<Worker> workers_;
  std::size_t next_ = 0;  // the first job not given out
};

}  // namespace

void makeGreetings(const std::vector<GreetingJob>& jobs, const GreetingSettings& settings,
                   const GreetingFinished& finished, const volatile std::sig_atomic_t& stop) {
  Dispatcher(jobs, settings, finished, stop).run();
}

}  // namespace lumora
