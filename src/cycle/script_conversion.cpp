// One conversion for the script forms, step by step as the two prompts take
// their lines: the WHAT line's keywords, cleaning, split, temperature, query,
// sign, number part and unit parse; then the TO line's keywords and
// refusals, its parse, the dimension check, the cleaning and the result
// block. The calls into the analysis are all in convertLines, in the order
// the CONVERT WHAT? and CONVERT TO? steps make them.
#include "cycle/script_conversion.h"

#include <algorithm>

#include "analysis/conversion_state.h"
#include "analysis/dimensions.h"
#include "analysis/expression.h"
#include "analysis/unit_parser.h"
#include "cycle/line_rules.h"
#include "cycle/rate_screens.h"
#include "cycle/steps.h"
#include "cycle/to_line.h"
#include "cycle/what_read.h"
#include "numbers/fault.h"
#include "numbers/number_text.h"
#include "results/clean_result.h"
#include "results/show_result.h"
#include "results/temperature.h"
#include "screen/console.h"

namespace zx {
namespace {

// The questions of ambiguous names answered with their default (Enter), each
// noted with the units the other answers would have named.
class DefaultAnswers : public UnitQuestions {
 public:
  explicit DefaultAnswers(std::vector<Text>& notes) : notes_(notes) {}

  Text answer(const UnitQuestion& question) override {
    Text note = Text(question.word) + " is taken as " + Text(question.defaultUnit) + " (";
    int others = 0;
    for (const QuestionAnswer& a : question.answers) {
      if (a.key == 0) break;
      if (others++ > 0) note += " or ";
      note += a.unitName;
    }
    note += others > 1 ? " name the others)" : " names the other)";
    notes_.push_back(std::move(note));
    return "\r";
  }

 private:
  std::vector<Text>& notes_;
};

// A line as the line editor takes it from the keyboard: UTF-8 read as code
// page 437, without the characters the code page lacks and the control
// characters, which the editor does not take.
Text typedLine(std::string_view utf8) {
  // Printable ASCII, the usual line, is the same in both.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 32 && c < 127; })) return Text(utf8);
  Text line = fromUtf8(utf8);
  std::erase_if(line, [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
  return line;
}

// A field as readField gives it: without its leading and trailing blanks;
// nothing for a line with a comma, which the console refuses.
std::optional<Text> typedField(std::string_view utf8) {
  Text field = typedLine(utf8);
  if (field.find(',') != Text::npos) return std::nullopt;
  return Text(trimmed(field));
}

// The WHAT line as the input-error help and the messages show it: as
// typed, its underscores gone.
Text typedWhatLine(std::string_view utf8) {
  Text line = typedLine(utf8);
  removeUnderscores(line);
  return line;
}

constexpr std::string_view kRedoFromStart = "Redo from start";

Text quoted(std::string_view text) { return "\"" + Text(text) + "\""; }

const Text kTooLong = "longer than the " + std::to_string(kMaxLineLength) + " characters a line may have";

// The number of a 15-digit number text as the shortest text that reads
// back to it; a text beyond the largest double stands for `value` itself.
Text valueText(std::string_view numberText, double value) {
  try {
    return shortestText(textNumber(numberText));
  } catch (const Fault&) {
    return shortestText(value);
  }
}

std::optional<TemperatureScale> scaleNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    TemperatureScale scale;
  };
  static constexpr Named kNames[] = {
      {"C", TemperatureScale::Celsius},    {"CELSIUS", TemperatureScale::Celsius},
      {"K", TemperatureScale::Kelvin},     {"KELVIN", TemperatureScale::Kelvin},
      {"F", TemperatureScale::Fahrenheit}, {"FAHRENHEIT", TemperatureScale::Fahrenheit},
      {"R", TemperatureScale::Rankine},    {"RANKINE", TemperatureScale::Rankine},
  };
  for (const Named& n : kNames) {
    if (equalsIgnoringCase(name, n.name)) return n.scale;
  }
  return std::nullopt;
}

// The reply being made, its lines kept from one conversion to the next so
// that a stream's answers reuse their room.
class Reply {
 public:
  explicit Reply(ScriptReply& reply) : reply_(reply) {
    reply_.outcome = ScriptReply::Outcome::Answered;
    reply_.lines.clear();
    reply_.notes.clear();
  }
  void answered(std::string_view line) { one(ScriptReply::Outcome::Answered, line); }
  void answered(const ShownLines& lines, bool oneLine) {
    reply_.outcome = ScriptReply::Outcome::Answered;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (oneLine && i > 0) {
        Text& joined = reply_.lines.front();
        joined.erase(joined.find_last_not_of(' ') + 1);
        joined.append("; ").append(lines.text(i));
      } else {
        reply_.lines.emplace_back(lines.text(i));
      }
    }
  }
  void refused(std::string_view line) { one(ScriptReply::Outcome::Refused, line); }
  void refused(std::vector<Text> lines) {
    reply_.outcome = ScriptReply::Outcome::Refused;
    reply_.lines = std::move(lines);
  }
  void refused(const Refusal& refusal) { refused(refusal.lines); }
  void usage(std::string_view why) { one(ScriptReply::Outcome::Usage, why); }

