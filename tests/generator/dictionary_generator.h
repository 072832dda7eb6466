// GenerateDictionary: a deterministic, realistic English-Japanese dictionary in code page 932.
//
// The same options give the same lines on every machine. The lines are entries of nearly sorted
// headwords (see headword_list.h and entry_composer.h), with the requested number of lines that
// the entry check rejects spread evenly through the file (see rejected_lines.h).
//
//   GeneratorOptions options;
//   options.lines = 1000;
//   GenerateDictionary(options, [&](std::string_view line) { out << line << "\r\n"; });
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tests/generator/entry_composer.h"

namespace velmora::testing {

struct GeneratorOptions {
  int64_t lines = 0;
  uint64_t seed = 1;
  ExampleStyle examples = ExampleStyle::kBlock;
  int64_t rejected_lines = -1;  // -1: DefaultRejectedLines(lines)
};

// About one line in 40000, and never near the 100 rejections that stop a run.
int64_t DefaultRejectedLines(int64_t lines);

// Calls emit with each line in order, without its line end. The view is valid during the call.
void GenerateDictionary(const GeneratorOptions& options,
                        const std::function<void(std::string_view line)>& emit);

// The whole dictionary as file bytes, every line ended by CR LF.
std::string GenerateDictionaryText(const GeneratorOptions& options);

}  // namespace velmora::testing
