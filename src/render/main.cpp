// lumora-render: one greeting made headless, from two names to a picture file
// and its recipe.
//   lumora-render --friend NAME --own NAME [--out FILE.bmp|FILE.png] [--recipe]
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "session/Session.h"
#include "compose/Greeting.h"
#include "compose/Greeting.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/TextCodes.h"

namespace {

using namespace lumora;

constexpr const char* kUsage =
    "usage: lumora-render --friend NAME --own NAME [--out FILE.bmp|FILE.png] [--recipe]\n"
    "  Makes the greeting picture of the two names (upper and lower case differ).\n"
    "  --out FILE   write the picture as a Windows bitmap (.bmp) or PNG (.png)\n"
    "  --recipe     print what the greeting drew as one JSON object\n";

struct Options {
  std::optional<std::string> friendName;
  std::optional<std::string> ownName;
  std::string out;
  bool recipe = false;
};

struct UsageError {
  std::string message;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++k];
    };
    if (arg == "--friend") o.friendName = value();
    else if (arg == "--own") o.ownName = value();
    else if (arg == "--out") o.out = value();
    else if (arg == "--recipe") o.recipe = true;
    else if (arg == "--help" || arg == "-h") throw UsageError{};
    else throw UsageError{"unknown argument " + arg};
  }
  if (!o.friendName || !o.ownName) throw UsageError{"both --friend and --own are needed"};
  for (const std::string* name : {&*o.friendName, &*o.ownName})
    if (characterCount(*name) > kMaxNameLength) throw UsageError{"a name may have at most 100 characters"};
  return o;
}

std::optional<ImageFormat> formatOf(const std::string& path) {
  auto endsWith = [&](const char* ext) {
    const std::string e = ext;
    if (path.size() <= e.size()) return false;
    std::string tail = path.substr(path.size() - e.size());
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == e;
  };
  if (endsWith(".bmp")) return ImageFormat::Bmp;
  if (endsWith(".png")) return ImageFormat::Png;
  return std::nullopt;
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// A JSON array of numbers.
std::string numbers(std::initializer_list<double> values) {
  std::string out = "[";
  for (double v : values) out += (out.size() > 1 ? "," : "") + number(v);
  return out + "]";
}

// What the greeting drew, as one JSON object; doubles with 17 significant digits.
std::string recipeJson(const Session& s) {
  const Recipe& r = s.recipe;
  std::string kinds = "[";
  for (int kind : r.kinds) kinds += (kinds.size() > 1 ? "," : "") + std::to_string(kind);
  kinds += "]";

  std::ostringstream o;
  o << "{\"friend\":" << jsonString(s.tt) << ",\"own\":" << jsonString(s.t) << ",\"seed\":" << s.seed
    << ",\"palette\":" << number(s.tipp) << ",\"backgroundRow\":" << number(r.backgroundRow)
    << ",\"bb\":" << numbers({s.bb1, s.bb2, s.bb3, s.bb4, s.bb5, s.bb6, s.bb7}) << ",\"centres\":["
    << numbers({r.centres[0][0], r.centres[0][1]}) << ',' << numbers({r.centres[1][0], r.centres[1][1]}) << ','
    << numbers({r.centres[2][0], r.centres[2][1]}) << "],\"kindAttempts\":" << r.kindAttempts
    << ",\"kinds\":" << kinds << ",\"rounds\":" << number(s.no) << ",\"deformationMode\":" << number(s.f)
    << ",\"offsetMode\":" << number(r.offsetModeDrawn) << ",\"offsetModeRead\":" << number(s.d)
    << ",\"armAngles\":" << numbers({r.armAngles[0], r.armAngles[1], r.armAngles[2]})
    << ",\"armLengths\":" << numbers({s.r1, s.r2, s.r3}) << ",\"armIncrements\":" << numbers({s.dfi1, s.dfi2, s.dfi3})
    << ",\"treeApexDepth\":" << number(r.treeApexDepth) << ",\"treeAxis\":" << number(r.treeAxis)
    << ",\"lastBauble\":" << numbers({r.lastBauble[0], r.lastBauble[1]}) << ",\"draws\":" << r.draws << "}";
  return o.str();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parse(argc, argv);
  } catch (const UsageError& e) {
    if (!e.message.empty()) std::cerr << "lumora-render: " << e.message << "\n";
    std::cerr << kUsage;
    return e.message.empty() ? 0 : 2;
  }
  std::optional<ImageFormat> format;
  if (!options.out.empty() && !(format = formatOf(options.out))) {
    std::cerr << "lumora-render: unknown picture type of " << options.out << " (use .bmp or .png)\n";
    return 2;
  }

  try {
    auto session = std::make_unique<Session>();
    Session& s = *session;
    prepareSession(s);
    ScriptedPrompts prompts({*options.friendName, *options.ownName});
    s.prompts = &prompts;
    const bool progress = isatty(STDERR_FILENO);
    if (progress)
      std::cerr << "lumora-render: making the greeting from " << *options.ownName << " to " << *options.friendName
                << "..." << std::flush;
    newGreeting(s);
    if (progress) std::cerr << " done\n";

    if (format) {
      const IoResult saved = savePicture(s.Picture4.image(), options.out, *format);
      if (!saved) {
        std::cerr << "lumora-render: cannot write " << options.out << ": " << saved.reason << "\n";
        return 1;
      }
    }
    if (options.recipe) std::cout << recipeJson(s) << "\n";
  } catch (const FontError& e) {
    std::cerr << "lumora-render: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
