#include "render/LikelyOption.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace lumora {

namespace {

// The name without its dashes and value, in lower case: "--Frend=Ana" -> "frend".
std::string bareName(const std::string& option) {
  const std::size_t start = option.find_first_not_of('-');
  if (start == std::string::npos) return {};
  std::string name = option.substr(start, option.find('=') - start);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// The fewest slips that turn a into b: a letter left out, added or replaced,
// or two neighbours swapped (each counts as one).
std::size_t slips(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

}  // namespace

std::string likelyOption(const std::string& typed, const std::vector<std::string>& known) {
  const std::string name = bareName(typed);
  // Option names are short: a longer word is no option misspelt.
  if (name.empty() || name.size() > 40) return {};

  // The closest, if it is within a third of its length (at least one slip).
  std::string closest;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  for (const std::string& option : known) {
    const std::string candidate = bareName(option);
    const std::size_t n = slips(name, candidate);
    if (n <= std::max<std::size_t>(1, candidate.size() / 3) && n < fewest) {
      closest = option;
      fewest = n;
    }
  }
  if (!closest.empty()) return closest;

  // Else the one option that the word begins: "--password" for --password-file.
  std::vector<std::string> begun;
  for (const std::string& option : known)
    if (name.size() >= 2 && bareName(option).starts_with(name)) begun.push_back(option);
  return begun.size() == 1 ? begun.front() : std::string();
}

}  // namespace lumora
