// The failures a conversion run reports, as exception types.
//
// A run throws these and catches none of them; the host shows the message. FileError names the
// file it failed on and keeps the operating system's reason, so a message can say both.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// A position outside a byte string.
class RangeError : public std::out_of_range {
 public:
  explicit RangeError(int32_t position);
};

// An index outside a line list.
class IndexError : public std::out_of_range {
 public:
  explicit IndexError(int32_t index);
};

class FileError : public std::runtime_error {
 public:
  enum class Kind {
    kOpen,          // the dictionary cannot be opened or read
    kCreate,        // an output or log file cannot be created
    kWrite,         // writing or replacing a file failed (disk full, I/O error)
    kTooLarge,      // the dictionary does not fit the line list or memory
    kLogExtension,  // the output's extension is .LOG, so the log would replace it
    kLogIsSource,   // the log would replace the dictionary
  };

  // error_number is the errno value behind the failure, 0 when there is none.
  FileError(Kind kind, std::string path, int error_number);

  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  int error_number() const { return error_number_; }

  // The message template in code page 932, with %s where the path goes (none for kWrite).
  std::string_view Template() const;

  // The whole message for a person: the template decoded by decode_cp932, the path's own bytes
  // in place of %s (a write error names it after the text), then the system's reason.
  template <class Decode>
  std::string Describe(Decode decode_cp932) const {
    std::string_view t = Template();
    size_t mark = t.find("%s");
    std::string text;
    if (mark == std::string_view::npos) {
      text = decode_cp932(t) + ": " + path_;
    } else {
      text = decode_cp932(t.substr(0, mark)) + path_ + decode_cp932(t.substr(mark + 2));
    }
    if (error_number_ != 0) text += " (" + Reason() + ")";
    return text;
  }

  // The operating system's text for error_number.
  std::string Reason() const;

 private:
  Kind kind_;
  std::string path_;
  int error_number_;
};

// The system's words for an errno value, as a message shows them after a file's name. Each
// platform's file-system side defines it (io/file_system_posix.cc, io/file_system_windows.cc).
std::string ErrorText(int error_number);

}  // namespace velmora
