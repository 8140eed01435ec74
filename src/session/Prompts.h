// The text prompts a greeting and the send command ask with. The window
// implements them with its own toolkit; the headless ones here serve the
// command line and tests.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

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
