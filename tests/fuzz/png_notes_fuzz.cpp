// The names a PNG carries (greetingNamesOf, over readPngNotes), two ways.
// Any bytes as a file: refused as no PNG or as one without names, or the
// names its notes hold, within the reader's bounds. Any two names written
// into a PNG the way lumora writes one: read back exactly.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "commands/GreetingNotes.h"
#include "raster/Png.h"
#include "commands/CommandFailures.h"
#include "raster/RasterFailures.h"

namespace {

using namespace lumora;

// A file in memory with the bytes, named by a path any fopen takes.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("png-notes", MFD_CLOEXEC)) {
    FUZZ_CHECK(fd_ >= 0);
    FUZZ_CHECK(::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  }
  ~MemoryFile() { ::close(fd_); }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

const std::string* noteText(const PictureNotes& notes, std::string_view keyword) {
  for (const PictureNote& note : notes)
    if (note.keyword == keyword) return &note.text;
  return nullptr;
}

bool isWholeNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A crafted file: a clear refusal, or the names of its notes.
void readCraftedFile(std::string_view bytes) {
  const MemoryFile file(bytes);
  const PngNotes notes = readPngNotes(file.path());
  FUZZ_CHECK(notes.result || notes.result.failure == RasterFailure::NotAPicture);
  FUZZ_CHECK(notes.notes.size() <= kMaxPngNotes);
  for (const PictureNote& note : notes.notes) FUZZ_CHECK(note.text.size() <= kMaxPngChunkBytes);

  const ReadGreetingNames read = greetingNamesOf(file.path());
  if (!read.result) {
    FUZZ_CHECK(read.result.failure == RasterFailure::NotAPicture || read.result.failure == CommandFailure::NoGreetingNames);
    return;
  }
  FUZZ_CHECK(notes.result);
  FUZZ_CHECK(read.names.friendName == *noteText(notes.notes, "lumora friend"));
  FUZZ_CHECK(read.names.ownName == *noteText(notes.notes, "lumora own"));
  FUZZ_CHECK(isWholeNumber(*noteText(notes.notes, "lumora seed")));
  FUZZ_CHECK(isWholeNumber(*noteText(notes.notes, "lumora year")));
}

// Two names (the bytes split where the first byte says; a NUL ends a PNG
// text, and no prompt or list gives one) in a PNG as lumora writes it.
void roundTrip(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string names(bytes.substr(1));
  std::erase(names, '\0');
  const std::size_t split = std::min<std::size_t>(static_cast<unsigned char>(bytes[0]), names.size());

  static const std::unique_ptr<Session> session = std::make_unique<Session>();
  static std::optional<YearClock> year;
  Session& s = *session;
  s.tt = names.substr(0, split);
  s.t = names.substr(split);
  s.seed = static_cast<std::int32_t>(names.size() * 2654435761u);
  s.clock = &year.emplace(2000 + static_cast<int>(names.size() % 100));

  const Snapshot pixel{1, 1, {0x336699}};
  const PictureFileBytes png = encodePng(pixel, greetingNotes(s));
  FUZZ_CHECK(!png.empty());
  const MemoryFile file(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  const ReadGreetingNames read = greetingNamesOf(file.path());
  FUZZ_CHECK(read.result);
  FUZZ_CHECK(read.names.friendName == s.tt);
  FUZZ_CHECK(read.names.ownName == s.t);
  FUZZ_CHECK(read.names.seed == s.seed);
  FUZZ_CHECK(read.names.year == year->now().year);
  FUZZ_CHECK(read.names.version == programVersion());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readCraftedFile(bytes);
  roundTrip(bytes);
  return 0;
}
