// DoEvents for the window: pending window events run (button presses, painting)
// and the shown canvases are repainted, at most once a frame, so that the
// greeting spends its time drawing rather than painting.
#pragma once

#include <QElapsedTimer>
#include <functional>

#include "platform/Runtime.h"

namespace lumora {

class QtEventPump final : public EventPump {
 public:
  // repaint: asks the shown canvases to paint again. abandon: whether the
  // running greeting is to stop (the window was asked to end, or for a new one).
  QtEventPump(std::function<void()> repaint, std::function<bool()> abandon)
      : repaint_(std::move(repaint)), abandon_(std::move(abandon)) {}

  // Throws GreetingAbandoned when abandon says so, but only from a call that
  // is not itself running inside another one's events: the exception unwinds
  // the greeting, never a command nested in it.
  void doEvents() override;

  // Calls since the last greeting started, for following where one stopped.
  long calls() const { return calls_; }
  void greetingStarts() {
    calls_ = 0;
    sinceEvents_.invalidate();  // the first call of a greeting runs events at once
  }

  static constexpr int kFrameMs = 16;  // about 60 frames a second

 private:
  std::function<void()> repaint_;
  std::function<bool()> abandon_;
  QElapsedTimer sinceEvents_;  // invalid until the first call: it runs events at once
  long calls_ = 0;
  int depth_ = 0;  // calls running their events
};

}  // namespace lumora
