// Work shared out between the calling thread and one helper thread: the one place where the
// engine starts a second thread.
//
// A phase may share its work; the rules it applies never know. WithHelperThread runs one task on
// a helper beside the calling thread's own; SplitWork cuts a range of indexes into consecutive
// pieces, one per thread; TakeInTurns lets each thread take the next index as it becomes free, for
// items of uneven cost. Each returns when every thread is done. Small ranges, or a system without
// a second thread to give, run on the calling thread alone; an exception from either thread is
// thrown once both have stopped (the calling thread's first). Work that keeps state of its own
// for each piece or thread needs kMaxWorkThreads places, indexed by the number it is handed.
//
//   int64_t sums[kMaxWorkThreads] = {};
//   SplitWork(count, [&](int32_t begin, int32_t end, int piece) {
//     for (int32_t i = begin; i < end; ++i) sums[piece] += values[i];
//   });
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

inline constexpr int kMaxWorkThreads = 2;
inline constexpr int32_t kSplitMinCount = 1 << 16;

// Runs helper() on a second thread, when two_threads and the system gives one, while the calling
// thread runs own(helped), `helped` saying whether the helper runs. Once own() is over, by return
// or by exception, calls finish() (when given), which must bring the helper to an end soon, and
// waits for the helper.
void WithHelperThread(bool two_threads, const std::function<void()>& helper,
                      const std::function<void(bool helped)>& own,
                      const std::function<void()>& finish = {});

// Calls work(begin, end, piece) for [0, count) cut into consecutive disjoint pieces, piece 0 first
// and on the calling thread; one piece below min_count. Returns how many pieces there were, at
// most kMaxWorkThreads.
int SplitWork(int32_t count, const std::function<void(int32_t begin, int32_t end, int piece)>& work,
              int32_t min_count = kSplitMinCount);

// Calls work(k, thread) for every k in [0, count), on the calling thread (thread 0) and, with
// two_threads, a helper thread (thread 1), each taking the next k as it becomes free.
void TakeInTurns(int32_t count, const std::function<void(int32_t k, int thread)>& work,
                 bool two_threads = true);

}  // namespace velmora
