// Run-time conversions between code page 437 and UTF-8.
#include "console/cp437.h"

namespace zx {

namespace {
// The lead byte's high bits tell the sequence length, and each following byte carries six bits,
// highest first. U+2502, for example, becomes E2 94 82.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

// The loop variable must be unsigned: a plain char from 128 up could turn negative and index
// before the table.
std::string toUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (unsigned char b : cp437) appendUtf8(out, kCp437ToUnicode[b]);
  return out;
}

// The loop header has no step of its own: decodeUtf8 moves `i` on. Characters with a negative
// result are left out.
Text fromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    int b = unicodeToCp437(detail::decodeUtf8(utf8.data(), utf8.size(), i));
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

}  // namespace zx
