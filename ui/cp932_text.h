// The engine's code page 932 texts as Qt strings.
//
// Status texts, captions and messages reach the window as code page 932 bytes (the log needs them
// so); the window decodes them with Qt's own ICU-backed converter under the name "windows-31j",
// which maps the code page's vendor characters the way the code page defines them.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmora::ui {

// Throws std::runtime_error when this Qt was built without ICU and cannot decode code page 932.
QString DecodeCp932(std::string_view cp932);

// The same as UTF-8 bytes, for the engine's FileError::Describe.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace velmora::ui
