#include "session/Settings.h"

namespace lumora {

void applySettings(Session& s) {
  // The prompt texts.
  s.t1 = "VNESI TVOJE IME";
  s.t2 = "PROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)";
  s.t3 = "VNESI IME PRIJATELJA";

  // Clear the window's text.
  s.windowText.setBackColor(kWindowBackground);
  s.windowText.clear();

  // The picture constants.
  s.sir = 900;
  s.vis = 675;
  s.sir1 = s.sir;
  s.vis1 = s.vis;
  s.colorr = 0;
  s.nnn = 15;
  s.linepix = 1;
}

}  // namespace lumora
