/*
 * Caches generated dictionaries for the whole process, keyed by line count and order.
 * DictionaryLines generates the lines once per key with the generator's default options other than
 * the line count, shuffling them for kShuffled. DictionaryFile writes those cached lines to a file
 * in a scratch folder, also once per key. The scratch folder is created on the first ScratchPath
 * call.
 */
#include "bench/micro/bench_data.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <utility>

#include "tests/generator/dictionary_generator.h"
#include "tests/generator/line_file_writer.h"
#include "tests/generator/random.h"

namespace velmora::bench {
namespace {

using Key = std::pair<int64_t, LineOrder>;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the name of the
    // folder it created.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    // The error code form keeps removal failures from throwing out of a destructor at process
    // exit.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

ScratchFolder& Scratch() {
  // A function-local static is made on first use and destroyed at exit, which removes the folder
  // and every file written into it.
  static ScratchFolder folder;
  return folder;
}

}  // namespace

const std::vector<std::string>& DictionaryLines(int64_t count, LineOrder order) {
  static std::map<Key, std::vector<std::string>> made;
  // try_emplace adds an empty vector only for a new key; map nodes never move, so the returned
  // references stay valid across later calls.
  auto [it, is_new] = made.try_emplace(Key{count, order});
  if (is_new) {
    testing::GeneratorOptions options;
    options.lines = count;
    testing::GenerateDictionary(options,
                                [&](std::string_view line) { it->second.emplace_back(line); });
    // The shuffle is seeded with the same seed as the generation, so shuffled lines repeat across
    // runs.
    if (order == LineOrder::kShuffled) testing::Random(options.seed).Shuffle(std::span(it->second));
  }
  return it->second;
}

const std::string& DictionaryFile(int64_t count, LineOrder order) {
  static std::map<Key, std::string> written;
  auto [it, is_new] = written.try_emplace(Key{count, order});
  if (is_new) {
    std::string name = "dict-" + std::to_string(count) +
                       (order == LineOrder::kShuffled ? "-shuffled.txt" : ".txt");
    it->second = ScratchPath(name);
    testing::LineFileWriter out(it->second);
    for (const std::string& line : DictionaryLines(count, order)) out.Write(line);
    out.Commit();
  }
  return it->second;
}

std::string ScratchPath(std::string_view name) {
  return Scratch().path() + "/" + std::string(name);
}

}  // namespace velmora::bench
