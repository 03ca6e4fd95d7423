// Shared helpers for the tests: a console on a screen model driven by
// scripted keys, and readable views of the screen.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace zx::test {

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

// The catalogue at the default exchange rate, built once for all tests.
const UnitCatalogue& defaultCatalogue();

// Trailing blanks removed.
std::string rstrip(std::string_view s);

// Reads a fixture file under tests/ (UTF-8). When the environment variable
// ZX_GENERATE is 1, writes `actual` to it first, so a deliberate change of a
// screen can rewrite its fixture.
std::string fixture(const std::string& relativePath, const std::string& actual);

}  // namespace zx::test
