// Code page 932 text for the terminal: the engine's texts decoded to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The UTF-8 form of cp932 bytes; a byte sequence the code page does not define becomes U+FFFD.
std::string DecodeCp932(std::string_view cp932);

}  // namespace velmora
