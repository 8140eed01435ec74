/*
 * Builds the mail route a command-line send uses from the saved mail settings, and fetches an SMTP
 * account's password when the account has a user name. commandLineRoute switches on the chosen
 * route. The SMTP branch checks the host, the port and the encryption before any password is
 * looked up, so a badly set account fails without opening a file or the keyring. readPasswordFile
 * reads the file first, then checks its permission bits, then drops one trailing line end.
 */
#include "commands/CommandLineMail.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include "mail/SecretKeyring.h"
#include "mail/Sendmail.h"
#include "mail/Smtp.h"
#include "platform/Files.h"
#include "commands/CommandFailures.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

constexpr std::size_t kMostPasswordFileBytes = 64 * 1024;  // far above any password, far below a wrong file

// An empty user name means no password is looked up at all, and the route gets an empty one.
bool needsPassword(const MailSettings& settings) { return !settings.user.empty(); }

// The account's password: the file's when one is given, else the one the
// window keeps in the desktop's keyring.
Result accountPassword(const MailSettings& settings, const std::string& passwordFile, std::string& password) {
  // A given file is used even when the keyring holds a password; its failure is returned as it is,
  // with no fallback to the keyring.
  if (!passwordFile.empty()) return readPasswordFile(passwordFile, password);
  std::optional<std::string> stored = SecretKeyring().read(keyringAccount(settings));
  // An empty stored password counts as no password at all.
  if (!stored || stored->empty()) return failed(CommandFailure::PasswordNotFound);
  password = std::move(*stored);
  return {};
}

}  // namespace

Result readPasswordFile(const std::string& path, std::string& password) {
  std::string content;
  Result read = readRegularFile(path, kMostPasswordFileBytes, content);
  // Only a FileError gets the path put in front of the system's words; any other failure of the
  // read goes back unchanged on the next line.
  if (read.failure == Failure::FileError) return failed(CommandFailure::PasswordFileUnreadable, path + ": " + read.details);
  if (!read) return read;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return failed(CommandFailure::PasswordFileUnreadable, path + ": " + std::strerror(errno));
  // Any group or other bit fails the file, even write or execute alone: 0600 passes, 0640 and 0602
  // fail.
  if (info.st_mode & (S_IRWXG | S_IRWXO)) return failed(CommandFailure::PasswordFileUnsafe, path);
  // The line end an editor leaves, Unix's or Windows's, is no part of it.
  if (content.ends_with("\r\n")) content.resize(content.size() - 2);
  else if (content.ends_with('\n')) content.pop_back();
  password = std::move(content);
  return {};
}

Result commandLineRoute(const MailSettings& settings, const std::string& passwordFile,
                        std::shared_ptr<MailRoute>& route, const SendLimits& limits) {
  switch (settings.route) {
    case RouteChoice::Sendmail:
      route = std::make_shared<SendmailRoute>(kSendmailPath, limits);
      return {};
    case RouteChoice::Smtp: {
      // A route with no host falls through to MailNotSetUp below, like a route never chosen.
      if (settings.host.empty()) break;
      // A port of 0 marks a port that could not be used; the details are the port as it was
      // written.
      if (settings.port == 0) return failed(MailFailure::MailPortInvalid, settings.portWritten);
      std::string password;
      if (needsPassword(settings)) {
        // Checked before the password is read, so an account with a user name but no encryption
        // fails without the file or keyring being touched.
        if (settings.security == Security::None) return failed(MailFailure::PasswordNeedsEncryption);
        if (Result known = accountPassword(settings, passwordFile, password); !known) return known;
      }
      // The password stays empty when the account has no user name.
      route = std::make_shared<SmtpRoute>(smtpAccountOf(settings, std::move(password)), limits);
      return {};
    }
    case RouteChoice::Program:
      return failed(CommandFailure::RouteNeedsWindow, mailSettingsPath());
    case RouteChoice::NotChosen:
      break;
  }
  return failed(MailFailure::MailNotSetUp, mailSettingsPath());
}

}  // namespace lumora
