/*
 * Sends one message through the account's own SMTP server with vmime. It checks the account and
 * sender, builds the MIME text with CRLF line ends and loads the trusted CAs, all before anything
 * touches the network, and only then connects and sends. The transport's timeout handlers and
 * sockets share one SendWatch. When they stop a send they record why in it, so both failure
 * functions read the watch first and only then sort the exception being handled. connectFailure
 * and sendFailure rethrow the current exception with a bare throw, so they may only be called from
 * inside a catch block.
 */
#include "mail/Smtp.h"

#include <vmime/net/smtp/SMTPExceptions.hpp>
#include <vmime/security/sasl/defaultSASLAuthenticator.hpp>
#include <vmime/vmime.hpp>

#include "mail/MailAddress.h"
#include "mail/MailStack.h"
#include "mail/ServerCertificate.h"
#include "mail/SmtpLimits.h"
#include "mail/VmimeHelpers.h"
#include "mail/MailFailures.h"

namespace lumora {

namespace {

// Counted in chars of the std::string; the ellipsis is added beyond it.
constexpr size_t kMaxReasonLength = 300;  // of the server's own words in a failure

// The server's words on one line, cut short.
std::string oneLine(std::string text) {
  // Line breaks become spaces before trailing spaces are trimmed, so "550 no\r\n" becomes "550 no
  // " and then "550 no".
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() > kMaxReasonLength) text = text.substr(0, kMaxReasonLength) + "…";
  return text;
}

// vmime's words with those of the failure beneath them.
std::string wordsOf(const vmime::exception& e) {
  std::string words = e.what();
  // Walks the chain of causes until other() is null, giving e.g. "outer words: inner words".
  for (const vmime::exception* cause = e.other(); cause; cause = cause->other()) words += ": " + std::string(cause->what());
  return words;
}

// The first failing check is reported. A user name with Security::None is refused before the
// password is looked at, so a password is never set up for a plain line. Port 0 or 70000 fails
// with the number as details.
Result checkAccount(const SmtpAccount& account, const OutgoingMail& mail) {
  if (account.host.empty()) return failed(MailFailure::MailNotSetUp);
  if (account.port < 1 || account.port > 65535) return failed(MailFailure::MailPortInvalid, std::to_string(account.port));
  if (!account.user.empty() && account.security == Security::None) return failed(MailFailure::PasswordNeedsEncryption);
  if (!account.user.empty() && account.password.empty()) return failed(MailFailure::PasswordMissing);
  if (mail.from.empty()) return failed(MailFailure::SenderInvalid);
  return checkSender(mail.from).result;
}

vmime::shared_ptr<vmime::net::transport> transportFor(const SmtpAccount& account, const std::shared_ptr<SendWatch>& watch,
                                                      const std::shared_ptr<ServerCertificateCheck>& certificateCheck) {
  auto session = vmime::net::session::create();
  const bool tls = account.security == Security::Tls;
  // Tls picks the "smtps" scheme, encrypted from the first byte; StartTls and None both use
  // "smtp".
  const vmime::utility::url url(tls ? "smtps" : "smtp", account.host, static_cast<vmime::port_t>(account.port));
  auto transport = session->getTransport(url, vmime::make_shared<vmime::security::sasl::defaultSASLAuthenticator>());

  const bool startTls = account.security == Security::StartTls;
  // Only StartTls sets these two properties, so vmime must upgrade the line before going on. Tls
  // is already encrypted by its scheme, and None stays plain.
  transport->setProperty("connection.tls", startTls);
  transport->setProperty("connection.tls.required", startTls);
  transport->setProperty("options.need-authentication", !account.user.empty());
  transport->setProperty("options.sasl", true);
  transport->setProperty("options.sasl.fallback", false);
  if (!account.user.empty()) {
    transport->setProperty("auth.username", account.user);
    transport->setProperty("auth.password", account.password);
  }
  // The certificate check, the timeout handlers and the sockets are all bound to this send's watch
  // and account before connect() is called.
  transport->setCertificateVerifier(certificateCheck);
  transport->setTimeoutHandlerFactory(timeoutHandlersFor(watch));
  transport->setSocketFactory(boundedSocketsFor(watch));
  return transport;
}

// "host:port", e.g. "mail.example.org:587", put before the server's words in failures.
std::string serverName(const SmtpAccount& account) { return account.host + ":" + std::to_string(account.port); }

std::string inSeconds(std::chrono::milliseconds limit) {
  // Rounded up, so 1500 ms gives "2".
  return std::to_string(std::chrono::ceil<std::chrono::seconds>(limit).count());
}

// Why the send was stopped by its own limits, if it was. A cancel that came
// while vmime was in a call the handlers do not watch (the host's name being
// looked up, say) ends that call with its own error: it is a cancel all the same.
Result stoppedBy(const SendWatch& watch, const SmtpAccount& account) {
  switch (watch.stop) {
    // A Result that converts to false is a failure, so callers go on only when this returns the
    // empty, successful Result.
    case SendStop::None: return watch.limits.cancelRequested() ? failed(MailFailure::MailCancelled) : Result();
    case SendStop::Silence: return failed(MailFailure::MailTimedOut, inSeconds(watch.limits.timeout));
    case SendStop::Deadline: return failed(MailFailure::MailDeadlinePassed, inSeconds(watch.limits.deadline));
    case SendStop::Cancelled: return failed(MailFailure::MailCancelled);
    case SendStop::ReplyTooLong: return failed(MailFailure::ServerReplyTooLong, serverName(account) + ": " + watch.stopDetails);
    case SendStop::PortExpectsTls: return failed(MailFailure::PortExpectsOtherSecurity, "tls");
    case SendStop::PortExpectsStartTls: return failed(MailFailure::PortExpectsOtherSecurity, "starttls");
  }
  return {};
}

// What went wrong while connecting, greeting, securing the line or logging in.
Result connectFailure(const SmtpAccount& account, const SendWatch& watch) {
  // Checked before the exception because stopSend always throws the same socket_exception, whose
  // words say nothing of the cause.
  if (Result stopped = stoppedBy(watch, account); !stopped) return stopped;
  try {
    // The bare throw rethrows the exception being handled; outside a catch block it would call
    // std::terminate.
    throw;
  } catch (const vmime::security::cert::certificateException& e) {
    return failed(MailFailure::CertificateUntrusted, oneLine(account.host + ": " + wordsOf(e)));
  } catch (const vmime::exceptions::tls_exception& e) {
    return failed(MailFailure::ServerNotSecure, oneLine(wordsOf(e)));
  } catch (const vmime::exceptions::authentication_error& e) {
    // authentication_error carries the server's reply; the plainer authentication_exception below
    // has none to show.
    return failed(MailFailure::LoginRefused, oneLine(e.response()));
  } catch (const vmime::exceptions::authentication_exception&) {
    return failed(MailFailure::LoginRefused);
  } catch (const vmime::exceptions::command_error& e) {
    // rfind(x, 0) == 0 is a prefix test: a refused STARTTLS means the server would not secure the
    // line.
    if (e.command().rfind("STARTTLS", 0) == 0) return failed(MailFailure::ServerNotSecure, oneLine("STARTTLS: " + e.response()));
    return failed(MailFailure::ServerUnreachable, oneLine(serverName(account) + ": " + e.response()));
  } catch (const vmime::exceptions::operation_timed_out&) {
    return failed(MailFailure::MailTimedOut, inSeconds(watch.limits.timeout));
  } catch (const vmime::exceptions::connection_greeting_error& e) {
    return failed(MailFailure::ServerUnreachable, oneLine(serverName(account) + ": " + e.response()));
  } catch (const vmime::exception& e) {
    return failed(MailFailure::ServerUnreachable, oneLine(serverName(account) + ": " + wordsOf(e)));
  } catch (const std::exception& e) {
    return failed(MailFailure::ServerUnreachable, oneLine(serverName(account) + ": " + e.what()));
  }
}

// The server's words with the reply code before them, as it said them: the
// code tells "not now" (4xx) from "never" (5xx).
std::string replyOf(const vmime::exceptions::command_error& e) {
  // With an SMTP status code the reply reads e.g. "550 mailbox unavailable"; without one (absent
  // or not positive) it is the response alone.
  const auto* smtp = dynamic_cast<const vmime::net::smtp::SMTPCommandError*>(&e);
  if (!smtp || smtp->statusCode() <= 0) return e.response();
  return std::to_string(smtp->statusCode()) + " " + e.response();
}

// What went wrong once the server had been reached: the envelope or the message refused, or the line lost.
Result sendFailure(const SmtpAccount& account, const OutgoingMail& mail, const SendWatch& watch) {
  // Same order as in connectFailure: the watch's reason wins over the exception.
  if (Result stopped = stoppedBy(watch, account); !stopped) return stopped;
  try {
    throw;
  } catch (const vmime::exceptions::command_error& e) {
    if (e.command().rfind("MAIL", 0) == 0) return failed(MailFailure::SenderRefused, oneLine(replyOf(e)));
    // A refused recipient is reported with mail.to before the reply.
    if (e.command().rfind("RCPT", 0) == 0) return failed(MailFailure::RecipientRefused, oneLine(mail.to + ": " + replyOf(e)));
    return failed(MailFailure::ServerRefused, oneLine(replyOf(e)));
  } catch (const vmime::exceptions::operation_timed_out&) {
    return failed(MailFailure::MailTimedOut, inSeconds(watch.limits.timeout));
  } catch (const std::exception& e) {
    // Once the server has been reached, any other exception counts as the line lost.
    return failed(MailFailure::ConnectionDropped, oneLine(e.what()));
  }
}

}  // namespace

