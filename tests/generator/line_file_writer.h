// LineFileWriter: writes lines, each ended by CR LF, into a file that appears only when complete.
//
// The lines go to a temporary file beside the target, which Commit renames over it; a writer
// destroyed before Commit removes the temporary file, so a failed or interrupted run never leaves
// a half-written dictionary under the target's name. Failures throw std::runtime_error with a
// message that names the file and the system's reason. Not copyable.
//
//   LineFileWriter out("data/dict.txt");
//   out.Write("\x81\xA1" "apple : x");
//   out.Commit();
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::testing {

class LineFileWriter {
 public:
  explicit LineFileWriter(std::string path);
  ~LineFileWriter();
  LineFileWriter(const LineFileWriter&) = delete;
  LineFileWriter& operator=(const LineFileWriter&) = delete;

  void Write(std::string_view line);
  void Commit();

 private:
  [[noreturn]] void Fail(const std::string& what, int error_number);

  std::string path_;
  std::string temp_path_;
  std::FILE* file_ = nullptr;
};

}  // namespace velmora::testing
