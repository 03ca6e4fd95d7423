// Run-time conversions between code page 437 and UTF-8.
#include "text/cp437.h"

namespace zx {

std::string toUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (unsigned char b : cp437) {
    const Utf8Bytes& u = kCp437Utf8[b];
    out.append(u.bytes.data(), u.size);
  }
  return out;
}

Text fromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // decodeUtf8 moves i on by at least a byte even over a broken sequence, so the loop ends; such
    // a sequence gives U+FFFD, then -1, and is dropped.
    int b = unicodeToCp437(detail::decodeUtf8(utf8.data(), utf8.size(), i));
    if (b >= 0) out += static_cast<char>(b);
  }
  return out;
}

}  // namespace zx