// Every check that needs no network runs first. A bad CA file therefore fails before any
// connection is opened.
Result stack::deliverBySmtp(const SmtpAccount& account, const SendLimits& limits, const OutgoingMail& mail) {
  if (Result usable = checkAccount(account, mail); !usable) return usable;
  std::string message;
  if (Result built = stack::buildMimeMessage(mail, message, LineEnds::Crlf); !built) return built;
  std::shared_ptr<ServerCertificateCheck> certificateCheck;
  if (Result loaded = ServerCertificateCheck::trusting(account, certificateCheck); !loaded) return loaded;

  // Must run before the first vmime call below.
  setUpVmime();
  // The watch's deadline starts at its construction, so the send's deadline also covers
  // connecting, greeting, securing the line and logging in.
  const auto watch = std::make_shared<SendWatch>(limits, account.security);
  vmime::shared_ptr<vmime::net::transport> transport;
  try {
    transport = transportFor(account, watch, certificateCheck);
    transport->connect();
  } catch (...) {
    // connectFailure rethrows the exception caught here to sort it.
    return connectFailure(account, *watch);
  }

  try {
    const SenderCheck sender = checkSender(mail.from);
    vmime::mailboxList recipients;
    // literalAddress keeps each address as given rather than parsing it.
    recipients.appendMailbox(vmime::make_shared<vmime::mailbox>(literalAddress(mail.to)));
    if (!mail.cc.empty()) recipients.appendMailbox(vmime::make_shared<vmime::mailbox>(literalAddress(mail.cc)));
    vmime::utility::inputStreamStringAdapter data(message);
    transport->send(vmime::mailbox(literalAddress(sender.address)), recipients, data, message.size());
  } catch (...) {
    // Sorted before disconnecting, since the goodbye goes through the same sockets and handlers
    // that write the watch.
    const Result failure = sendFailure(account, mail, *watch);
    try {
      transport->disconnect();
    } catch (...) {
    }
    return failure;
  }

  // The server has taken the message; a failure to say goodbye changes nothing.
  try {
    transport->disconnect();
  } catch (...) {
  }
  return {};
}

}  // namespace lumora
