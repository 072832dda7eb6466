// HostText: where the window's UTF-8 texts meet the system's bytes.
//
// The engine speaks code page 932 for its texts and opens files by the host's own name bytes:
// UTF-8 on Linux, the ANSI code page on Windows, which cannot hold every name a user can type or
// drop. Each window's toolkit supplies the conversions (Qt's, or Windows' own code page calls);
// the form model and the program's start-up use them through this interface. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_error.h"

namespace velmora::form {

class HostText {
 public:
  virtual ~HostText() = default;

  // The engine's code page 932 text as UTF-8.
  virtual std::string FromCp932(std::string_view cp932) const = 0;

  // The bytes the engine opens path by; nothing when the system's code page cannot hold it.
  virtual std::optional<std::string> PathBytes(std::string_view path) const = 0;

  // Whether path names an existing file that is not a folder (whatever its characters).
  virtual bool IsExistingFile(std::string_view path) const = 0;

  // The whole message for a FileError: its text, the file's name and the system's reason.
  virtual std::string Describe(const FileError& error) const = 0;
};

}  // namespace velmora::form
