/*
 * Builds FileError values and supplies the two pieces Describe joins: a code page 932 template
 * chosen by kind, and the text for each placeholder letter. The constructor takes the system's
 * words for error_number at once, so later calls cannot change the reason. TextAfterNul also
 * records the line and the byte.
 */
#include "engine/io/file_error.h"

#include "engine/text/quoted_name.h"
#include "engine/text/texts.h"

namespace velmora {

FileError::FileError(Kind kind, std::string path, int error_number)
    : std::runtime_error(path),
      kind_(kind),
      path_(std::move(path)),
      error_number_(error_number),
      reason_(error_number != 0 ? ErrorText(error_number) : std::string()) {}

FileError FileError::TextAfterNul(std::string path, int64_t line, int64_t position) {
  FileError error(Kind::kTextAfterNul, std::move(path), 0);
  error.line_ = line;
  error.position_ = position;
  return error;
}

std::string FileError::Placeholder(char letter) const {
  switch (letter) {
    case 's':
      return QuotedName(path_);
    case 'L':
      return std::to_string(line_);
    case 'O':
      return std::to_string(position_);
  }
  // A letter with no meaning stands for itself, so "%x" in a template shows "x".
  return std::string(1, letter);
}

std::string_view FileError::Template() const {
  switch (kind_) {
    case Kind::kOpen:
      return texts::kErrorOpen;
    case Kind::kCreate:
      return texts::kErrorCreate;
    case Kind::kWrite:
      return texts::kErrorWrite;
    case Kind::kTooLarge:
      return texts::kErrorTooLarge;
    case Kind::kLogExtension:
      return texts::kErrorLogExtension;
    case Kind::kLogIsSource:
      return texts::kErrorLogIsSource;
    case Kind::kTextAfterNul:
      return texts::kErrorTextAfterNul;
    case Kind::kChangedWhileRead:
      return texts::kErrorChangedWhileRead;
    case Kind::kUntrustedLink:
      return texts::kErrorUntrustedLink;
    case Kind::kNoWayBack:
      return texts::kErrorNoWayBack;
    case Kind::kFolder:
      return texts::kErrorFolder;
  }
  // Reached only for a value outside the enumerators, which gets the open-failure text.
  return texts::kErrorOpen;
}

}  // namespace velmora
