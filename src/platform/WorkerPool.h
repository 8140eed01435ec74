// A few threads that work through the numbered blocks of one job side by
// side, lowest number first, while the thread that started the job waits for
// each block in turn. The threads start with the first job and end with the pool.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace lumora {

// "1" to "64": the number of threads asked for; anything else is no answer.
std::optional<int> parseThreadCount(std::string_view text);

// LUMORA_THREADS when it holds a thread count, otherwise one thread per core.
int defaultThreadCount();

class WorkerPool {
 public:
  explicit WorkerPool(int threads = defaultThreadCount());
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int threads() const { return threads_; }
  void setThreads(int threads);  // 1 or more; not while a job runs

  // One job at a time: block(0) ... block(count - 1) run on the pool's
  // threads. The blocks must not throw. Ending the job (its destructor) lets
  // no further block start and waits for those running, so a job left by an
  // exception leaves no thread behind at work.
  class Job {
   public:
    Job(WorkerPool& pool, int count, std::function<void(int)> block);
    ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    void waitFor(int block);  // returns once block(block) has returned

   private:
    WorkerPool& pool_;
  };

 private:
  void startJob(int count, std::function<void(int)> block);
  void endJob();
  void work();
  void startThreads();
  void stopThreads();

  int threads_;
  std::vector<std::thread> running_;

  std::mutex mutex_;                  // guards everything below
  std::condition_variable wake_;      // a job started, or the threads are to end
  std::condition_variable blockDone_; // a block ended
  std::function<void(int)> block_;    // the job's work; empty between jobs
  int count_ = 0;                     // blocks of the job
  int next_ = 0;                      // the next block to start
  int busy_ = 0;                      // blocks running now
  std::vector<bool> done_;            // per block of the job
  bool quit_ = false;
};

}  // namespace lumora
