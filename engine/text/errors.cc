#include "engine/text/errors.h"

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
  }
  return texts::kErrorOpen;
}

std::string FileError::Reason() const { return ErrorText(error_number_); }

}  // namespace velmora
