// The text of the error box for an exception that reached a handler boundary.
//
// A FileError names its file (host bytes, so its separators are already the host's own) and the
// system's reason; the engine's other errors carry code page 932 text, of which the standard
// library's plain ASCII messages are a part, so their what() is decoded as such.
#pragma once

#include <QString>
#include <exception>

namespace velmora::ui {

// The application's name: its X11 window class and the title of every error box.
inline constexpr char kApplicationTitle[] = "Velmora";

QString DescribeException(std::exception_ptr error);

}  // namespace velmora::ui