 private:
  void one(ScriptReply::Outcome outcome, std::string_view line) {
    reply_.outcome = outcome;
    reply_.lines.resize(1);
    reply_.lines.front().assign(line);
  }
  ScriptReply& reply_;
};

// A WHAT line that ends in a temperature scale: the block, or the line of
// the scale the TO line names.
void temperatureLines(const ScriptAsk& ask, TemperatureScale typed, const Text& line, Reply& reply) {
  const TemperatureBlock block = convertTemperature(typed, line);
  if (block.refusal) return reply.refused(*block.refusal);
  if (!ask.to) {
    if (ask.valueOnly) return reply.usage("--value needs a TO line naming one temperature scale");
    return reply.answered(block.lines, ask.oneLine);
  }
  const std::optional<Text> field = typedField(*ask.to);
  const std::optional<TemperatureScale> wanted = field ? scaleNamed(*field) : std::nullopt;
  if (!wanted) {
    return reply.usage("a temperature converts to C, K, F, R, celsius, kelvin, fahrenheit or rankine, not " +
                       quoted(field ? *field : typedLine(*ask.to)));
  }
  const ScaleValue scale = temperatureIn(typed, line, *wanted);
  if (ask.valueOnly) return reply.answered(valueText(numberText(scale.value), scale.value));
  reply.answered(block.lines.text(scale.line));
}

// The TO line as the TO prompt takes it before the parse: false, with the
// reply made, for a field refused or no target at all; else the target
// (its underscores gone, cubic centimetres spelled out) in `line` and the
// field as typed in `typed`.
bool takeTarget(std::string_view to, Text& typed, Text& line, Reply& reply) {
  std::optional<Text> field = typedField(to);
  if (!field) return reply.refused(kRedoFromStart), false;
  line = std::move(*field);
  if (line.size() > kMaxLineLength) return reply.refused(kTooLong), false;
  switch (toLineKind(line)) {
    case ToLineKind::NumericPrefix: return reply.refused(kNumericPrefixRefusal), false;
    case ToLineKind::Sign: return reply.refused(kSignRefusal), false;
    case ToLineKind::Keyword:
      if (line.empty()) return reply.usage("the TO line is empty: at the CONVERT TO? prompt that reuses a target"), false;
      return reply.usage(quoted(line) + " is a keyword of the CONVERT TO? prompt, not a target"), false;
    case ToLineKind::Target: break;
  }
  typed = line;
  removeUnderscores(line);
  if (!line.empty() && line[0] == '?') return reply.usage(quoted(typed) + " is a query, not a target"), false;
  replaceCubicCentimetresAtStart(line);
  if (isToExitLine(line)) {
    return reply.usage(quoted(typed) + " ends the run at the CONVERT TO? prompt, not a target"), false;
  }
  return true;
}

// The TO line of a conversion whose WHAT line has been parsed into `cv`.
void targetLines(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& cv, const ScriptAsk& ask,
                 Reply& reply) {
  Text line;
  if (!takeTarget(*ask.to, cv.toUnitText, line, reply)) return;

  if (Refused refusal = parseInto(catalogue, questions, cv, line, ParseSide::To)) {
    return reply.refused(*refusal);
  }
  if (Refused refusal = checkDimensionBalance(catalogue, cv.dimensionBalance)) return reply.refused(*refusal);
  if (ask.valueOnly || ask.oneLine) {
    // The raw answer alone, as the block's x: line shows it: the unrounded
    // value's number text (the cleaning's first piece), a blank and the
    // target text.
    finishTargetText(cv, numberText(cv.quantity));
    if (ask.valueOnly) return reply.answered(valueText(cv.rawAnswerText, cv.quantity));
    return reply.answered(cv.rawAnswerText);
  }
  const ResultParts parts = cleanResult(cv.quantity, cv.currencyFlag);
  finishTargetText(cv, parts.resultText);
  Text answerText;
  ShownLines block;
  showResult(parts, cv, false, answerText, block);
  reply.answered(block, false);
}

// The WHAT line, then what it asks for.
void convertLines(const UnitCatalogue& catalogue, const ScriptAsk& ask, ConversionState& cv, ScriptReply& result) {
  Reply reply(result);
  DefaultAnswers questions(result.notes);
  Text line = typedLine(ask.what);
  if (line.size() > kMaxLineLength) return reply.refused(kTooLong);
  if (line.empty()) return reply.usage("the WHAT line is empty: at the CONVERT WHAT? prompt that reuses a line");
  if (line == "=" || isWhatKeyword(line)) {
    return reply.usage(quoted(line) + " is a keyword of the CONVERT WHAT? prompt, not a quantity to convert");
  }

  removeUnderscores(line);
  line = filterNumberPart(std::move(line));
  const std::size_t blank = line.empty() ? Text::npos : std::string_view(line).substr(0, line.size() - 1).find(' ');
  if (blank == Text::npos) return reply.refused(inputErrorHelp(typedWhatLine(ask.what)));
  cv.previousInput = line;
  cv.sourceUnitText.assign(line, blank + 1);
  cv.numberPartText.assign(line, 0, blank + 1);
  replaceCubicCentimetresAtEnd(line);

  if (std::optional<TemperatureScale> scale = temperatureEnding(line)) {
    return temperatureLines(ask, *scale, line, reply);
  }
  if (line[0] == '?') {
    if (ask.to) return reply.usage(quoted(typedWhatLine(ask.what)) + " is a query, which takes no TO line");
    if (ask.valueOnly) return reply.usage("--value has no value to give for a query");
    const DimensionalityReport report = reportDimensionality(catalogue, questions, cv, line);
    if (report.refusal) return reply.refused(*report.refusal);
    Text text;
    for (const Text& item : report.items) text += item;
    return reply.answered(text);
  }
  if (line[0] == '-') return reply.refused(kNegativeSignRefusal);

  NumberPart number = evaluateNumberPart(std::move(line));
  cv.quantity = number.quantity;
  if (cv.quantity == 0) {
    std::vector<Text> lines = number.refusal ? number.refusal->lines : std::vector<Text>();
    lines.insert(lines.end(), kZeroQuantityLines.begin(), kZeroQuantityLines.end());
    return reply.refused(std::move(lines));
  }
  line = std::move(number.line);
  const std::size_t unitPart = line.find(' ');
  line.erase(0, unitPart == Text::npos ? Text::npos : unitPart + 1);
  if (Refused refusal = parseInto(catalogue, questions, cv, line, ParseSide::What)) {
    return reply.refused(*refusal);
  }
  if (!ask.to) return reply.usage(quoted(typedWhatLine(ask.what)) + " needs a target: a TO line to convert it to");
  targetLines(catalogue, questions, cv, ask, reply);
}

// The record as a new one holds it, nothing kept from the conversion before;
// the texts a stream's every line makes keep their room.
void startAfresh(ConversionState& cv) {
  ConversionState fresh;
  for (auto text : {&ConversionState::numberPartText, &ConversionState::previousInput, &ConversionState::sourceUnitText,
                    &ConversionState::toUnitText, &ConversionState::rawAnswerText}) {
    (cv.*text).clear();
    fresh.*text = std::move(cv.*text);
  }
  cv = std::move(fresh);
}

}  // namespace

