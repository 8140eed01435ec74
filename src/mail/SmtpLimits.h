// What ends one send to the account's server early, and how: silence longer
// than the limit, the whole send's deadline (a server that trickles a byte
// now and then is never silent), a cancel, a reply longer than any server
// gives, or a port that speaks TLS from the first byte where plain text was
// expected (and the other way round). vmime asks its timeout handlers every
// few milliseconds while it waits; the sockets it is given count what comes.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vmime/net/socket.hpp>
#include <vmime/net/timeoutHandler.hpp>

#include "mail/MailRoute.h"
#include "mail/Smtp.h"

namespace lumora {

enum class SendStop {
  None,
  Silence,
  Deadline,
  Cancelled,
  ReplyTooLong,         // details say which cap
  PortExpectsTls,       // security=starttls or none against a port that waits for a TLS handshake
  PortExpectsStartTls,  // security=tls against a port that greets in plain text
};

// One send's limits and why it was stopped, shared by its handlers and sockets.
struct SendWatch {
  SendWatch(const SendLimits& sendLimits, Security accountSecurity)
      : limits(sendLimits), security(accountSecurity), deadline(std::chrono::steady_clock::now() + sendLimits.deadline) {}

  SendLimits limits;
  Security security;
  std::chrono::steady_clock::time_point deadline;
  SendStop stop = SendStop::None;
  std::string stopDetails;
};

// A timeout handler for each connection of the send.
vmime::shared_ptr<vmime::net::timeoutHandlerFactory> timeoutHandlersFor(const std::shared_ptr<SendWatch>& watch);

// The platform's sockets, each failing its connection once the server has
// sent a reply line longer than 64 KB or more than 1 MB in all. Under TLS
// (from the first byte, or after STARTTLS) the socket sees only encrypted
// records, so there the 1 MB cap is what bounds a reply; it is far above all
// a server says in one send, certificates included.
vmime::shared_ptr<vmime::net::socketFactory> boundedSocketsFor(const std::shared_ptr<SendWatch>& watch);

}  // namespace lumora
