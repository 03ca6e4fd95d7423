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

#include "catalogue/catalogue.h"
#include "scripts/script_reply.h"

namespace zx {

// The exchange rate given on the command line, taken as the start-up dialog
// takes its answer: refused with the dialog's reason (a comma, "Redo from
// start"; the exit answers), else the rate, with the dialog's confirmation
// as a note when the answer selected the default.
struct RateArgument {
  std::optional<double> rate;  // none: refused
  Text why;                    // the refusal, or the note; empty for a rate as typed
};
RateArgument exchangeRateArgument(std::string_view given);

class ScriptConversions : public ScriptConverter {
 public:
  explicit ScriptConversions(double exchangeRate);
  ScriptReply convert(const ScriptAsk& ask) override;

 private:
  UnitCatalogue catalogue_;
};

}  // namespace zx
