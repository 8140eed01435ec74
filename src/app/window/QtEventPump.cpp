#include "app/window/QtEventPump.h"

#include <QCoreApplication>

namespace lumora {

void QtEventPump::doEvents() {
  ++calls_;
  if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kFrameMs) {
    repaint_();
    ++depth_;
    QCoreApplication::processEvents();
    --depth_;
    sinceEvents_.start();  // counted from the end: a long nested command gets its frame too
  }
  if (depth_ == 0 && abandon_()) throw GreetingAbandoned{};
}

}  // namespace lumora
