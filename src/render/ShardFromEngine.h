// The shard of a list that a cluster engine gives this process, read from the
// variables the engine sets (--shard auto): a task of a Slurm job array, or a
// pod of a Kubernetes Indexed Job.
#pragma once

#include <functional>
#include <string>

namespace lumora {

struct EngineShard {
  int shard = 0, shards = 0;  // shard K of N, 1 <= K <= N; 0 when there is none
  std::string chosenBy;       // the variables that chose it, "NAME=VALUE ..."; empty when there is none
  std::string problem;        // why the variables give no shard; empty when they give one
};

// A variable's value, or null when it is not set (std::getenv in the program).
using EnvironmentVariable = std::function<const char*(const char*)>;

// Slurm: shard SLURM_ARRAY_TASK_ID - SLURM_ARRAY_TASK_MIN (over the array's
// step) of SLURM_ARRAY_TASK_COUNT, counted from 0. Kubernetes:
// JOB_COMPLETION_INDEX, from 0, of LUMORA_SHARD_COUNT, which the Job sets to
// its completions.
EngineShard shardFromEngine(const EnvironmentVariable& variable);

}  // namespace lumora
