#include "app/QtEventPump.h"

#include <QCoreApplication>

#include "platform/VectorState.h"

namespace lumora {

void QtEventPump::doEvents() {
  if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kFrameMs) {
    repaint_();
    ++depth_;
    QCoreApplication::processEvents();
    --depth_;
    clearUpperVectorHalves();
    sinceEvents_.start();  // from the end of this run: the greeting always gets a frame to draw in
  }
  if (depth_ == 0 && abandon_()) throw GreetingAbandoned{};
}

void QtEventPump::greetingStarts() {
  sinceEvents_.invalidate();
  clearUpperVectorHalves();
}

}  // namespace lumora
