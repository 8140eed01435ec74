// Sending with the user's own account: SMTP to the account's server, over
// TLS (port 465) or STARTTLS (port 587), with the user's name and password.
#pragma once

#include <string>

#include "mail/MailRoute.h"

namespace lumora {

enum class Security {
  StartTls,  // plain connection, encrypted with STARTTLS before anything else is said
  Tls,       // encrypted from the first byte
  None,      // never encrypted: allowed only without a user name and password
};

struct SmtpAccount {
  std::string host;
  int port = 587;
  Security security = Security::StartTls;
  std::string user;      // empty: the server takes mail without logging in
  std::string password;  // held in memory only
  std::string caFile;          // an extra trusted CA (PEM or DER); empty: the system's CAs only
  std::string systemCaFolder;  // empty: the system's trust store; a folder: the CAs of its files in its place
};

// The account's server as a route. The server's certificate must chain to a
// trusted CA and name the host; nothing, the password least of all, is sent
// to a server that fails that. A server silent for longer than the time
// limit, or a send that is cancelled, ends the connection.
class SmtpRoute final : public MailRoute {
 public:
  explicit SmtpRoute(SmtpAccount account, SendLimits limits = {}) : account_(std::move(account)), limits_(limits) {}
  Result deliver(const OutgoingMail& mail) override;

 private:
  SmtpAccount account_;
  SendLimits limits_;
};

}  // namespace lumora
