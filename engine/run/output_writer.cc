// The lines go out a block at a time (the progress cadence of line_sweep.h). Into a new file the
// blocks go at their own places, from both threads of the sweep, each gathering its lines into a
// buffer of its own and writing them out about a megabyte at a time (a longer line goes out as it
// stands); a pipe or a device takes the lines in order. conversion_phases_benchmark.cc times it.
#include "engine/run/output_writer.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>
#include <string_view>
#include <vector>

#include "engine/io/large_array.h"
#include "engine/run/line_sweep.h"
#include "engine/threads/split_work.h"

namespace velmora {
namespace {

// The output is gathered in buffers of twice this, one huge page (large_array.h).
constexpr size_t kGatherBytes = kHugePageBytes / 2;
// From this many blocks on, the blocks' sizes are counted in pieces (split_work.h).
constexpr int32_t kParallelSizeBlocks = 8;

}  // namespace

int32_t WriteOutputLines(const LineList& DicLines, ReplacingFile& output, RunProgress& progress) {
  const int32_t line_count = DicLines.Count();
  const LineList::Slot* slots = DicLines.Slots();
  int32_t blocks = (line_count + kSweepBlockLines - 1) / kSweepBlockLines;
  auto show_block = [&progress](int32_t block) {
    progress.ShowLineProgress(block * kSweepBlockLines);
  };
  auto line_at = [slots, line_count](int32_t i) {
    if (i + kPrefetchLinesAhead < line_count) PrefetchLineBytes(slots[i + kPrefetchLinesAhead]);
    return std::string_view(slots[i].data, slots[i].size);
  };
  if (!output.positional()) {
    int32_t written = 0;
    for (int32_t i = 0; i < line_count; ++i) {
      if (i % kSweepBlockLines == 0) show_block(i / kSweepBlockLines);
      std::string_view line = line_at(i);
      if (line.empty()) continue;
      output.Append(line);
      output.Append("\r\n");
      ++written;
    }
    return written;
  }
  // The blocks' sizes, counted in pieces, then summed into their places in the file.
  std::vector<uint64_t> block_offsets(static_cast<size_t>(blocks) + 1, 0);
  int32_t written[kMaxWorkThreads] = {};
  SplitWork(
      blocks,
      [&](int32_t first, int32_t last, int piece) {
        int32_t count = 0;
        for (int32_t b = first; b < last; ++b) {
          uint64_t size = 0;
          int32_t end = std::min(line_count, (b + 1) * kSweepBlockLines);
          for (int32_t i = b * kSweepBlockLines; i < end; ++i) {
            if (slots[i].size == 0) continue;
            size += slots[i].size + 2;
            ++count;
          }
          block_offsets[b + 1] = size;
        }
        written[piece] = count;
      },
      kParallelSizeBlocks);
  for (int32_t b = 0; b < blocks; ++b) block_offsets[b + 1] += block_offsets[b];
  LargeArray<char> buffers[kMaxWorkThreads];
  SweepBlocks(line_count, show_block, [&](int32_t begin, int32_t end, SweepThread& thread) {
    uint64_t offset = block_offsets[begin / kSweepBlockLines];
    auto put = [&](std::string_view bytes) {
      output.WriteAt(offset, bytes);
      offset += bytes.size();
    };
    // Below kGatherBytes gathered, a shorter line and its CR LF always fit behind.
    LargeArray<char>& buffer = buffers[thread.index];
    if (!buffer) buffer = LargeArray<char>(2 * kGatherBytes);
    char* gathered = buffer.data();
    size_t used = 0;
    for (int32_t i = begin; i < end; ++i) {
      std::string_view line = line_at(i);
      if (line.empty()) continue;
      if (line.size() >= kGatherBytes) {
        put({gathered, used});
        used = 0;
        put(line);
      } else {
        std::memcpy(gathered + used, line.data(), line.size());
        used += line.size();
      }
      gathered[used++] = '\r';
      gathered[used++] = '\n';
      if (used >= kGatherBytes) {
        put({gathered, used});
        used = 0;
      }
    }
    put({gathered, used});
    return 0;
  });
  return std::accumulate(std::begin(written), std::end(written), 0);
}

}  // namespace velmora
