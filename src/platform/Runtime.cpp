/*
 * Reads the local clock and formats a moment as zero-padded date and time text.
 */
#include "platform/Runtime.h"

#include <cstdio>
#include <ctime>

namespace lumora {

LocalTime SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string dateText(const LocalTime& t) {
  char buf[16];
  // 9:05:07 gives "09:05:07"; each text fits the 16-byte buffer.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string timeText(const LocalTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace lumora
