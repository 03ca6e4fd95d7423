// Code page 437: the character set of the 80x25 screen.
//
// Every text inside the program is a byte string in code page 437, one byte a
// screen cell, so lengths and positions in the code are screen columns.
// Literals are written in UTF-8 in the source and converted at compile time by
// the one helper here, the `_cp` literal: "╔═"_cp is the two bytes 201, 205.
// A literal holding a character that code page 437 lacks does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

// A code-page-437 byte string.
using Text = std::string;

// The Unicode look of each of the 256 code-page-437 characters, as the screen
// shows them (0 to 31 are the PC's graphic characters, 0 shows as a blank).
// clang-format off
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// Each code-page-437 character in UTF-8: one to three bytes, none needs four.
// The terminal's painter, the plain-text output and `toUtf8` all write from
// this table.
struct Utf8Bytes {
  std::array<char, 3> bytes{};
  std::uint8_t size = 0;
};
inline constexpr std::array<Utf8Bytes, 256> kCp437Utf8 = [] {
  std::array<Utf8Bytes, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) {
    const char32_t u = kCp437ToUnicode[i];
    Utf8Bytes& out = table[i];
    if (u < 0x80) {
      out.bytes[0] = static_cast<char>(u);
      out.size = 1;
    } else if (u < 0x800) {
      out.bytes[0] = static_cast<char>(0xC0 | (u >> 6));
      out.bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
      out.size = 2;
    } else {
      out.bytes[0] = static_cast<char>(0xE0 | (u >> 12));
      out.bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out.bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
      out.size = 3;
    }
  }
  return table;
}();
static_assert([] {
  for (char32_t u : kCp437ToUnicode) {
    if (u > 0xFFFF) return false;
  }
  return true;
}());

// A plain ASCII character of one cell for each code-page-437 character, for
// a terminal that shows nothing but ASCII: ASCII stands for itself, a letter
// with a mark for the letter, a Greek letter for the Latin one it resembles,
// lines for - | = and corners and crossings for +, shades and blocks for
// . : # _ | ", symbols and arrows for the nearest sign.
inline constexpr std::array<char, 256> kAsciiStandIn = [] {
  constexpr std::string_view low = " oo****.#o#*****><|!PS-|^v><L-^v";  // 0 to 31
  constexpr std::string_view upper =                                    // 128 to 255
      "CueaaaaceeeiiiAA"   // Ç ü é â ä à å ç ê ë è ï î ì Ä Å
      "EaAooouuyOUcLYPf"   // É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
      "aiounNao?--//!<>"   // á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
      ".:#|++++++|+++++"   // ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
      "++++-++++++++=++"   // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
      "+++++++++++#_||\""  // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
      "asGpSsutFOOd8fen"   // α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
      "=+><()/~o..vn2# ";  // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ and the no-break blank
  static_assert(low.size() == 32 && upper.size() == 128);
  std::array<char, 256> table{};
  for (std::size_t i = 0; i < 32; ++i) table[i] = low[i];
  for (std::size_t i = 32; i < 127; ++i) table[i] = static_cast<char>(i);
  table[127] = '^';  // ⌂
  for (std::size_t i = 0; i < 128; ++i) table[128 + i] = upper[i];
  return table;
}();

// The code-page-437 byte for a Unicode character, or -1 when the code page
// has none. ASCII control characters map to themselves, so keys such as
// Enter (13) and Esc (27) pass through.
constexpr int unicodeToCp437(char32_t c) {
  if (c < 0x20) return static_cast<int>(c);
  if (c < 0x7F) return static_cast<int>(c);
  for (int i = 0; i < 256; ++i) {
    if (i >= 0x20 && i < 0x7F) continue;
    if (i == 0) continue;
    if (kCp437ToUnicode[i] == c) return i;
  }
  return -1;
}

namespace detail {

// Decodes the UTF-8 sequence at s[i]; advances i. Returns U+FFFD on a broken
// sequence (which unicodeToCp437 rejects).
constexpr char32_t decodeUtf8(const char* s, std::size_t n, std::size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = (b >= 0xF0) ? 3 : (b >= 0xE0) ? 2 : (b >= 0xC0) ? 1 : -1;
  if (extra < 0 || i + extra >= n + 1) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= n) {
      i += k;
      return 0xFFFD;
    }
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    c = (c << 6) | (t & 0x3F);
  }
  i += extra + 1;
  return c;
}

template <std::size_t N>
struct Utf8Literal {
  char data[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) data[i] = s[i];
  }
  constexpr std::size_t cp437Length() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < N - 1;) {
      int b = unicodeToCp437(decodeUtf8(data, N - 1, i));
      if (b < 0) throw "character not in code page 437";
      ++count;
    }
    return count;
  }
};

template <Utf8Literal S>
struct Cp437Storage {
  static constexpr std::size_t size = S.cp437Length();
  static constexpr std::array<char, size + 1> bytes = [] {
    std::array<char, size + 1> out{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < sizeof(S.data) - 1;) {
      out[k++] = static_cast<char>(unicodeToCp437(decodeUtf8(S.data, sizeof(S.data) - 1, i)));
    }
    return out;
  }();
};

}  // namespace detail

// "╔══"_cp: a UTF-8 literal converted at compile time to code page 437.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  using Storage = detail::Cp437Storage<S>;
  return std::string_view(Storage::bytes.data(), Storage::size);
}

// A run of n copies of one code-page-437 character ("═" 78 times).
inline Text repeatChar(std::string_view oneChar, std::size_t n) { return Text(n, oneChar.empty() ? ' ' : oneChar[0]); }
// A run of n blanks (n at most 255), without building a string.
inline constexpr std::array<char, 255> kBlankRun = [] {
  std::array<char, 255> a{};
  a.fill(' ');
  return a;
}();
constexpr std::string_view blanks(std::size_t n) { return std::string_view(kBlankRun.data(), n); }
// The text followed by n blanks.
inline Text withBlanks(std::string_view text, std::size_t n) {
  Text out;
  out.reserve(text.size() + n);
  out.append(text).append(n, ' ');
  return out;
}

// The text without its leading blanks.
constexpr std::string_view withoutLeadingBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}
// The text without its leading and trailing blanks.
constexpr std::string_view trimmed(std::string_view s) {
  const std::string_view rest = withoutLeadingBlanks(s);
  return rest.substr(0, rest.find_last_not_of(' ') + 1);
}

// Upper case as the program compares names and keywords: only a to z change.
inline Text upperCased(std::string_view s) {
  Text out(s);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}
// `to` made a copy of `from`, which lies outside it, in the room `to` has:
// cheaper than assigning, which allows for a text within itself.
inline void copyText(Text& to, std::string_view from) {
  to.clear();
  to.append(from);
}
constexpr char upperCasedChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Equal characters need no case folding. Two different ones are equal
    // ignoring case only as the two cases of one letter a to z: they then
    // differ in the bit 0x20 alone, and with that bit set are the small one.
    const char x = a[i];
    if (x == b[i]) continue;
    const char small = static_cast<char>(x | 0x20);
    if ((x ^ b[i]) != 0x20 || small < 'a' || small > 'z') return false;
  }
  return true;
}
constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && equalsIgnoringCase(text.substr(0, head.size()), head);
}
constexpr bool endsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && equalsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

// Code page 437 to UTF-8, for showing the screen in tests and in the terminal.
std::string toUtf8(std::string_view cp437);
// UTF-8 to code page 437 at run time; characters the code page lacks are
// dropped (used for keys typed in the terminal and for test fixtures).
Text fromUtf8(std::string_view utf8);

}  // namespace zx
