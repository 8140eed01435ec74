#include "platform/TextCodes.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace lumora {

namespace {

constexpr int kUnknownCode = 63;  // "?"

// Bytes of the UTF-8 sequence starting at s[i]; 1 for a malformed byte.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

class Converter {
 public:
  Converter() : cd_(iconv_open("WINDOWS-1250", "UTF-8")) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no Windows-1250");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The code of one character given as its UTF-8 sequence.
  int code(std::string_view sequence) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(sequence.data());
    std::size_t inLeft = sequence.size();
    char out[8];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || outPtr - out != 1) return kUnknownCode;
    return static_cast<unsigned char>(out[0]);
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::vector<int> windows1250Codes(std::string_view utf8) {
  Converter converter;
  std::vector<int> codes;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = sequenceLength(utf8, i);
    codes.push_back(converter.code(utf8.substr(i, n)));
    i += n;
  }
  return codes;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); i += sequenceLength(utf8, i)) ++count;
  return count;
}

}  // namespace lumora
