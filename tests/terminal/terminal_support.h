// What the backend tests share: a terminal of a given type fixed at 80x25,
// writing to a file and reading from another, its signals left alone.
#pragma once

#include <cstdio>
#include <utility>

#include "terminal/terminal.h"

namespace zx::test {

inline TerminalSetup fixedTerminalSetup(std::FILE* out, std::FILE* in, const char* type, bool catchSignals = false) {
  TerminalSetup setup;
  setup.out = out;
  setup.in = in;
  setup.termType = type;
  setup.catchSignals = catchSignals;
  setup.fixedSize = std::make_pair(kRows, kColumns);
  return setup;
}

}  // namespace zx::test
