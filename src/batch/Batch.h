// A greeting for every friend of a list, in a folder of their own:
// one picture per row, exactly the picture a single greeting of the row's
// name and the own name gives, and a results file that says what became of
// each row. Run again, it makes only what is still missing.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "batch/ContactList.h"
#include "batch/MailMerge.h"
#include "commands/SendTime.h"
#include "raster/PictureFiles.h"
#include "session/GreetingChoices.h"

namespace lumora {

struct BatchOptions {
  std::string list;                       // the contact list's file
  std::string ownName;
  std::string outDir;                     // made when missing
  ImageFormat format = ImageFormat::Png;
  int jobs = 1;                           // greetings made at once
  std::optional<int> threads;             // for each deformation; none: 1 with more than one job
  bool quiet = false;                     // no progress and no summary
  int shard = 1, shards = 1;              // this run's share: rows whose position (from 0) mod shards is shard - 1
  std::string shardChosenBy;              // the cluster engine's variables that chose the shard; empty when given as K/N
  ListColumns columns;
  std::optional<TextEncoding> encoding;   // the list's, when given; else the one its bytes show
  std::optional<MailMergeOptions> mail;   // each picture mailed to its row's address (or a dry run of it)
  GreetingChoices choices;                // for every row; a row's greeting text and variant cells come first
  std::optional<SendTime> sendAt;         // with mail->send: everything made and checked, then mailed at this time
};

// Returns the exit status: 0 when every row of the share has its picture
// (and, mailing, was sent or needed no mail), 1 when a row failed or was not
// sent or the list, the folder or the mail account could not be used, 130 when
// stopped by SIGINT or SIGTERM (the results then say which rows were not done).
int runBatch(const BatchOptions& options, std::ostream& messages);

}  // namespace lumora
