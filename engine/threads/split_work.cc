/*
 * Runs work on the calling thread and at most one helper thread. WithHelperThread starts the
 * helper, runs the caller's share, calls finish, joins the helper and then rethrows any helper
 * failure. SplitWork builds on it by halving the range, and TakeInTurns by handing out indexes
 * from a shared atomic counter.
 */
#include "engine/threads/split_work.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace velmora {

void WithHelperThread(bool two_threads, const std::function<void()>& helper,
                      const std::function<void(bool helped)>& own,
                      const std::function<void()>& finish) {
  std::thread thread;
  std::exception_ptr helper_failure;
  if (two_threads) {
    try {
      // The helper's failure is kept and rethrown after the join, because an exception that leaves
      // a thread's function ends the program.
      thread = std::thread([&] {
        try {
          helper();
        } catch (...) {
          helper_failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No second thread to be had: the calling thread does it all.
    }
  }
  // finish comes before join, so a helper that is still taking indexes stops instead of holding up
  // the join.
  auto end_helper = [&] {
    if (finish) finish();
    if (thread.joinable()) thread.join();
  };
  try {
    own(thread.joinable());
  } catch (...) {
    end_helper();
    throw;
  }
  end_helper();
  if (helper_failure) std::rethrow_exception(helper_failure);
}

int SplitWork(int32_t count, const std::function<void(int32_t begin, int32_t end, int piece)>& work,
              int32_t min_count) {
  // For count 5, the helper takes [2, 5) and the caller takes [0, 2).
  const int32_t middle = count / 2;
  int pieces = 1;
  WithHelperThread(
      count >= min_count && count >= 2, [&] { work(middle, count, 1); },
      [&](bool helped) {
        pieces = helped ? 2 : 1;
        work(0, helped ? middle : count, 0);
      });
  return pieces;
}

void TakeInTurns(int32_t count, const std::function<void(int32_t k, int thread)>& work,
                 bool two_threads) {
  std::atomic<int32_t> next{0};
  auto take = [&](int thread) {
    for (int32_t k; (k = next.fetch_add(1)) < count;) work(k, thread);
  };
  WithHelperThread(
      two_threads && count >= 2,
      [&] {
        try {
          take(1);
        } catch (...) {
          next = count;  // the calling thread takes no more
          throw;
        }
      },
      [&](bool) { take(0); }, [&] { next = count; });
}

}  // namespace velmora
