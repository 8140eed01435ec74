#include "app/Startup.h"

#include <cstdlib>

#include "colour/Colour.h"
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

std::string saveButtonCaption() {
#ifdef _WIN32
  return "shrani na C:\\wimgx";
#else
  return "shrani na ~/wimgx";
#endif
}

void startUp(Session& s) {
  // 3. The output folder; when it exists already it is left as it is.
  s.outputFolder = outputFolder();
  makeFolder(s.outputFolder);
  applySettings(s);
}

void applySettings(Session& s) {
  // 4. The prompt texts.
  s.t1 = "VNESI TVOJE IME";
  s.t2 = "PROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)";
  s.t3 = "VNESI IME PRIJATELJA";

  // 5. Clear the window's text.
  s.Form1Text.setBackColor(kWindowBackground);
  s.Form1Text.cls();

  // 6, 7. The settings.
  s.sir = 900;
  s.vis = 675;
  s.sir1 = s.sir;
  s.vis1 = s.vis;
  s.colorr = 0;
  s.nnn = 15;
  s.linepix = 1;

  // 8. The preset palettes.
  loadPresetPalettes(s);
}

}  // namespace lumora
