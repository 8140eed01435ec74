// lumora-render: one greeting made headless, from two names (or a PNG that
// carries them) to a picture file and its recipe.
//   lumora-render --friend NAME --own NAME [--out FILE.bmp|FILE.png [--scale N]|FILE.pdf] [--recipe] [--threads N]
//                 [--greeting-lang sl|en] [--greeting TEXT] [--variant N]
//                 [--send-to ADDRESS [--message TEXT|--message-file FILE] [--subject TEXT] [--password-file FILE]]
//   lumora-render --from PICTURE.png [--out FILE.bmp|FILE.png] [--recipe] [--threads N]
//   lumora-render --list FILE --own NAME --out-dir DIR [--format bmp|png] [--jobs N] ...
//   lumora-render --merge-results OUT.csv DIR...
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "compose/Greeting.h"
#include "commands/GreetingNotes.h"
#include "commands/MailText.h"
#include "commands/Messages.h"
#include "platform/TextCodes.h"
#include "platform/WorkerPool.h"
#include "render/CardPdf.h"
#include "render/MergeCommand.h"
#include "render/Options.h"
#include "render/RecipeJson.h"
#include "render/SendOption.h"
#include "commands/CommandFailures.h"
#include "commands/ExitStatus.h"
#include "commands/ListFailures.h"

namespace {

using namespace lumora;

int fail(const std::string& line) {
  std::cerr << "lumora-render: " << line << "\n";
  return 1;
}

// Says why, and returns 75 when a rerun may succeed (a full disk, a busy or
// unreachable mail server, a signal), else 1.
int failWith(const Result& why) {
  fail(reasonInEnglish(why));
  return exitStatusOf(why, ExitStatus::Failed);
}

void warn(const std::string& line) { std::cerr << "lumora-render: " << line << "\n"; }

// The names of a picture made before, or why there are none; a picture made
// by another version may come out different, and the user is told so. Names
// no prompt would take (lumora never writes them) say nothing usable either.
std::optional<GreetingNames> namesFrom(const std::string& picture) {
  ReadGreetingNames read = greetingNamesOf(picture);
  if (read.result && !(nameFitsPrompt(read.names.friendName) && nameFitsPrompt(read.names.ownName)))
    read.result = failed(CommandFailure::NoGreetingNames, picture);
  if (!read.result) {
    fail(reasonInEnglish(failedBecause(ListFailure::GreetingNotMadeAgain, picture, read.result)));
    return std::nullopt;
  }
  if (read.names.version != programVersion())
    warn(picture + " was made by lumora " + (read.names.version.empty() ? "of unknown version" : read.names.version) +
         ", this is " + programVersion() + ": the picture may differ");
  return read.names;
}

// The rest of the greeting while the fonts load, and the load seen to its
// end: a family that cannot be loaded fails the greeting, whether its text
// came before the load ended or not.
Result finishedWithFonts(Session& s, std::future<Result>& fonts) {
  const Result finished = finishGreeting(s);
  const Result loaded = fonts.get();
  return finished ? loaded : finished;
}

// The card of --out NAME.pdf, with the message, its names filled in, under the picture.
Result writeCard(const Session& s, const RenderOptions& options) {
  std::string message;
  if (options.message)
    if (Result filled = fillMailTemplate(*options.message, MailPart::Message, {s.tt, s.t, nullptr, nullptr}, message); !filled)
      return filled;
  if (Result written = writeCardPdf(s.resultCanvas, message, options.out); !written)
    return failedBecause(ListFailure::FileNotWritten, options.out, written);
  return {};
}

// The greeting's choices: those of the picture it is made again from (or the
// defaults), each replaced by the option that gives it.
GreetingChoices chosenOver(GreetingChoices choices, const RenderOptions& options) {
  if (options.greetingLanguage) choices.language = *options.greetingLanguage;
  if (options.greeting) choices.text = *options.greeting;
  if (options.variant) choices.variant = *options.variant;
  return choices;
}

int render(const RenderOptions& options) {
  // Fontconfig takes milliseconds to start, and so do the session's canvases,
  // the palette strip and the rounds' first shapes, which print nothing: they
  // go side by side, and the first text waits for the fonts.
  std::future<Result> fonts = std::async(std::launch::async, loadFonts);
  std::optional<YearClock> year;
  const std::unique_ptr<Session> session = headlessSession(nullptr, options.threads);

  GreetingNames names;
  names.friendName = options.friendName;
  names.ownName = options.ownName;
  if (!options.from.empty()) {
    const std::optional<GreetingNames> read = namesFrom(options.from);
    if (!read) return 1;
    names = *read;
    session->clock = &year.emplace(names.year);
  }

  session->choices = chosenOver(names.choices, options);

  const bool progress = isatty(STDERR_FILENO);
  if (progress)
    std::cerr << "lumora-render: making the greeting from " << names.ownName << " to " << names.friendName << "..."
              << std::flush;
  beginGreeting(*session, {normalisedName(names.friendName), normalisedName(names.ownName)});
  if (const Result finished = finishedWithFonts(*session, fonts); !finished) {
    if (progress) std::cerr << "\n";
    return fail(reasonInEnglish(finished));
  }
  if (progress) std::cerr << " done\n";
  if (!options.from.empty() && session->seed != names.seed)
    warn(options.from + " says seed " + std::to_string(names.seed) + ", its names give " +
         std::to_string(session->seed) + " in this version: the picture differs");

  if (options.format)
    if (const Result saved = saveGreetingPicture(*session, options.out, *options.format, options.scale); !saved)
      return failWith(failedBecause(ListFailure::FileNotWritten, options.out, saved));
  if (options.card)
    if (const Result written = writeCard(*session, options); !written) return failWith(written);
  if (options.recipe) std::cout << recipeJson(*session) << "\n";
  if (!options.sendTo.empty()) {
    const SendRequest request{options.sendTo, options.message, options.passwordFile, options.format ? options.out : "",
                              options.subject, options.sendAt};
    if (const Result sent = sendFromCommandLine(*session, request); !sent) {
      return failWith(failedBecause(ListFailure::NotSent, {}, sent));  // stopped by a signal: 75, as a list
    }
    if (progress) std::cerr << "lumora-render: sent to " << options.sendTo << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (const char* threads = std::getenv("LUMORA_THREADS"); threads && !parseThreadCount(threads))
    warn(std::string("LUMORA_THREADS=") + threads + " is not a whole number from 1 to 64; using one thread per core");
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    if (parsed.exitCode == 0) {
      std::cout << parsed.message;
    } else {
      std::cerr << "lumora-render: " << parsed.message;
      if (parsed.message.back() != '\n') std::cerr << "\n";
    }
    return parsed.exitCode;
  }
  try {
    const RenderOptions& options = *parsed.options;
    if (options.merge) return mergeResults(*options.merge, std::cerr);
    return options.batch ? runBatch(*options.batch, std::cerr) : render(options);
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("an unexpected failure");
  }
}
