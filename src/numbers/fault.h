// The faults that end a conversion cycle through the fault trap, and the
// outcomes that end a run from the keyboard side.
//
// A Fault is the arithmetic and console fault: a non-finite result, a
// division by zero, a 16-bit conversion out of range, a row or column off the
// grid. It is the one exception thrown inside a cycle; the cycle loop catches
// it and runs the fault trap.
//
// RunEnded is thrown by a keyboard when no more keys can come: the scripted
// keys ran out, the terminal went away, or the user interrupted the program.
// It is never caught inside the cycle; it ends the run.
#pragma once

#include <stdexcept>
#include <string>

namespace zx {

struct Fault : std::runtime_error {
  explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

struct RunEnded {
  enum class Reason { KeysExhausted, EndOfInput, HangUp, Interrupt, Terminate };
  Reason reason;
};

// A double that must be finite, or the overflow fault.
inline double checkedValue(double v) {
  if (!(v - v == 0.0)) throw Fault("overflow");
  return v;
}

}  // namespace zx
