// Greetings made side by side in worker processes. Each worker makes one
// greeting at a time, each from a fresh session, so that a picture never
// depends on how many workers there are or which one made it; a worker that
// dies takes only the greeting it was making with it.
#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "raster/PictureFiles.h"
#include "session/GreetingChoices.h"

namespace lumora {

struct GreetingJob {
  std::string friendName;
  std::string path;  // where the picture goes
  GreetingChoices choices;  // the greeting line's words and the variant
};

struct GreetingSettings {
  std::string ownName;
  ImageFormat format = ImageFormat::Png;
  int year = 0;     // the year every greeting line wishes luck for
  int workers = 1;             // processes
  std::optional<int> threads;  // for each greeting's deformation; none: LUMORA_THREADS or one per core
};

// Called in the calling process as each job ends: the job's index and its
// outcome, which says why when its picture could not be made.
using GreetingFinished = std::function<void(std::size_t job, const Result& outcome)>;

// Makes every job's picture. While stop is set, no further job is started;
// those running are finished. Workers ignore SIGINT and SIGTERM, which the
// caller handles, and end when the caller goes.
void makeGreetings(const std::vector<GreetingJob>& jobs, const GreetingSettings& settings,
                   const GreetingFinished& finished, const volatile std::sig_atomic_t& stop);

}  // namespace lumora
