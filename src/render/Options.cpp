#include "render/Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

#include "compose/Greeting.h"
#include "platform/TextCodes.h"
#include "platform/WorkerPool.h"

namespace lumora {

namespace {

std::optional<ImageFormat> formatOf(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".bmp") return ImageFormat::Bmp;
  if (ext == ".png") return ImageFormat::Png;
  return std::nullopt;
}

// An option's value that is really the next option ("--friend --own Bo")
// is a missing value, not a name.
std::string missingValue(int argc, const char* const* argv) {
  for (int k = 1; k + 1 < argc; ++k) {
    const std::string arg = argv[k], next = argv[k + 1];
    const bool takesValue = arg == "--friend" || arg == "--own" || arg == "--out" || arg == "--from" || arg == "--threads";
    if (takesValue && next.rfind("--", 0) == 0) return arg + " needs a value";
  }
  return {};
}

std::string checkName(const std::string& name) {
  return characterCount(normalisedName(name)) > kMaxNameLength ? "a name may have at most 100 characters" : std::string();
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  RenderOptions o;
  CLI::App app{"Makes the greeting picture of two names (upper and lower case differ).", "lumora-render"};
  CLI::Option* friendName = app.add_option("--friend", o.friendName, "the friend's name")->check(checkName);
  CLI::Option* ownName = app.add_option("--own", o.ownName, "your own name")->check(checkName);
  app.add_option("--from", o.from, "make again the greeting of a PNG that lumora made (it carries the names)")
      ->check([](const std::string& path) { return path.empty() ? "needs a file name" : std::string(); })
      ->excludes(friendName)
      ->excludes(ownName);
  app.add_option("--out", o.out, "write the picture as a Windows bitmap (.bmp) or PNG (.png)")
      ->check([](const std::string& path) -> std::string {
        if (path.empty()) return "needs a file name";
        return formatOf(path) ? std::string() : "unknown picture type of " + path + " (use .bmp or .png)";
      });
  app.add_flag("--recipe", o.recipe, "print what the greeting drew as one JSON object");
  app.add_option("--threads", o.threads, "threads for the deformation (default: LUMORA_THREADS, or one per core)")
      ->check([](const std::string& n) { return parseThreadCount(n) ? std::string() : "must be a whole number from 1 to 64"; });

  if (std::string missing = missingValue(argc, argv); !missing.empty()) return {std::nullopt, 2, missing};
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, app.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string(e.what()) + "\n" + app.help()};
  }
  if (o.from.empty())
    for (const CLI::Option* name : {friendName, ownName})
      if (name->count() == 0) return {std::nullopt, 2, name->get_name() + " is required\n" + app.help()};
  if (!o.out.empty()) o.format = formatOf(o.out);
  return {o, 0, {}};
}

}  // namespace lumora
