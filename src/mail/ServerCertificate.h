// The mail server's certificate chain, checked by GnuTLS's full path
// validation: every signature, the basic constraints and key usage of each
// issuer, the validity dates, the key purpose (a TLS server) and the host
// name. vmime's own verifier compares only the issuers' names, so a chain
// that merely names a trusted root would pass it.
#pragma once

#include <gnutls/x509.h>

#include <memory>
#include <vmime/security/cert/certificateVerifier.hpp>

#include "mail/Smtp.h"
#include "platform/Result.h"

namespace lumora {

class ServerCertificateCheck final : public vmime::security::cert::certificateVerifier {
 public:
  // Trusts the system's store (or the account's folder in its place) and the
  // account's own CA file; a CA file without a certificate is CaFileUnreadable.
  static Result trusting(const SmtpAccount& account, std::shared_ptr<ServerCertificateCheck>& check);
  ~ServerCertificateCheck() override;

  // Throws certificateException, with GnuTLS's words for what failed, unless
  // the chain leads to a trusted CA and names `hostname`.
  void verify(vmime::shared_ptr<vmime::security::cert::certificateChain> chain, const vmime::string& hostname) override;

 private:
  explicit ServerCertificateCheck(gnutls_x509_trust_list_t trusted) : trusted_(trusted) {}
  gnutls_x509_trust_list_t trusted_;
};

}  // namespace lumora
