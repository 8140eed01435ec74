// The option a mistyped one most likely meant, for a usage error that says
// "did you mean --friend?" instead of printing the whole help.
#pragma once

#include <string>
#include <vector>

namespace lumora {

// The option of `known` (each "--name") closest to `typed` ("--frend",
// "-friend", "--Frend=Ana"): the one a few typing slips away (a letter
// missing, extra, wrong or two letters swapped, upper or lower case), or the
// only one that `typed` begins. Empty when no option is close enough to guess.
std::string likelyOption(const std::string& typed, const std::vector<std::string>& known);

}  // namespace lumora
