#include "app/QtEventPump.h"

#include <QCoreApplication>

namespace lumora {

void QtEventPump::doEvents() {
  if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kFrameMs) {
    repaint_();
    ++depth_;
    QCoreApplication::processEvents();
    --depth_;
    sinceEvents_.start();  // from the end of this run: the greeting always gets a frame to draw in
  }
  if (depth_ == 0 && abandon_()) throw GreetingAbandoned{};
}

}  // namespace lumora
