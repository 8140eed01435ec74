// Qt draws large pictures with threads of its global pool. A pool thread
// still ending while the program exits is reported as a leak, so each window
// test program waits for them once its tests are done.
#pragma once

#include <QThreadPool>

namespace lumora::test {

inline void endPaintingThreads() { QThreadPool::globalInstance()->waitForDone(); }

}  // namespace lumora::test