RateArgument exchangeRateArgument(std::string_view given) {
  RateArgument argument;
  const std::optional<Text> field = typedField(given);
  if (!field) {
    argument.why = "--rate " + quoted(typedLine(given)) + ": " + Text(kRedoFromStart);
    return argument;
  }
  const RateChoice choice = chooseExchangeRate(*field);
  if (choice.exits) {
    argument.why = "--rate " + quoted(*field) + ": that answer ends the run at the rate dialog; it is no rate";
    return argument;
  }
  argument.rate = choice.rate;
  if (choice.isDefault) argument.why = "--rate " + quoted(*field) + ": " + rateConfirmation(choice);
  return argument;
}

ScriptConversions::ScriptConversions(double exchangeRate) : catalogue_(buildCatalogue(exchangeRate)) {}

void ScriptConversions::checkTarget(std::string_view target, ScriptReply& reply) {
  Reply checked(reply);
  Text typed;
  Text line;
  takeTarget(target, typed, line, checked);
}

void ScriptConversions::convert(const ScriptAsk& ask, ScriptReply& reply) {
  try {
    startAfresh(state_);
    convertLines(catalogue_, ask, state_, reply);
  } catch (const Fault&) {
    reply.outcome = ScriptReply::Outcome::Refused;
    reply.lines.assign(1, Text(kFaultLine));
  }
}

}  // namespace zx
