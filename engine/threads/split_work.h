// Work over a range of indexes shared out between the calling thread and one helper thread.
//
// For loops whose iterations are independent of each other and report nothing to the host.
// SplitWork cuts the range in two halves and the helper takes the second; TakeInTurns lets each
// thread take the next index as it becomes free, for items of uneven cost. Either returns when
// both threads are done. Small ranges, or a system without a second thread to give, run on the
// calling thread; an exception from either thread is thrown once both have stopped.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

inline constexpr int32_t kSplitMinCount = 1 << 16;

// Calls work(begin, end) for [0, count) in one or two disjoint pieces; in one below min_count.
void SplitWork(int32_t count, const std::function<void(int32_t begin, int32_t end)>& work,
               int32_t min_count = kSplitMinCount);

// Calls work(k, thread) for every k in [0, count), on the calling thread (thread 0) and, with
// two_threads, a helper thread (thread 1), each taking the next k as it becomes free. `thread`
// lets the work keep state of its own for each thread.
void TakeInTurns(int32_t count, const std::function<void(int32_t k, int thread)>& work, bool two_threads = true);

}  // namespace velmora
