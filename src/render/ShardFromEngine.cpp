/*
 * Turns a cluster engine's environment variables, read through the injected lookup, into shard K
 * of N counted from 1, or into an EngineShard carrying only a problem. shardFromEngine picks Slurm
 * or Kubernetes by which index variable is set, and refuses when both or neither are. Each engine
 * reader checks its values with numberIn and then hands a 0-based index to shardAt, which
 * range-checks it. Every refusal goes through noShard, which zeroes both counts and prefixes
 * "--shard auto: ".
 */
#include "render/ShardFromEngine.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace lumora {

namespace {

constexpr std::size_t kMostDigits = 6;  // as in --shard K/N

// A variable that holds a whole number of at most six digits.
std::optional<int> numberIn(const EnvironmentVariable& variable, const char* name) {
  const char* value = variable(name);
  if (!value) return std::nullopt;
  const std::string digits = value;
  // Signs, spaces and empty values are refused, and six digits keep stoi below 1000000, so it
  // cannot overflow.
  if (digits.empty() || digits.size() > kMostDigits || !std::all_of(digits.begin(), digits.end(), ::isdigit))
    return std::nullopt;
  return std::stoi(digits);
}

bool isSet(const EnvironmentVariable& variable, const char* name) { return variable(name) != nullptr; }

// Callers pass only names already known to be set, because concatenating a null value would be
// undefined.
std::string assignment(const EnvironmentVariable& variable, const char* name) {
  return std::string(name) + "=" + variable(name);
}

EngineShard noShard(std::string problem) { return {0, 0, {}, "--shard auto: " + std::move(problem)}; }

// Shard `index` (from 0) of `count`, or why that is none.
EngineShard shardAt(int index, int count, std::string chosenBy) {
  if (count < 1) return noShard(chosenBy + " gives no shards");
  // For example, index 3 of 3 is refused, while index 2 of 3 becomes shard 3 of 3.
  if (index < 0 || index >= count) return noShard(chosenBy + " gives no shard from 1 to " + std::to_string(count));
  return {index + 1, count, std::move(chosenBy), {}};
}

EngineShard slurmShard(const EnvironmentVariable& variable) {
  const std::optional<int> id = numberIn(variable, "SLURM_ARRAY_TASK_ID");
  const std::optional<int> min = numberIn(variable, "SLURM_ARRAY_TASK_MIN");
  const std::optional<int> count = numberIn(variable, "SLURM_ARRAY_TASK_COUNT");
  if (!id || !min || !count)
    return noShard("a Slurm job array sets SLURM_ARRAY_TASK_ID, SLURM_ARRAY_TASK_MIN and SLURM_ARRAY_TASK_COUNT "
                   "to whole numbers; here they are not");
  std::string chosenBy = assignment(variable, "SLURM_ARRAY_TASK_ID") + " " + assignment(variable, "SLURM_ARRAY_TASK_MIN") +
                         " " + assignment(variable, "SLURM_ARRAY_TASK_COUNT");
  // An array of every second task (--array=1-7:2) counts its shards by the step.
  int step = 1;
  if (isSet(variable, "SLURM_ARRAY_TASK_STEP")) {
    const std::optional<int> given = numberIn(variable, "SLURM_ARRAY_TASK_STEP");
    if (!given || *given < 1) return noShard(assignment(variable, "SLURM_ARRAY_TASK_STEP") + " is no step");
    step = *given;
    // A step of 1 is left out of chosenBy because it changes nothing.
    if (step != 1) chosenBy += " " + assignment(variable, "SLURM_ARRAY_TASK_STEP");
  }
  // With --array=1-7:2 (min 1, step 2), id 5 gives (5-1)/2 = 2, which is shard 3; id 4 leaves
  // remainder 1 and is refused. An id below min gives a negative index, which shardAt rejects.
  if ((*id - *min) % step != 0) return noShard(chosenBy + " is no task of the array's range");
  return shardAt((*id - *min) / step, *count, std::move(chosenBy));
}

EngineShard kubernetesShard(const EnvironmentVariable& variable) {
  const std::optional<int> index = numberIn(variable, "JOB_COMPLETION_INDEX");
  if (!index) return noShard(assignment(variable, "JOB_COMPLETION_INDEX") + " is no index");
  // This is checked before parsing so that an unset count gets its own advice.
  if (!isSet(variable, "LUMORA_SHARD_COUNT"))
    return noShard("JOB_COMPLETION_INDEX is set (a Kubernetes Indexed Job) but LUMORA_SHARD_COUNT is not: "
                   "set it to the Job's completions");
  const std::optional<int> count = numberIn(variable, "LUMORA_SHARD_COUNT");
  if (!count) return noShard(assignment(variable, "LUMORA_SHARD_COUNT") + " is no number of shards");
  return shardAt(*index, *count,
                 assignment(variable, "JOB_COMPLETION_INDEX") + " " + assignment(variable, "LUMORA_SHARD_COUNT"));
}

}  // namespace

EngineShard shardFromEngine(const EnvironmentVariable& variable) {
  const bool slurm = isSet(variable, "SLURM_ARRAY_TASK_ID");
  const bool kubernetes = isSet(variable, "JOB_COMPLETION_INDEX");
  // Both being set is ambiguous, so neither engine is trusted.
  if (slurm && kubernetes)
    return noShard("both SLURM_ARRAY_TASK_ID (Slurm) and JOB_COMPLETION_INDEX (Kubernetes) are set; "
                   "give the shard as K/N");
  if (slurm) return slurmShard(variable);
  if (kubernetes) return kubernetesShard(variable);
  return noShard("neither SLURM_ARRAY_TASK_ID (a Slurm job array) nor JOB_COMPLETION_INDEX with "
                 "LUMORA_SHARD_COUNT (a Kubernetes Indexed Job) is set");
}

}  // namespace lumora
