// The command line: no argument for the screen, --help and --version, one
// conversion (`[--rate R] [--value] WHAT [TO]`) and a stream of conversions
// (`--to TARGET` or `--batch`, with `--rate` and `--value`).
//
// Arguments that begin with "--", or with "-" and a letter, are options,
// up to a "--", after which every argument is a WHAT or TO line; any other
// argument is one ("-40 F" is a temperature, not an option).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

struct CommandLine {
  enum class Form {
    Screen,   // no argument: the program on its screen (or as plain text)
    Help,
    Version,
    One,      // one conversion: what, and to when given
    StreamTo, // each input line a WHAT line converted to `target`
    Batch,    // each input line a WHAT line, a TAB and a TO line
    Usage,    // refused: `usageError` says why, naming the argument
  };
  Form form = Form::Screen;
  std::optional<std::string> rate;  // --rate, as given
  bool value = false;               // --value
  std::string what;
  std::optional<std::string> to;
  std::string target;  // --to
  std::string usageError;
};

CommandLine readCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace zx
