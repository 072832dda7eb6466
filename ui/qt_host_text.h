// QtHostText: the window's texts and the system's bytes on Linux, by Qt.
//
// File names are what QFile::encodeName makes of the text (UTF-8 on Linux, which holds every
// name); the engine's code page 932 texts are decoded by cp932_text.h.
#pragma once

#include "form/host_text.h"

namespace velmora::ui {

class QtHostText final : public form::HostText {
 public:
  std::string FromCp932(std::string_view cp932) const override;
  std::optional<std::string> PathBytes(std::string_view path) const override;
  bool IsExistingFile(std::string_view path) const override;
  std::string Describe(const FileError& error) const override;
};

}  // namespace velmora::ui
