// The failures of sending a mail: addresses, the message, the mail system,
// the user's account and its server, the desktop's mail program.
#pragma once

#include "platform/Result.h"

namespace lumora {

struct MailFailure {
  static constexpr Failure AddressMissing{200};  // nothing typed
  static constexpr Failure AddressInvalid{201};  // details: the address as typed
  static constexpr Failure AddressEncodedWord{202};  // details: the address as typed, which holds "=?"
  static constexpr Failure SenderInvalid{203};  // details: the configured sender
  static constexpr Failure RecipientChanged{204};  // details: the address; the message would have gone elsewhere
  static constexpr Failure ControlCharacters{205};  // a line break or control character in an address or subject
  static constexpr Failure AttachmentUnreadable{206};  // details: the file
  static constexpr Failure MessageNotBuilt{207};  // details: the MIME library's words
  static constexpr Failure MailStackMissing{208};  // the installation's mail module cannot be loaded; details: the loader's words
  static constexpr Failure NoMailSystem{213};  // details: the sendmail path
  static constexpr Failure MailSystemNotStarted{214};  // details: the system's words
  static constexpr Failure MailRefused{215};  // details: how the mail system ended and what it said
  static constexpr Failure MailIncomplete{216};  // the mail system did not take the whole message
  static constexpr Failure MailTimedOut{217};  // details: the limit in seconds
  static constexpr Failure MailCancelled{218};  // the program ended while sending
  static constexpr Failure MailNotSetUp{219};  // no way of sending chosen yet, or no server given; details: the settings file, if known
  static constexpr Failure PasswordNeedsEncryption{220};  // a user name with security "none": the password would travel unencrypted
  static constexpr Failure PasswordMissing{221};  // the account needs a password and none was given
  static constexpr Failure CaFileUnreadable{222};  // details: the file
  static constexpr Failure ServerUnreachable{223};  // details: server:port and the system's words
  static constexpr Failure ServerNotSecure{224};  // details: what failed (no STARTTLS, no TLS handshake)
  static constexpr Failure CertificateUntrusted{225};  // details: the server and why
  static constexpr Failure LoginRefused{226};  // details: the server's words
  static constexpr Failure SenderRefused{227};  // details: the server's words
  static constexpr Failure RecipientRefused{228};  // details: the address and the server's words
  static constexpr Failure ServerRefused{229};  // details: the server's words about the message
  static constexpr Failure ConnectionDropped{230};  // details: when
  static constexpr Failure MailPortInvalid{231};  // details: the port as the settings give it, which is no number from 1 to 65535
  static constexpr Failure MailDeadlinePassed{232};  // the whole send took longer than its limit; details: the limit in seconds
  static constexpr Failure ServerReplyTooLong{233};  // details: the server and which cap it passed
  static constexpr Failure PortExpectsOtherSecurity{234};  // details: the security the port speaks ("tls" or "starttls")
  static constexpr Failure MailProgramFailed{235};  // details: what failed
};

}  // namespace lumora
