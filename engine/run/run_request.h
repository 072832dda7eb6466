// RunRequest: what one conversion run is asked to do.
//
// The program that starts a run fills it in and hands it to Converter::Execute, which takes the
// paths and the options from it alone; the host (run_host.h) only shows what the run does. Paths
// are the host's own file-name bytes, as typed: the run resolves them (paths.h). Copyable.
//
//   RunRequest request{"/dic/main.txt", "mains.txt"};
//   request.options.Check(RemovalOption::kNotes);
//   converter.Execute(request, host);  // writes /dic/mains.txt and /dic/mains.LOG
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace velmora {

// The eight removal options, in the order in which a run reaches their passes.
enum class RemovalOption {
  kReadings,           // kanji readings in braces
  kPronunciation,      // the pronunciation field
  kKanaPronunciation,  // the katakana pronunciation field
  kSyllabification,    // the syllabification field
  kInflections,        // the inflection fields
  kLevelMarks,         // level and entrance-exam marks
  kNotes,              // supplementary notes
  kExamples,           // example sentences
};
inline constexpr int kRemovalOptionCount = 8;

// Which of the eight removals a run makes; none at first.
class RemovalOptions {
 public:
  static RemovalOptions All() {
    RemovalOptions all;
    all.checked_.fill(true);
    return all;
  }

  bool Checked(RemovalOption option) const { return checked_[Index(option)]; }
  void Check(RemovalOption option, bool checked = true) { checked_[Index(option)] = checked; }

  bool operator==(const RemovalOptions&) const = default;

 private:
  static size_t Index(RemovalOption option) { return static_cast<size_t>(option); }

  std::array<bool, kRemovalOptionCount> checked_{};
};

struct RunRequest {
  RunRequest() = default;
  RunRequest(std::string source_path, std::string result_path, RemovalOptions removals = {})
      : source(std::move(source_path)), result(std::move(result_path)), options(removals) {}

  std::string source;  // the dictionary
  std::string result;  // the output; a name without a folder goes into the source's folder
  RemovalOptions options;
};

}  // namespace velmora
