// Loading a terminal description from terminfo and filling in its
// parameterised strings.
#include "terminal/terminal_caps.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "terminal/terminal_caps_format.h"
#include "text/escaped.h"

// libtinfo last: term.h defines a macro for every capability name (lines,
// columns, bell...), which would reach into the headers above.
#include <curses.h>
#include <term.h>

namespace zx {

namespace {

// A string capability of the current terminal (a variable of term.h, which
// reads the description's own table without looking the name up, or what
// tigetstr gives for a name of terminfo's extensions) without its padding
// ("$<5>", "$<2*/>"): delays meant for the hardware terminals of old, which
// only tputs would turn into waits, and which any other writer would show
// as text.
std::string stringCap(const char* s) {
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/') ++end;
      if (*end == '>' && end > p + 2) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void appendNumber(std::string& out, int n) {
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

std::size_t digitCount(int n) {
  std::size_t count = n < 0 ? 2 : 1;
  for (n = n < 0 ? -n : n; n >= 10; n /= 10) ++count;
  return count;
}

// The line-drawing characters of an acsc string: pairs of a VT100 letter
// and the character that draws it.
void readLineDrawing(TerminalCaps& caps, std::string_view pairs) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const unsigned char letter = static_cast<unsigned char>(pairs[i]);
    if (letter < 128) caps.lineDrawing[letter] = pairs[i + 1];
  }
}

// The literal text of a terminfo string from `at` up to its next operation
// (%% is a literal %); `at` is left on that operation's %.
std::string literalText(std::string_view s, std::size_t& at) {
  std::string text;
  while (at < s.size()) {
    if (s[at] == '%') {
      if (at + 1 >= s.size() || s[at + 1] != '%') break;
      ++at;
    }
    text += s[at++];
  }
  return text;
}

bool skipOperations(std::string_view s, std::size_t& at, std::string_view operations) {
  if (s.substr(at, operations.size()) != operations) return false;
  at += operations.size();
  return true;
}

// The parameters filled in by terminfo's interpreter, for the forms the
// formatter does not take.
std::string tiparmOf(const std::string& raw, int a, int b) {
  const char* s = tiparm(raw.c_str(), a, b);
  return s == nullptr ? std::string() : std::string(s);
}

// `raw` filled in with the parameters.
void appendFilled(const std::string& raw, int a, int b, std::string& out) {
  if (!formatCapability(raw, a, b, out)) out += tiparmOf(raw, a, b);
}

}  // namespace

ParamString::ParamString(std::string raw, int parameters) : raw_(std::move(raw)), parameters_(parameters) {
  // The decimal forms, read from the string itself: text, with %i (both
  // parameters counted from 1, however often it is said) in it or not,
  // %p1%d, text, and with two parameters %p2%d and text.
  const std::string_view s = raw_;
  std::size_t at = 0;
  std::string prefix = literalText(s, at);
  int offset = 0;
  while (skipOperations(s, at, "%i")) {
    offset = 1;
    prefix += literalText(s, at);
  }
  if (!skipOperations(s, at, "%p1%d")) return;
  std::string middle;
  if (parameters_ == 2) {
    middle = literalText(s, at);
    if (!skipOperations(s, at, "%p2%d")) return;
  }
  std::string suffix = literalText(s, at);
  if (at != s.size()) return;
  prefix_ = std::move(prefix);
  middle_ = std::move(middle);
  suffix_ = std::move(suffix);
  offset_ = offset;
  decimal_ = true;
}

void ParamString::append(std::string& out, int a, int b) const {
  if (raw_.empty()) return;
  if (!decimal_) {
    appendFilled(raw_, a, b, out);
    return;
  }
  out += prefix_;
  appendNumber(out, a + offset_);
  if (parameters_ == 2) {
    out += middle_;
    appendNumber(out, b + offset_);
  }
  out += suffix_;
}

std::size_t ParamString::length(int a, int b) const {
  if (raw_.empty()) return 0;
  if (!decimal_) {
    std::string filled;
    appendFilled(raw_, a, b, filled);
    return filled.size();
  }
  std::size_t n = prefix_.size() + digitCount(a + offset_) + suffix_.size();
  if (parameters_ == 2) n += middle_.size() + digitCount(b + offset_);
  return n;
}

namespace {

// The attributes and, where there are at least 8, the colours: the 16 PC
// foregrounds where the terminal has 16, else the 8 dark ones (bold makes
// the bright ones), and the 8 backgrounds.
void readAttributes(TerminalCaps& caps) {
  // term.h's table holds numbers up to 32,767 (a terminal of 16 million
  // colours says 32,767 there): 8 and 16 are all that is asked of it.
  const int colours = max_colors;
  const std::string setaf = stringCap(set_a_foreground), setab = stringCap(set_a_background);
  caps.colours = colours >= 8 && !setaf.empty() && !setab.empty() ? colours : 0;
  caps.resetAttributes = stringCap(exit_attribute_mode);
  caps.bold = stringCap(enter_bold_mode);
  caps.blink = stringCap(enter_blink_mode);
  caps.reverse = stringCap(enter_reverse_mode);
  if (caps.colours > 0) {
    int shown = caps.colours >= 16 ? 16 : 8;
    for (int i = 0; i < shown; ++i) appendFilled(setaf, i, 0, caps.foreground[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 8; ++i) appendFilled(setab, i, 0, caps.background[static_cast<std::size_t>(i)]);
  }
}

// The cursor's visibility and, where it can be set and reset, its shape.
void readCursorLooks(TerminalCaps& caps) {
  caps.hideCursor = stringCap(cursor_invisible);
  caps.normalCursor = stringCap(cursor_normal);
  caps.visibleCursor = stringCap(cursor_visible);
  std::string setShape = stringCap(tigetstr("Ss"));
  caps.resetShape = stringCap(tigetstr("Se"));
  if (!setShape.empty() && !caps.resetShape.empty()) {
    appendFilled(setShape, 2, 0, caps.cursorShape[0]);
    appendFilled(setShape, 4, 0, caps.cursorShape[1]);
  } else {
    caps.resetShape.clear();
  }
}

// Clearing, moving, scrolling, inserting, and the line-drawing set.
void readMotions(TerminalCaps& caps) {
  caps.clearScreen = stringCap(clear_screen);
  caps.clearToEnd = stringCap(clr_eol);
  caps.carriageReturn = stringCap(carriage_return);
  caps.cursorDown = stringCap(cursor_down);
  caps.scrollForward = stringCap(scroll_forward);
  caps.marginsOff = stringCap(exit_am_mode);
  caps.marginsOn = stringCap(enter_am_mode);
  caps.insertCharacter = stringCap(insert_character);
  caps.insertOn = stringCap(enter_insert_mode);
  caps.insertOff = stringCap(exit_insert_mode);
  if (caps.insertOn.empty() || caps.insertOff.empty()) {
    caps.insertOn.clear();  // insert mode only where it can be left again
    caps.insertOff.clear();
  }
  caps.lineSetOn = stringCap(enter_alt_charset_mode);
  caps.lineSetOff = stringCap(exit_alt_charset_mode);
  caps.lineSetEnable = stringCap(ena_acs);
  if (!caps.lineSetOn.empty() && !caps.lineSetOff.empty()) readLineDrawing(caps, stringCap(acs_chars));
  caps.cursorAddress = ParamString(stringCap(cursor_address), 2);
  caps.scrollRegion = ParamString(stringCap(change_scroll_region), 2);
  caps.scrollForwardBy = ParamString(stringCap(parm_index), 1);
  caps.eraseChars = ParamString(stringCap(erase_chars), 1);
  caps.columnAddress = ParamString(stringCap(column_address), 1);
  caps.cursorRight = ParamString(stringCap(parm_right_cursor), 1);
  caps.insertChars = ParamString(stringCap(parm_ich), 1);
}

}  // namespace

TerminalCaps TerminalCaps::load(const char* type) {
  const char* shownType = type != nullptr ? type : std::getenv("TERM");
  std::string typeName = shownType != nullptr ? shownType : "";
  int error = 0;
  // The description only; file descriptor -1: nothing is asked of a terminal.
  if (typeName.empty() || setupterm(typeName.c_str(), -1, &error) != OK) {
    // Not found (0), or no database (-1); a type found and refused (a
    // hardcopy terminal) is refused here too.
    if (!typeName.empty() && error <= 0) return ansi(typeName);
    throw TerminalError("cannot use the terminal type \"" + escapeControls(typeName) + "\"");
  }
  TerminalCaps caps;
  caps.backColourErase = back_color_erase > 0;
  caps.autoMargins = auto_right_margin > 0;
  caps.newlineGlitch = eat_newline_glitch > 0;
  caps.sizeRows = std::max(0, static_cast<int>(lines));
  caps.sizeColumns = std::max(0, static_cast<int>(columns));
  caps.enterScreen = stringCap(enter_ca_mode);
  caps.leaveScreen = stringCap(exit_ca_mode);
  readAttributes(caps);
  readCursorLooks(caps);
  readMotions(caps);
  del_curterm(cur_term);
  if (!caps.cursorAddress.present()) throw TerminalError("the terminal cannot place the cursor");
  return caps;
}

TerminalCaps TerminalCaps::ansi(std::string name) {
  TerminalCaps caps;
  caps.name = std::move(name);
  caps.builtIn = true;
  caps.colours = 16;
  caps.autoMargins = true;
  caps.newlineGlitch = true;
  caps.enterScreen = "\x1b[?1049h";
  caps.leaveScreen = "\x1b[?1049l";
  caps.resetAttributes = "\x1b(B\x1b[m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.reverse = "\x1b[7m";
  for (std::size_t i = 0; i < 8; ++i) {
    const char digit = static_cast<char>('0' + i);
    caps.foreground[i] = std::string("\x1b[3") + digit + "m";
    caps.foreground[i + 8] = std::string("\x1b[9") + digit + "m";
    caps.background[i] = std::string("\x1b[4") + digit + "m";
  }
  caps.hideCursor = "\x1b[?25l";
  caps.normalCursor = "\x1b[?25h";
  caps.cursorShape = {"\x1b[2 q", "\x1b[4 q"};
  caps.resetShape = "\x1b[0 q";
  caps.clearScreen = "\x1b[H\x1b[2J";
  caps.clearToEnd = "\x1b[K";
  caps.carriageReturn = "\r";
  caps.cursorDown = "\n";
  caps.scrollForward = "\n";
  caps.marginsOff = "\x1b[?7l";
  caps.marginsOn = "\x1b[?7h";
  caps.lineSetOn = "\x1b(0";
  caps.lineSetOff = "\x1b(B";
  readLineDrawing(caps, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  caps.cursorAddress = ParamString("\x1b[%i%p1%d;%p2%dH", 2);
  caps.scrollRegion = ParamString("\x1b[%i%p1%d;%p2%dr", 2);
  caps.scrollForwardBy = ParamString("\x1b[%p1%dS", 1);
  caps.eraseChars = ParamString("\x1b[%p1%dX", 1);
  caps.columnAddress = ParamString("\x1b[%i%p1%dG", 1);
  caps.cursorRight = ParamString("\x1b[%p1%dC", 1);
  return caps;
}

}  // namespace zx
