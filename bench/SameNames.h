// Answers the two name prompts of every greeting with the same names, so a
// benchmark can make the same greeting again and again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Runtime.h"

namespace lumora {

class SameNames final : public PromptService {
 public:
  std::optional<std::string> inputBox(std::string_view, std::string_view, std::string_view, int, int) override {
    return (asked_++ % 2) ? "Bo" : "Ana";
  }

 private:
  int asked_ = 0;
};

}  // namespace lumora
