// One conversion for the script forms: a WHAT line and a TO line taken as
// the two prompts take them, through the same analysis (keywords, cleaning,
// split, number part, unit parse, dimension check, result), and what the
// screen shows for them returned as lines instead of drawn.
//
// Each conversion starts afresh: no earlier line, target or answer is kept,
// so the reuse keywords have nothing to reuse and are refused as no
// conversion, as are the modes, help, clear and exit keywords. An
// ambiguity question takes its default answer and says so in a note.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "analysis/conversion_state.h"
#include "catalogue/catalogue.h"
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

// The exchange rate given on the command line, taken as the start-up dialog
// takes its answer: refused with the dialog's reason (a comma, "Redo from
// start"; the exit answers), else the rate, with the dialog's confirmation
// as a note when the answer selected the default.
struct RateArgument {
  std::optional<double> rate;  // none: refused
  Text why;                    // the refusal, or the note; empty for a rate as typed
};
RateArgument exchangeRateArgument(std::string_view given);

// The conversions of one run of a script form, at one exchange rate.
class ScriptConversions {
 public:
  explicit ScriptConversions(double exchangeRate);
  // Whether `target`, a line as typed at CONVERT TO?, is a target at all,
  // whatever the WHAT line: an answer with no lines when it is, else its
  // refusal, as every conversion to it would get.
  void checkTarget(std::string_view target, ScriptReply& reply);
  // The reply to `ask`, made in `reply` (whose room a stream reuses).
  void convert(const ScriptAsk& ask, ScriptReply& reply);

 private:
  UnitCatalogue catalogue_;
  ConversionState state_;  // the record of the conversion under way
};

}  // namespace zx
