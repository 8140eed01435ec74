/*
 * Tells whether a port speaks TLS by opening a second, non-blocking TCP connection and running a
 * GnuTLS client handshake on it. connectTo tries the resolved addresses in turn until one
 * connects. ProbeSession owns the descriptor and the GnuTLS objects and releases them when
 * destroyed. One deadline, two seconds from the start, bounds connecting and handshaking together,
 * and waitFor polls in 50 ms slices so a cancel is noticed.
 */
#include "mail/TlsProbe.h"

#include <gnutls/gnutls.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace lumora {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kProbeLimit = std::chrono::seconds(2);
constexpr int kPollSliceMs = 50;  // between looks at a cancel

// Waits for the socket, in slices; false at the deadline or a cancel.
bool waitFor(int fd, short events, Clock::time_point deadline, const SendLimits& limits) {
  // A poll error is not told apart from a quiet slice: the loop goes on until the deadline or a
  // cancel.
  while (Clock::now() < deadline && !limits.cancelRequested()) {
    pollfd ready{fd, events, 0};
    if (::poll(&ready, 1, kPollSliceMs) > 0) return true;
  }
  return false;
}

// A connection to host:port, or -1.
int connectTo(const std::string& host, int port, Clock::time_point deadline, const SendLimits& limits) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  // The port is given as digits, so no service name is looked up.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  // The loop stops at the first address that connects; each descriptor that fails is closed before
  // the next try.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int error = 0;
    socklen_t size = sizeof error;
    // A non-blocking connect either succeeds at once or reports EINPROGRESS; it then counts only
    // once the socket becomes writable and SO_ERROR reads 0.
    const bool connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ||
                           (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline, limits) &&
                            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0);
    if (!connected) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  return fd;
}

// A GnuTLS client session on a socket, verifying nothing.
class ProbeSession {
 public:
  explicit ProbeSession(int fd) : fd_(fd) {
    // The && chain stops at the first failing call and leaves ok_ false. The destructor frees only
    // what was allocated, since both handles start null.
    ok_ = gnutls_certificate_allocate_credentials(&credentials_) == 0 &&
          gnutls_init(&session_, GNUTLS_CLIENT | GNUTLS_NONBLOCK) == 0 && gnutls_set_default_priority(session_) == 0 &&
          gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, credentials_) == 0;
    if (ok_) gnutls_transport_set_int(session_, fd);
  }
  // The descriptor is closed even when setup failed, so the session owns it from construction.
  ~ProbeSession() {
    if (session_) gnutls_deinit(session_);
    if (credentials_) gnutls_certificate_free_credentials(credentials_);
    ::close(fd_);
  }
  ProbeSession(const ProbeSession&) = delete;
  ProbeSession& operator=(const ProbeSession&) = delete;

  // The handshake's answer: TLS, something else, or none by the deadline.
  bool handshakeAnswered(Clock::time_point deadline, const SendLimits& limits) {
    if (!ok_) return false;
    for (;;) {
      const int step = gnutls_handshake(session_);
      // An alert is still a TLS answer: the port speaks TLS even if it refuses this client.
      if (step == GNUTLS_E_SUCCESS || step == GNUTLS_E_FATAL_ALERT_RECEIVED || step == GNUTLS_E_WARNING_ALERT_RECEIVED)
        return true;
      if (gnutls_error_is_fatal(step)) return false;
      // On a non-fatal code such as EAGAIN, gnutls_record_get_direction says whether the handshake
      // waits to write (1) or to read (0).
      if (!waitFor(fd_, gnutls_record_get_direction(session_) ? POLLOUT : POLLIN, deadline, limits)) return false;
    }
  }

 private:
  int fd_;
  bool ok_ = false;
  gnutls_certificate_credentials_t credentials_ = nullptr;
  gnutls_session_t session_ = nullptr;
};

}  // namespace

bool answersWithTls(const std::string& host, int port, const SendLimits& limits) {
  const Clock::time_point deadline = Clock::now() + kProbeLimit;
  const int fd = connectTo(host, port, deadline, limits);
  if (fd < 0) return false;
  // The temporary session is destroyed at the end of this statement, which closes the probe
  // connection.
  return ProbeSession(fd).handshakeAnswered(deadline, limits);
}

}  // namespace lumora
