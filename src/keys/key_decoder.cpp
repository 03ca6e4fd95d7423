// Terminal input bytes to the program's keys: a byte-at-a-time state machine
// over UTF-8, control characters, the CSI / SS3 escape sequences, terminal
// strings and mouse reports.
#include "keys/key_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp437.h"

namespace zx {

namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::size_t kMaxParams = 32;  // longer parameter runs are no key
constexpr char kBrokenParams = '\x01';  // marks a parameter run that overflowed

// The special key of a CSI or SS3 final byte shared by both forms:
// arrows, Home, End and F1-F4.
std::optional<unsigned char> letterKey(unsigned char final) {
  switch (final) {
    case 'A': return scan::Up;
    case 'B': return scan::Down;
    case 'C': return scan::Right;
    case 'D': return scan::Left;
    case 'H': return scan::Home;
    case 'F': return scan::End;
    case 'P': return scan::F1;
    case 'Q': return scan::F2;
    case 'R': return scan::F3;
    case 'S': return scan::F4;
    default: return std::nullopt;
  }
}

// The special key of "CSI n ~".
std::optional<unsigned char> tildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return scan::Home;
    case 2: return scan::Insert;
    case 3: return scan::Delete;
    case 4:
    case 8: return scan::End;
    case 5: return scan::PageUp;
    case 6: return scan::PageDown;
    case 11: return scan::F1;
    case 12: return scan::F2;
    case 13: return scan::F3;
    case 14: return scan::F4;
    case 15: return scan::F5;
    case 17: return scan::F6;
    case 18: return scan::F7;
    case 19: return scan::F8;
    case 20: return scan::F9;
    case 21: return scan::F10;
    case 23: return scan::F11;
    case 24: return scan::F12;
    default: return std::nullopt;
  }
}

// The parameters of a key sequence: up to three fields separated by ';',
// each of up to three numbers separated by ':' (more are read and not
// kept). The first field is the key, the second its modifiers and, after a
// ':', whether the key went down, repeated or came up; a third is the
// kitty protocol's text or modifyOtherKeys' character.
struct KeyParameters {
  static constexpr int kAbsent = -1;
  std::array<std::array<int, 3>, 3> values{
      {{kAbsent, kAbsent, kAbsent}, {kAbsent, kAbsent, kAbsent}, {kAbsent, kAbsent, kAbsent}}};

  int at(int field, int part = 0) const {
    return values[static_cast<std::size_t>(field)][static_cast<std::size_t>(part)];
  }
  int key() const { return std::max(at(0), 0); }
  // The modifier bits (shift 1, alt 2, ctrl 4, ... caps lock 64): the
  // second field less one.
  int modifiers() const { return std::max(at(1) - 1, 0); }
  bool released() const { return at(1, 1) == 3; }
};

