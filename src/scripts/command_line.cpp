// Reading the command line into one of its forms.
#include "scripts/command_line.h"

#include "text/escaped.h"

namespace zx {
namespace {

// A digit after the "-" makes no option, so "-40 F" stays an operand. A bare "--" counts as one,
// and the caller must test for it before it looks at names.
bool isOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char c = argument[1];
  return c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An argument named in a refusal: as given, its control characters shown as
// escapes so that none of them acts on the terminal.
std::string quoted(std::string_view argument) { return "\"" + escapeControls(argument) + "\""; }

// Starts from a fresh CommandLine, so no option read before the refusal reaches the caller.
CommandLine refused(std::string why) {
  CommandLine line;
  line.form = CommandLine::Form::Usage;
  line.usageError = std::move(why) + " (see zephalux --help)";
  return line;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  if (arguments.empty()) return line;
  // --help and --version stand alone.
  for (std::string_view alone : {"--help", "--version"}) {
    // Matched in first place alone: "--value --help" is refused as an unknown option.
    if (arguments[0] != alone) continue;
    if (arguments.size() > 1) return refused("takes no argument " + quoted(arguments[1]) + " after " + quoted(alone));
    line.form = alone == "--help" ? CommandLine::Form::Help : CommandLine::Form::Version;
    return line;
  }

  bool streamTo = false;
  bool batch = false;
  bool optionsEnded = false;
  std::vector<std::string_view> operands;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || !isOption(argument)) {
      if (argument == "-") return refused("takes no argument \"-\": standard input is read with --to or --batch");
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Without a "=" the name is the whole argument. The first "=" splits, so a value may hold more
    // of them.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (name == "--value" || name == "--batch") {
      if (equals != std::string_view::npos) return refused(std::string(name) + " takes no value: " + quoted(argument));
      (name == "--value" ? line.value : batch) = true;
      continue;
    }
    if (name == "--rate" || name == "--to") {
      std::string_view given;
      if (equals != std::string_view::npos) {
        given = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // Taken without a look at its form: "--rate --batch" sets the rate to "--batch" and starts
        // no batch. A repeated option keeps its last value.
        given = arguments[++i];
      } else {
        return refused(std::string(name) + " needs a value");
      }
      if (name == "--rate") {
        line.rate = std::string(given);
      } else {
        line.target = std::string(given);
        // A flag of its own, since "--to=" gives an empty target and still asks for the stream.
        streamTo = true;
      }
      continue;
    }
    return refused("takes no option " + quoted(argument));
  }

  // Checked after the loop, so the order of options and operands does not matter.
  if (streamTo && batch) return refused("takes either --to or --batch, not both");
  if (streamTo || batch) {
    if (!operands.empty()) {
      return refused("takes no argument " + quoted(operands[0]) + " with " + (batch ? "--batch" : "--to") +
                     ": the lines to convert come from standard input");
    }
    line.form = batch ? CommandLine::Form::Batch : CommandLine::Form::StreamTo;
    return line;
  }
  // Reached by "--value" or "--" alone; an empty argument list has already returned as the Screen
  // form.
  if (operands.empty()) return refused("needs a quantity to convert, or --to or --batch");
  if (operands.size() > 2) return refused("takes no argument " + quoted(operands[2]) + " after WHAT and TO");
  line.form = CommandLine::Form::One;
  line.what = std::string(operands[0]);
  // Left unset with one operand, which keeps a TO not given apart from an empty one.
  if (operands.size() == 2) line.to = std::string(operands[1]);
  return line;
}

}  // namespace zx
