#include "engine/run/converter.h"

#include <cmath>

#include "engine/io/file_error.h"
#include "engine/run/entry_check.h"
#include "engine/run/headword_sort.h"
#include "engine/run/output_writer.h"
#include "engine/run/removal_passes.h"
#include "engine/text/paths.h"
#include "engine/text/texts.h"

namespace velmora {
namespace {

constexpr std::string_view kLogExtension = ".LOG";

bool SameFile(FileSystem& fs, const std::string& a, const std::string& b) {
  FileInfo first, second;
  return fs.Stat(a.c_str(), &first) == 0 && fs.Stat(b.c_str(), &second) == 0 &&
         first.SameFileAs(second);
}

}  // namespace

Bytes ResolvedOutputPath(const RunRequest& request, FileSystem& fs) {
  if (IsStream(fs, request.source)) return request.result;
  return ResolveOutputPath(request.source, request.result);
}

int32_t EstimateSortTicks(int32_t line_count) {
  if (line_count < 1) return 0;
  long double n = line_count;
  return static_cast<int32_t>(std::log2l(n) * n * 0.0001L);
}

void Converter::Execute(const RunRequest& request, RunHost& host) {
  RunProgress progress(host, LineCount, CompareCount, SortTicks, SortTickEstimate);
  try {
    Run(request, host, progress);
  } catch (...) {
    ReturnToIdle(host);
    throw;
  }
}

void Converter::Run(const RunRequest& request, RunHost& host, RunProgress& progress) {
  StartRun(request, host, progress);
  FirstByteCounts first_bytes = CheckEntries(DicLines, LogLines, ErrorCount, progress);
  std::optional<ReplacingFile> output;
  if (ErrorCount < kMaxErrors) {
    RemovalPasses removals(DicLines, request.options, EmptyCount, ExampleSeparator, progress);
    SortHeadwords(DicLines, progress, &first_bytes,
                  [&removals](const uint32_t* ranks) { removals.RunBeforeSort(ranks); });
    removals.RunAfterSort();
    WriteOutput(output, progress);
  }
  FinishRun(output ? &*output : nullptr, host, progress);
}

void Converter::StartRun(const RunRequest& request, RunHost& host, RunProgress& progress) {
  host.ShowBusyCursor(true);
  StartTick = host.TickCount();
  Busy = true;
  host.EnableOperatingPanel(false);
  const std::string& source = request.source;
  OutputPath = ResolvedOutputPath(request, fs_);
  LogPath = IsStream(fs_, OutputPath) ? Bytes() : ChangePathExt(OutputPath, kLogExtension);
  CheckOutputNames(source);
  LogLines.Clear();
  progress.ShowPhase(texts::kPhaseLoading);
  LoadDictionary(source);
  LineCount = DicLines.Count();
  WrittenCount = 0;
  SortTickEstimate = EstimateSortTicks(LineCount);
  progress.ShowPhase(texts::kPhaseChecking);
  ErrorCount = 0;
  EmptyCount = 0;
  ExampleSeparator.clear();
}

// Refuses names under which the log would replace the output or the dictionary itself (a file
// system that ignores case would make "x.log" and "x.LOG" one file), and names under which no
// file can be put, before a long run ends in an error and before anything is replaced.
void Converter::CheckOutputNames(const std::string& source) {
  ReplacementTarget output = InspectTarget(fs_, OutputPath);
  if (output.stream) return;
  if (CompareFolded(PathExt(OutputPath), kLogExtension) == 0) {
    throw FileError(FileError::Kind::kLogExtension, OutputPath, 0);
  }
  if (SameFile(fs_, LogPath, source)) throw FileError(FileError::Kind::kLogIsSource, LogPath, 0);
  ReplacementTarget log = InspectTarget(fs_, LogPath);
  ProbeFolder(fs_, output);
  if (PathFolder(log.path) != PathFolder(output.path)) ProbeFolder(fs_, log);
}

// A 0x00 ends what is loaded; a file with more than 0x00 bytes after it would lose that text,
// which no run may pass off as converted.
void Converter::LoadDictionary(const std::string& source) {
  DicLines.LoadFile(source, fs_);
  if (const auto& cut = DicLines.TextLeftOut()) {
    throw FileError::TextAfterNul(source, cut->line, cut->position);
  }
  // As cp gives a copy; should the file be gone already, as any new file is made.
  FileInfo info;
  new_file_mode_ = fs_.Stat(source.c_str(), &info) == 0 ? info.mode & 0777 : 0666;
}

void Converter::WriteOutput(std::optional<ReplacingFile>& file, RunProgress& progress) {
  progress.ShowPhase(texts::kPhaseWriting);
  ReplacingFile& output = file.emplace(fs_, OutputPath, new_file_mode_);
  WrittenCount = WriteOutputLines(DicLines, output, progress);
  output.Finish();
  progress.EndPhase();
}

// The output, when there is one, takes its place only together with the log.
void Converter::FinishRun(ReplacingFile* output, RunHost& host, RunProgress& progress) {
  Busy = false;
  Finished = true;
  progress.ShowPhase("");
  host.ShowBusyCursor(false);
  if (ErrorCount > 0) LogLines.Add("");
  if (ErrorCount < kMaxErrors) {
    host.SetStatusText(texts::kStatusDone);
    MessageText = Bytes(texts::kMessageDone) + "\n";
    auto report = [&](const Bytes& line) {
      LogLines.Add(line);
      MessageText += line + "\n";
    };
    if (ErrorCount > 0) report(DecimalText(ErrorCount) + Bytes(texts::kSummaryErrors));
    if (EmptyCount > 0) report(DecimalText(EmptyCount) + Bytes(texts::kSummaryEmpty));
    report(Bytes(texts::kSummaryItems) + DecimalText(WrittenCount));
    uint32_t elapsed_seconds = static_cast<uint32_t>(host.TickCount() - StartTick) / 1000u;
    report(Bytes(texts::kSummaryTime) + DecimalText(elapsed_seconds) +
           Bytes(texts::kSummarySeconds));
    Caption = texts::kCaptionDone;
  } else {
    host.SetStatusText(texts::kStatusStopped);
    LogLines.Add(texts::kStatusStopped);
    MessageText = Bytes(texts::kStatusStopped) + "\n" + Bytes(texts::kMessageCheckFile);
    Caption = texts::kCaptionStopped;
  }
  if (LogPath.empty()) {
    if (MessageText.back() != '\n') MessageText += "\n";
    MessageText += Bytes(texts::kMessageNoLog) + "\n";
  } else {
    SaveLog(output);
  }
  host.ShowMessage(MessageText, Caption);
  host.EnableOperatingPanel(true);
}

void Converter::SaveLog(ReplacingFile* output) {
  ReplacingFile log(fs_, LogPath, new_file_mode_);
  LogLines.AppendTo(log);
  log.Finish();
  if (output != nullptr) {
    CommitReplacements(fs_, {output, &log});
  } else {
    CommitReplacements(fs_, {&log});
  }
}

void Converter::ReturnToIdle(RunHost& host) noexcept {
  Busy = false;
  try {
    host.SetProgress(0);
    host.ShowBusyCursor(false);
    host.EnableOperatingPanel(true);
  } catch (...) {
    // The host failing while it is told to recover leaves nothing more to undo here.
  }
}

}  // namespace velmora
