/*
 * Answers each prompt with the next queued answer, counting every call, even after the queue runs
 * out.
 */
#include "session/Prompts.h"

namespace lumora {

std::optional<std::string> ScriptedPrompts::inputBox(const Prompt&, std::string_view, int, int) {
  ++asked_;
  if (answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

}  // namespace lumora
