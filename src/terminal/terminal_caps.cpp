// Loading a terminal description from terminfo and filling in its
// parameterised strings.
#include "terminal/terminal_caps.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "text/escaped.h"

// libtinfo last: term.h defines a macro for every capability name (lines,
// columns, bell...), which would reach into the headers above.
#include <curses.h>
#include <term.h>

namespace zx {

namespace {

// A string capability without its padding ("$<5>", "$<2*/>"): delays meant
// for the hardware terminals of old, which only tputs would turn into
// waits, and which any other writer would show as text.
std::string stringCap(const char* name) {
  const char* s = tigetstr(name);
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

std::string tiparmOf(const std::string& raw, int a, int b) {
  const char* s = tiparm(raw.c_str(), a, b);
  return s == nullptr ? std::string() : std::string(s);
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

}  // namespace

ParamString::ParamString(std::string raw, int parameters) : raw_(std::move(raw)), parameters_(parameters) {
  if (raw_.empty()) return;
  // Sample parameters whose decimal forms cannot be mistaken for the rest of
  // the string; the decimal form is taken only when it reproduces tiparm's
  // output for several other values too.
  constexpr int kA = 371, kB = 593;
  const std::string sample = tiparmOf(raw_, kA, kB);
  for (int offset : {1, 0}) {
    std::string a = std::to_string(kA + offset), b = std::to_string(kB + offset);
    std::size_t at = sample.find(a);
    if (at == std::string::npos) continue;
    prefix_ = sample.substr(0, at);
    std::size_t rest = at + a.size();
    if (parameters_ == 2) {
      std::size_t bAt = sample.find(b, rest);
      if (bAt == std::string::npos) continue;
      middle_ = sample.substr(rest, bAt - rest);
      rest = bAt + b.size();
    } else {
      middle_.clear();
    }
    suffix_ = sample.substr(rest);
    offset_ = offset;
    decimal_ = true;
    bool agrees = true;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{1, 9}, std::pair{9, 1}, std::pair{23, 79}, std::pair{99, 100}}) {
      std::string mine;
      append(mine, x, y);
      if (mine != tiparmOf(raw_, x, y)) agrees = false;
    }
    if (agrees) return;
    decimal_ = false;
  }
}

void ParamString::append(std::string& out, int a, int b) const {
  if (raw_.empty()) return;
  if (!decimal_) {
    out += tiparmOf(raw_, a, b);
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
  if (!decimal_) return tiparmOf(raw_, a, b).size();
  std::size_t n = prefix_.size() + digitCount(a + offset_) + suffix_.size();
  if (parameters_ == 2) n += middle_.size() + digitCount(b + offset_);
  return n;
}

namespace {

// The attributes and, where there are at least 8, the colours: the 16 PC
// foregrounds where the terminal has 16, else the 8 dark ones (bold makes
// the bright ones), and the 8 backgrounds.
void readAttributes(TerminalCaps& caps) {
  const int colours = tigetnum("colors");
  const std::string setaf = stringCap("setaf"), setab = stringCap("setab");
  caps.colours = colours >= 8 && !setaf.empty() && !setab.empty() ? colours : 0;
  caps.resetAttributes = stringCap("sgr0");
  caps.bold = stringCap("bold");
  caps.blink = stringCap("blink");
  caps.reverse = stringCap("rev");
  if (caps.colours > 0) {
    int shown = caps.colours >= 16 ? 16 : 8;
    for (int i = 0; i < shown; ++i) caps.foreground[static_cast<std::size_t>(i)] = tiparmOf(setaf, i, 0);
    for (int i = 0; i < 8; ++i) caps.background[static_cast<std::size_t>(i)] = tiparmOf(setab, i, 0);
  }
}

// The cursor's visibility and, where it can be set and reset, its shape.
void readCursorLooks(TerminalCaps& caps) {
  caps.hideCursor = stringCap("civis");
  caps.normalCursor = stringCap("cnorm");
  caps.visibleCursor = stringCap("cvvis");
  std::string setShape = stringCap("Ss");
  caps.resetShape = stringCap("Se");
  if (!setShape.empty() && !caps.resetShape.empty()) {
    caps.cursorShape = {tiparmOf(setShape, 2, 0), tiparmOf(setShape, 4, 0)};
  } else {
    caps.resetShape.clear();
  }
}

// Clearing, moving, scrolling, inserting, and the line-drawing set.
void readMotions(TerminalCaps& caps) {
  caps.clearScreen = stringCap("clear");
  caps.clearToEnd = stringCap("el");
  caps.carriageReturn = stringCap("cr");
  caps.cursorDown = stringCap("cud1");
  caps.scrollForward = stringCap("ind");
  caps.marginsOff = stringCap("rmam");
  caps.marginsOn = stringCap("smam");
  caps.insertCharacter = stringCap("ich1");
  caps.insertOn = stringCap("smir");
  caps.insertOff = stringCap("rmir");
  if (caps.insertOn.empty() || caps.insertOff.empty()) {
    caps.insertOn.clear();  // insert mode only where it can be left again
    caps.insertOff.clear();
  }
  caps.lineSetOn = stringCap("smacs");
  caps.lineSetOff = stringCap("rmacs");
  caps.lineSetEnable = stringCap("enacs");
  if (!caps.lineSetOn.empty() && !caps.lineSetOff.empty()) readLineDrawing(caps, stringCap("acsc"));
  caps.cursorAddress = ParamString(stringCap("cup"), 2);
  caps.scrollRegion = ParamString(stringCap("csr"), 2);
  caps.scrollForwardBy = ParamString(stringCap("indn"), 1);
  caps.eraseChars = ParamString(stringCap("ech"), 1);
  caps.columnAddress = ParamString(stringCap("hpa"), 1);
  caps.cursorRight = ParamString(stringCap("cuf"), 1);
  caps.insertChars = ParamString(stringCap("ich"), 1);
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
  caps.backColourErase = tigetflag("bce") > 0;
  caps.autoMargins = tigetflag("am") > 0;
  caps.newlineGlitch = tigetflag("xenl") > 0;
  caps.sizeRows = std::max(0, tigetnum("lines"));
  caps.sizeColumns = std::max(0, tigetnum("cols"));
  caps.enterScreen = stringCap("smcup");
  caps.leaveScreen = stringCap("rmcup");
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
