#include "engine/converter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/entry_check.h"
#include "engine/errors.h"
#include "engine/headword_sort.h"
#include "engine/large_array.h"
#include "engine/line_sweep.h"
#include "engine/paths.h"
#include "engine/removal_passes.h"
#include "engine/split_work.h"
#include "engine/texts.h"

namespace velmora {
namespace {

constexpr std::string_view kLogExtension = ".LOG";
constexpr int kEndPhasePauseMs = 100;
// The output is gathered in buffers of twice this, one huge page (large_array.h).
constexpr size_t kGatherBytes = kHugePageBytes / 2;
// From this many blocks on, both threads count the output's block sizes.
constexpr int32_t kParallelSizeBlocks = 8;

bool SameFile(FileSystem& fs, const std::string& a, const std::string& b) {
  FileInfo first, second;
  return fs.Stat(a.c_str(), &first) == 0 && fs.Stat(b.c_str(), &second) == 0 && first.SameFileAs(second);
}

}  // namespace

int32_t EstimateSortTicks(int32_t line_count) {
  if (line_count < 1) return 0;
  long double n = line_count;
  return static_cast<int32_t>(std::log2l(n) * n * 0.0001L);
}

void Converter::Execute(RunHost& host) {
  host_ = &host;
  try {
    Run();
  } catch (...) {
    ReturnToIdle();
    host_ = nullptr;
    throw;
  }
  host_ = nullptr;
}

void Converter::Run() {
  StartRun();
  FirstByteCounts first_bytes = CheckEntries(*this);
  std::optional<ReplacingFile> output;
  if (ErrorCount < kMaxErrors) {
    RemovalPasses removals(*this);
    SortHeadwords(*this, &first_bytes, [&removals](const uint32_t* ranks) { removals.RunBeforeSort(ranks); });
    removals.RunAfterSort();
    WriteOutput(output);
  }
  FinishRun(output ? &*output : nullptr);
}

void Converter::StartRun() {
  host_->ShowBusyCursor(true);
  StartTick = host_->TickCount();
  Busy = true;
  host_->EnableOperatingPanel(false);
  std::string source = host_->SourcePath();
  OutputPath = ResolveOutputPath(source, host_->ResultPath());
  LogPath = ChangePathExt(OutputPath, kLogExtension);
  CheckOutputNames(source);
  LogLines.Clear();
  ShowPhase(texts::kPhaseLoading);
  DicLines.LoadFile(source, fs_);
  // As cp gives a copy; should the file be gone already, as any new file is made.
  FileInfo info;
  new_file_mode_ = fs_.Stat(source.c_str(), &info) == 0 ? info.mode & 0777 : 0666;
  LineCount = DicLines.Count();
  WrittenCount = 0;
  SortTickEstimate = EstimateSortTicks(LineCount);
  ShowPhase(texts::kPhaseChecking);
  ErrorCount = 0;
  EmptyCount = 0;
  ExampleSeparator.clear();
}

// Refuses names under which the log would replace the output or the dictionary itself (a file
// system that ignores case would make "x.log" and "x.LOG" one file), and names under which no
// file can be put, before a long run ends in an error and before anything is replaced.
void Converter::CheckOutputNames(const std::string& source) {
  if (CompareFolded(PathExt(OutputPath), kLogExtension) == 0) {
    throw FileError(FileError::Kind::kLogExtension, OutputPath, 0);
  }
  if (SameFile(fs_, LogPath, source)) throw FileError(FileError::Kind::kLogIsSource, LogPath, 0);
  InspectTarget(fs_, OutputPath);
  InspectTarget(fs_, LogPath);
}

// The output is written a block of lines at a time (the progress cadence of line_sweep.h). Into a
// new file the blocks go at their own places, from two threads, each gathering its lines into a
// buffer of its own and writing them out about a megabyte at a time (a longer line goes out as it
// stands); a pipe or a device takes the lines in order.
void Converter::WriteOutput(std::optional<ReplacingFile>& file) {
  ShowPhase(texts::kPhaseWriting);
  ReplacingFile& output = file.emplace(fs_, OutputPath, new_file_mode_);
  const LineList::Slot* slots = DicLines.Slots();
  int32_t blocks = (LineCount + kSweepBlockLines - 1) / kSweepBlockLines;
  auto show_block = [this](int32_t block) { ShowLineProgress(block * kSweepBlockLines); };
  auto line_at = [slots, this](int32_t i) {
    if (i + kPrefetchLinesAhead < LineCount) PrefetchLineBytes(slots[i + kPrefetchLinesAhead]);
    return std::string_view(slots[i].data, slots[i].size);
  };
  if (!output.positional()) {
    for (int32_t i = 0; i < LineCount; ++i) {
      if (i % kSweepBlockLines == 0) show_block(i / kSweepBlockLines);
      std::string_view line = line_at(i);
      if (line.empty()) continue;
      output.Append(line);
      output.Append("\r\n");
      ++WrittenCount;
    }
  } else {
    // The blocks' sizes, counted by both threads, then summed into their places in the file.
    std::vector<uint64_t> block_offsets(static_cast<size_t>(blocks) + 1, 0);
    int32_t written[2] = {0, 0};
    SplitWork(blocks, [&](int32_t first, int32_t last) {
      int32_t count = 0;
      for (int32_t b = first; b < last; ++b) {
        uint64_t size = 0;
        int32_t end = std::min(LineCount, (b + 1) * kSweepBlockLines);
        for (int32_t i = b * kSweepBlockLines; i < end; ++i) {
          if (slots[i].size == 0) continue;
          size += slots[i].size + 2;
          ++count;
        }
        block_offsets[b + 1] = size;
      }
      written[first == 0 ? 0 : 1] = count;
    }, kParallelSizeBlocks);
    WrittenCount = written[0] + written[1];
    for (int32_t b = 0; b < blocks; ++b) block_offsets[b + 1] += block_offsets[b];
    LargeArray<char> buffers[2];
    SweepBlocks(*this, show_block, [&](int32_t begin, int32_t end, SweepThread& thread) {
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
  }
  output.Finish();
  EndPhase();
}

// The output, when there is one, takes its place only together with the log.
void Converter::FinishRun(ReplacingFile* output) {
  Busy = false;
  Finished = true;
  ShowPhase("");
  host_->ShowBusyCursor(false);
  if (ErrorCount > 0) LogLines.Add("");
  if (ErrorCount < kMaxErrors) {
    host_->SetStatusText(texts::kStatusDone);
    MessageText = Bytes(texts::kMessageDone) + "\n";
    auto report = [&](const Bytes& line) {
      LogLines.Add(line);
      MessageText += line + "\n";
    };
    if (ErrorCount > 0) report(DecimalText(ErrorCount) + Bytes(texts::kSummaryErrors));
    if (EmptyCount > 0) report(DecimalText(EmptyCount) + Bytes(texts::kSummaryEmpty));
    report(Bytes(texts::kSummaryItems) + DecimalText(WrittenCount));
    uint32_t elapsed_seconds = static_cast<uint32_t>(host_->TickCount() - StartTick) / 1000u;
    report(Bytes(texts::kSummaryTime) + DecimalText(elapsed_seconds) + Bytes(texts::kSummarySeconds));
    Caption = texts::kCaptionDone;
  } else {
    host_->SetStatusText(texts::kStatusStopped);
    LogLines.Add(texts::kStatusStopped);
    MessageText = Bytes(texts::kStatusStopped) + "\n" + Bytes(texts::kMessageCheckFile);
    Caption = texts::kCaptionStopped;
  }
  ReplacingFile log(fs_, LogPath, new_file_mode_);
  LogLines.AppendTo(log);
  log.Finish();
  if (output != nullptr) {
    CommitReplacements(fs_, {output, &log});
  } else {
    CommitReplacements(fs_, {&log});
  }
  host_->ShowMessage(MessageText, Caption);
  host_->EnableOperatingPanel(true);
}

void Converter::ReturnToIdle() noexcept {
  Busy = false;
  try {
    host_->SetProgress(0);
    host_->ShowBusyCursor(false);
    host_->EnableOperatingPanel(true);
  } catch (...) {
    // The host failing while it is told to recover leaves nothing more to undo here.
  }
}

void Converter::ShowPhase(std::string_view text) {
  host_->SetStatusText(text);
  host_->SetProgress(0);
  host_->ProcessPendingEvents();
}

void Converter::ShowLineProgress(int32_t index) {
  // One line is both the first and the last: the bar stays at its start.
  int64_t last = static_cast<int64_t>(LineCount) - 1;
  host_->SetProgress(last > 0 ? static_cast<int>(int64_t{index} * 100 / last) : 0);
  host_->ProcessPendingEvents();
}

void Converter::ProcessEvents() { host_->ProcessPendingEvents(); }

void Converter::EndPhase() {
  host_->SetProgress(100);
  host_->ProcessPendingEvents();
  host_->Pause(kEndPhasePauseMs);
}

void Converter::CountComparisons(int64_t comparisons) {
  const int64_t uncounted = CompareCount + comparisons;
  CompareCount = static_cast<int32_t>(uncounted % kComparisonsPerTick);
  if (uncounted >= kComparisonsPerTick) SortTick(uncounted / kComparisonsPerTick);
}

void Converter::SortTick(int64_t ticks) {
  // A sort far past its estimate may tick more often than the counter holds: it stays at its
  // largest, and the bar at 100.
  SortTicks = static_cast<int32_t>(std::min<int64_t>(int64_t{SortTicks} + ticks, INT32_MAX));
  // Below 1003 lines the estimate is 0 ticks: a sort that still ticks is past any estimate.
  int64_t percent = SortTickEstimate > 0 ? int64_t{SortTicks} * 100 / SortTickEstimate : 100;
  host_->SetProgress(static_cast<int>(std::min<int64_t>(percent, 100)));
  host_->ProcessPendingEvents();
}

}  // namespace velmora
