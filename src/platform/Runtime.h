// Runtime services besides drawing: the local clock, the event pump and the
// text prompt. The window implements the pump and the prompt with its own
// toolkit; the headless implementations here serve the command line and tests.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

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

// What a prompt asks for. The program words its prompts itself, in
// Slovenian; a front end in another language words each by what it asks,
// never by matching the program's text.
enum class PromptId {
  FriendName,     // the friend's name, with the note on upper and lower case
  OwnName,        // the own name, with the same note
  FriendAddress,  // the friend's e-mail address
  Message,        // the message to the friend
};

// A prompt as the program words it.
struct Prompt {
  PromptId id;
  std::string_view question;  // its lines separated by "\r"; blank: the title says it
  std::string_view title;     // empty: the program's name
  bool nameTooLong = false;   // a name prompt asked again: its last line says why
};

// InputBox: a modal prompt, its field holding `text` at first; OK gives the
// typed text (which may be empty), Cancel gives nothing. Position in twips
// (15 to a pixel) from the screen's top-left corner.
class PromptService {
 public:
  virtual ~PromptService() = default;
  virtual std::optional<std::string> inputBox(const Prompt& prompt, std::string_view text, int xTwips, int yTwips) = 0;
};

// Headless prompts answered from a list, in order, std::nullopt standing for
// Cancel; every prompt after the list has run out is cancelled.
class ScriptedPrompts final : public PromptService {
 public:
  using Answers = std::deque<std::optional<std::string>>;
  explicit ScriptedPrompts(Answers answers = {}) : answers_(std::move(answers)) {}
  void add(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
  std::optional<std::string> inputBox(const Prompt& prompt, std::string_view text, int xTwips, int yTwips) override;
  int asked() const { return asked_; }

 private:
  Answers answers_;
  int asked_ = 0;
};

}  // namespace lumora
