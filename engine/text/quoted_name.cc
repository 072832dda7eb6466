/*
 * Quotes a file name by walking it one character at a time. CharacterAt, built for the platform's
 * encoding, gives each character's byte length, or 0 for a byte that starts none. QuotedName then
 * picks a backslash escape, \xHH per byte, or the bytes unchanged.
 */
#include "engine/text/quoted_name.h"

#include <cstdint>

#include "engine/text/bytes.h"

namespace velmora {
namespace {

#ifdef _WIN32
constexpr bool kBackslashSeparates = true;
#else
constexpr bool kBackslashSeparates = false;
#endif

void AppendEscapedByte(uint8_t byte, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  // The high nibble comes first: 0xFF gives "\xFF" and 0x07 gives "\x07".
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// How many bytes the character at the start of bytes takes, or 0 when they begin no character of
// the system's encoding; *invisible tells whether it must be escaped though it is one.
#ifdef _WIN32
size_t CharacterAt(std::string_view bytes, bool* invisible) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  *invisible = false;
  // Bytes the code page leaves undefined.
  if (lead == 0x80 || lead == 0xA0 || lead >= 0xFD) return 0;
  if (!kCp932LeadBytes.Contains(lead)) return 1;
  if (bytes.size() < 2) return 0;
  const auto trail = static_cast<uint8_t>(bytes[1]);
  // A lead byte needs a trail in 0x40..0xFC other than 0x7F; a lone lead byte at the end is
  // escaped as one byte.
  return (trail >= 0x40 && trail <= 0xFC && trail != 0x7F) ? 2 : 0;
}
#else
size_t CharacterAt(std::string_view bytes, bool* invisible) {
  const auto lead = static_cast<uint8_t>(bytes[0]);
  *invisible = false;
  if (lead < 0x80) return 1;
  size_t size = lead >= 0xC2 && lead <= 0xDF   ? 2
                : lead >= 0xE0 && lead <= 0xEF ? 3
                : lead >= 0xF0 && lead <= 0xF4 ? 4
                                               : 0;
  if (size == 0 || bytes.size() < size) return 0;
  // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four. E2
  // 80 A8 builds 0x2, then 0x80, then 0x2028.
  uint32_t code = lead & (0xFF >> (size + 1));
  for (size_t k = 1; k < size; ++k) {
    const auto next = static_cast<uint8_t>(bytes[k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[size] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  *invisible = code <= 0x9F || code == 0x2028 || code == 0x2029 ||
               (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
  return size;
}
#endif

}  // namespace

std::string QuotedName(std::string_view name) {
  std::string out = "\"";
  while (!name.empty()) {
    const auto byte = static_cast<uint8_t>(name[0]);
    bool invisible = false;
    size_t size = CharacterAt(name, &invisible);
    // This test runs before the character length is used, but only ASCII bytes match it. So on
    // Windows the trail 5C of a two-byte character is appended with its lead and never reaches
    // this test alone.
    if (byte == '"' || (byte == '\\' && !kBackslashSeparates)) {
      out += '\\';
      out += name[0];
    } else if (byte == '\t' || byte == '\n' || byte == '\r') {
      out += '\\';
      out += byte == '\t' ? 't' : byte == '\n' ? 'n' : 'r';
    } else if (size == 0 || invisible || byte < 0x20 || byte == 0x7F) {
      // A byte that starts no character is escaped alone and the next byte is read afresh; an
      // invisible character has all of its bytes escaped.
      size = size == 0 ? 1 : size;
      for (size_t k = 0; k < size; ++k) AppendEscapedByte(static_cast<uint8_t>(name[k]), out);
    } else {
      out.append(name.substr(0, size));
    }
    name.remove_prefix(size);
  }
  return out + "\"";
}

}  // namespace velmora
