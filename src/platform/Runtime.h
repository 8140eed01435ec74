// Runtime services besides drawing: the local clock and the event pump. The
// window implements the pump with its own toolkit; the headless
// implementations here serve the command line and tests.
#pragma once

#include <string>

namespace lumora {

struct LocalTime {
  int year = 0;    // four digits
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() const = 0;
};

// The machine's local clock.
class SystemClock final : public Clock {
 public:
  LocalTime now() const override;
};

// Date text "MM-DD-YYYY" and time text "HH:MM:SS" of a moment.
std::string dateText(const LocalTime& t);
std::string timeText(const LocalTime& t);

// DoEvents: lets pending window events run. A front end may throw from it to
// abandon the work under way.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void doEvents() = 0;
};

// Headless: no window, nothing to do.
class NoEvents final : public EventPump {
 public:
  void doEvents() override {}
};

}  // namespace lumora
