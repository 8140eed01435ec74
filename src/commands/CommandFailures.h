// The failures of the save and send commands themselves and of the command
// line's mail account.
#pragma once

#include "platform/Result.h"

namespace lumora {

struct CommandFailure {
  static constexpr Failure NoPicture{300};  // no greeting has been made yet: nothing to save or send
  static constexpr Failure Cancelled{301};  // the user cancelled a prompt: the command ends without a word
  static constexpr Failure NoGreetingNames{302};  // details: the picture, which does not say whose greeting it is
  static constexpr Failure RouteNeedsWindow{303};  // the settings choose the desktop's mail program, which a command line cannot use; details: the settings file
  static constexpr Failure PasswordNotFound{304};  // the command line's account: no password file given, and none in the keyring
  static constexpr Failure PasswordFileUnsafe{305};  // details: the file, readable by others
  static constexpr Failure PasswordFileUnreadable{306};  // details: the file and the system's words
  static constexpr Failure UnknownAlgorithm{307};  // a picture drawn by an algorithm this build does not know; details: its number
  // The words of a greeting mail (commands/MailText.h).
  static constexpr Failure UnknownPlaceholder{308};  // details: the placeholder, braces and all
  static constexpr Failure UnknownColumn{309};       // details: the column a placeholder names, which the list lacks
  static constexpr Failure ColumnWithoutList{310};   // details: the placeholder of a column, in a mail of no list
  static constexpr Failure SubjectNotOneLine{311};   // a subject with a line break or another control character
  static constexpr Failure SubjectTooLong{312};      // details: the most bytes a subject may have
  static constexpr Failure MessageTooLong{313};      // details: the most bytes a message may have
  static constexpr Failure MessageFileUnreadable{314};  // details: the file; cause: why (a file failure)
  static constexpr Failure MessageNotUtf8{315};      // details: the file, whose text is no UTF-8
  // --send-at (commands/SendTime.h).
  static constexpr Failure SendTimeMalformed{316};    // details: the text, which is no date and time
  static constexpr Failure SendTimeUnknownZone{317};  // details: the time zone's name as given
  static constexpr Failure SendTimePassed{318};       // details: the time, as SendTime::shown words it
};

}  // namespace lumora
