// TerminalHost: a conversion run driven from the command line.
//
// The closing message goes to standard output in
// the terminal's encoding (terminal_text.h), and a write that fails is kept for the exit status;
// phase texts and a progress bar go to standard error when it is a terminal. There is no window, so the busy cursor, the panel, event
// processing and the pause after a phase are no-ops.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/run/run_host.h"

namespace velmora {

struct TerminalSettings {
  bool quiet = false;          // print nothing but errors
  bool show_progress = false;  // phase texts and a bar on standard error
};

class TerminalHost : public RunHost {
 public:
  TerminalHost(TerminalSettings settings, std::FILE* out, std::FILE* err);
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void ShowBusyCursor(bool) override {}
  void EnableOperatingPanel(bool) override {}
  void SetStatusText(std::string_view cp932_text) override;
  void SetProgress(int percent) override;
  void ProcessPendingEvents() override {}
  void Pause(int) override {}
  void ShowMessage(std::string_view cp932_text, std::string_view cp932_caption) override;

  // The errno of a failed write of the closing message to standard output; 0 when none failed.
  int output_error() const { return output_error_; }

 private:
  void DrawProgress();

  TerminalSettings settings_;
  std::FILE* out_;
  std::FILE* err_;
  std::string status_;  // terminal text
  int percent_ = -1;
  bool line_open_ = false;
  int output_error_ = 0;
};

}  // namespace velmora
