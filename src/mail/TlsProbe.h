// Whether a port waits for a TLS handshake: a server on a port for TLS from
// the first byte (465) says nothing until the client's handshake, so a
// client that expected a plain greeting would wait out its whole time limit.
#pragma once

#include <string>

#include "mail/MailRoute.h"

namespace lumora {

// True when the server at host:port, on a connection of its own, answers
// GnuTLS's handshake with one of its own (or a TLS alert) within two
// seconds; false when it answers in anything else, not at all, or the send
// is cancelled meanwhile. Nothing but the handshake is sent, and no
// certificate is trusted: it only tells which protocol the port speaks.
bool answersWithTls(const std::string& host, int port, const SendLimits& limits);

}  // namespace lumora
