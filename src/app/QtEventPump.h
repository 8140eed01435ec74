// DoEvents for the window: pending window events run (button presses, painting)
// and the shown canvases are repainted, at most once a frame, so that the
// greeting spends its time drawing rather than painting.
#pragma once

#include <QElapsedTimer>
#include <functional>

#include "session/Session.h"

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

  // The first call of a greeting runs events at once, whatever the last one
  // did. Before the greeting, the vector registers are cleared of what the
  // window's libraries left in them (see VectorState.h).
  void greetingStarts();

  static constexpr int kFrameMs = 16;  // about 60 frames a second

 private:
  std::function<void()> repaint_;
  std::function<bool()> abandon_;
  QElapsedTimer sinceEvents_;  // since the last call that ran events; invalid: run them now
  int depth_ = 0;  // calls running their events
};

}  // namespace lumora
