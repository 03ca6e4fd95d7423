// The run's state: what lives from start-up to the exit path.
#pragma once

#include "analysis/conversion_state.h"
#include "catalogue/catalogue.h"
#include "catalogue/exchange_rate.h"
#include "screen/console.h"
#include "cycle/console_questions.h"
#include "cycle/unit_words.h"
#include "results/result_parts.h"
#include "screen/line_aids.h"
#include "screen/shown_lines.h"

namespace zx {

enum class OutputMode { Unset, Brief, Verbose };

struct RunState {
  OutputMode mode = OutputMode::Unset;
  bool cycleCompletedMark = false;
  double exchangeRate = kDefaultExchangeRate;
  int currentRow = 0;  // the row below the TO line; follows the text area when it scrolls
  Text inputLine;      // the line under analysis at either prompt
  Text savedPreviousInput;
  Text recalledText;
  Text typedWhatLine;
  Text answerText;
  ResultParts resultParts;  // the last result's cleaned pieces; their room is kept for the next
  ShownLines resultLines;   // the last result block; its room is kept for the next
  LineHistory whatLines;  // the lines entered at CONVERT WHAT? and at CONVERT TO?
  LineHistory toLines;
};

// The records one run works on, passed to the cycle's steps.
struct Session {
  Console& console;
  ConsoleQuestions questions;  // the ambiguity questions, asked on the console
  RunState run;
  ConversionState conversion;
  UnitCatalogue catalogue;
  UnitWords unitWords{catalogue};  // what Tab completes at the prompts

  explicit Session(Console& c) : console(c), questions(c) {}
};

}  // namespace zx
