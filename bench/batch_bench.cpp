// Greetings for a whole list from lumora-render --list, process start to the
// last picture written: the throughput of two jobs against one on a list of
// 40 friends (the runs taken in turns, so that other load on the machine
// weighs on all alike), and the peak memory over a list of 1,000 against a
// list of 40. One job deforms on every core by default; on one thread it
// shows what the second job alone adds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderProcess.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Names as a firm's list holds them: given and family names in turn.
std::string listOf(int rows) {
  static const char* const given[] = {"Ana", "Bojan", "Tina", "Jan", "Eva", "Luka", "Maja", "Nina", "Rok", "Tea",
                                      "Žiga", "Špela", "Črt", "Mojca", "Tomaž", "Ivo", "Zala", "Nejc", "Lara", "Miha"};
  static const char* const family[] = {"Novak", "Horvat", "Kovač", "Krajnc", "Zupan",
                                       "Potočnik", "Kos", "Vidmar", "Golob", "Turk", "Mlakar"};
  std::string csv = "name,email\n";
  for (int k = 0; k < rows; ++k)
    csv += std::string(given[k % 20]) + " " + family[(k / 20 + k) % 11] + (k >= 220 ? " " + std::to_string(k / 220) : "") +
           ",friend" + std::to_string(k) + "@example.org\n";
  return csv;
}

struct BatchRun {
  double seconds;
  long peakRssKb;  // of the largest process: the caller or one of its workers
};

// threads: for each deformation; 0 for lumora-render's own choice.
BatchRun runBatch(const fs::path& list, int jobs, int threads = 0) {
  const fs::path dir = fs::temp_directory_path() / ("lumora-batch-bench-" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::vector<std::string> arguments = {"--list", list.string(), "--own", "Bo", "--out-dir", dir.string(),
                                        "--jobs", std::to_string(jobs), "--quiet"};
  if (threads > 0) arguments.insert(arguments.end(), {"--threads", std::to_string(threads)});
  const ProcessRun run = runRenderQuietly(arguments);
  fs::remove_all(dir);
  return {std::chrono::duration<double>(run.took).count(), run.peakRssKb};
}

fs::path writtenList(int rows) {
  const fs::path path = fs::temp_directory_path() / ("lumora-bench-list-" + std::to_string(rows) + ".csv");
  std::ofstream(path, std::ios::binary) << listOf(rows);
  return path;
}

// One iteration: the 40-row list with one job on one thread, with one job
// as lumora-render chooses its threads, and with two jobs.
void BM_BatchOfFortyTwoJobsAgainstOne(benchmark::State& state) {
  const fs::path list = writtenList(40);
  double oneThread = 0, one = 0, two = 0;
  for (auto _ : state) {
    oneThread += runBatch(list, 1, 1).seconds;
    one += runBatch(list, 1).seconds;
    two += runBatch(list, 2).seconds;
  }
  fs::remove(list);
  const double pictures = 40.0 * static_cast<double>(state.iterations());
  state.counters["one_job_one_thread_per_s"] = pictures / oneThread;
  state.counters["one_job_per_s"] = pictures / one;
  state.counters["two_jobs_per_s"] = pictures / two;
  state.counters["speedup_vs_one_thread"] = oneThread / two;
  state.counters["speedup_vs_one_job"] = one / two;
}
BENCHMARK(BM_BatchOfFortyTwoJobsAgainstOne)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// Arg: rows. Peak memory of the largest process, the same for any length of list.
void BM_BatchPeakMemory(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const fs::path list = writtenList(rows);
  BatchRun run{};
  for (auto _ : state) run = runBatch(list, 2);
  fs::remove(list);
  state.counters["peak_rss_kb"] = static_cast<double>(run.peakRssKb);
  state.counters["pictures_per_s"] = rows / run.seconds;
}
BENCHMARK(BM_BatchPeakMemory)->Arg(40)->Arg(1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace lumora
