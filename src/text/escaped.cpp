// Control characters of outside text written as escapes.
#include "text/escaped.h"

namespace zx {

std::string escapeControls(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC9 would be negative, pass the test below 0x20 and
    // index kHex wrongly; as unsigned it is 201 and kept.
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte == 0x1b) {
      shown += "\\e";
    } else if (byte < 0x20 || byte == 0x7f) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += ch;
    }
  }
  return shown;
}

}  // namespace zx
