// Two names of any bytes (split at the first NUL) on their road to a seed:
// normalised, their characters counted and coded, the seed derived.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "compose/Greeting.h"
#include "platform/TextCodes.h"

namespace {

using namespace lumora;

// A normalised name: normalising again changes nothing, its characters are
// counted and coded alike, and every code fits a 16-bit entry.
void checkName(std::string_view raw, const std::string& name) {
  FUZZ_CHECK(normalisedName(name) == name);
  FUZZ_CHECK(isUtf8(name) == isUtf8(raw));
  const std::vector<int> codes = characterCodes(name);
  FUZZ_CHECK(codes.size() == characterCount(name));
  for (const int code : codes) FUZZ_CHECK(code >= 0 && code <= 32767);

  const std::string_view last = lastCharacter(name);
  FUZZ_CHECK(name.ends_with(last));
  FUZZ_CHECK(last.empty() == name.empty());
  if (!last.empty()) FUZZ_CHECK(characterCount(last) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view friendRaw = input.substr(0, split);
  const std::string_view ownRaw = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const std::string friendName = normalisedName(friendRaw), ownName = normalisedName(ownRaw);
  checkName(friendRaw, friendName);
  checkName(ownRaw, ownName);

  // The seed of names the prompts and the command line accept: the closed
  // form, worked out in 64 bits, without overflow on the way.
  if (characterCount(friendName) > kMaxNameLength || characterCount(ownName) > kMaxNameLength) return 0;
  std::int64_t sum = 0;
  const std::int64_t dolz = static_cast<std::int64_t>(characterCount(friendName) + characterCount(ownName));
  for (const int code : characterCodes(friendName)) sum += code;
  for (const int code : characterCodes(ownName)) sum += code;
  FUZZ_CHECK(seedOfNames(std::string(friendRaw), std::string(ownRaw)) == 4396645 + dolz * (sum + dolz * dolz));
  return 0;
}
