/*
 * Hands a mail to the desktop's mail program through the portal's ComposeEmail call on the session
 * bus, passing the attachments as open file descriptors rather than paths. deliver has the mail's
 * files written, opens each one read-only, and packs the recipients, subject, body and descriptors
 * into an options map. With no session bus, or any answer other than a plain reply, the same mail
 * goes to fallback_, the xdg-email route.
 */
#include "app/PortalEmail.h"
#include "mail/MailFailures.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

namespace lumora {

namespace {

// How long deliver blocks for the portal's reply, in milliseconds; a call still unanswered after
// this counts as no portal.
constexpr int kPortalCallMs = 10000;

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The attachments as open files: the portal reads them even where it cannot
// see our file system.
QList<QDBusUnixFileDescriptor> openFiles(const std::vector<std::string>& paths, bool& allOpened) {
  QList<QDBusUnixFileDescriptor> files;
  // Starts true and turns false at the first path that cannot be opened; later paths are still
  // tried, so files holds only the opened ones.
  allOpened = true;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      allOpened = false;
      continue;
    }
    files.append(QDBusUnixFileDescriptor(fd));  // keeps a copy of its own
    ::close(fd);
  }
  return files;
}

}  // namespace

Result PortalEmailRoute::deliver(const OutgoingMail& mail) {
  // Registered once per process, before the descriptor list is first wrapped in a QVariant for
  // D-Bus.
  static const QMetaType registered = qDBusRegisterMetaType<QList<QDBusUnixFileDescriptor>>();  // "ah"
  (void)registered;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return fallback_.deliver(mail);

  std::vector<std::string> paths;
  if (Result written = filesForMailProgram(mail, paths); !written) return written;
  bool allOpened = false;
  const QList<QDBusUnixFileDescriptor> files = openFiles(paths, allOpened);
  if (!allOpened) return failed(MailFailure::AttachmentUnreadable, paths.front());

  QVariantMap options;
  options["address"] = fromUtf8(mail.to);
  options["addresses"] = QStringList{fromUtf8(mail.to)};
  if (!mail.cc.empty()) options["cc"] = QStringList{fromUtf8(mail.cc)};
  options["subject"] = fromUtf8(mail.subject);
  options["body"] = fromUtf8(mail.body);
  options["attachment_fds"] = QVariant::fromValue(files);

  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                     "org.freedesktop.portal.Email", "ComposeEmail");
  // An empty parent-window handle comes first, then the options.
  call << QString() << options;
  const QDBusMessage reply = bus.call(call, QDBus::Block, kPortalCallMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return {};
  // No portal, or one without the e-mail interface: xdg-email instead.
  return fallback_.deliver(mail);
}

}  // namespace lumora
