// reorder-lines: writes a sorted dictionary's lines in an order that a sort may meet.
//
//   reorder-lines twice|organ-pipe|adversary [--lines N] SORTED OUTPUT
//
// SORTED is a dictionary in headword order, such as velmora-cli's output; OUTPUT gets its lines,
// each ended by CR LF:
//   twice       the whole file, then the whole file again
//   organ-pipe  every second line rising, then the others falling (loaded_orders.h)
//   adversary   one line of each headword, in the order that makes a middle-pivot partition-
//               exchange sort quadratic (loaded_orders.h)
// --lines N takes only the first N lines (for adversary, of the distinct headwords).
// Exit status: 0 written, 1 a file could not be read or written, 2 the command line was wrong.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rules/headword_key.h"
#include "engine/text/bytes.h"
#include "tests/generator/line_file_writer.h"
#include "tests/generator/loaded_orders.h"

namespace {

constexpr const char* kUsage =
    "usage: reorder-lines twice|organ-pipe|adversary [--lines N] SORTED OUTPUT\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
  }
  return lines;
}

// The first line of each run of lines whose headwords compare equal.
std::vector<std::string_view> OnePerHeadword(const std::vector<std::string_view>& sorted) {
  std::vector<std::string_view> distinct;
  for (std::string_view line : sorted) {
    if (distinct.empty() || velmora::CompareFolded(velmora::HeadwordKey(distinct.back()),
                                                   velmora::HeadwordKey(line)) != 0) {
      distinct.push_back(line);
    }
  }
  return distinct;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  int64_t limit = -1;
  if (args.size() == 5 && args[1] == "--lines") {
    auto [end, error] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), limit);
    if (error != std::errc() || end != args[2].data() + args[2].size() || limit < 0) limit = -2;
    args.erase(args.begin() + 1, args.begin() + 3);
  }
  const bool known =
      args.size() == 3 && (args[0] == "twice" || args[0] == "organ-pipe" || args[0] == "adversary");
  if (!known || limit == -2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const std::string text = ReadFile(std::string(args[1]));
    std::vector<std::string_view> lines = SplitLines(text);
    if (args[0] == "adversary") lines = OnePerHeadword(lines);
    if (limit >= 0 && static_cast<size_t>(limit) < lines.size())
      lines.resize(static_cast<size_t>(limit));
    const int32_t n = static_cast<int32_t>(lines.size());
    velmora::testing::LineFileWriter out{std::string(args[2])};
    if (args[0] == "twice") {
      for (int copy = 0; copy < 2; ++copy) {
        for (std::string_view line : lines) out.Write(line);
      }
    } else {
      const std::vector<int32_t> order = args[0] == "organ-pipe"
                                             ? velmora::testing::OrganPipeOrder(n)
                                             : velmora::testing::QuicksortAdversaryOrder(n);
      for (int32_t place : order) out.Write(lines[static_cast<size_t>(place)]);
    }
    out.Commit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "reorder-lines: %s\n", e.what());
    return 1;
  }
  return 0;
}
