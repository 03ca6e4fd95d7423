// The faults that end a conversion cycle through the fault trap, and the
// outcomes that end a run from the keyboard side.
//
// A Fault is the arithmetic and console fault: a non-finite result, a
// value too small for a double, a division by zero, a 16-bit conversion out of range, a row or column off the
// grid. It is the one exception thrown inside a cycle; the cycle loop catches
// it and runs the fault trap.
//
// RunEnded is thrown by a keyboard when no more keys can come: the scripted
// keys ran out, the terminal went away, or the user interrupted the program.
// It is never caught inside the cycle; it ends the run.
#pragma once

#include <cfloat>
#include <cmath>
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

// A value that must be finite and either 0 or at least the smallest normal
// double in magnitude, or the fault. Below that a double keeps fewer than
// its 15 digits (and 0 itself is what an underflow leaves of a non-zero
// value, which the caller tells apart): a result built on it would show
// noise as digits.
inline double checkedNormal(double v) {
  checkedValue(v);
  if (v != 0 && std::fabs(v) < DBL_MIN) throw Fault("underflow");
  return v;
}

// The result of an operation on non-zero operands, which cannot be 0
// unless it underflowed.
inline double checkedNonZero(double v) {
  if (v == 0) throw Fault("underflow");
  return checkedNormal(v);
}

}  // namespace zx
