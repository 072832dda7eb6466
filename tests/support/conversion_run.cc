/*
 * Drives one Converter run for a test: the dictionary bytes go to dic.txt, the converter runs with
 * the recording host, and the host's calls are read back afterwards. Capture only registers a
 * watch; the host's on_events hook checks the watches at each events call during the run and
 * copies DicLines for a phase whose status was just shown. ProgressDuring scans the recorded calls
 * once the run has ended.
 */
#include "tests/support/conversion_run.h"

namespace velmora::testing {

std::string JoinCrLf(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

Lines Content(const LineList& list) {
  Lines lines;
  for (int32_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.Get(i));
  return lines;
}

ConversionRun::ConversionRun(FileSystem& fs) : converter(fs) {
  request.source = dir.File("dic.txt");
  request.result = "dics.txt";
  // ShowPhase records the status, the bar at 0, then processes events: the phase has not begun.
  host.on_events = [this] {
    const std::vector<std::string>& calls = host.calls;
    // The call just recorded is "events", so a phase start reads status, "progress 0", events,
    // with the status three back.
    if (calls.size() < 3 || calls[calls.size() - 2] != "progress 0") return;
    for (Watch& watch : watches_) {
      if (watch.into != nullptr && calls[calls.size() - 3] == watch.status) {
        *watch.into = Content(converter.DicLines);
        // Cleared so each watch copies only once, when its phase first begins.
        watch.into = nullptr;
      }
    }
  };
}

void ConversionRun::Execute(const Lines& dictionary) { ExecuteBytes(JoinCrLf(dictionary)); }

void ConversionRun::ExecuteBytes(std::string_view dictionary) {
  WriteFile(request.source, dictionary);
  converter.Execute(request, host);
}

void ConversionRun::Capture(std::string phase_text, Lines* into) {
  watches_.push_back(Watch{"status " + phase_text, into});
}

std::vector<int> ConversionRun::ProgressDuring(const std::string& phase_text) const {
  std::vector<int> values;
  bool inside = false;
  for (const std::string& call : host.calls) {
    if (call.rfind("status ", 0) == 0) {
      // Stops at the next status; a phase shown twice gives only its first stretch.
      if (inside) break;
      inside = call == "status " + phase_text;
    } else if (inside && call.rfind("progress ", 0) == 0) {
      // 9 is the length of "progress ".
      values.push_back(std::stoi(call.substr(9)));
    }
  }
  return values;
}

}  // namespace velmora::testing
