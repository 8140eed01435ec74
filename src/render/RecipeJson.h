// What a greeting drew, as one JSON object.
#pragma once

#include <string>

#include "session/Session.h"

namespace lumora {

// Whole numbers as integers, others with all the digits that tell them
// apart; names that are not UTF-8 with U+FFFD in place of each bad byte.
std::string recipeJson(const Session& s);

}  // namespace lumora
