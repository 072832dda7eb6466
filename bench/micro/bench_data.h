// Generated dictionaries for the micro-benchmarks, made once per process and shared.
//
// Every benchmark measures on the same realistic data: the generator's dictionary with seed 1,
// in its natural, nearly sorted order or shuffled. Files go into a scratch folder that is removed
// when the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::bench {

enum class LineOrder { kNatural, kShuffled };

// The lines of a generated dictionary of `count` lines, without line ends.
const std::vector<std::string>& DictionaryLines(int64_t count,
                                                LineOrder order = LineOrder::kNatural);

// A file holding those lines with CR LF, written on first use.
const std::string& DictionaryFile(int64_t count, LineOrder order = LineOrder::kNatural);

// A path in the scratch folder; the file is not created.
std::string ScratchPath(std::string_view name);

}  // namespace velmora::bench