// Digits, ':' and ';' only; nothing for any other form.
std::optional<KeyParameters> keyParameters(const std::string& params) {
  KeyParameters p;
  std::size_t field = 0, part = 0;
  for (char ch : params) {
    if (ch == ';') {
      ++field;
      part = 0;
    } else if (ch == ':') {
      ++part;
    } else if (ch >= '0' && ch <= '9') {
      if (field < 3 && part < 3) {
        int& v = p.values[field][part];
        if (v == KeyParameters::kAbsent) v = 0;
        if (v < 10'000'000) v = v * 10 + (ch - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  return p;
}

// The special key of a key code of the kitty protocol's private range: the
// keypad's keys. Modifier and lock keys pressed alone, media keys and the
// function keys from F13 on are no key (0).
unsigned char keypadKey(int code, char& character) {
  character = 0;
  constexpr int kKeypadZero = 57399;
  if (code >= kKeypadZero && code <= kKeypadZero + 9) {
    character = static_cast<char>('0' + (code - kKeypadZero));
    return 0;
  }
  switch (code) {
    case 57409: character = '.'; return 0;
    case 57410: character = '/'; return 0;
    case 57411: character = '*'; return 0;
    case 57412: character = '-'; return 0;
    case 57413: character = '+'; return 0;
    case 57414: character = '\r'; return 0;
    case 57415: character = '='; return 0;
    case 57416: character = ','; return 0;
    case 57417: return scan::Left;
    case 57418: return scan::Right;
    case 57419: return scan::Up;
    case 57420: return scan::Down;
    case 57421: return scan::PageUp;
    case 57422: return scan::PageDown;
    case 57423: return scan::Home;
    case 57424: return scan::End;
    case 57425: return scan::Insert;
    case 57426: return scan::Delete;
    default: return 0;
  }
}

constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kCapsLock = 64;

}  // namespace

std::size_t KeyDecoder::printableRun(std::string_view bytes) {
  std::size_t n = 0;
#if defined(__SSE2__)
  // Sixteen at a time while sixteen are left (a line of typing comes as a
  // run of them).
  for (; n + 16 <= bytes.size(); n += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + n));
    // Compared as signed bytes, those from 128 on are below the blank.
    const __m128i other = _mm_or_si128(_mm_cmplt_epi8(b, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(b, _mm_set1_epi8(0x7E)));
    if (const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(other)); bits != 0) {
      return n + static_cast<std::size_t>(std::countr_zero(bits));
    }
  }
#endif
  while (n < bytes.size() && printable(bytes[n])) ++n;
  return n;
}

void KeyDecoder::feed(std::string_view read, std::vector<Key>& keys) {
  for (char ch : read) step(static_cast<unsigned char>(ch), keys);
  endOfRead();
}

void KeyDecoder::step(unsigned char byte, std::vector<Key>& keys) {
  switch (state_) {
    case State::Ground: ground(byte, keys); return;
    case State::Escape: escape(byte, keys); return;
    case State::Csi: csi(byte, keys); return;
    case State::Ss3: ss3(byte, keys); return;
    case State::LinuxFunction: linuxFunction(byte, keys); return;
    case State::Mouse:
      if (--mouseMissing_ == 0) state_ = State::Ground;
      return;
    case State::String: terminalString(byte); return;
    case State::StringEscape: stringEscape(byte, keys); return;
    case State::Utf8: utf8(byte, keys); return;
  }
}

void KeyDecoder::csi(unsigned char byte, std::vector<Key>& keys) {
  if (params_.empty() && byte == '[') {
    state_ = State::LinuxFunction;  // the Linux console's F1-F5: ESC [ [ A..E
  } else if (params_.empty() && byte == 'M') {
    state_ = State::Mouse;  // an X10 mouse report: three bytes of any value follow
    mouseMissing_ = 3;
  } else if (byte >= 0x20 && byte <= 0x3F) {
    keepParameter(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::Ground;
    finishCsi(byte, keys);
  } else {
    // A control or non-ASCII byte cannot be part of the sequence: the
    // sequence is dropped and the byte read on its own.
    state_ = State::Ground;
    ground(byte, keys);
  }
}

void KeyDecoder::ss3(unsigned char byte, std::vector<Key>& keys) {
  if (byte >= 0x30 && byte <= 0x3F) {
    keepParameter(byte);
  } else if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::Ground;
    finishSs3(byte, keys);
  } else {
    state_ = State::Ground;
    ground(byte, keys);
  }
}

void KeyDecoder::linuxFunction(unsigned char byte, std::vector<Key>& keys) {
  state_ = State::Ground;
  if (byte >= 'A' && byte <= 'E') {
    keys.push_back(specialKey(static_cast<unsigned char>(scan::F1 + (byte - 'A'))));
  } else if (byte < 0x20 || byte > 0x7E) {
    ground(byte, keys);
  }
}

void KeyDecoder::terminalString(unsigned char byte) {
  // Everything up to the terminator belongs to the string, control
  // characters and UTF-8 included.
  if (byte == 0x07) {
    state_ = State::Ground;
  } else if (byte == kEsc) {
    state_ = State::StringEscape;
  } else {
    stringHasContent_ = true;
  }
}

void KeyDecoder::stringEscape(unsigned char byte, std::vector<Key>& keys) {
  if (byte == '\\') {
    state_ = State::Ground;  // ST
  } else if (byte == kEsc) {
    // Still the string's: only the last ESC may begin its end.
  } else {
    // An ESC that is no ST cuts the string off and starts a sequence of its
    // own.
    escape(byte, keys);
  }
}

void KeyDecoder::utf8(unsigned char byte, std::vector<Key>& keys) {
  if ((byte & 0xC0) != 0x80) {
    // Broken UTF-8: the unfinished character is dropped.
    state_ = State::Ground;
    ground(byte, keys);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  if (--utf8Missing_ > 0) return;
  state_ = State::Ground;
  if (codePoint_ < utf8Minimum_ || codePoint_ > 0x10FFFF || (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)) {
    return;  // overlong forms and surrogates are broken UTF-8 too
  }
  character(codePoint_, keys);
}

// The byte after an ESC.
void KeyDecoder::escape(unsigned char byte, std::vector<Key>& keys) {
  state_ = State::Ground;
  switch (byte) {
    case '[':
      state_ = State::Csi;
      params_.clear();
      return;
    case 'O':
      state_ = State::Ss3;
      params_.clear();
      return;
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X': startString(byte); return;
    case kEsc:
      keys.push_back(kEscKey);  // the first of two ESCs was a key of its own
      state_ = State::Escape;
      return;
    default: break;
  }
  if (unsigned char code = scan::alt(static_cast<char>(byte)); code != 0) {
    keys.push_back(specialKey(code));  // Alt and a letter or digit
  } else {
    // ESC and another key (Alt and a key without an Alt code): Esc, then
    // that key.
    keys.push_back(kEscKey);
    ground(byte, keys);
  }
}

void KeyDecoder::character(char32_t codePoint, std::vector<Key>& keys) {
  if (codePoint < 0xA0) return;  // C1 controls are no characters
  if (int cp = unicodeToCp437(codePoint); cp >= 0x20) {
    keys.push_back(Key(1, static_cast<char>(cp)));
  } else {
    // A character the code page lacks, or one of its graphic characters
    // below 32 that as a key would be a control character.
    keys.push_back(kNoCharacterKey);
  }
}

void KeyDecoder::startString(unsigned char introducer) {
  state_ = State::String;
  introducer_ = introducer;
  stringHasContent_ = false;
}

void KeyDecoder::ground(unsigned char byte, std::vector<Key>& keys) {
  bool lineEndGoesOn = afterCr_;
  afterCr_ = false;
  if (byte == kEsc) {
    state_ = State::Escape;
  } else if (byte == '\r') {
    keys.push_back(kEnterKey);
    afterCr_ = true;
  } else if (byte == '\n') {
    if (!lineEndGoesOn) keys.push_back(kEnterKey);
  } else if (byte == 0x7F || byte == 0x08) {
    keys.push_back(kBackspaceKey);
  } else if (byte == 0) {
    keys.push_back(specialKey(scan::CtrlAt));  // Ctrl-@ and Ctrl-Space send NUL
  } else if (byte < 0x80) {
    keys.push_back(Key(1, static_cast<char>(byte)));
  } else if (singleByte_) {
    if (char32_t u = upper_[byte - 0x80]; u != 0) character(u, keys);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x1F;
    utf8Missing_ = 1;
    utf8Minimum_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x0F;
    utf8Missing_ = 2;
    utf8Minimum_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    state_ = State::Utf8;
    codePoint_ = byte & 0x07;
    utf8Missing_ = 3;
    utf8Minimum_ = 0x10000;
  }
  // Stray continuation bytes and bytes that never start UTF-8 are ignored.
}

// A parameter byte of an escape sequence; a run too long to be a key is
// marked broken and so drops the sequence.
void KeyDecoder::keepParameter(unsigned char byte) {
  if (params_.size() < kMaxParams) {
    params_.push_back(static_cast<char>(byte));
  } else {
    params_.assign(1, kBrokenParams);
  }
}

void KeyDecoder::finishCsi(unsigned char final, std::vector<Key>& keys) {
  std::optional<KeyParameters> p = keyParameters(params_);
  if (!p || p->released()) return;
  const int n = p->key();
  if (final == 'u') {
    // The kitty keyboard protocol: the key's code, its modifiers, its text.
    std::array<int, 3> text{};
    for (int i = 0; i < 3; ++i) text[static_cast<std::size_t>(i)] = p->at(2, i);
    codedKey(n, p->at(0, 1), p->modifiers(), text, keys);
    return;
  }
  if (final == '~' && n == 27) {
    // xterm's modifyOtherKeys: 27, the modifiers, the key's character.
    codedKey(std::max(p->at(2), 0), KeyParameters::kAbsent, p->modifiers(), {-1, -1, -1}, keys);
    return;
  }
  std::optional<unsigned char> code;
  if (final == '~') {
    code = tildeKey(n);
  } else if (n <= 1) {
    code = (final == 'Z') ? std::optional<unsigned char>(scan::ShiftTab) : letterKey(final);
  }
  if (code) keys.push_back(specialKey(*code));
}

// A key named by its code, as the kitty protocol and modifyOtherKeys send
// them: what the same key sends in the usual encoding. Ctrl with a letter
// (or one of @ [ \ ] ^ _ and space) is its control character, Alt with a
// letter or digit the Alt key, Alt with another key Esc and that key; Shift
// and Caps Lock make a letter a capital unless the terminal named the
// shifted key; the other modifiers change nothing. Text sent with the key
// is typed as it is when no Ctrl or Alt was held.
void KeyDecoder::codedKey(int code, int shiftedCode, int modifiers, const std::array<int, 3>& text,
                          std::vector<Key>& keys) {
  switch (code) {
    case 13: keys.push_back(kEnterKey); return;
    case 9: keys.push_back((modifiers & kShift) != 0 ? specialKey(scan::ShiftTab) : Key("\t")); return;
    case 27: keys.push_back(kEscKey); return;
    case 8:
    case 127: keys.push_back(kBackspaceKey); return;
    default: break;
  }
  if (code >= 0xE000 && code <= 0xF8FF) {
    char character = 0;
    if (unsigned char scanCode = keypadKey(code, character); scanCode != 0) {
      keys.push_back(specialKey(scanCode));
      return;
    }
    if (character == 0) return;
    code = static_cast<unsigned char>(character);
    if (code == '\r') {
      keys.push_back(kEnterKey);
      return;
    }
  }
  const bool ctrl = (modifiers & kCtrl) != 0, alt = (modifiers & kAlt) != 0;
  if (!ctrl && !alt && text[0] > 0) {
    for (int t : text) {
      if (t > 0) typed(static_cast<char32_t>(t), keys);
    }
    return;
  }
  if (code >= 'a' && code <= 'z' && shiftedCode <= 0 &&
      (((modifiers & kShift) != 0) != ((modifiers & kCapsLock) != 0))) {
    code -= 'a' - 'A';
  } else if ((modifiers & kShift) != 0 && shiftedCode > 0) {
    code = shiftedCode;
  }
  if (alt) {
    if (code < 0x80 && scan::alt(static_cast<char>(code)) != 0) {
      keys.push_back(specialKey(scan::alt(static_cast<char>(code))));
      return;
    }
    keys.push_back(kEscKey);
  }
  if (ctrl && code < 0x80) {
    const int upper = (code >= 'a' && code <= 'z') ? code - ('a' - 'A') : code;
    if (upper == ' ' || upper == '@') {
      keys.push_back(specialKey(scan::CtrlAt));
      return;
    }
    if (upper >= 'A' && upper <= '_') {
      const char control = static_cast<char>(upper - '@');
      keys.push_back(control == 27 ? kEscKey : Key(1, control));
      return;
    }
  }
  typed(static_cast<char32_t>(code), keys);
}

// A character typed as a code: ASCII as itself, the rest as UTF-8 would
// give it. Control characters and C1 controls are no key.
void KeyDecoder::typed(char32_t codePoint, std::vector<Key>& keys) {
  if (codePoint >= 0x20 && codePoint < 0x7F) {
    keys.push_back(Key(1, static_cast<char>(codePoint)));
  } else if (codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    character(codePoint, keys);
  }
}

void KeyDecoder::finishSs3(unsigned char final, std::vector<Key>& keys) {
  std::optional<KeyParameters> p = keyParameters(params_);
  if (!p || p->released()) return;
  if (std::optional<unsigned char> code = letterKey(final)) {
    keys.push_back(specialKey(*code));
    return;
  }
  // The numeric keypad in application mode.
  if (final == 'M') {
    keys.push_back(kEnterKey);
  } else if (final >= 'j' && final <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    keys.push_back(Key(1, kKeypad[final - 'j']));
  } else if (final == 'X') {
    keys.push_back("=");
  }
}

void KeyDecoder::flush(std::vector<Key>& keys) {
  if (state_ == State::Escape) {
    keys.push_back(kEscKey);
  } else if (state_ == State::Ss3 && params_.empty()) {
    keys.push_back(specialKey(scan::alt('O')));
  } else if (state_ == State::String && !stringHasContent_ && scan::alt(static_cast<char>(introducer_)) != 0) {
    keys.push_back(specialKey(scan::alt(static_cast<char>(introducer_))));  // Alt-P, Alt-X
  }
  state_ = State::Ground;
  params_.clear();
}

}  // namespace zx
