// A list's mail held back until its time (--send-at), noted in the folder of
// its pictures: a run that ends before its mail has gone (killed, stopped, the
// machine restarted) may be started again with the same time once that time
// has passed, and then mails at once; any other time past is refused.
#pragma once

#include <chrono>
#include <string>

#include "commands/SendTime.h"
#include "platform/Result.h"

namespace lumora {

// The note's file in the folder: "send-at.txt", or "send-at-K-of-N.txt" for shard K of N.
std::string sendTimeFileName(int shard, int shards);

// Ok when the time is still to come at `now`, or is the one the folder's
// note holds; else CommandFailure::SendTimePassed.
Result sendTimeUsable(const std::string& folder, int shard, int shards, const SendTime& time,
                      std::chrono::sys_seconds now);

// Notes the time in the folder for the next run; ListFailure::FileNotWritten when it cannot.
Result noteSendTime(const std::string& folder, int shard, int shards, const SendTime& time);

}  // namespace lumora
