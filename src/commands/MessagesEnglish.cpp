// English: the command line's language, and the window's for users of any
// language but Slovenian.
#include "commands/Messages.h"
#include "commands/ListFailures.h"
#include "commands/CommandFailures.h"
#include "compose/GreetingWords.h"
#include "compose/Greeting.h"
#include "mail/MailFailures.h"
#include "raster/RasterFailures.h"

namespace lumora {

namespace {

// Save or send before the first greeting.
constexpr const char* kMakeAGreetingFirst = "First make a greeting with the new button.";

// Adds the details in parentheses only when there are any. Empty details leave "the mail system
// refused the message" alone; details "timeout" give "the mail system refused the message
// (timeout)".
std::string withDetails(const std::string& phrase, const std::string& details) {
  return details.empty() ? phrase : phrase + " (" + details + ")";
}

// "line 3, byte 7 (0x81)" of the details "3 7 0x81".
std::string bytePlace(const std::string& d) {
  return "line " + detailWord(d, 0) + ", byte " + detailWord(d, 1) + " (" + detailWord(d, 2) + ")";
}

}  // namespace

// Every layer's failure kinds are constants of Failure outside its enum
// (platform/Result.h), which the compiler's switch warning does not know.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wswitch"
std::string reasonInEnglish(const Result& r) {
  // d refers to r.details and is valid only while r is.
  const std::string& d = r.details;
  // Each failure kind maps to one English phrase. Wrapping kinds append the phrase of the Result
  // they hold, got through causeOf, so a chain of causes reads outermost first. A kind with no
  // case leaves the switch and ends at the return below it.
  switch (r.failure) {
    // Success has no reason. causeOf gives a success Result to a wrapper that holds no cause, so
    // such a phrase ends after its colon.
    case Failure::None: return {};
    case CommandFailure::NoPicture: return "there is no greeting yet";
    case CommandFailure::Cancelled: return "cancelled";
    case Failure::FolderMissing: return "the folder does not exist";
    case Failure::FolderExists: return "the folder exists already";
    case Failure::NotWritable: return "the folder is not writable";
    case Failure::DiskFull: return "the disk is full";
    case Failure::FileTooLarge: return "the file would be larger than allowed";
    case RasterFailure::NotEncoded: return "the picture could not be encoded";
    // FileError's details are the whole reason; notSentInEnglish therefore adds no place for this
    // kind.
    case Failure::FileError: return d;
    case RasterFailure::NotAPicture: return d + " is not a PNG picture";
    case CommandFailure::NoGreetingNames:
      return d + " does not say whose greeting it is (lumora writes the names into every PNG it makes)";
    // The details hold the number the picture was drawn with, set beside this build's
    // kPictureAlgorithm.
    case CommandFailure::UnknownAlgorithm:
      return "it was drawn by picture algorithm " + d + ", which this lumora does not know (it draws by algorithm " +
             std::to_string(kPictureAlgorithm) + ")";
    case ListFailure::FolderInUse: return "another lumora-render is working in the folder " + d + "; wait until it ends";
    // Example: details "out" with a cause of NotWritable give "cannot make the folder out: the
    // folder is not writable".
    case ListFailure::FolderNotMade: return "cannot make the folder " + d + ": " + reasonInEnglish(causeOf(r));
    case ListFailure::FileNotWritten: return "cannot write " + d + ": " + reasonInEnglish(causeOf(r));
    case ListFailure::AccountUnusable: return "cannot send: " + reasonInEnglish(causeOf(r));
    case ListFailure::MailingStopped: return "the mailing stopped: " + reasonInEnglish(causeOf(r));
    case ListFailure::PictureNotWritten: return "cannot write the picture: " + reasonInEnglish(causeOf(r));
    // The details word the signal and follow "with" as they stand.
    case ListFailure::GreetingKilled: return "the greeting stopped with " + d;
    case ListFailure::GreetingExited: return "the greeting stopped (exit status " + d + ")";
    case ListFailure::WorkerNotStarted: return "cannot start a worker: " + d;
    case ListFailure::NoAddress: return "no address";
    // The details hold the row whose address this row repeats.
    case ListFailure::AddressMailedAlready: return "the address of row " + d;
    case ListFailure::GreetingNotMadeAgain:
      return "cannot make the greeting of " + d + " again: " + reasonInEnglish(causeOf(r));
    // The prefix says which template failed. A cause of SubjectTooLong with details "1000" reads
    // "the subject: the subject is longer than 1000 bytes".
    case ListFailure::SubjectUnusable: return "the subject: " + reasonInEnglish(causeOf(r));
    case ListFailure::MessageUnusable: return "the message: " + reasonInEnglish(causeOf(r));
    case ListFailure::TestMailNotSent: return "the test mail to " + d + " was not sent: " + reasonInEnglish(causeOf(r));
    case ListFailure::NotSent: return "not sent: " + reasonInEnglish(causeOf(r));
    case ListFailure::NameMissing: return "no name";
    case ListFailure::NameTooLong: return "the name has more than " + d + " characters";
    case ListFailure::NameControlCharacter: return "the name holds a line break or another control character";
    case ListFailure::VCardColumnsNamed:
      return "a list of vCards has no columns to name (--name-column and --email-column are for CSV lists)";
    // The cause is worded through reasonInEnglish, so its kind and details both show.
    case ListFailure::ListNotRead: return "cannot read " + d + ": " + reasonInEnglish(causeOf(r));
    case ListFailure::InList: return d + ": " + reasonInEnglish(causeOf(r));
    case ListFailure::NoSuchColumn: return "there is no column \"" + d + "\" (" + reasonInEnglish(causeOf(r)) + ")";
    case ListFailure::ListHeaders: return "the headers are " + d;
    case ListFailure::NoNameColumn:
      return "no column of names (" + reasonInEnglish(causeOf(r)) + "); name it with --name-column";
    case ListFailure::ListEmpty: return "the list is empty";
    case ListFailure::QuoteNotClosed: return "a quoted field is not closed";
    case ListFailure::ByteNotInEncoding: return bytePlace(d) + " is no character of " + detailWord(d, 3);
    case ListFailure::ByteNotInAnyEncoding: return bytePlace(d) + " is no character of UTF-8, Windows-1250 or ISO-8859-2";
    case ListFailure::Utf16Unsupported: return "this system cannot read UTF-16";
    case ListFailure::VCardLineNotProperty: return "broken vCard: line " + d + " is no property";
    case ListFailure::VCardNotEnded: return "broken vCard: no END:VCARD before line " + d;
    case ListFailure::VCardNotEndedAtEnd: return "broken vCard: no END:VCARD at the end of the file";
    case ListFailure::RowNotGreetable: return reasonInEnglish(causeOf(r)) + " (line " + d + ")";
    case ListFailure::ShardsMissing: return "shards missing: " + d;
    case ListFailure::RowsMissing: return "rows missing: " + d;
    case ListFailure::RowsDoubled: return "rows given more than once: " + d;
    case ListFailure::ResultsOfOtherLists: return "the results are of different lists: " + d;
    case ListFailure::ResultsOfOtherOwnNames: return "the results are of different own names: " + d;
    case ListFailure::ShardCountsDiffer: return "the results are of different numbers of shards: " + d;
    case ListFailure::RowsOutsideShard: return "rows not of their file's shard: " + d;
    case ListFailure::NoShardResults: return "no results-K-of-N.csv in " + d;
    // The details name what could not be read; the advice after them is the same whatever they
    // hold.
    case ListFailure::ResultsUnreadable:
      return "the results cannot be read (" + d + "); mend or remove the file, so that no one is mailed twice";
    case Failure::IsAFolder: return d + " is a folder, not a file";
    case Failure::NotARegularFile: return d + " is not a regular file (but a pipe, a device or a socket)";
    case Failure::FileTooLargeToRead: return d + " is too large (is it the right file?)";
    case Failure::NotAFolder: return d + " is a file, not a folder";
    case Failure::LinkToMissingFolder: return d + " is a link to a folder that does not exist";
    case RasterFailure::FontMissing:
      return "no face of the font \"" + d + "\" comes with lumora";
    case RasterFailure::FaceFileUnreadable: return "cannot read the face " + d + "; install lumora again";
    case MailFailure::AddressMissing: return "no e-mail address was given";
    // The address is quoted as given, in straight double quotes.
    case MailFailure::AddressInvalid: return "\"" + d + "\" is not one valid e-mail address";
    case MailFailure::AddressEncodedWord:
      return "\"" + d + "\" holds \"=?\", which a mail program would read as another address";
    case MailFailure::SenderInvalid: return "the sender in the mail settings (\"" + d + "\") is not valid";
    case MailFailure::RecipientChanged: return "the address \"" + d + "\" could not be written unchanged";
    case MailFailure::ControlCharacters: return "an address or subject holds a line break or control character";
    case MailFailure::AttachmentUnreadable: return "cannot read the attachment " + d;
    case MailFailure::MessageNotBuilt: return withDetails("the message could not be built", d);
    case MailFailure::MailStackMissing: return withDetails("sending mail is not installed properly", d);
    case MailFailure::NoMailSystem: return "there is no mail system on this machine (no " + d + ")";
    case MailFailure::MailSystemNotStarted: return withDetails("the mail system could not be started", d);
    case MailFailure::MailRefused: return withDetails("the mail system refused the message", d);
    case MailFailure::MailIncomplete: return withDetails("the mail system did not take the whole message", d);
    // The details hold a count of seconds, printed before " s".
    case MailFailure::MailTimedOut: return "the mail system did not answer within " + d + " s";
    case MailFailure::MailCancelled: return "sending was cancelled";
    case MailFailure::MailNotSetUp: return withDetails("sending mail is not set up: no server in the mail settings", d);
    case CommandFailure::RouteNeedsWindow:
      return "the desktop's mail program is for the window only; choose route=smtp or route=sendmail in " + d;
    case MailFailure::PasswordNeedsEncryption:
      return "a password is never sent over an unencrypted connection: choose security starttls or tls";
    case MailFailure::PasswordMissing: return "the mail account needs a password";
    case CommandFailure::PasswordNotFound:
      return "no password for the mail account: none in the desktop's keyring (the window's mail settings keep it "
             "there) and no --password-file given";
    case CommandFailure::PasswordFileUnsafe: return "the password file " + d + " is readable by others (chmod 600 it)";
    case CommandFailure::PasswordFileUnreadable: return withDetails("cannot read the password file", d);
    case CommandFailure::UnknownPlaceholder:
      // The phrase lists the three kinds of placeholder a mail template takes; "Header" stands in
      // for a column header.
      return "unknown placeholder " + d + " (known are {name}, {own} and {column:Header})";
    case CommandFailure::UnknownColumn: return "the list has no column \"" + d + "\"";
    case CommandFailure::ColumnWithoutList: return "the placeholder " + d + " is for a list's mail merge only (--list)";
    case CommandFailure::SubjectNotOneLine: return "the subject holds a line break or another control character";
    // The details hold the limit in bytes, not the length that went over it.
    case CommandFailure::SubjectTooLong: return "the subject is longer than " + d + " bytes";
    case CommandFailure::MessageTooLong: return "the message is longer than " + d + " bytes";
    case CommandFailure::MessageFileUnreadable: return "cannot read the message file " + d + ": " + reasonInEnglish(causeOf(r));
    case CommandFailure::MessageNotUtf8: return "the text of " + d + " is not UTF-8";
    case CommandFailure::SendTimeMalformed:
      return "\"" + d + "\" is no time to send at: write it as 2027-01-01 00:00 (seconds may follow), in local time or "
             "followed by a time zone (Europe/Ljubljana) or an offset (+01:00)";
    case CommandFailure::SendTimeUnknownZone:
      return "the time zone \"" + d + "\" is unknown (write a zone as Europe/Ljubljana, or an offset as +01:00)";
    case CommandFailure::SendTimePassed: return "the time to send, " + d + ", has passed";
    case MailFailure::CaFileUnreadable: return "no CA certificate (PEM) in " + d;
    case MailFailure::ServerUnreachable: return withDetails("the mail server cannot be reached or refuses the connection", d);
    case MailFailure::ServerNotSecure: return withDetails("no encrypted connection to the mail server", d);
    case MailFailure::CertificateUntrusted:
      return withDetails("the mail server's certificate is not trusted, so no password was sent", d);
    case MailFailure::LoginRefused: return withDetails("the mail server refused the user name or password", d);
    case MailFailure::SenderRefused: return withDetails("the mail server refused the sender", d);
    case MailFailure::RecipientRefused: return withDetails("the mail server refused the recipient", d);
    case MailFailure::ServerRefused: return withDetails("the mail server refused the message", d);
    case MailFailure::ConnectionDropped:
      return withDetails("the connection to the mail server was lost; the message may not have been taken", d);
    case MailFailure::MailPortInvalid:
      return "the port in the mail settings (\"" + d + "\") is not a number from 1 to 65535";
    case MailFailure::MailDeadlinePassed: return "the mail server had not taken the message after " + d + " s";
    case MailFailure::ServerReplyTooLong: return withDetails("the mail server's reply is longer than any mail server's", d);
    case MailFailure::PortExpectsOtherSecurity:
      return "this port of the mail server expects security=" + d + "; change it in the mail settings";
    case MailFailure::MailProgramFailed: return withDetails("the mail program could not be opened", d);
    // Greeting texts take {friend}, {own} and {year}, a different set from the mail template's.
    // Each of the two UnknownPlaceholder kinds has its own phrase, chosen by the layer that made
    // it.
    case GreetingFailure::UnknownPlaceholder: return "a greeting text knows only {friend}, {own} and {year}, not " + d;
    case GreetingFailure::PlaceholderNotClosed: return "in the greeting text, \"" + d + "\" has no closing \"}\"";
    case GreetingFailure::GreetingTooLong: return "the greeting text has more than " + d + " characters";
    case GreetingFailure::VariantInvalid: return "\"" + d + "\" is no variant number from 0 to 9999";
    case GreetingFailure::GreetingNotOneLine:
      return "the greeting text is one line: no line breaks or other control characters";
  }
  // Reached by a kind with no case, which the suppressed -Wswitch would not report: the raw
  // details are shown, or nothing if there are none.
  return d;
}
#pragma GCC diagnostic pop

// NoPicture asks for a greeting to be made instead of giving a reason; every other failure is
// worded with its causes.
std::string notSavedInEnglish(const std::string& folder, const Result& r) {
  if (r.failure == CommandFailure::NoPicture) return kMakeAGreetingFirst;
  return "The picture was not saved in " + folder + ": " + reasonInEnglish(r) + ".";
}

// NoPicture gives the same words as a save before the first greeting.
std::string notSentInEnglish(const Result& r) {
  if (r.failure == CommandFailure::NoPicture) return kMakeAGreetingFirst;
  // A failed save names the picture it could not write, where it is known.
  if (isFileFailure(r.failure)) {
    // A file failure's details name the picture's path, which goes after " in ". FileError's
    // details are its reason itself, so adding them here would print them twice.
    const std::string where = r.failure == Failure::FileError ? std::string() : " in " + r.details;
    // Example: DiskFull with "/tmp/a.png" gives "The greeting was not sent: the picture could not
    // be saved in /tmp/a.png (the disk is full)."
    return "The greeting was not sent: the picture could not be saved" + where + " (" + reasonInEnglish(r) + ").";
  }
  // Every other failure gives its reason after the colon and a closing period.
  return "The greeting was not sent: " + reasonInEnglish(r) + ".";
}

std::string savedInEnglish(const std::string& file) { return "The picture was saved in " + file + "."; }

std::string sentInEnglish(const std::string& address) { return "The greeting was sent to " + address + "."; }

std::string preparedInEnglish() { return "The greeting is ready in your mail program: send it from its window."; }

// Example: sent 3, failed 1, toGo 7 and nextIn 3 s give "3 sent, 1 failed, 7 to go, the next in
// 0:03".
std::string mailingCountInEnglish(const MailingCount& count) {
  std::string line = std::to_string(count.sent) + " sent";
  // The failed count appears only when some mail failed.
  if (count.failed > 0) line += ", " + std::to_string(count.failed) + " failed";
  line += ", " + std::to_string(count.toGo) + " to go";
  // The wait is shown only when sending is paced and mails remain.
  if (count.nextIn && count.toGo > 0) line += ", the next in " + minutesAndSeconds(*count.nextIn);
  return line;
}

// n.why is worded like any failure, causes included. A 90 s wait reads "1:30" and a negative one
// "0:00".
std::string retryNoticeInEnglish(const RetryNotice& n) {
  return "row " + std::to_string(n.row) + " (" + n.address + "): " + reasonInEnglish(n.why) + "; trying again in " +
         minutesAndSeconds(n.wait) + " (try " + std::to_string(n.nextTry) + " of " + std::to_string(n.tries) + ")";
}

std::string defaultMessageInEnglish() { return "Happy New Year!"; }

std::string defaultSubjectInEnglish() { return "New Year greeting"; }

// The braces fill ContactSheetWords in the order its fields are declared, language code "en"
// first; reordering the fields would pair these words with the wrong places without any error.
ContactSheetWords contactSheetWordsInEnglish() {
  return {"en", "Greetings preview", "Rows", "to be sent", "with problems", "Picture", "Name and address",
          "Subject and message", "the picture could not be made", "sent already", "the mail as it will be sent"};
}

// An empty name or own name is left out with its preposition, so two empty names give "New Year
// greeting".
std::string pictureAltTextInEnglish(const std::string& name, const std::string& own) {
  return "New Year greeting" + (name.empty() ? "" : " for " + name) + (own.empty() ? "" : " from " + own);
}

// From one minute up, timeLeftWords rounds up to the minute: 7441 s gives "2 h 5 min". Under a
// minute it gives seconds, as in "45 s".
std::string waitingToSendInEnglish(const std::string& when, std::chrono::seconds left) {
  return "everything is ready; sending at " + when + ", in " + timeLeftWords(left);
}

// Uses the same rounding as waitingToSendInEnglish, without the time of sending.
std::string sendingInEnglish(std::chrono::seconds left) { return "sending in " + timeLeftWords(left); }

// when is printed as it was given.
std::string sendingNowInEnglish(const std::string& when) { return "the time to send, " + when + ", has come: sending"; }

}  // namespace lumora
