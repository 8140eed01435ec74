// The outcome of an operation whose failure a user sees: what went wrong and
// the details that name it (a path, a family, an address, the system's own
// words). The words a user reads are made from these by the front ends'
// messages, one place per language.
#pragma once

#include <string>

namespace lumora {

enum class Failure {
  None,
  // Commands.
  NoPicture,             // no greeting has been made yet: nothing to save or send
  Cancelled,             // the user cancelled a prompt: the command ends without a word
  // Files.
  FolderMissing,         // details: the folder
  FolderExists,          // details: the folder
  NotWritable,           // details: the file or folder
  DiskFull,              // details: the file
  FileTooLarge,          // details: the file; past the file-size limit (ulimit -f)
  NotEncoded,            // the picture could not be encoded
  FileError,             // details: the system's words
  NotAPicture,           // details: the file, which is no readable PNG
  NoGreetingNames,       // details: the picture, which does not say whose greeting it is
  FolderInUse,           // details: the folder, which another run is working in
  ResultsUnreadable,     // details: the results file and what in it cannot be read
  IsAFolder,             // details: the path, a folder where a file was to be read
  NotARegularFile,       // details: the path, a pipe, device or socket where a file was to be read
  FileTooLargeToRead,    // details: the file, larger than anything its reader takes
  NotAFolder,            // details: the path, a file where a folder was to be
  LinkToMissingFolder,   // details: the path, a symbolic link whose folder does not exist
  // Fonts.
  FontMissing,           // details: the family
  // Mail.
  AddressMissing,        // nothing typed
  AddressInvalid,        // details: the address as typed
  AddressEncodedWord,    // details: the address as typed, which holds "=?"
  SenderInvalid,         // details: the configured sender
  RecipientChanged,      // details: the address; the message would have gone elsewhere
  ControlCharacters,     // a line break or control character in an address or subject
  AttachmentUnreadable,  // details: the file
  MessageNotBuilt,       // details: the MIME library's words
  MailStackMissing,      // the installation's mail module cannot be loaded; details: the loader's words
  MailProgramMissing,    // details: the class name asked for
  MailMemberUnknown,     // details: the property or method
  MailItemUnsupported,   // only mail messages (createitem 0) can be made
  MailArgumentInvalid,   // details: the method given a wrong argument
  MailObjectMissing,     // a call gave back no object where one was expected
  NoMailSystem,          // details: the sendmail path
  MailSystemNotStarted,  // details: the system's words
  MailRefused,           // details: how the mail system ended and what it said
  MailIncomplete,        // the mail system did not take the whole message
  MailTimedOut,          // details: the limit in seconds
  MailCancelled,         // the program ended while sending
  // Sending with the user's account.
  MailNotSetUp,          // no way of sending chosen yet, or no server given; details: the settings file, if known
  RouteNeedsWindow,      // the settings choose the desktop's mail program, which a command line cannot use; details: the settings file
  PasswordNeedsEncryption,  // a user name with security "none": the password would travel unencrypted
  PasswordMissing,       // the account needs a password and none was given
  PasswordNotFound,      // the command line's account: no password file given, and none in the keyring
  PasswordFileUnsafe,    // details: the file, readable by others
  PasswordFileUnreadable,  // details: the file and the system's words
  CaFileUnreadable,      // details: the file
  ServerUnreachable,     // details: server:port and the system's words
  ServerNotSecure,       // details: what failed (no STARTTLS, no TLS handshake)
  CertificateUntrusted,  // details: the server and why
  LoginRefused,          // details: the server's words
  SenderRefused,         // details: the server's words
  RecipientRefused,      // details: the address and the server's words
  ServerRefused,         // details: the server's words about the message
  ConnectionDropped,     // details: when
  MailPortInvalid,       // details: the port as the settings give it, which is no number from 1 to 65535
  MailDeadlinePassed,    // the whole send took longer than its limit; details: the limit in seconds
  ServerReplyTooLong,    // details: the server and which cap it passed
  PortExpectsOtherSecurity,  // details: the security the port speaks ("tls" or "starttls")
  // The desktop's mail program.
  MailProgramFailed,     // details: what failed
};

// The failures of the first group: a file or folder could not be written.
inline bool isFileFailure(Failure f) {
  switch (f) {
    case Failure::FolderMissing:
    case Failure::FolderExists:
    case Failure::NotWritable:
    case Failure::DiskFull:
    case Failure::FileTooLarge:
    case Failure::NotEncoded:
    case Failure::FileError: return true;
    default: return false;
  }
}

struct Result {
  Failure failure = Failure::None;
  std::string details;

  explicit operator bool() const { return failure == Failure::None; }
};

inline Result failed(Failure failure, std::string details = {}) { return {failure, std::move(details)}; }

}  // namespace lumora
