// Filling in a terminfo string's parameters without the terminfo
// interpreter, for the forms terminal types use.
#include "terminal/terminal_caps_format.h"

#include <array>
#include <charconv>
#include <climits>

namespace zx {

namespace {

class Formatter {
 public:
  Formatter(std::string_view s, int a, int b, std::string& out) : s_(s), out_(out) {
    params_[0] = a;
    params_[1] = b;
  }

  bool run() {
    while (at_ < s_.size()) {
      const char ch = s_[at_++];
      if (ch != '%') {
        out_ += ch;
        continue;
      }
      if (at_ >= s_.size() || !operation(s_[at_++])) return false;
    }
    // A string that pushes no parameter is one of termcap's, whose
    // parameters terminfo hands out in order: not taken here (nor one whose
    // only pushes were passed over, which tiparm fills in the same).
    return pushed_;
  }

 private:

  bool push(int value) {
    if (depth_ == stack_.size()) return false;
    stack_[depth_++] = value;
    return true;
  }
  bool pop(int& value) {
    if (depth_ == 0) return false;
    value = stack_[--depth_];
    return true;
  }
  bool pop2(int& x, int& y) { return pop(y) && pop(x); }

  void number(int value, char conversion) {
    char digits[16];
    std::to_chars_result done{};
    if (conversion == 'd') {
      done = std::to_chars(digits, digits + sizeof digits, value);
    } else {
      done = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned>(value), conversion == 'o' ? 8 : 16);
      if (conversion == 'X') {
        for (char* p = digits; p < done.ptr; ++p) {
          if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
        }
      }
    }
    out_.append(digits, done.ptr);
  }

  // After a false %t: on past the %e or %; of the same condition. After
  // the then-part, from %e: on past its %;.
  void skip(bool toElse) {
    int level = 0;
    while (at_ < s_.size()) {
      if (s_[at_] == '%' && at_ + 1 < s_.size()) {
        const char op = s_[++at_];
        if (op == '?') {
          ++level;
        } else if (op == ';') {
          if (level == 0) {
            ++at_;
            return;
          }
          --level;
        } else if (op == 'e' && toElse && level == 0) {
          ++at_;
          return;
        }
      }
      ++at_;
    }
  }

  bool operation(char op) {
    int x = 0, y = 0;
    switch (op) {
      case '%': out_ += '%'; return true;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        if (!pop(x)) return false;
        number(x, op);
        return true;
      case 'p': {
        if (at_ >= s_.size()) return false;
        const char n = s_[at_++];
        // Only the two parameters given: a third would be read from
        // nowhere.
        if (n != '1' && n != '2') return false;
        pushed_ = true;
        return push(params_[static_cast<std::size_t>(n - '1')]);
      }
      case 'P':
      case 'g': {
        if (at_ >= s_.size()) return false;
        const char v = s_[at_++];
        if (v < 'a' || v > 'z') return false;  // A to Z keep their values from call to call
        int& variable = variables_[static_cast<std::size_t>(v - 'a')];
        if (op == 'g') return push(variable);
        return pop(variable);
      }
      case '\'':
        if (at_ + 1 >= s_.size() || s_[at_ + 1] != '\'') return false;
        at_ += 2;
        return push(static_cast<unsigned char>(s_[at_ - 2]));
      case '{': {
        int value = 0;
        const char* first = s_.data() + at_;
        const char* last = s_.data() + s_.size();
        const std::from_chars_result read = std::from_chars(first, last, value);
        if (read.ec != std::errc() || read.ptr == first || *first < '0' || *first > '9' || read.ptr == last ||
            *read.ptr != '}') {
          return false;
        }
        at_ = static_cast<std::size_t>(read.ptr - s_.data()) + 1;
        return push(value);
      }
      case '+':
      case '-':
      case '*': {
        if (!pop2(x, y)) return false;
        long long r = op == '+' ? 1LL * x + y : op == '-' ? 1LL * x - y : 1LL * x * y;
        if (r < INT_MIN || r > INT_MAX) return false;
        return push(static_cast<int>(r));
      }
      case '/':
      case 'm':
        if (!pop2(x, y) || y == 0 || (x == INT_MIN && y == -1)) return false;
        return push(op == '/' ? x / y : x % y);
      case '&': return pop2(x, y) && push(x & y);
      case '|': return pop2(x, y) && push(x | y);
      case '^': return pop2(x, y) && push(x ^ y);
      case '=': return pop2(x, y) && push(x == y);
      case '>': return pop2(x, y) && push(x > y);
      case '<': return pop2(x, y) && push(x < y);
      case 'A': return pop2(x, y) && push(x && y);
      case 'O': return pop2(x, y) && push(x || y);
      case '!': return pop(x) && push(!x);
      case '~': return pop(x) && push(~x);
      case 'i':
        // Both parameters counted from 1, once however often it is said.
        if (!incremented_) {
          ++params_[0];
          ++params_[1];
          incremented_ = true;
        }
        return true;
      case '?':
      case ';': return true;
      case 't':
        if (!pop(x)) return false;
        if (x == 0) skip(true);
        return true;
      case 'e': skip(false); return true;
      default: return false;  // %c, %s, %l, widths and flags, and what terminfo does not know
    }
  }

  std::string_view s_;
  std::string& out_;
  std::size_t at_ = 0;
  std::array<int, 2> params_{};
  std::array<int, 26> variables_{};
  std::array<int, 20> stack_{};
  std::size_t depth_ = 0;
  bool incremented_ = false;
  bool pushed_ = false;  // a parameter has been pushed
};

}  // namespace

bool formatCapability(std::string_view capability, int a, int b, std::string& out) {
  const std::size_t start = out.size();
  if (Formatter(capability, a, b, out).run()) return true;
  out.resize(start);
  return false;
}

}  // namespace zx
