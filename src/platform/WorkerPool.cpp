/*
 * Shares one job's numbered blocks among threads that start at the first job. work claims the
 * blocks in rising order under mutex_ and marks each one in done_, then wakes waitFor and endJob
 * through blockDone_. stopThreads ends the threads through quit_ when the count changes or the
 * pool goes.
 */
#include "platform/WorkerPool.h"

#include <cassert>
#include <charconv>
#include <cstdlib>

namespace lumora {

namespace {
constexpr int kMostThreads = 64;
}

std::optional<int> parseThreadCount(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Rejects empty text, trailing characters and anything outside 1..64: "8" gives 8, while "0",
  // "65" and "8x" give nothing.
  if (error != std::errc() || end != text.data() + text.size() || n < 1 || n > kMostThreads) return std::nullopt;
  return n;
}

int defaultThreadCount() {
  if (const char* wanted = std::getenv("LUMORA_THREADS"))
    if (const auto n = parseThreadCount(wanted)) return *n;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may report 0 when it cannot tell, which gives one thread; more than 64
  // cores give 64.
  return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMostThreads));
}

WorkerPool::WorkerPool(int threads) : threads_(threads) { assert(threads >= 1); }

WorkerPool::~WorkerPool() { stopThreads(); }

void WorkerPool::setThreads(int threads) {
  assert(threads >= 1 && !block_);
  if (threads == threads_) return;
  stopThreads();
  threads_ = threads;
}

WorkerPool::Job::Job(WorkerPool& pool, int count, std::function<void(int)> block) : pool_(pool) {
  pool_.startJob(count, std::move(block));
}

WorkerPool::Job::~Job() { pool_.endJob(); }

void WorkerPool::Job::waitFor(int block) {
  std::unique_lock lock(pool_.mutex_);
  pool_.blockDone_.wait(lock, [&] { return pool_.done_[static_cast<size_t>(block)]; });
}

void WorkerPool::startJob(int count, std::function<void(int)> block) {
  if (running_.empty()) startThreads();
  {
    std::lock_guard lock(mutex_);
    assert(!block_);
    block_ = std::move(block);
    count_ = count;
    next_ = 0;
    done_.assign(static_cast<size_t>(count), false);
  }
  wake_.notify_all();
}

// No block starts any more; the running ones end.
void WorkerPool::endJob() {
  std::unique_lock lock(mutex_);
  // With next_ at count_ the workers' wait predicate is false, so no further block is claimed;
  // blockDone_ is signalled after each block, which wakes this wait.
  next_ = count_;
  blockDone_.wait(lock, [&] { return busy_ == 0; });
  block_ = nullptr;
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return quit_ || (block_ && next_ < count_); });
    if (quit_) return;
    // Claiming under the lock gives each block to exactly one thread, lowest first; the lock is
    // released while the block runs so other threads can claim.
    const int block = next_++;
    ++busy_;
    lock.unlock();
    block_(block);
    lock.lock();
    --busy_;
    done_[static_cast<size_t>(block)] = true;
    blockDone_.notify_all();
  }
}

void WorkerPool::startThreads() {
  // stopThreads leaves quit_ true; without this reset the new threads would return at once.
  quit_ = false;
  for (int k = 0; k < threads_; ++k) running_.emplace_back([this] { work(); });
}

void WorkerPool::stopThreads() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : running_) t.join();
  running_.clear();
}

}  // namespace lumora
