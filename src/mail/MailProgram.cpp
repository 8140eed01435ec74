/*
 * Hands a mail to the desktop's mail program by starting xdg-email. The mail's PNG picture is
 * first written into a new temporary folder. The program is then spawned in its own session with
 * the mail as arguments. Its exit is polled for at most min(5 s, the route's timeout). A clean
 * exit or a program still running counts as delivered, and a still-running child is reaped later
 * by a detached thread.
 */
#include "mail/MailProgram.h"
#include "mail/MailFailures.h"
#include "platform/Files.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace lumora {

namespace {

using Clock = std::chrono::steady_clock;

// Caps the wait; a program still running after this long is taken to have opened the message.
constexpr std::chrono::seconds kStartWait{5};  // xdg-email fails at once when it cannot open a program

std::vector<std::string> argumentsFor(const std::string& program, const OutgoingMail& mail, const std::vector<std::string>& files) {
  // Subject and body go as separate argv entries, so no shell quoting is involved. The address
  // goes last as the positional argument.
  std::vector<std::string> args = {program, "--utf8", "--subject", mail.subject, "--body", mail.body};
  if (!mail.cc.empty()) args.insert(args.end(), {"--cc", mail.cc});
  // Each file gets its own "--attach" pair, in the order filesForMailProgram gives: the picture
  // first.
  for (const std::string& file : files) args.insert(args.end(), {"--attach", file});
  args.push_back(mail.to);
  return args;
}

// Starts the program in a session of its own, so that the mail program it
// opens outlives us and never shares our terminal's signals.
int start(const std::vector<std::string>& args, pid_t& pid) {
  std::vector<char*> argv;
  // posix_spawnp takes char* const[], hence the const_cast. The strings live in args, which
  // outlives the spawn call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  // Searches PATH for argv[0] and passes our environment unchanged. The error number comes back; 0
  // means the child started.
  const int err = posix_spawnp(&pid, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return err;
}

// xdg-email's exit codes.
std::string whyItFailed(int status) {
  // For a child killed by signal 9 this gives "signal 9".
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  switch (WEXITSTATUS(status)) {
    case 3: return "no mail program is set up on this desktop";
    case 2: return "a file could not be found";
    case 4: return "the mail program could not open the message";
    case 5: return "the picture cannot be read";
  }
  // Any code not listed, such as 1, gives "exit 1".
  return "exit " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

Result filesForMailProgram(const OutgoingMail& mail, std::vector<std::string>& files) {
  // Cleared first, so files holds only this mail's files.
  files.clear();
  if (!mail.picture.png.empty()) {
    // mkdtemp replaces the XXXXXX in place, which is why it is given folder.data(). The folder it
    // creates has a name no other folder has.
    std::string folder = (std::filesystem::temp_directory_path() / "lumora-mail-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return failed(Failure::FileError, folder + ": " + std::strerror(errno));
    const std::string picture = (std::filesystem::path(folder) / mail.picture.name).string();
    if (Result written = writeFileAtomically(picture, mail.picture.png); !written) return written;
    files.push_back(picture);
  }
  files.insert(files.end(), mail.attachments.begin(), mail.attachments.end());
  return {};
}

Result XdgEmailRoute::deliver(const OutgoingMail& mail) {
  std::vector<std::string> files;
  if (Result written = filesForMailProgram(mail, files); !written) return written;
  pid_t pid = 0;
  if (const int err = start(argumentsFor(program_, mail, files), pid); err != 0)
    return failed(MailFailure::MailProgramFailed, program_ + ": " + std::strerror(err));

  // With a 60 s timeout the wait is 5 s; with a 2 s timeout it is 2 s.
  const Clock::time_point until = Clock::now() + std::min<Clock::duration>(kStartWait, limits_.timeout);
  while (Clock::now() < until && !limits_.cancelRequested()) {
    int status = 0;
    // WNOHANG makes this a poll: 0 means the child still runs.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    // Only exit status 0 is success; any other exit or a signal is MailProgramFailed.
    if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Result{} : failed(MailFailure::MailProgramFailed, whyItFailed(status));
    // An interrupted wait (EINTR) just polls again.
    if (r < 0 && errno != EINTR) return failed(MailFailure::MailProgramFailed, std::strerror(errno));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running: the mail program has the message in its window. It is
  // reaped whenever it ends.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  return {};
}

}  // namespace lumora
