// A whole run of the program on the scripted console, for the cycle tests.
#pragma once

#include <string>
#include <string_view>

#include "numbers/fault.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "support/test_support.h"

namespace zx::test {

// Runs the program with the scripted keys until the exit path or until the
// keys run out; the screen and the session stay for inspection.
struct ProgramRun {
  TestConsole t;
  Session session{t.console};
  bool finished = false;  // the exit path ran

  explicit ProgramRun(std::string_view script) : ProgramRun(ScriptedKeyboard::parseScript(script)) {}
  explicit ProgramRun(std::vector<Key> keys) {
    t.keys.reset(std::move(keys));
    try {
      runProgram(session);
      finished = true;
    } catch (const RunEnded&) {
    }
  }

  std::string row(int n) const { return t.row(n); }
  std::string text() const { return t.text(); }
  // The first row whose text starts with `head`, or 0.
  int findRow(std::string_view head) const {
    for (int r = 1; r <= kRows; ++r) {
      if (t.row(r).rfind(head, 0) == 0) return r;
    }
    return 0;
  }
};

}  // namespace zx::test
