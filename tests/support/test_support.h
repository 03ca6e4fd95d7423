// Shared helpers for the tests: a console on a screen model driven by
// scripted keys, and readable views of the screen.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/questions.h"
#include "catalogue/unit_names.h"
#include "screen/console.h"
#include "screen/scripted_keyboard.h"
#include "screen/screen.h"

namespace zx::test {

// A double's bits, and the double of given bits (as std::bit_cast, which not
// every compiler's library has).
inline std::uint64_t bitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
inline double doubleOf(std::uint64_t bits) {
  double x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// A screen, a scripted keyboard and the console over them.
struct TestConsole {
  Screen screen;
  ScriptedKeyboard keys;
  Console console{screen, keys};

  TestConsole() = default;
  explicit TestConsole(std::string_view script) { keys.add(script); }
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  // Row n as UTF-8 with trailing blanks removed.
  std::string row(int n) const;
  // Row n as UTF-8, all 80 columns.
  std::string fullRow(int n) const { return screen.rowText(n); }
  // The whole screen as 25 lines of UTF-8, trailing blanks removed.
  std::string text() const { return screen.text(); }
  // Row n's foreground colour codes (see colourCode), all 80 columns.
  std::string colours(int n) const { return screen.rowColours(n); }
};

// Answers the ambiguity questions with the given keys in turn and notes the
// words that asked; a question with no key left fails the test.
class AnsweringQuestions : public UnitQuestions {
 public:
  explicit AnsweringQuestions(std::vector<Text> keys = {}) : keys_(std::move(keys)) {}
  Text answer(const UnitQuestion& question) override;

  std::vector<std::string> asked;
  std::size_t remaining() const { return keys_.size() - next_; }

 private:
  std::vector<Text> keys_;
  std::size_t next_ = 0;
};

// A whole screen for a fixture: each row's text (trailing blanks removed)
// and under it the row's colour letters (see colourCode) up to the last cell
// that is not yellow.
std::string screenWithColours(const Screen& screen);

// The catalogue at the default exchange rate, built once for all tests.
const UnitCatalogue& defaultCatalogue();

// `term` resolved as resolveUnitWord does it, in the default catalogue, with
// `typedSuffix` the TO ending noted by earlier tries of the term.
UnitWord resolvedWord(UnitQuestions& questions, std::string_view term, double numberValue,
                      std::string_view typedSuffix = "");

// Trailing blanks removed.
std::string rstrip(std::string_view s);

// Reads a fixture file under tests/ (UTF-8). When the environment variable
// ZX_GENERATE is 1, writes `actual` to it first, so a deliberate change of a
// screen can rewrite its fixture.
std::string fixture(const std::string& relativePath, const std::string& actual);

}  // namespace zx::test
