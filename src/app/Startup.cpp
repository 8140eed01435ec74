#include "app/Startup.h"

#include <cstdlib>

#include "compose/Greeting.h"
#include "platform/Files.h"

namespace lumora {

std::string outputFolder() {
#ifdef _WIN32
  return "C:\\wimgx";
#else
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/wimgx";
#endif
}

std::string outputFolderAsKnown() {
#ifdef _WIN32
  return "C:\\wimgx";
#else
  return "~/wimgx";
#endif
}

void startUp(Session& s) {
  // The output folder; when it exists already it is left as it is.
  s.outputFolder = outputFolder();
  makeFolder(s.outputFolder);

  // The prompt texts, the settings and the preset palettes.
  prepareSession(s);
}

}  // namespace lumora
