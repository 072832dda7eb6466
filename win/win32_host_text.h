// Win32HostText: the window's texts and the system's bytes on Windows, by Windows' own code page
// calls.
//
// The engine opens files by the ANSI code page's bytes, as velmora-cli.exe does, so a name that
// code page cannot hold has no bytes (PathBytes); the window sees it through the W calls all the
// same (IsExistingFile). The engine's texts are code page 932, whatever the ANSI code page.
#pragma once

#include "form/host_text.h"

namespace velmora::win {

class Win32HostText final : public form::HostText {
 public:
  std::string FromCp932(std::string_view cp932) const override;
  std::optional<std::string> PathBytes(std::string_view path) const override;
  bool IsExistingFile(std::string_view path) const override;
  std::string Describe(const FileError& error) const override;
};

}  // namespace velmora::win
