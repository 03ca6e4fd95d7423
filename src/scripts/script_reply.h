// What the script forms ask of one conversion and what they get back: the
// lines it shows, or its refusal, as values. The forms decide only where the
// lines go (standard output, standard error) and the exit status; what a
// line means and how it is shown is the conversion program's.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "text/cp437.h"

namespace zx {

// One conversion as a script asks for it. The texts are UTF-8, as they come
// from the command line or a stream.
struct ScriptAsk {
  std::string_view what;               // a line as typed at CONVERT WHAT?
  std::optional<std::string_view> to;  // a line as typed at CONVERT TO?, if one was given
  bool valueOnly = false;              // only the converted value, as a number other programs read
  bool oneLine = false;                // a stream's answer: exactly one line
};

struct ScriptReply {
  enum class Outcome {
    Answered,  // `lines` is the answer
    Refused,   // `lines` is what the screen shows to refuse the line
    Usage,     // not a conversion at all (a keyword, a missing target): one line saying why
  };
  Outcome outcome = Outcome::Answered;
  std::vector<Text> lines;  // code page 437
  std::vector<Text> notes;  // said beside an answer: the unit taken for an ambiguous name
};

// Whoever runs a conversion for the script forms.
class ScriptConverter {
 public:
  virtual ~ScriptConverter() = default;
  virtual ScriptReply convert(const ScriptAsk& ask) = 0;
};

}  // namespace zx
