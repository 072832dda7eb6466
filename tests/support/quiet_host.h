// QuietHost: a RunHost with nothing to show, for runs whose texts and progress no one reads
// (the fuzzer, the benchmarks). Every call does nothing; a user that wants to watch one kind of
// call overrides it.
//
//   QuietHost host;
//   Converter().Execute({dir + "/dict.txt", "dicts.txt", RemovalOptions::All()}, host);
#pragma once

#include <string_view>

#include "engine/run/run_host.h"

namespace velmora::testing {

class QuietHost : public RunHost {
 public:
  void ShowBusyCursor(bool) override {}
  void EnableOperatingPanel(bool) override {}
  void SetStatusText(std::string_view) override {}
  void SetProgress(int) override {}
  void ProcessPendingEvents() override {}
  void Pause(int) override {}
  void ShowMessage(std::string_view, std::string_view) override {}
};

}  // namespace velmora::testing
