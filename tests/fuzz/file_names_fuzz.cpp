// Names of any bytes, one a line, made into the file names of one list's
// pictures. Each stem keeps every promise of a safe one, and each file name
// is handed out once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "batch/FileNames.h"
#include "platform/TextCodes.h"

namespace {

using namespace lumora;

bool safeAsciiInStem(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

void checkStem(const std::string& stem) {
  FUZZ_CHECK(!stem.empty() && stem.size() <= 120);
  FUZZ_CHECK(isUtf8(stem));
  for (const char c : stem) FUZZ_CHECK(safeAsciiInStem(c));  // no "/", no control character, no space
  FUZZ_CHECK(stem.front() != '.' && stem.front() != '-');     // no hidden file, no option
  FUZZ_CHECK(stem.back() != '.' && stem.back() != '-');
  FUZZ_CHECK(stem.find("--") == std::string::npos);
  FUZZ_CHECK(safeFileStem(stem) == stem);  // a safe stem is its own
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  PictureFileNames names(".png");
  std::set<std::string> given;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view name = input.substr(start, end - start);
    start = end + 1;

    checkStem(safeFileStem(name));
    const std::string file = names.nameFor(name);
    FUZZ_CHECK(file.size() <= 255 && file.ends_with(".png"));
    checkStem(file.substr(0, file.size() - 4));
    FUZZ_CHECK(given.insert(caseFolded(file)).second);  // no two alike, also where case does not count
  }
  return 0;
}
