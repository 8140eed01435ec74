// lumora-render: one greeting made headless, from two names to a picture file
// and its recipe.
//   lumora-render --friend NAME --own NAME [--out FILE.bmp|FILE.png] [--recipe]
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>

#include "compose/Greeting.h"
#include "output/Messages.h"
#include "render/Options.h"
#include "render/RecipeJson.h"

namespace {

using namespace lumora;

int fail(const std::string& line) {
  std::cerr << "lumora-render: " << line << "\n";
  return 1;
}

int render(const RenderOptions& options) {
  if (const Result fonts = loadFonts(); !fonts) return fail(reasonInEnglish(fonts));

  auto session = std::make_unique<Session>();
  Session& s = *session;
  prepareSession(s);
  ScriptedPrompts prompts({options.friendName, options.ownName});
  s.prompts = &prompts;
  const bool progress = isatty(STDERR_FILENO);
  if (progress)
    std::cerr << "lumora-render: making the greeting from " << options.ownName << " to " << options.friendName
              << "..." << std::flush;
  newGreeting(s);
  if (progress) std::cerr << " done\n";

  if (options.format)
    if (const Result saved = savePicture(s.Picture4.image(), options.out, *options.format); !saved)
      return fail("cannot write " + options.out + ": " + reasonInEnglish(saved));
  if (options.recipe) std::cout << recipeJson(s) << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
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
    return render(*parsed.options);
  } catch (const std::exception& e) {
    return fail(e.what());
  } catch (...) {
    return fail("an unexpected failure");
  }
}
