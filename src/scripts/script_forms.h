// The two forms scripts use: one conversion from the command line, and a
// stream of conversions, one input line each.
//
// One conversion: the answer's lines on standard output (status 0); a
// refused line's lines on standard error (status 1); a line that is no
// conversion, a keyword say, one line on standard error (status 2).
//
// A stream: exactly one output line per input line, in order; a refused
// line gives an empty output line in its place and one line on standard
// error naming its number. Status 1 when any line was refused, else 0.
//
// Either way a failed write to standard output gives one line on standard
// error and status 1.
#pragma once

#include <optional>
#include <string_view>

#include "cycle/script_conversion.h"
#include "scripts/script_streams.h"

namespace zx {

int runOneConversion(ScriptConversions& conversions, const ScriptAsk& ask, ScriptOutput& output);

struct StreamForm {
  std::optional<std::string_view> target;  // --to: every line converted to it; else --batch
  bool valueOnly = false;
};

int runStream(ScriptConversions& conversions, const StreamForm& form, LineReader& input, ScriptOutput& output);

}  // namespace zx
