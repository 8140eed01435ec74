/*
 * Joins the shard results files of one list into a single CSV via mergeShardResults. The order of
 * checks sets the exit status: an unusable folder or file gives Unusable, any listed problem gives
 * Failed, and a failed write gives the status that exitStatusOf derives from the failure, falling
 * back to Failed.
 */
#include "render/MergeCommand.h"

#include "batch/MergeResults.h"
#include "commands/ExitStatus.h"
#include "commands/ListFailures.h"
#include "commands/Messages.h"
#include "platform/Files.h"

namespace lumora {

int mergeResults(const MergeRequest& request, std::ostream& messages) {
  const MergedResults merged = mergeShardResults(request.folders, request.out);
  if (!merged.unusable) {
    messages << "lumora-render: " << reasonInEnglish(merged.unusable) << "\n";
    return ExitStatus::Unusable;
  }
  // Every problem is printed before giving up, so one run shows all the missing or repeated rows
  // rather than only the first.
  if (!merged.problems.empty()) {
    for (const Result& problem : merged.problems) messages << "lumora-render: " << reasonInEnglish(problem) << "\n";
    messages << "lumora-render: " << request.out << " is not written\n";
    return ExitStatus::Failed;
  }
  // The whole CSV is built in memory and written in one atomic step, so a failed write leaves no
  // half-written OUT.csv.
  if (const Result saved = writeFileAtomically(request.out, resultsCsv(merged.rows)); !saved) {
    const Result why = failedBecause(ListFailure::FileNotWritten, request.out, saved);
    messages << "lumora-render: " << reasonInEnglish(why) << "\n";
    return exitStatusOf(why, ExitStatus::Failed);
  }
  messages << "lumora-render: " << merged.rows.size() << " rows of " << merged.shards << " results files in "
             << request.out << "\n";
  return ExitStatus::Done;
}

}  // namespace lumora
