#include "tests/generator/dictionary_generator.h"

#include <algorithm>

#include "tests/generator/headword_list.h"
#include "tests/generator/rejected_lines.h"

namespace velmora::testing {
namespace {

constexpr int64_t kLinesPerRejection = 40000;
constexpr int64_t kMaxDefaultRejections = 80;

// Independent streams, so that a change in how one part draws leaves the others as they were.
constexpr uint64_t kComposerStream = 0x636F6D706F736572;
constexpr uint64_t kRejectionStream = 0x72656A6563746564;

}  // namespace

int64_t DefaultRejectedLines(int64_t lines) {
  return std::min(lines / kLinesPerRejection, kMaxDefaultRejections);
}

void GenerateDictionary(const GeneratorOptions& options,
                        const std::function<void(std::string_view line)>& emit) {
  int64_t rejected = options.rejected_lines < 0 ? DefaultRejectedLines(options.lines)
                                                : std::min(options.rejected_lines, options.lines);
  Random random(options.seed);
  Random composer_random(options.seed ^ kComposerStream);
  Random rejection_random(options.seed ^ kRejectionStream);
  HeadwordList list = MakeHeadwords(random, options.lines - rejected);
  EntryComposer composer(composer_random, options.examples, list.words);

  // The k-th rejected line goes somewhere in the k-th of `rejected` equal stretches of the file.
  int64_t next_rejection = -1;
  int64_t rejections_made = 0;
  auto plan_rejection = [&]() {
    if (rejections_made == rejected) {
      next_rejection = -1;
      return;
    }
    int64_t from = rejections_made * options.lines / rejected;
    int64_t to = (rejections_made + 1) * options.lines / rejected;
    next_rejection =
        from + static_cast<int64_t>(rejection_random.Below(static_cast<size_t>(to - from)));
  };
  plan_rejection();

  std::string line;
  int64_t written = 0;
  // Rejected lines are built around a plain word, so that each is rejected for its one fault.
  auto emit_due_rejections = [&](const Headword* headword) {
    while (written == next_rejection) {
      bool plain = headword != nullptr && headword->word != Headword::kNoWord;
      ComposeRejectedLine(rejection_random, plain ? std::string_view(headword->text) : "word",
                          line);
      emit(line);
      ++written;
      ++rejections_made;
      plan_rejection();
    }
  };
  for (const Headword& headword : list.headwords) {
    for (int sense = 0; sense < headword.entries; ++sense) {
      emit_due_rejections(&headword);
      if (written == options.lines) return;
      composer.Compose(headword, sense, line);
      emit(line);
      ++written;
    }
  }
  // The headwords cover every entry line; only rejected lines can be left at the very end.
  emit_due_rejections(nullptr);
}

std::string GenerateDictionaryText(const GeneratorOptions& options) {
  std::string text;
  GenerateDictionary(options, [&](std::string_view line) {
    text += line;
    text += "\r\n";
  });
  return text;
}

}  // namespace velmora::testing
