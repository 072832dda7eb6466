#include "engine/text/errors.h"

#include "engine/text/quoted_name.h"
#include "engine/text/texts.h"

namespace velmora {

RangeError::RangeError(int32_t position)
    : std::out_of_range("byte position " + std::to_string(position) + " out of range") {}

// "リストのインデックスが範囲を超えています (%d)"
IndexError::IndexError(int32_t index)
    : std::out_of_range(
          "\x83\x8A\x83X\x83g\x82\xCC\x83"
          "C\x83\x93\x83"
          "f\x83"
          "b\x83N\x83X\x82\xAA\x94\xCD\x88\xCD"
          "\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7 (" +
          std::to_string(index) + ")") {}

FileError::FileError(Kind kind, std::string path, int error_number)
    : std::runtime_error(path), kind_(kind), path_(std::move(path)), error_number_(error_number) {}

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
  return texts::kErrorOpen;
}

std::string FileError::Reason() const { return ErrorText(error_number_); }

}  // namespace velmora
