// ConversionRun: one Converter run over a dictionary written into a temporary folder.
//
// The dictionary goes to dic.txt and the output text defaults to the bare name dics.txt, so the
// run resolves it into the same folder; the request has no option checked until a test checks
// one, and the host records every call. Capture() copies DicLines at
// the moment a phase begins, which lets a test see what the phases before it left.
//
//   ConversionRun run;
//   run.Execute({"\x81\xA1" "b : x", "\x81\xA1" "a : y"});
//   EXPECT_EQ(run.Output(), ...);  EXPECT_EQ(run.LogLines(), ...);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/run/converter.h"
#include "tests/support/files.h"
#include "tests/support/recording_host.h"

namespace velmora::testing {

using Lines = std::vector<std::string>;

// Every line followed by CR LF.
std::string JoinCrLf(const Lines& lines);
// The lines of a line list, in order.
Lines Content(const LineList& list);

class ConversionRun {
 public:
  explicit ConversionRun(FileSystem& fs = FileSystem::Host());

  // Writes the dictionary (each line with CR LF) and runs the conversion; FileError passes through.
  void Execute(const Lines& dictionary);
  void ExecuteBytes(std::string_view dictionary);

  // DicLines as they stand when the run shows phase_text, before that phase's first step.
  void Capture(std::string phase_text, Lines* into);

  std::string Output() const { return ReadFile(dir.File("dics.txt")); }
  std::string Log() const { return ReadFile(dir.File("dics.LOG")); }
  Lines LogLines() const { return Content(converter.LogLines); }
  Lines DicLines() const { return Content(converter.DicLines); }
  // The values the host's progress bar was set to, from the call that showed phase_text up to
  // the next status text.
  std::vector<int> ProgressDuring(const std::string& phase_text) const;

  TempDir dir;
  RunRequest request;
  RecordingHost host;
  Converter converter;

 private:
  struct Watch {
    std::string status;
    Lines* into;
  };
  std::vector<Watch> watches_;
};

}  // namespace velmora::testing
