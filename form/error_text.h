// The error box's text for an exception that reached a handler of the window, or its start-up.
//
// A FileError names its file and the system's reason (HostText::Describe); the engine's other
// errors carry code page 932 text, of which the standard library's plain ASCII messages are a
// part, so their what() is decoded as such. UTF-8.
#pragma once

#include <exception>
#include <string>

#include "form/host_text.h"

namespace velmora::form {

std::string DescribeException(std::exception_ptr error, const HostText& text);

}  // namespace velmora::form
