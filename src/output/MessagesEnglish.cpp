// English: the command line's language, and the window's for users of any
// language but Slovenian.
#include "output/Messages.h"

namespace lumora {

namespace {

// Save or send before the first greeting.
constexpr const char* kMakeAGreetingFirst = "First make a greeting with the new button.";

// This file has its own copy with internal linkage, the same as the Slovenian one, so a change to
// either leaves the other file's wording as it was. Details go in parentheses only when present:
// "the mail server refused the sender (550)", or the bare phrase.
std::string withDetails(const std::string& phrase, const std::string& details) {
  return details.empty() ? phrase : phrase + " (" + details + ")";
}

}  // namespace

// Keeps the same cases in the same order as reasonInSlovenian, so the two can be compared line by
// line. Like that one, it returns a lower-case phrase without a full stop, ready to follow a colon
// or to sit inside parentheses.
std::string reasonInEnglish(const Result& r) {
  // Borrowed from r for the length of the call; nothing keeps it afterwards.
  const std::string& d = r.details;
  switch (r.failure) {
    // No failure gives an empty phrase.
    case Failure::None: return {};
    case Failure::NoPicture: return "there is no greeting yet";
    case Failure::Cancelled: return "cancelled";
    case Failure::FolderMissing: return "the folder does not exist";
    case Failure::FolderExists: return "the folder exists already";
    case Failure::NotWritable: return "the folder is not writable";
    case Failure::DiskFull: return "the disk is full";
    case Failure::FileTooLarge: return "the file would be larger than allowed";
    case Failure::NotEncoded: return "the picture could not be encoded";
    // Unlike the Slovenian phrase, the system's error text is the whole reason here, so empty
    // details give an empty reason.
    case Failure::FileError: return d;
    // The details are the path, which leads the phrase.
    case Failure::NotAPicture: return d + " is not a PNG picture";
    case Failure::NoGreetingNames:
      return d + " does not say whose greeting it is (lumora writes the names into every PNG it makes)";
    case Failure::FolderInUse: return "another lumora-render is working in the folder " + d + "; wait until it ends";
    case Failure::ResultsUnreadable:
      return "the results cannot be read (" + d + "); mend or remove the file, so that no one is mailed twice";
    case Failure::IsAFolder: return d + " is a folder, not a file";
    case Failure::NotARegularFile: return d + " is not a regular file (but a pipe, a device or a socket)";
    case Failure::FileTooLargeToRead: return d + " is too large (is it the right file?)";
    case Failure::NotAFolder: return d + " is a file, not a folder";
    case Failure::LinkToMissingFolder: return d + " is a link to a folder that does not exist";
    case Failure::FontMissing:
      // English quotes use plain double quotation marks, escaped inside the literal; there is no
      // quoting helper in this file.
      return "the font \"" + d + "\" is not installed; install fonts-liberation2 and fonts-dejavu-core";
    case Failure::AddressMissing: return "no e-mail address was given";
    // The quoted details are the address as the user typed it.
    case Failure::AddressInvalid: return "\"" + d + "\" is not one valid e-mail address";
    case Failure::AddressEncodedWord:
      return "\"" + d + "\" holds \"=?\", which a mail program would read as another address";
    case Failure::SenderInvalid: return "the sender in the mail settings (\"" + d + "\") is not valid";
    case Failure::RecipientChanged: return "the address \"" + d + "\" could not be written unchanged";
    case Failure::ControlCharacters: return "an address or subject holds a line break or control character";
    case Failure::AttachmentUnreadable: return "cannot read the attachment " + d;
    case Failure::MessageNotBuilt: return withDetails("the message could not be built", d);
    case Failure::MailStackMissing: return withDetails("sending mail is not installed properly", d);
    case Failure::MailProgramMissing: return "the mail program \"" + d + "\" is not available";
    case Failure::MailMemberUnknown: return "the mail program does not know \"" + d + "\"";
    case Failure::MailItemUnsupported: return "the mail program makes only e-mail messages";
    case Failure::MailArgumentInvalid: return "the mail program was given a wrong value for \"" + d + "\"";
    case Failure::MailObjectMissing: return "the mail program did not return the expected object";
    // The details name the program that was looked for and not found.
    case Failure::NoMailSystem: return "there is no mail system on this machine (no " + d + ")";
    case Failure::MailSystemNotStarted: return withDetails("the mail system could not be started", d);
    case Failure::MailRefused: return withDetails("the mail system refused the message", d);
    case Failure::MailIncomplete: return withDetails("the mail system did not take the whole message", d);
    // The details are a count of seconds as text, e.g. "30" gives "did not answer within 30 s".
    case Failure::MailTimedOut: return "the mail system did not answer within " + d + " s";
    case Failure::MailCancelled: return "sending was cancelled";
    case Failure::MailNotSetUp: return withDetails("sending mail is not set up: no server in the mail settings", d);
    case Failure::RouteNeedsWindow:
      // The details name where route is set; both routes offered are ones that do not need the
      // window.
      return "the desktop's mail program is for the window only; choose route=smtp or route=sendmail in " + d;
    case Failure::PasswordNeedsEncryption:
      return "a password is never sent over an unencrypted connection: choose security starttls or tls";
    case Failure::PasswordMissing: return "the mail account needs a password";
    case Failure::PasswordNotFound:
      // Two adjacent literals that the compiler joins into one phrase.
      return "no password for the mail account: none in the desktop's keyring (the window's mail settings keep it "
             "there) and no --password-file given";
    case Failure::PasswordFileUnsafe: return "the password file " + d + " is readable by others (chmod 600 it)";
    case Failure::PasswordFileUnreadable: return withDetails("cannot read the password file", d);
    case Failure::CaFileUnreadable: return "no CA certificate (PEM) in " + d;
    case Failure::ServerUnreachable: return withDetails("the mail server cannot be reached or refuses the connection", d);
    case Failure::ServerNotSecure: return withDetails("no encrypted connection to the mail server", d);
    case Failure::CertificateUntrusted:
      return withDetails("the mail server's certificate is not trusted, so no password was sent", d);
    case Failure::LoginRefused: return withDetails("the mail server refused the user name or password", d);
    case Failure::SenderRefused: return withDetails("the mail server refused the sender", d);
    case Failure::RecipientRefused: return withDetails("the mail server refused the recipient", d);
    case Failure::ServerRefused: return withDetails("the mail server refused the message", d);
    case Failure::ConnectionDropped:
      return withDetails("the connection to the mail server was lost; the message may not have been taken", d);
    case Failure::MailPortInvalid:
      // The quoted details are the port exactly as written in the settings, including a value that
      // is not a number.
      return "the port in the mail settings (\"" + d + "\") is not a number from 1 to 65535";
    case Failure::MailDeadlinePassed: return "the mail server had not taken the message after " + d + " s";
    case Failure::ServerReplyTooLong: return withDetails("the mail server's reply is longer than any mail server's", d);
    case Failure::PortExpectsOtherSecurity:
      return "this port of the mail server expects security=" + d + "; change it in the mail settings";
    case Failure::MailProgramFailed: return withDetails("the mail program could not be opened", d);
  }
  // Reached only for a failure value that no case names; the details are then returned as the
  // reason.
  return d;
}

// NoPicture replaces the whole sentence. Otherwise, for folder "/home/ana/wimgx" and NotWritable,
// the sentence reads "The picture was not saved in /home/ana/wimgx: the folder is not writable."
std::string notSavedInEnglish(const std::string& folder, const Result& r) {
  if (r.failure == Failure::NoPicture) return kMakeAGreetingFirst;
  return "The picture was not saved in " + folder + ": " + reasonInEnglish(r) + ".";
}

// File failures are worded as a failed save with the reason in parentheses; every other failure
// follows a colon.
std::string notSentInEnglish(const Result& r) {
  if (r.failure == Failure::NoPicture) return kMakeAGreetingFirst;
  // A failed save names the picture it could not write, where it is known.
  if (isFileFailure(r.failure)) {
    // FileError carries the system's words and not a path, so it names no place. For DiskFull with
    // details "/x/GR-1.bmp" the sentence reads "The greeting was not sent: the picture could not
    // be saved in /x/GR-1.bmp (the disk is full)."
    const std::string where = r.failure == Failure::FileError ? std::string() : " in " + r.details;
    return "The greeting was not sent: the picture could not be saved" + where + " (" + reasonInEnglish(r) + ").";
  }
  return "The greeting was not sent: " + reasonInEnglish(r) + ".";
}

// The file is shown as the caller passes it.
std::string savedInEnglish(const std::string& file) { return "The picture was saved in " + file + "."; }

// The address is inserted unquoted, as given.
std::string sentInEnglish(const std::string& address) { return "The greeting was sent to " + address + "."; }

// The wording tells the user the message is not yet sent; they must send it from the mail
// program's window.
std::string preparedInEnglish() { return "The greeting is ready in your mail program: send it from its window."; }

}  // namespace lumora
