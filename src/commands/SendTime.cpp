#include "commands/SendTime.h"

#include <date/tz.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <optional>

#include "commands/CommandFailures.h"

namespace lumora {

namespace {

using namespace std::chrono;

constexpr std::size_t kLongestText = 100;      // far longer than any date, time and zone
constexpr minutes kLargestOffset = hours(14);  // the farthest any zone has been from UTC

// Exactly `count` digits at `at`, which moves past them.
bool digits(std::string_view text, std::size_t& at, int count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (int k = 0; k < count; ++k) {
    const char c = text[at + k];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  at += count;
  return true;
}

bool literal(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// "YYYY-MM-DD HH:MM[:SS]" (or with a "T") at the start of the text, with `at` moved past it.
std::optional<date::local_seconds> wallTime(std::string_view text, std::size_t& at) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const bool day = digits(text, at, 4, y) && literal(text, at, '-') && digits(text, at, 2, mo) &&
                   literal(text, at, '-') && digits(text, at, 2, d);
  const bool separated = day && (literal(text, at, ' ') || literal(text, at, 'T'));
  if (!separated || !digits(text, at, 2, h) || !literal(text, at, ':') || !digits(text, at, 2, mi)) return std::nullopt;
  if (literal(text, at, ':') && !digits(text, at, 2, s)) return std::nullopt;
  const date::year_month_day date{date::year(y), date::month(static_cast<unsigned>(mo)), date::day(static_cast<unsigned>(d))};
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return date::local_days(date) + hours(h) + minutes(mi) + seconds(s);
}

// "+01:00", "-05:30" or "Z".
std::optional<minutes> utcOffset(std::string_view text) {
  if (text == "Z") return minutes(0);
  std::size_t at = 1;
  int h = 0, m = 0;
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || !digits(text, at, 2, h) || !literal(text, at, ':') ||
      !digits(text, at, 2, m) || m > 59)
    return std::nullopt;
  const minutes offset = hours(h) + minutes(m);
  if (offset > kLargestOffset) return std::nullopt;
  return text[0] == '-' ? -offset : offset;
}

std::string wallText(date::local_seconds wall) {
  return date::format(wall.time_since_epoch() % minutes(1) == seconds(0) ? "%F %R" : "%F %T", wall);
}

std::string offsetText(seconds offset) {
  const auto whole = duration_cast<minutes>(offset < seconds(0) ? -offset : offset);
  const auto two = [](long long n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return (offset < seconds(0) ? "-" : "+") + two(whole.count() / 60) + ":" + two(whole.count() % 60);
}

// The wall time in a zone of the IANA database. Where the zone skips it, the
// offset before the change (`first`) moves it on by the length of the gap;
// where it shows it twice, `first` is the earlier.
SendTime inZone(const date::time_zone& zone, date::local_seconds wall) {
  const sys_seconds instant(wall.time_since_epoch() - zone.get_info(wall).first.offset);
  const seconds offset = zone.get_info(instant).offset;
  const date::local_seconds shown(instant.time_since_epoch() + offset);
  return {instant, wallText(shown) + " " + offsetText(offset) + " (" + zone.name() + ")"};
}

SendTime atOffset(date::local_seconds wall, minutes offset) {
  return {sys_seconds(wall.time_since_epoch() - offset), wallText(wall) + " " + offsetText(offset)};
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

// The database's zone of the name, in any case ("europe/ljubljana"); none when it has none.
const date::time_zone* zoneNamed(const std::string& name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
  }
  try {
    const auto& zones = date::get_tzdb().zones;
    const auto found = std::find_if(zones.begin(), zones.end(), [&](const date::time_zone& z) { return sameIgnoringCase(z.name(), name); });
    return found == zones.end() ? nullptr : &*found;
  } catch (const std::exception&) {  // no database on this machine
    return nullptr;
  }
}

// The wall time in the zone TZ would name: a zone of the database, or a file of it.
Result inLocalZone(date::local_seconds wall, const std::string& localZone, SendTime& time) {
  std::string name = localZone.starts_with(':') ? localZone.substr(1) : localZone;
  if (const auto folder = name.find("zoneinfo/"); name.starts_with('/') && folder != std::string::npos)
    name = name.substr(folder + 9);
  if (name.empty()) name = "UTC";
  const date::time_zone* zone = zoneNamed(name);
  if (!zone) return failed(CommandFailure::SendTimeUnknownZone, localZone);
  time = inZone(*zone, wall);
  return {};
}

}  // namespace

Result parseSendTime(std::string_view text, const std::string& localZone, SendTime& time) {
  const Result malformed = failed(CommandFailure::SendTimeMalformed, std::string(text.substr(0, kLongestText)));
  std::size_t at = 0;
  const std::optional<date::local_seconds> wall = text.size() <= kLongestText ? wallTime(text, at) : std::nullopt;
  if (!wall) return malformed;
  std::string_view zone = text.substr(at);
  const bool spaced = zone.starts_with(' ');
  zone.remove_prefix(std::min(zone.find_first_not_of(' '), zone.size()));
  if (zone.empty()) return inLocalZone(*wall, localZone, time);
  if (zone.find(' ') != std::string_view::npos) return malformed;
  if (const std::optional<minutes> offset = utcOffset(zone)) {
    time = atOffset(*wall, *offset);
    return {};
  }
  if (!spaced || zone.starts_with('+') || zone.starts_with('-')) return malformed;
  const date::time_zone* named = zoneNamed(std::string(zone));
  if (!named) return failed(CommandFailure::SendTimeUnknownZone, std::string(zone));
  time = inZone(*named, *wall);
  return {};
}

std::string machineTimeZone() {
  if (const char* tz = std::getenv("TZ")) return tz;
  try {
    return date::current_zone()->name();
  } catch (const std::exception&) {  // no /etc/localtime: the C library's time is UTC too
    return "UTC";
  }
}

Result checkSendTimeAhead(const SendTime& time, sys_seconds now) {
  return time.instant > now ? Result() : failed(CommandFailure::SendTimePassed, time.shown);
}

}  // namespace lumora
