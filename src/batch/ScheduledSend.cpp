#include "batch/ScheduledSend.h"

#include <charconv>
#include <filesystem>

#include "commands/ListFailures.h"
#include "platform/Files.h"

namespace lumora {

namespace {

// A note is one short line; anything longer is no note of lumora's.
constexpr std::size_t kLongestNote = 200;

std::string notePath(const std::string& folder, int shard, int shards) {
  return (std::filesystem::path(folder) / sendTimeFileName(shard, shards)).string();
}

// The instant of the note: its first word, seconds since 1970 UTC; false when
// there is no note or it says no such thing.
bool notedInstant(const std::string& path, std::chrono::sys_seconds& instant) {
  std::string note;
  if (!readRegularFile(path, kLongestNote, note)) return false;
  long long seconds = 0;
  const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), seconds);
  if (error != std::errc() || end == note.data() || (end != note.data() + note.size() && *end != ' ')) return false;
  instant = std::chrono::sys_seconds(std::chrono::seconds(seconds));
  return true;
}

}  // namespace

std::string sendTimeFileName(int shard, int shards) {
  if (shards == 1) return "send-at.txt";
  return "send-at-" + std::to_string(shard) + "-of-" + std::to_string(shards) + ".txt";
}

Result sendTimeUsable(const std::string& folder, int shard, int shards, const SendTime& time,
                      std::chrono::sys_seconds now) {
  std::chrono::sys_seconds noted;
  if (notedInstant(notePath(folder, shard, shards), noted) && noted == time.instant) return {};
  return checkSendTimeAhead(time, now);
}

Result noteSendTime(const std::string& folder, int shard, int shards, const SendTime& time) {
  const std::string path = notePath(folder, shard, shards);
  // The time as a person reads it follows the instant.
  const std::string note = std::to_string(time.instant.time_since_epoch().count()) + " " + time.shown + "\n";
  const Result written = writeFileAtomically(path, note);
  return written ? written : failedBecause(ListFailure::FileNotWritten, path, written);
}

}  // namespace lumora
