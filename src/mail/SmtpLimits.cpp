/*
 * Lets a shared SendWatch end one send early, through the timeout handlers and sockets given to
 * vmime. SendTimeout answers vmime's polls with cancel, deadline or silence. BoundedSocket passes
 * each call to the platform socket, counting received bytes and, while the talk is plain text, the
 * length of the current reply line. While waiting it also checks, once, whether a silent port
 * expects TLS. Every stop writes the reason into the watch and then throws a generic
 * socket_exception, so callers learn the cause from the watch, not from the exception.
 */
#include "mail/SmtpLimits.h"

#include <algorithm>
#include <string_view>
#include <vmime/exception.hpp>
#include <vmime/platform.hpp>

#include "mail/TlsProbe.h"

namespace lumora {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr size_t kMaxLine = 64 * 1024;          // of a reply line, as plain text
constexpr size_t kMaxReceived = 1024 * 1024;    // of all a connection receives, encrypted or not
// Counted from the socket's connect; only then is the second connection for the TLS probe opened.
constexpr auto kGreetingExpectedWithin = 1s;    // then a port that waits for a TLS handshake is looked for
constexpr auto kWaitSlice = 100ms;              // of waiting for data, between those looks

// The reason is stored before the throw, so it is in place when the caller's catch reads the
// watch.
[[noreturn]] void stopSend(SendWatch& watch, SendStop why, std::string details = {}) {
  watch.stop = why;
  watch.stopDetails = std::move(details);
  throw vmime::exceptions::socket_exception("the send was stopped");
}

// Cancel, deadline and silence, in that order, end the connection's wait.
class SendTimeout final : public vmime::net::timeoutHandler {
 public:
  explicit SendTimeout(std::shared_ptr<SendWatch> watch) : watch_(std::move(watch)) {}

  // Cancel is tested before the deadline and the deadline before silence, so a cancel near the
  // deadline still reports Cancelled.
  bool isTimeOut() override {
    const Clock::time_point now = Clock::now();
    if (watch_->limits.cancelRequested())
      watch_->stop = SendStop::Cancelled;
    else if (now >= watch_->deadline)
      watch_->stop = SendStop::Deadline;
    else if (now - lastHeard_ >= watch_->limits.timeout)
      watch_->stop = SendStop::Silence;
    else
      return false;
    return true;
  }
  // Restarts the silence clock; lastHeard_ also starts at construction, so silence is counted from
  // the handler's creation too.
  void resetTimeOut() override { lastHeard_ = Clock::now(); }
  // False gives no second chance: the wait that timed out ends.
  bool handleTimeOut() override { return false; }

 private:
  std::shared_ptr<SendWatch> watch_;
  Clock::time_point lastHeard_ = Clock::now();
};

class SendTimeouts final : public vmime::net::timeoutHandlerFactory {
 public:
  explicit SendTimeouts(std::shared_ptr<SendWatch> watch) : watch_(std::move(watch)) {}
  // Every handler gets the same watch, so a stop seen by any connection's handler is recorded in
  // one place.
  vmime::shared_ptr<vmime::net::timeoutHandler> create() override { return vmime::make_shared<SendTimeout>(watch_); }

 private:
  std::shared_ptr<SendWatch> watch_;
};

// The platform's socket, counting what it receives.
class BoundedSocket final : public vmime::net::socket {
 public:
  BoundedSocket(vmime::shared_ptr<vmime::net::socket> socket, std::shared_ptr<SendWatch> watch)
      : socket_(std::move(socket)), watch_(std::move(watch)) {}

  // Address and port are kept only after a successful connect, for the TLS probe. connected_
  // restarts here so the one-second greeting wait counts from the connection.
  void connect(const vmime::string& address, const vmime::port_t port) override {
    socket_->connect(address, port);
    address_ = address;
    port_ = port;
    connected_ = Clock::now();
  }
  void disconnect() override { socket_->disconnect(); }
  bool isConnected() const override { return socket_->isConnected(); }

  // In slices, so that a server that never greets is looked at in between.
  bool waitForRead(const int msecs) override {
    // The end is fixed once. For msecs 30000 that is up to 300 waits of at most 100 ms, each one
    // followed by a look for a TLS port; a negative remainder is clamped to 0.
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(msecs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      if (socket_->waitForRead(static_cast<int>(std::clamp<std::chrono::milliseconds>(left, 0ms, kWaitSlice).count())))
        return true;
      lookForTlsPort();
      if (Clock::now() >= until) return false;
    }
  }
  bool waitForWrite(const int msecs) override { return socket_->waitForWrite(msecs); }

  void receive(vmime::string& buffer) override {
    vmime::byte_t chunk[16384];
    // Going through receiveRaw puts both receive paths under the same counting.
    const size_t size = receiveRaw(chunk, sizeof chunk);
    buffer.assign(reinterpret_cast<const char*>(chunk), size);
  }
  size_t receiveRaw(vmime::byte_t* buffer, const size_t count) override {
    const size_t size = socket_->receiveRaw(buffer, count);
    // Nothing came, so there is nothing to count; a quiet server may instead be waiting for a TLS
    // handshake.
    if (size == 0)
      lookForTlsPort();
    else
      take(buffer, size);
    return size;
  }

