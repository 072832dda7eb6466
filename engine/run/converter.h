// Converter: one dictionary conversion at a time, and the state it keeps between runs.
//
// Execute performs a whole run of a request synchronously: it loads the dictionary, checks, sorts
// and trims its entries, writes the output and the log, and reports the outcome through the
// host's message. Both files are written whole and flushed to disk before either takes its place
// (replacing_file.h), so a failure (a file that cannot be read or written) changes no file: it
// returns the host to idle and is thrown to the caller as a FileError. Names under which no file
// can be put, and folders where none can be made, are refused before the dictionary is loaded; a
// dictionary whose text goes on after a 0x00 byte, or that changes while it is read, is refused
// before anything is written. An output that is a stream (a pipe or a device, replacing_file.h)
// is written into and gets no log: the message says so.
//
//   TerminalHost host(...);
//   Converter converter;
//   converter.Execute({"/dic/main.txt", "mains.txt"}, host);  // ErrorCount, WrittenCount, ...
//                                                              // describe the run afterwards
//
// A run is these steps, each taking only the lines and counters it names (its header says what
// it reads and what it changes), and all of them showing themselves through one RunProgress
// (run_progress.h) over the host, which counts the sort's CompareCount and SortTicks:
//   CheckEntries(DicLines, LogLines, ErrorCount)                    entry_check.h
//   RemovalPasses(DicLines, options, EmptyCount, ExampleSeparator)  removal_passes.h
//   SortHeadwords(DicLines), which calls RunBeforeSort once the     headword_sort.h
//     keys are ranked; then RunAfterSort
//   WrittenCount = WriteOutputLines(DicLines)                       output_writer.h
// The paths and the options come from the request alone; the host only shows the run. The
// members below are the run's state, which the window reads between runs. Not copyable.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/file_system.h"
#include "engine/io/line_list.h"
#include "engine/io/replacing_file.h"
#include "engine/run/entry_check.h"
#include "engine/run/run_host.h"
#include "engine/run/run_progress.h"
#include "engine/run/run_request.h"
#include "engine/text/bytes.h"

namespace velmora {

class Converter {
 public:
  // A run stops at this many rejected lines and writes only its log.
  static constexpr int32_t kMaxErrors = velmora::kMaxErrors;

  explicit Converter(FileSystem& fs = FileSystem::Host()) : fs_(fs) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // One whole run of request, shown through host. Throws FileError after returning the host to
  // idle.
  void Execute(const RunRequest& request, RunHost& host);

  // State that lives as long as the converter.
  LineList DicLines;
  LineList LogLines;
  bool Busy = false;
  bool Finished = false;
  int32_t LineCount = 0;
  int32_t CompareCount = 0;
  int32_t SortTicks = 0;
  int32_t SortTickEstimate = 0;

  // Values of the last run.
  uint32_t StartTick = 0;
  int32_t ErrorCount = 0;
  int32_t EmptyCount = 0;
  int32_t WrittenCount = 0;
  Bytes ExampleSeparator;
  Bytes OutputPath;  // as resolved at the start
  Bytes LogPath;     // empty when the output is a stream
  Bytes MessageText;
  Bytes Caption;

 private:
  void Run(const RunRequest& request, RunHost& host, RunProgress& progress);
  void StartRun(const RunRequest& request, RunHost& host, RunProgress& progress);
  void CheckOutputNames(const std::string& source);
  void LoadDictionary(const std::string& source);
  void WriteOutput(std::optional<ReplacingFile>& file, RunProgress& progress);
  void FinishRun(ReplacingFile* output, RunHost& host, RunProgress& progress);
  void SaveLog(ReplacingFile* output);
  void ReturnToIdle(RunHost& host) noexcept;

  FileSystem& fs_;
  uint32_t new_file_mode_ = 0666;  // for an output or log where no file stood: the dictionary's
};

// The expected number of sort progress ticks for a list of line_count lines.
int32_t EstimateSortTicks(int32_t line_count);

// Where a run of request writes its output: a name without a folder goes into the dictionary's
// folder, unless the dictionary is a stream (IsStream), whose folder is no place for it (the
// working folder is); any other name is used as it stands.
Bytes ResolvedOutputPath(const RunRequest& request, FileSystem& fs = FileSystem::Host());

}  // namespace velmora
