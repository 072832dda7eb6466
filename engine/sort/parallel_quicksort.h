// The quicksort of quicksort.h on two threads, leaving exactly the order one thread leaves.
//
// A partitioning pass leaves two parts that no later step of the other touches, and each part's
// order depends only on its own content; so whichever thread sorts a part, and in whatever order
// the parts are taken up, every element ends where the single-threaded procedure puts it. The
// calling thread and one helper thread each sort parts on their own and hand a large waiting
// part to the other whenever none is waiting for it.
//
// Only the calling thread may talk to the outside world: while it waits for the helper it calls
// wait() every few milliseconds, so it can keep the window's progress and events alive.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/sort/quicksort.h"
#include "engine/threads/split_work.h"

namespace velmora {

// main_partition and helper_partition are the partitioning passes (see SortParts) of the calling
// thread and of the helper. A part for which MayMoveToOtherThread(part) is false stays with the
// thread that made it.
template <class Part, class MainPartition, class HelperPartition, class Wait, class HelperDone>
void ParallelQuickSort(Part range, MainPartition& main_partition, HelperPartition& helper_partition,
                       Wait&& wait, HelperDone&& helper_done, int32_t min_shared_size) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Part> shared{range};
  int working = 0;

  auto give_away = [&](Part part) {
    if (part.right - part.left + 1 < min_shared_size || !MayMoveToOtherThread(part)) return false;
    std::lock_guard<std::mutex> lock(mutex);
    if (!shared.empty()) return false;  // the other thread has work waiting already
    shared.push_back(part);
    changed.notify_all();
    return true;
  };

  // Takes parts until none is left and no thread is sorting one (which could share another).
  auto sort_parts = [&](auto& partition, bool calling_thread) {
    for (;;) {
      Part part;
      {
        std::unique_lock<std::mutex> lock(mutex);
        while (shared.empty() && working > 0) {
          if (!calling_thread) {
            changed.wait(lock);
            continue;
          }
          changed.wait_for(lock, std::chrono::milliseconds(5));
          lock.unlock();
          wait();
          lock.lock();
        }
        if (shared.empty()) return;
        part = shared.back();
        shared.pop_back();
        ++working;
      }
      SortParts(part, partition, give_away);
      std::lock_guard<std::mutex> lock(mutex);
      --working;
      changed.notify_all();
    }
  };

  // Without a second thread the calling thread sorts everything.
  WithHelperThread(
      true,
      [&] {
        sort_parts(helper_partition, false);
        helper_done();
      },
      [&](bool) { sort_parts(main_partition, true); });
  wait();
}

}  // namespace velmora
