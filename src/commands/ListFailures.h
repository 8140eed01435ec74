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
  // A contact list and its rows.
  static constexpr Failure NameMissing{414};        // a row without a name
  static constexpr Failure NameTooLong{415};        // details: the most characters a name may have
  static constexpr Failure NameControlCharacter{416};  // a name with a line break or another control character
  static constexpr Failure VCardColumnsNamed{417};  // columns named on the command line for a list of vCards
  static constexpr Failure ListNotRead{418};        // details: the list file; cause: the system's words (a FileError)
  static constexpr Failure InList{419};             // details: the list file; cause: what in it cannot be read
  static constexpr Failure NoSuchColumn{420};       // details: the column as named; cause: the headers (ListHeaders)
  static constexpr Failure ListHeaders{421};        // details: the header row's cells, each in quotes
  static constexpr Failure NoNameColumn{422};       // no header says names; cause: the headers (ListHeaders)
  static constexpr Failure ListEmpty{423};          // a list without a row
  static constexpr Failure QuoteNotClosed{424};     // a row whose quoted field runs to the end of the list
  static constexpr Failure ByteNotInEncoding{425};  // details: "LINE BYTE 0xHH ENCODING", the byte's place from 1
  static constexpr Failure ByteNotInAnyEncoding{426};  // details: "LINE BYTE 0xHH", read by none a list comes in
  static constexpr Failure Utf16Unsupported{427};   // iconv of this system lacks UTF-16
  static constexpr Failure VCardLineNotProperty{428};  // details: the line of a vCard that is no property
  static constexpr Failure VCardNotEnded{429};      // details: the line of the next BEGIN:VCARD before an END:VCARD
  static constexpr Failure VCardNotEndedAtEnd{430};  // a vCard the file ends in before its END:VCARD
  static constexpr Failure RowNotGreetable{431};    // details: the row's line in the list; cause: why
  // The shards' results joined into one (--merge-results).
  static constexpr Failure ShardsMissing{432};      // details: the shards, "2/4, 3/4"
  static constexpr Failure RowsMissing{433};        // details: the rows, "5, 9-12"
  static constexpr Failure RowsDoubled{434};        // details: each row and the files that hold it
  static constexpr Failure ResultsOfOtherLists{435};  // details: each list and the files of it
  static constexpr Failure ResultsOfOtherOwnNames{436};  // details: each own name and the files of it
  static constexpr Failure ShardCountsDiffer{437};  // details: each number of shards and the files of it
  static constexpr Failure RowsOutsideShard{438};   // details: each row and the file whose shard it is not of
  static constexpr Failure NoShardResults{439};     // details: the folders, none with a results-K-of-N.csv
  static constexpr Failure SubjectUnusable{440};    // the mail merge's subject; cause: why
  static constexpr Failure MessageUnusable{441};    // the mail merge's message; cause: why
  static constexpr Failure TestMailNotSent{442};    // details: the test address (--test-to); cause: why
};

}  // namespace lumora
