// The parameters of a terminfo string filled in, as terminfo's own
// interpreter (tiparm) fills them in, for the forms the terminal types use:
// parameters pushed with %p1 and %p2, %i, constants (%{n}, %'c'), the
// arithmetic, bit, comparison and logic operators, variables %Pa to %Pz
// and %ga to %gz, conditions (%? %t %e %;), %% and the plain conversions
// %d, %o, %x and %X. Anything else (%c, %s, %l, widths and flags,
// variables that outlive the call, a string that pushes no parameter,
// a division by zero) is left to tiparm: `formatCapability` then adds
// nothing and returns false.
#pragma once

#include <string>
#include <string_view>

namespace zx {

// Appends `capability` with the parameters `a` and `b` filled in; false
// (and nothing appended) when the string uses a form not taken here.
bool formatCapability(std::string_view capability, int a, int b, std::string& out);

}  // namespace zx
