// generate-dictionary: writes a made-up English-Japanese dictionary for benchmarks and samples.
//
//   generate-dictionary [--seed N] [--shuffle] [--slash-examples] [--rejected N] LINES OUTPUT
//
// The file is code page 932 with CR LF line ends, the same bytes for the same arguments. Its
// headwords are nearly sorted, as in a dictionary kept by hand; --shuffle writes the same lines
// in a seeded random order instead, the worst case for a sort that expects near order.
// --slash-examples sets example sentences off with " / " instead of "■・". --rejected sets how
// many lines the entry check rejects (default: one in 40000, at most 80).
// Exit status: 0 written, 1 the file could not be written, 2 the command line was wrong.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/generator/dictionary_generator.h"
#include "tests/generator/line_file_writer.h"
#include "tests/generator/random.h"

namespace {

using velmora::testing::GeneratorOptions;

constexpr uint64_t kShuffleStream = 0x73687566666C6521;
constexpr const char* kUsage =
    "usage: generate-dictionary [--seed N] [--shuffle] [--slash-examples] [--rejected N] LINES "
    "OUTPUT\n";

struct CommandLine {
  GeneratorOptions options;
  bool shuffle = false;
  std::string output;
};

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool Parse(int argc, char** argv, CommandLine& command) {
  std::vector<std::string_view> positional;
  for (int k = 1; k < argc; ++k) {
    std::string_view arg = argv[k];
    bool has_value = k + 1 < argc;
    if (arg == "--shuffle") {
      command.shuffle = true;
    } else if (arg == "--slash-examples") {
      command.options.examples = velmora::testing::ExampleStyle::kSlash;
    } else if (arg == "--seed") {
      if (!has_value || !ParseNumber(argv[++k], command.options.seed)) return false;
    } else if (arg == "--rejected") {
      if (!has_value || !ParseNumber(argv[++k], command.options.rejected_lines)) return false;
    } else if (arg.starts_with("-")) {
      return false;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return false;
  command.output = positional[1];
  return ParseNumber(positional[0], command.options.lines) && command.options.lines >= 0 &&
         command.options.rejected_lines >= -1;
}

// Keeps every line in one buffer, then writes them in a seeded random order.
void WriteShuffled(const CommandLine& command, velmora::testing::LineFileWriter& out) {
  std::string bytes;
  std::vector<uint64_t> starts;
  velmora::testing::GenerateDictionary(command.options, [&](std::string_view line) {
    starts.push_back(bytes.size());
    bytes += line;
  });
  starts.push_back(bytes.size());
  std::vector<uint32_t> order(starts.size() - 1);
  for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  velmora::testing::Random random(command.options.seed ^ kShuffleStream);
  random.Shuffle(std::span(order));
  for (uint32_t k : order) {
    out.Write(std::string_view(bytes).substr(starts[k], starts[k + 1] - starts[k]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine command;
  if (!Parse(argc, argv, command)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    velmora::testing::LineFileWriter out(command.output);
    if (command.shuffle) {
      WriteShuffled(command, out);
    } else {
      velmora::testing::GenerateDictionary(command.options,
                                           [&](std::string_view line) { out.Write(line); });
    }
    out.Commit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate-dictionary: %s\n", e.what());
    return 1;
  }
  return 0;
}
