// FileError: a file that a conversion run cannot read, make or replace, as an exception.
//
// A run throws it and catches none of them; the host shows the message. FileError names the file
// it failed on and keeps the operating system's reason, worded by the system as the error is made
// (strerror, or on Windows the text Windows gives for its own error), so a message can say both;
// the name is shown quoted, every byte visible (quoted_name.h).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

class FileError : public std::runtime_error {
 public:
  enum class Kind {
    kOpen,              // the dictionary cannot be opened or read
    kCreate,            // an output or log file cannot be created
    kWrite,             // writing or replacing a file failed (disk full, I/O error)
    kTooLarge,          // the dictionary does not fit the line list or memory
    kLogExtension,      // the output's extension is .LOG, so the log would replace it
    kLogIsSource,       // the log would replace the dictionary
    kTextAfterNul,      // the dictionary holds text after a 0x00 byte, which ends what is loaded
    kChangedWhileRead,  // the dictionary changed size or content while it was read
    kUntrustedLink,     // a link the system would not follow (another user's, in a shared folder)
    kNoWayBack,         // a file cannot be replaced with the earlier one kept until the run ends
    kFolder,            // no file can be made in a folder the run writes into
  };

  // error_number is the errno value behind the failure, 0 when there is none; made right after
  // the call that failed, the error keeps the system's words for it (ErrorText).
  FileError(Kind kind, std::string path, int error_number);
  // kTextAfterNul: the 0x00 byte stands on line `line`, at byte `position` (both from 1).
  static FileError TextAfterNul(std::string path, int64_t line, int64_t position);

  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  int error_number() const { return error_number_; }
  int64_t line() const { return line_; }
  int64_t position() const { return position_; }

  // The message template in code page 932: %s where the path goes (none for kWrite), %L and %O
  // where the line and the byte go.
  std::string_view Template() const;

  // The whole message for a person: the template decoded by decode_cp932, the path quoted in place
  // of %s (a write error names it after the text), the numbers in place of theirs, then the
  // system's reason.
  template <class Decode>
  std::string Describe(Decode decode_cp932) const {
    std::string text;
    std::string_view rest = Template();
    bool named = false;
    for (size_t mark; (mark = rest.find('%')) != std::string_view::npos && mark + 1 < rest.size();
         rest.remove_prefix(mark + 2)) {
      text += decode_cp932(rest.substr(0, mark));
      text += Placeholder(rest[mark + 1]);
      named = named || rest[mark + 1] == 's';
    }
    text += decode_cp932(rest);
    if (!named) text += ": " + Placeholder('s');
    if (error_number_ != 0) text += " (" + Reason() + ")";
    return text;
  }

  // The operating system's words for the failure; empty when error_number is 0.
  const std::string& Reason() const { return reason_; }

 private:
  // What stands for the placeholder %letter in a message.
  std::string Placeholder(char letter) const;

  Kind kind_;
  std::string path_;
  int error_number_;
  std::string reason_;
  int64_t line_ = 0;
  int64_t position_ = 0;
};

// The system's words for an errno value, as a message shows them after a file's name: strerror's
// on POSIX; on Windows, where error_number is what the last failed call of this thread's file
// system set, the words Windows has for the error behind it (FormatMessage). Each platform's
// file-system side defines it (io/file_system_posix.cc, io/file_system_windows.cc).
std::string ErrorText(int error_number);

}  // namespace velmora
