// input_shape_timings: how long a whole run takes on dictionaries whose lines come in an order that
// is hard on a partition-exchange sort, beside one in random order. Prints one row per shape: the
// whole run and its sort phase, in seconds.
//
//   input_shape_timings [LINES] [SHAPE...]     LINES defaults to 1000000; shapes: sorted reverse
//                                              organ-pipe sorted-twice one-headword random
//                                              (default: all)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "engine/text/texts.h"
#include "tests/support/files.h"
#include "tests/support/scan_level_or_exit.h"

namespace {

using Clock = std::chrono::steady_clock;

// A host without a window that notes when the sort phase begins and ends.
class TimingHost : public velmora::RunHost {
 public:
  Clock::time_point sort_start, sort_end;

  void ShowBusyCursor(bool) override {}
  void EnableOperatingPanel(bool) override {}
  void SetStatusText(std::string_view text) override {
    if (text == velmora::texts::kPhaseSorting) sort_start = Clock::now();
    if (text == velmora::texts::kPhaseRestoring) sort_end = Clock::now();
  }
  void SetProgress(int) override {}
  void ProcessPendingEvents() override {}
  void Pause(int) override {}
  void ShowMessage(std::string_view, std::string_view) override {}
};

// The headword number of line i of n in each shape.
std::vector<int> Keys(const std::string& shape, int n) {
  std::vector<int> keys(n);
  std::mt19937 random(1);
  for (int i = 0; i < n; ++i) {
    if (shape == "sorted") keys[i] = i;
    if (shape == "reverse") keys[i] = n - 1 - i;
    if (shape == "organ-pipe") keys[i] = i < n / 2 ? i : n - 1 - i;
    if (shape == "sorted-twice")
      keys[i] = i < n / 2 ? i : i - n / 2;  // one sorted file after another
    if (shape == "one-headword") keys[i] = 0;
    if (shape == "random") keys[i] = static_cast<int>(random() % static_cast<unsigned>(n));
  }
  return keys;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  velmora::testing::SetScanLevelOrExit();
  int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
  std::vector<std::string> shapes(argv + (argc > 2 ? 2 : argc), argv + argc);
  if (shapes.empty()) {
    shapes = {"sorted", "reverse", "organ-pipe", "sorted-twice", "one-headword", "random"};
  }
  std::printf("%-14s %10s %10s %10s\n", "shape", "lines", "run s", "sort s");
  for (const std::string& shape : shapes) {
    std::string text;
    char line[48];
    int i = 0;
    for (int key : Keys(shape, lines)) {
      std::snprintf(line, sizeof line, "\x81\xA1w%09d : t%d\r\n", key, i++);
      text += line;
    }
    velmora::testing::TempDir dir;
    velmora::testing::WriteFile(dir.File("dict.txt"), text);
    TimingHost host;
    velmora::Converter converter;
    Clock::time_point start = Clock::now();
    converter.Execute({dir.File("dict.txt"), "dicts.txt"}, host);
    Clock::time_point end = Clock::now();
    std::printf("%-14s %10d %10.2f %10.2f\n", shape.c_str(), lines, Seconds(end - start),
                Seconds(host.sort_end - host.sort_start));
    std::fflush(stdout);
  }
  return 0;
}
