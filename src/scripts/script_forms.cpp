// Running the script forms: asking the conversions, and putting their lines
// on standard output or standard error.
#include "scripts/script_forms.h"

#include <cstring>
#include <string>

namespace zx {
namespace {

// Both forms hand a ScriptAsk to the conversions and route the ScriptReply by its outcome: answers
// to standard output, refusals and notes to standard error. A single run maps the outcome to its
// exit status; a stream repeats the exchange for each input line and remembers whether anything
// failed. Answers are held in ScriptOutput, so output.error() is conclusive only after the last
// flush, and a write failure then replaces the status.
constexpr std::string_view kProgram = "zephalux: ";

// The status of a run whose output failed: one line says so.
int outputFailed(ScriptOutput& output) {
  output.note(std::string(kProgram) + "cannot write to standard output: " + std::strerror(output.error()));
  return 1;
}

}  // namespace

int runOneConversion(ScriptConversions& conversions, const ScriptAsk& ask, ScriptOutput& output) {
  ScriptReply reply;
  conversions.convert(ask, reply);
  int status = 0;
  switch (reply.outcome) {
    case ScriptReply::Outcome::Answered:
      for (const Text& note : reply.notes) output.note(Text(kProgram) + note);
      for (const Text& line : reply.lines) output.line(line);
      break;
    case ScriptReply::Outcome::Refused:
      for (const Text& note : reply.notes) output.note(Text(kProgram) + note);
      // Sent without the program's name, unlike notes and usage lines.
      for (const Text& line : reply.lines) output.note(line);
      status = 1;
      break;
    case ScriptReply::Outcome::Usage:
      for (const Text& line : reply.lines) output.note(Text(kProgram) + line);
      status = 2;
      break;
  }
  output.flush();
  return output.error() != 0 ? outputFailed(output) : status;
}

int runStream(ScriptConversions& conversions, const StreamForm& form, LineReader& input, ScriptOutput& output) {
  bool anyRefused = false;
  std::string_view line;
  ScriptReply reply;
  for (unsigned long number = 1;; ++number) {
    const LineReader::Got got = input.next(line);
    if (got == LineReader::Got::End || got == LineReader::Got::Error) {
      if (got == LineReader::Got::Error) {
        output.note(std::string(kProgram) + "cannot read standard input: " + std::strerror(input.error()));
        anyRefused = true;
      }
      break;
    }
    // With a fixed target TABs are not looked for, so they reach the conversion as part of the
    // line.
    const std::size_t tab = form.target ? std::string_view::npos : line.find('\t');
    if (got == LineReader::Got::TooLong) {
      reply.outcome = ScriptReply::Outcome::Refused;
      reply.lines.assign(1, "longer than any line a conversion takes");
      // The reply is reused and convert() is skipped here, so notes left from an earlier line
      // would be printed again.
      reply.notes.clear();
    } else if (tab != std::string_view::npos && line.find('\t', tab + 1) != std::string_view::npos) {
      reply.outcome = ScriptReply::Outcome::Refused;
      reply.lines.assign(1, "more than one TAB: a line is a WHAT line, a TAB and a TO line");
      reply.notes.clear();
    } else {
      ScriptAsk ask;
      ask.valueOnly = form.valueOnly;
      ask.oneLine = true;
      if (form.target) {
        ask.what = line;
        ask.to = form.target;
      } else if (tab != std::string_view::npos) {
        // "5 km\tmi" has its TAB at 4, giving "5 km" and "mi"; a TAB at the end gives an empty
        // target, not an absent one.
        ask.what = line.substr(0, tab);
        ask.to = line.substr(tab + 1);
      } else {
        ask.what = line;
      }
      conversions.convert(ask, reply);
    }
    const auto where = [&] { return std::string(kProgram) + "line " + std::to_string(number) + ": "; };
    for (const Text& note : reply.notes) output.note(where() + note);
    if (reply.outcome == ScriptReply::Outcome::Answered) {
      output.line(reply.lines.empty() ? Text() : reply.lines.front());
    } else {
      anyRefused = true;
      // The empty line keeps later answers level with their input lines. It comes before the note,
      // whose flush sends it first.
      output.line("");
      output.note(where() + (reply.lines.empty() ? Text() : reply.lines.front()));
    }
    // The answer goes out before the program waits for the next line.
    if (!input.lineAtHand()) output.flush();
    if (output.error() != 0) return outputFailed(output);
  }
  // Also reached after a read error, so answers already held still go out.
  output.flush();
  if (output.error() != 0) return outputFailed(output);
  return anyRefused ? 1 : 0;
}

}  // namespace zx
