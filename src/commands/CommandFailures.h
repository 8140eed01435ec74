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
};

}  // namespace lumora
