#include "engine/threads/split_work.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace velmora {
void SplitWork(int32_t count, const std::function<void(int32_t begin, int32_t end)>& work,
               int32_t min_count) {
  int32_t middle = count / 2;
  std::thread helper;
  std::exception_ptr helper_failure;
  if (count >= min_count && count >= 2) {
    try {
      helper = std::thread([&] {
        try {
          work(middle, count);
        } catch (...) {
          helper_failure = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No second thread to be had: the calling thread does it all.
    }
  }
  try {
    work(0, helper.joinable() ? middle : count);
  } catch (...) {
    if (helper.joinable()) helper.join();
    throw;
  }
  if (helper.joinable()) helper.join();
  if (helper_failure) std::rethrow_exception(helper_failure);
}

void TakeInTurns(int32_t count, const std::function<void(int32_t k, int thread)>& work, bool two_threads) {
  std::atomic<int32_t> next{0};
  auto take = [&](int thread) {
    for (int32_t k; (k = next.fetch_add(1)) < count;) work(k, thread);
  };
  std::thread helper;
  std::exception_ptr helper_failure;
  if (two_threads && count >= 2) {
    try {
      helper = std::thread([&] {
        try {
          take(1);
        } catch (...) {
          helper_failure = std::current_exception();
          next = count;
        }
      });
    } catch (const std::system_error&) {
      // No second thread to be had: the calling thread takes every index.
    }
  }
  try {
    take(0);
  } catch (...) {
    next = count;
    if (helper.joinable()) helper.join();
    throw;
  }
  if (helper.joinable()) helper.join();
  if (helper_failure) std::rethrow_exception(helper_failure);
}

}  // namespace velmora