  void send(const vmime::string& buffer) override {
    noteStartTls(buffer);
    socket_->send(buffer);
  }
  void send(const char* text) override {
    noteStartTls(text);
    socket_->send(text);
  }
  void sendRaw(const vmime::byte_t* buffer, const size_t count) override {
    noteStartTls(std::string_view(reinterpret_cast<const char*>(buffer), count));
    socket_->sendRaw(buffer, count);
  }
  size_t sendRawNonBlocking(const vmime::byte_t* buffer, const size_t count) override {
    return socket_->sendRawNonBlocking(buffer, count);
  }

  size_t getBlockSize() const override { return socket_->getBlockSize(); }
  unsigned int getStatus() const override { return socket_->getStatus(); }
  const vmime::string getPeerName() const override { return socket_->getPeerName(); }
  const vmime::string getPeerAddress() const override { return socket_->getPeerAddress(); }
  vmime::shared_ptr<vmime::net::timeoutHandler> getTimeoutHandler() override { return socket_->getTimeoutHandler(); }
  void setTracer(vmime::shared_ptr<vmime::net::tracer> tracer) override { socket_->setTracer(tracer); }
  vmime::shared_ptr<vmime::net::tracer> getTracer() override { return socket_->getTracer(); }

 private:
  void take(const vmime::byte_t* bytes, const size_t size) {
    // A TLS record begins with a byte below 32; a plain greeting with its code.
    if (received_ == 0 && watch_->security == Security::Tls && bytes[0] >= '0' && bytes[0] <= '9')
      stopSend(*watch_, SendStop::PortExpectsStartTls);
    // Counted before the cap check, so the chunk that passes 1048576 bytes in total stops the
    // send.
    received_ += size;
    if (received_ > kMaxReceived) stopSend(*watch_, SendStop::ReplyTooLong, "over 1 MB in one connection");
    // Under TLS the bytes are records, so only the total cap applies.
    if (!plainText_) return;
    const vmime::byte_t* end = bytes + size;
    const auto lastLineEnd = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(bytes), '\n');
    // Without a '\n' in the chunk, the line goes on: length 10 plus "xyz" gives 13. With one, only
    // the bytes after the last '\n' count: "abc\nde" gives 2.
    lineLength_ = lastLineEnd.base() == bytes ? lineLength_ + size : static_cast<size_t>(end - lastLineEnd.base());
    if (lineLength_ > kMaxLine) stopSend(*watch_, SendStop::ReplyTooLong, "a line over 64 KB");
  }

  // After STARTTLS come TLS records, in which lines mean nothing.
  void noteStartTls(std::string_view sent) {
    // Plain text ends when the STARTTLS command is sent; the line cap is not applied to anything
    // received after that.
    if (sent.starts_with("STARTTLS")) plainText_ = false;
  }

  // A server that has not greeted within a second may be one that waits
  // for a TLS handshake: a second connection asks it, once.
  void lookForTlsPort() {
    // At most one look per socket, and only while nothing has been received on a connection not
    // already using TLS.
    if (lookedForTls_ || received_ > 0 || watch_->security == Security::Tls) return;
    if (Clock::now() - connected_ < kGreetingExpectedWithin) return;
    // Set before the probe, so a probe that answers false is not repeated.
    lookedForTls_ = true;
    // The probe opens a connection of its own and may take up to two seconds.
    if (answersWithTls(address_, port_, watch_->limits)) stopSend(*watch_, SendStop::PortExpectsTls);
  }

  vmime::shared_ptr<vmime::net::socket> socket_;
  std::shared_ptr<SendWatch> watch_;
  std::string address_;
  vmime::port_t port_ = 0;
  Clock::time_point connected_ = Clock::now();
  size_t received_ = 0;
  size_t lineLength_ = 0;
  // watch_ is declared above, so it is already set when this initialiser reads it.
  bool plainText_ = watch_->security != Security::Tls;  // what comes are reply lines, not TLS records
  bool lookedForTls_ = false;
};

class BoundedSockets final : public vmime::net::socketFactory {
 public:
  explicit BoundedSockets(std::shared_ptr<SendWatch> watch)
      : platform_(vmime::platform::getHandler()->getSocketFactory()), watch_(std::move(watch)) {}

  vmime::shared_ptr<vmime::net::socket> create() override {
    return vmime::make_shared<BoundedSocket>(platform_->create(), watch_);
  }
  vmime::shared_ptr<vmime::net::socket> create(vmime::shared_ptr<vmime::net::timeoutHandler> handler) override {
    return vmime::make_shared<BoundedSocket>(platform_->create(handler), watch_);
  }

 private:
  vmime::shared_ptr<vmime::net::socketFactory> platform_;
  std::shared_ptr<SendWatch> watch_;
};

}  // namespace

vmime::shared_ptr<vmime::net::timeoutHandlerFactory> timeoutHandlersFor(const std::shared_ptr<SendWatch>& watch) {
  return vmime::make_shared<SendTimeouts>(watch);
}

vmime::shared_ptr<vmime::net::socketFactory> boundedSocketsFor(const std::shared_ptr<SendWatch>& watch) {
  return vmime::make_shared<BoundedSockets>(watch);
}

}  // namespace lumora
