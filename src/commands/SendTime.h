// The time a mail is to go at (lumora-render --send-at): a date and a time of
// day, in the machine's local time or in the time zone or at the UTC offset
// written after it, as one instant.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace lumora {

struct SendTime {
  std::chrono::sys_seconds instant;
  std::string shown;  // the wall time it is there, with its offset and zone: "2027-01-01 00:00 +01:00 (Europe/Ljubljana)"
};

// "2027-01-01 00:00", seconds optional ("00:00:30"), a "T" in place of the
// space allowed, then optionally a zone of the IANA database
// ("Europe/Ljubljana", "UTC") or an offset ("+01:00", "Z"). Without either
// the time is `localZone`'s, a zone as TZ names one: an IANA name (a ":"
// before it allowed) or its file; empty: UTC. (A POSIX rule in TZ,
// "CET-1CEST,M3.5.0,M10.5.0/3", names no zone: the time then needs one.)
// A wall time that a zone skips (clocks put forward) is read with the offset
// before the change, so 02:30 of a night that jumps from 02:00 to 03:00 is
// 03:30; one it shows twice (clocks put back) is the first of the two.
// CommandFailure::SendTimeMalformed or SendTimeUnknownZone when it is none.
Result parseSendTime(std::string_view text, const std::string& localZone, SendTime& time);

// The machine's zone as parseSendTime takes it: TZ when set, else the zone of /etc/localtime.
std::string machineTimeZone();

// CommandFailure::SendTimePassed unless the time is still to come at `now`.
Result checkSendTimeAhead(const SendTime& time, std::chrono::sys_seconds now);

}  // namespace lumora
