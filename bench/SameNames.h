// Answers the two name prompts of every greeting with the same names, so a
// benchmark can make the same greeting again and again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/Prompts.h"

namespace lumora {

class SameNames final : public PromptService {
 public:
  std::optional<std::string> inputBox(const Prompt& prompt, std::string_view, int, int) override {
    return prompt.id == PromptId::FriendName ? "Ana" : "Bo";
  }
};

}  // namespace lumora
