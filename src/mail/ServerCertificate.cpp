/*
 * Verifies an SMTP server's certificate chain for vmime with GnuTLS. trusting must run first: it
 * builds the trust list, from the system store or a CA folder plus an optional CA file. verify
 * then converts the chain to GnuTLS certificates and checks it against that list, the hostname and
 * TLS server use, throwing certificateException with GnuTLS's words.
 */
#include "mail/ServerCertificate.h"
#include "mail/MailFailures.h"

#include <gnutls/gnutls.h>

#include <vector>
#include <vmime/security/cert/X509Certificate.hpp>
#include <vmime/security/cert/certificateException.hpp>

namespace lumora {

namespace {

namespace cert = vmime::security::cert;

// A certificate file in either encoding: the number of CAs it added.
int addTrustFile(gnutls_x509_trust_list_t trusted, const std::string& file) {
  // PEM is tried first; a file that yields no PEM certificate is read again as DER, and zero or
  // less from both means nothing was added.
  const int pem = gnutls_x509_trust_list_add_trust_file(trusted, file.c_str(), nullptr, GNUTLS_X509_FMT_PEM, 0, 0);
  if (pem > 0) return pem;
  return gnutls_x509_trust_list_add_trust_file(trusted, file.c_str(), nullptr, GNUTLS_X509_FMT_DER, 0, 0);
}

// The chain as GnuTLS's certificates, in the order the server sent them.
class GnutlsChain {
 public:
  explicit GnutlsChain(cert::certificateChain& chain) {
    for (size_t k = 0; k < chain.getCount(); ++k) {
      const vmime::byteArray der = chain.getAt(k)->getEncoded();
      gnutls_x509_crt_t one = nullptr;
      const gnutls_datum_t data{const_cast<unsigned char*>(der.data()), static_cast<unsigned>(der.size())};
      if (gnutls_x509_crt_init(&one) < 0) throw cert::certificateException("out of memory");
      certificates_.push_back(one);
      if (gnutls_x509_crt_import(one, &data, GNUTLS_X509_FMT_DER) < 0)
        throw cert::certificateException("the server sent a certificate that cannot be read");
    }
    // An empty chain is refused here rather than handed to GnuTLS with a count of zero.
    if (certificates_.empty()) throw cert::certificateException("the server sent no certificate");
  }
  ~GnutlsChain() {
    for (gnutls_x509_crt_t one : certificates_) gnutls_x509_crt_deinit(one);
  }
  GnutlsChain(const GnutlsChain&) = delete;
  GnutlsChain& operator=(const GnutlsChain&) = delete;

  gnutls_x509_crt_t* data() { return certificates_.data(); }
  unsigned size() const { return static_cast<unsigned>(certificates_.size()); }

 private:
  std::vector<gnutls_x509_crt_t> certificates_;
};

// GnuTLS's own sentence for a refused chain.
std::string refusalWords(unsigned status) {
  gnutls_datum_t words{};
  // When printing fails, a fixed sentence is used; otherwise GnuTLS allocates the text, which is
  // copied and then freed.
  if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &words, 0) < 0)
    return "the certificate chain was refused";
  std::string text(reinterpret_cast<const char*>(words.data), words.size);
  gnutls_free(words.data);
  return text;
}

}  // namespace

Result ServerCertificateCheck::trusting(const SmtpAccount& account, std::shared_ptr<ServerCertificateCheck>& check) {
  gnutls_x509_trust_list_t trusted = nullptr;
  if (gnutls_x509_trust_list_init(&trusted, 0) < 0) return failed(MailFailure::CertificateUntrusted, "out of memory");
  // From here check owns the list, so the CA file failure below still frees it when check is
  // released, and check stays set.
  check.reset(new ServerCertificateCheck(trusted));
  // An empty folder means the system's default store; otherwise the folder's PEM files are added.
  if (account.systemCaFolder.empty())
    gnutls_x509_trust_list_add_system_trust(trusted, 0, 0);
  else
    gnutls_x509_trust_list_add_trust_dir(trusted, account.systemCaFolder.c_str(), nullptr, GNUTLS_X509_FMT_PEM, 0, 0);
  if (!account.caFile.empty() && addTrustFile(trusted, account.caFile) <= 0)
    return failed(MailFailure::CaFileUnreadable, account.caFile);
  return {};
}

// The argument 1 also frees the certificates the list holds.
ServerCertificateCheck::~ServerCertificateCheck() { gnutls_x509_trust_list_deinit(trusted_, 1); }

void ServerCertificateCheck::verify(vmime::shared_ptr<cert::certificateChain> chain, const vmime::string& hostname) {
  if (!chain) throw cert::certificateException("the server sent no certificate");
  GnutlsChain certificates(*chain);
  // The chain must name hostname and allow TLS server use.
  gnutls_typed_vdata_st expected[2] = {
      {GNUTLS_DT_DNS_HOSTNAME, reinterpret_cast<unsigned char*>(const_cast<char*>(hostname.c_str())), 0},
      {GNUTLS_DT_KEY_PURPOSE_OID, reinterpret_cast<unsigned char*>(const_cast<char*>(GNUTLS_KP_TLS_WWW_SERVER)), 0},
  };
  unsigned status = 0;
  const int checked = gnutls_x509_trust_list_verify_crt2(trusted_, certificates.data(), certificates.size(), expected,
                                                         2, 0, &status, nullptr);
  // A negative return is a failure of the call itself; a nonzero status is a chain GnuTLS refused.
  if (checked < 0) throw cert::certificateException(gnutls_strerror(checked));
  if (status != 0) throw cert::certificateException(refusalWords(status));
}

}  // namespace lumora
