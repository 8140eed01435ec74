// The failures of a run over a list (batch/). They are declared here, below
// it, so that the messages files word them with every other failure.
#pragma once

#include "platform/Result.h"

namespace lumora {

struct ListFailure {
  static constexpr Failure ResultsUnreadable{400};  // details: the results file and what in it cannot be read
  static constexpr Failure FolderInUse{401};        // details: the folder, which another run is working in
};

}  // namespace lumora
