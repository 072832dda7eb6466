// Work over a range of indexes shared out between the calling thread and one helper thread.
//
// For loops whose iterations are independent of each other and report nothing to the host: the
// range is cut in two halves, the helper takes the second, and the call returns when both are
// done. Small ranges, or a system without a second thread to give, run on the calling thread.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

inline constexpr int32_t kSplitMinCount = 1 << 16;

// Calls work(begin, end) for [0, count) in one or two disjoint pieces; in one below min_count.
void SplitWork(int32_t count, const std::function<void(int32_t begin, int32_t end)>& work,
               int32_t min_count = kSplitMinCount);

}  // namespace velmora
