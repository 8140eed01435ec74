// The failures of a run over a list (batch/) and of lumora-render's own
// steps. They are declared here, below both, so that the messages files
// word them with every other failure.
#pragma once

#include "platform/Result.h"

namespace lumora {

struct ListFailure {
  static constexpr Failure ResultsUnreadable{400};  // details: the results file and what in it cannot be read
  static constexpr Failure FolderInUse{401};        // details: the folder, which another run is working in
  static constexpr Failure FolderNotMade{402};      // details: the folder; cause: why
  static constexpr Failure FileNotWritten{403};     // details: the file (a picture, the results); cause: why
  static constexpr Failure AccountUnusable{404};    // the mail account cannot be used; cause: why
  static constexpr Failure MailingStopped{405};     // the mailing stopped before the end of the list; cause: why
  static constexpr Failure PictureNotWritten{406};  // a row's picture could not be written; cause: why
  static constexpr Failure GreetingKilled{407};     // details: the signal that ended a greeting's worker, as the system words it
  static constexpr Failure GreetingExited{408};     // details: the exit status of a greeting's worker that ended
  static constexpr Failure WorkerNotStarted{409};   // no worker process could be started; details: the system's words
  static constexpr Failure NoAddress{410};          // a row with no address: nothing to mail
  static constexpr Failure AddressMailedAlready{411};  // details: the row whose mail goes to the same mailbox
  static constexpr Failure GreetingNotMadeAgain{412};  // details: the picture whose names were to be read; cause: why
  static constexpr Failure NotSent{413};            // the greeting of the command line was not mailed; cause: why
};

}  // namespace lumora
