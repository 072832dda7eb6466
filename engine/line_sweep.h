// The frame shared by the passes that visit every line of a run's dictionary.
//
// SweepLines visits the lines in index order and reports progress before every 16384th line, the
// cadence of every pass after the sort. ApplyLineRule runs a line rule over the same sweep; a rule
// looks at a line and, only when it found what it removes, leaves the new line in scratch and
// returns true, so lines without its marker are neither copied nor written back. RunLinePass is a
// whole removal pass: its status text, the rule over every line, and the full bar with its pause.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/bytes.h"
#include "engine/converter.h"

namespace velmora {

inline constexpr int32_t kLineProgressMask = 0x3FFF;  // progress at i = 0, 16384, 32768, ...

template <class Visit>
void SweepLines(Converter& run, Visit&& visit) {
  for (int32_t i = 0; i < run.LineCount; ++i) {
    if ((i & kLineProgressMask) == 0) run.ShowLineProgress(i);
    visit(i);
  }
}

// rule: bool(std::string_view line, Bytes& scratch)
template <class Rule>
void ApplyLineRule(Converter& run, Rule&& rule) {
  Bytes scratch;
  SweepLines(run, [&](int32_t i) {
    if (rule(run.DicLines.Get(i), scratch)) run.DicLines.Put(i, scratch);
  });
}

template <class Rule>
void RunLinePass(Converter& run, std::string_view status_text, Rule&& rule) {
  run.ShowPhase(status_text);
  ApplyLineRule(run, rule);
  run.EndPhase();
}

}  // namespace velmora
