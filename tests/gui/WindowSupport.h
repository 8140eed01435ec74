// What the window tests share: greetings made headless for reference,
// presses at a chosen event point of a greeting, and pictures compared pixel
// by pixel, in memory and on screen.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/MainWindow.h"
#include "compose/Greeting.h"
#include "platform/Runtime.h"

namespace lumora::test {

// Throws at one event point, as the window's pump does when a greeting is abandoned there.
class StopAtCall final : public EventPump {
 public:
  explicit StopAtCall(long call) : stopAt_(call) {}
  void doEvents() override {
    if (++calls_ == stopAt_) throw GreetingAbandoned{};
  }

 private:
  long stopAt_;
  long calls_ = 0;
};

// One greeting made headless from the given answers to the prompts, as
// lumora-render makes it; with stopAtCall, abandoned at that event point.
inline void greetHeadless(Session& s, ScriptedPrompts::Answers answers, long stopAtCall = 0) {
  ScriptedPrompts prompts(std::move(answers));
  StopAtCall events(stopAtCall);
  PromptService* const ownPrompts = s.prompts;
  EventPump* const ownEvents = s.events;
  s.prompts = &prompts;
  s.events = &events;
  try {
    newGreeting(s);
  } catch (const GreetingAbandoned&) {
  }
  s.prompts = ownPrompts;
  s.events = ownEvents;
}

// Stands between a greeting and the window's pump: at the first call for
// which `when` holds it runs `act` (a button press, say), then lets the
// window's pump go on as usual, and then runs `after`.
class PumpWithAction final : public EventPump {
 public:
  PumpWithAction(Session& s, std::function<bool(long call)> when, std::function<void()> act,
                 std::function<void()> after = [] {})
      : session_(s), window_(*s.events), when_(std::move(when)), act_(std::move(act)), after_(std::move(after)) {
    s.events = this;
  }
  ~PumpWithAction() override { session_.events = &window_; }
  void doEvents() override {
    ++calls_;
    const bool now = !acted_ && when_(calls_);
    if (now) {
      acted_ = true;
      act_();
    }
    window_.doEvents();
    if (now) after_();
  }
  long calls() const { return calls_; }

 private:
  Session& session_;
  EventPump& window_;
  std::function<bool(long)> when_;
  std::function<void()> act_;
  std::function<void()> after_;
  long calls_ = 0;
  bool acted_ = false;
};

inline long differingPixels(const Canvas& a, const Canvas& b) {
  long count = 0;
  for (int k = 0; k < a.widthPx() * a.heightPx(); ++k) count += a.pixels()[k] != b.pixels()[k];
  return count;
}

inline long pixelsOtherThan(const Canvas& c, Colour colour) {
  long count = 0;
  for (int k = 0; k < c.widthPx() * c.heightPx(); ++k) count += c.pixels()[k] != colour;
  return count;
}

// Pixels of the canvas within area (in canvas pixels) that the image does not
// show at corner + (x, y); the part of area outside the image is left out.
inline long differingOnScreen(const QImage& shown, QPoint corner, const Canvas& c, QRect area = {}) {
  if (area.isNull()) area = QRect(0, 0, c.widthPx(), c.heightPx());
  area &= shown.rect().translated(-corner);
  const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
  long count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const Colour p = c.pixel(x, y);
      count += rgb.pixel(corner + QPoint(x, y)) != qRgb(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
    }
  return count;
}

inline QPushButton* button(MainWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }

// Answers each send dialog that opens while it lives: "Pošlji", or Cancel
// when told so, as the user would once the prompts are answered.
class SendDialogAnswerer {
 public:
  enum Answer { Send, Cancel };
  explicit SendDialogAnswerer(Answer answer = Send) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->objectName() != QLatin1String("SendDialog")) return;
      ++answered_;
      if (answer == Send)
        dialog->findChild<QPushButton*>("send")->click();
      else
        dialog->reject();
    });
    timer_.start();
  }
  int answered() const { return answered_; }

 private:
  QTimer timer_;
  int answered_ = 0;
};

// Whether the second deformation pass has painted the middle row of the result canvas.
inline bool pastHalfOfSecondPass(const Session& s, Colour empty) {
  for (int x = 0; x < s.resultCanvas.widthPx(); ++x)
    if (s.resultCanvas.pixel(x, s.resultCanvas.heightPx() / 2) != empty) return true;
  return false;
}

}  // namespace lumora::test
