// Qt draws large pictures with threads of its global pool, and Qt Test
// watches each test function from a thread of its own. Such a thread lets go
// of its per-thread data (a QThreadData of 152 bytes, made by QThread's
// constructor) only in its very last steps, after QThread::wait() has
// returned and its QThread is deleted. A program that exits meanwhile leaves
// that data behind, and the leak checker reports it as a direct leak from
// libQt6Core. So each window test program waits for the pool once its tests
// are done, and at its exit for those threads to be gone from the process.
#pragma once

#include <QThreadPool>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace lumora::test {

namespace detail {

// Whether a thread of Qt's pool or Qt Test's watchdog is still in the
// process, as Linux names them (/proc/self/task/*/comm). Plain C++ only: it
// runs at exit, when Qt's own globals may be gone.
inline bool qtThreadsLeft() {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name == "Thread (pooled)" || name == "QtTest Watchdog") return true;
  }
  return false;
}

// The threads are detached: nothing can be joined, and nothing tells when
// they are gone, so look every millisecond. A thread that never ends does
// not keep the program from ending.
inline void waitForQtThreadsToEnd() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (qtThreadsLeft() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace detail

// Called from cleanupTestCase. The wait at exit comes before the leak
// check, which runs with the libraries' own clean-up at the very end.
inline void endPaintingThreads() {
  QThreadPool::globalInstance()->waitForDone();
  static const bool waitsAtExit = std::atexit(detail::waitForQtThreadsToEnd) == 0;
  (void)waitsAtExit;
}

}  // namespace lumora::test
