// conversion_fuzzer: arbitrary bytes through a whole conversion run with every option checked.
//
// Each input is written to a file and converted by Converter::Execute into a temporary folder, as
// `velmora-cli --all` would. The run must end in one of its two outcomes, with an output file and
// a log that agree with its counters, or, exactly when the file holds text after a 0x00 byte, be
// refused at that byte with no file written; any other exception, crash, hang or sanitizer report
// is a fault.
// The same file is then loaded into a LineList and compared with a plain model of the line split,
// and lines are rewritten from pieces of other lines of the same list (views into the list itself),
// in place and into new storage, against the same model. Last, for one input in four, the bytes
// are placed across the middle of a file large enough to be split into lines on two threads, which
// must load alike.
//
//   scripts/fuzz 60        builds this target with clang and fuzzes for a minute
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_error.h"
#include "engine/io/line_list.h"
#include "engine/run/converter.h"
#include "engine/run/run_host.h"
#include "tests/support/quiet_host.h"
#include "tests/support/scan_level_or_exit.h"

namespace {

using velmora::Converter;
using velmora::LineList;
using velmora::RemovalOption;

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// A host without a window: it only checks that the progress stays in range.
class ProgressCheckingHost : public velmora::testing::QuietHost {
 public:
  void SetProgress(int percent) override { FUZZ_CHECK(percent >= 0 && percent <= 100); }
};

// In memory where the system offers it: every input is written and converted through files.
struct Folder {
  std::string path;
  Folder() {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
    path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string File(const char* name) const { return path + "/" + name; }
};

const Folder& WorkFolder() {
  static const Folder folder;
  return folder;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FUZZ_CHECK(out.good());
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The lines of a file as the conversion defines them: CR LF, CR and LF each end a line, a 0x00
// ends the content, a line end at the very end adds no empty line. The plain C library scan keeps
// this model apart from the engine's own, and fast on a megabyte of input.
std::vector<std::string_view> ModelLines(const std::string& content) {
  std::vector<std::string_view> lines;
  for (const char* p = content.c_str(); *p != '\0';) {
    size_t length = std::strcspn(p, "\r\n");
    lines.emplace_back(p, length);
    p += length;
    if (*p == '\r') ++p;
    if (*p == '\n') ++p;
  }
  return lines;
}

// Where a 0x00 with other bytes after it stands (its position from 1), or 0 when none does.
size_t ModelTextAfterNul(const std::string& content) {
  size_t zero = content.find('\0');
  if (zero == std::string::npos) return 0;
  return content.find_first_not_of('\0', zero) == std::string::npos ? 0 : zero + 1;
}

// A list loaded from content says where text was left out after a 0x00 as the model does.
void CheckTextLeftOut(const LineList& list, const std::string& content) {
  const size_t text_after_nul = ModelTextAfterNul(content);
  FUZZ_CHECK(list.TextLeftOut().has_value() == (text_after_nul > 0));
  if (text_after_nul > 0) {
    FUZZ_CHECK(list.TextLeftOut()->position == static_cast<int64_t>(text_after_nul));
  }
}

void CheckRun(const Folder& folder, const std::string& content) {
  std::remove(folder.File("dicts.txt").c_str());
  std::remove(folder.File("dicts.LOG").c_str());
  ProgressCheckingHost host;
  Converter converter;
  std::string output;
  std::string log;
  const size_t text_after_nul = ModelTextAfterNul(content);
  try {
    converter.Execute({folder.File("dict.txt"), "dicts.txt", velmora::RemovalOptions::All()}, host);
  } catch (const velmora::FileError& e) {
    FUZZ_CHECK(e.kind() == velmora::FileError::Kind::kTextAfterNul);
    FUZZ_CHECK(e.position() == static_cast<int64_t>(text_after_nul));
    FUZZ_CHECK(!ReadBytes(folder.File("dicts.txt"), output));
    FUZZ_CHECK(!ReadBytes(folder.File("dicts.LOG"), log));
    return;
  }
  FUZZ_CHECK(text_after_nul == 0);

  FUZZ_CHECK(!converter.Busy && converter.Finished);
  FUZZ_CHECK(converter.ErrorCount >= 0 && converter.ErrorCount <= Converter::kMaxErrors);
  bool stopped = converter.ErrorCount == Converter::kMaxErrors;
  bool written = ReadBytes(folder.File("dicts.txt"), output);
  FUZZ_CHECK(written != stopped);
  if (written) {
    // Every written line is a non-empty entry that still begins with its "■", with CR LF after it.
    int32_t lines = 0;
    for (size_t at = 0; at < output.size(); ++lines) {
      size_t end = output.find("\r\n", at);
      FUZZ_CHECK(end != std::string::npos && end > at);
      FUZZ_CHECK(output.compare(at, 2, "\x81\xA1") == 0);
      FUZZ_CHECK(output.find_first_of("\r\n", at) == end);
      at = end + 2;
    }
    FUZZ_CHECK(lines == converter.WrittenCount);
  }
  FUZZ_CHECK(ReadBytes(folder.File("dicts.LOG"), log));
}

// Rewrites lines of a loaded list from pieces of its own lines and compares it with the model.
void CheckLineList(const Folder& folder, const std::string& content, FuzzedDataProvider& choices) {
  std::vector<std::string_view> lines = ModelLines(content);
  std::vector<std::string> model(lines.begin(), lines.end());
  LineList list;
  list.LoadFile(folder.File("dict.txt"));
  FUZZ_CHECK(list.Count() == static_cast<int32_t>(model.size()));
  CheckTextLeftOut(list, content);
  if (model.empty()) return;
  int edits = choices.ConsumeIntegralInRange(0, 16);
  for (int k = 0; k < edits; ++k) {
    auto count = static_cast<int32_t>(model.size());
    int32_t to = choices.ConsumeIntegralInRange<int32_t>(0, count - 1);
    int32_t from = choices.ConsumeIntegralInRange<int32_t>(0, count - 1);
    std::string_view source = list.Get(from);
    size_t offset = choices.ConsumeIntegralInRange<size_t>(0, source.size());
    size_t length = choices.ConsumeIntegralInRange<size_t>(0, source.size() - offset);
    std::string piece(source.substr(offset, length));
    if (choices.ConsumeBool()) {
      std::string doubled = piece + piece;  // longer than its line: storage of its own
      list.Put(to, doubled);
      model[to] = doubled;
    } else {
      list.Put(to, source.substr(offset, length));  // a view into the list itself
      model[to] = piece;
    }
    if (choices.ConsumeBool()) {
      list.Add(list.Get(to));
      model.push_back(model[to]);
    }
  }
  FUZZ_CHECK(list.Count() == static_cast<int32_t>(model.size()));
  for (int32_t i = 0; i < list.Count(); ++i) FUZZ_CHECK(list.Get(i) == model[i]);
}

// A file of a megabyte or more is cut in two near its middle and the halves are split into lines
// on two threads: the input goes across that middle, between filler lines, and the whole file must
// still load as the model splits it.
void CheckSplitLoad(const Folder& folder, const std::string& content, FuzzedDataProvider& choices) {
  constexpr size_t kHalfMegabyte = size_t{1} << 19;
  // Long lines keep the count of lines, and the time to check them, small.
  const std::string filler = std::string(62, 'f') + "\r\n";
  size_t middle_at = choices.ConsumeIntegralInRange<size_t>(0, content.size());
  // The middle of prefix + content + suffix falls middle_at bytes into the content.
  size_t prefix_size = kHalfMegabyte + content.size();
  size_t suffix_size = kHalfMegabyte + 2 * middle_at;
  std::string file;
  file.reserve(prefix_size + content.size() + suffix_size);
  while (file.size() < prefix_size) file += filler;
  file.resize(prefix_size);
  file += content;
  while (file.size() < prefix_size + content.size() + suffix_size) file += filler;
  file.resize(prefix_size + content.size() + suffix_size);
  WriteBytes(folder.File("large.txt"), reinterpret_cast<const uint8_t*>(file.data()), file.size());

  std::vector<std::string_view> model = ModelLines(file);
  LineList list;
  list.LoadFile(folder.File("large.txt"));
  FUZZ_CHECK(list.Count() == static_cast<int32_t>(model.size()));
  for (int32_t i = 0; i < list.Count(); ++i) FUZZ_CHECK(list.Get(i) == model[i]);
  CheckTextLeftOut(list, file);
}

}  // namespace

// The scans run at the level VELMORA_SCANS names, as in every program of the project.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  velmora::testing::SetScanLevelOrExit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Folder& folder = WorkFolder();
  WriteBytes(folder.File("dict.txt"), data, size);
  const std::string content(reinterpret_cast<const char*>(data), size);
  CheckRun(folder, content);
  FuzzedDataProvider choices(data, size);
  CheckLineList(folder, content, choices);
  // A megabyte to load costs as much as a hundred small runs: one input in four takes it.
  if (choices.ConsumeIntegralInRange(0, 3) == 0) CheckSplitLoad(folder, content, choices);
  return 0;
}
