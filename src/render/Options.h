// lumora-render's command line.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "batch/Batch.h"
#include "commands/SendTime.h"
#include "raster/PictureFiles.h"
#include "render/MergeCommand.h"
#include "render/ShardFromEngine.h"
#include "session/GreetingChoices.h"

namespace lumora {

struct RenderOptions {
  std::string friendName;             // as given: any bytes
  std::string ownName;
  std::string from;                   // a PNG whose notes give the names; empty for none
  std::string out;                    // the picture file; empty for none
  std::optional<ImageFormat> format;  // of out, from its extension; none for a card
  bool card = false;                  // out names a PDF: the greeting as an A6 card for print
  int scale = 1;                      // each pixel of the picture file repeated this often across and down (1 to 4)
  bool recipe = false;                // print what the greeting drew as JSON
  std::string sendTo;                 // mail the greeting to this address; empty: no mail
  std::optional<std::string> message;  // the mail's text (--message, or --message-file's); none: the default one
  std::optional<std::string> subject;  // --subject; none: the mail settings' or the mail language's
  std::string passwordFile;           // the mail account's password; empty: none
  std::optional<SendTime> sendAt;     // --send-at: the mail (--send-to's or a list's) made and checked, then sent at this time
  std::optional<int> threads;         // for the deformation; none: LUMORA_THREADS or one per core
  std::optional<GreetingLanguage> greetingLanguage;  // --greeting-lang; none: a --from picture's, else Slovenian
  std::optional<std::string> greeting;               // --greeting, checked; none: a --from picture's, else the language's line
  std::optional<int> variant;                        // --variant; none: a --from picture's, else 0
  std::optional<BatchOptions> batch;  // a greeting for every friend of a list instead
  std::optional<MergeRequest> merge;  // the shards' results of a list joined instead
};

// What the command line asks for, or why it cannot mean anything: a usage
// error (exit 2, one line), or the help text or the version (exit 0).
struct ParsedCommandLine {
  std::optional<RenderOptions> options;
  int exitCode = 0;     // when there are no options
  std::string message;  // the error line, the help text or the version
};

// `variable` reads the environment, for --shard auto.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv, const EnvironmentVariable& variable = std::getenv);

}  // namespace lumora
