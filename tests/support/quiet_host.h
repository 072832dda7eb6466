// QuietHost: a RunHost with nothing to show, for runs whose texts and progress no one reads
// (the fuzzer, the benchmarks). It converts `source` into `result` with the removal options it
// was given; every call that would show something does nothing. A user that wants to watch one
// kind of call overrides it.
//
//   QuietHost host(dir + "/dict.txt", "dicts.txt", /*all_options=*/true);
//   Converter().Execute(host);
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/run/run_host.h"

namespace velmora::testing {

class QuietHost : public RunHost {
 public:
  QuietHost(std::string source, std::string result, bool all_options)
      : source_(std::move(source)), result_(std::move(result)), all_options_(all_options) {}

  std::string SourcePath() override { return source_; }
  std::string ResultPath() override { return result_; }
  bool OptionChecked(RemovalOption) override { return all_options_; }
  void ShowBusyCursor(bool) override {}
  void EnableOperatingPanel(bool) override {}
  void SetStatusText(std::string_view) override {}
  void SetProgress(int) override {}
  void ProcessPendingEvents() override {}
  void Pause(int) override {}
  void ShowMessage(std::string_view, std::string_view) override {}

 private:
  std::string source_;
  std::string result_;
  bool all_options_;
};

}  // namespace velmora::testing
