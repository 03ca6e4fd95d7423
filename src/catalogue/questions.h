// The three one-key questions that settle an ambiguous unit name, and the
// way the name resolution asks them.
#pragma once

#include <array>
#include <string_view>

#include "text/cp437.h"

namespace zx {

struct QuestionAnswer {
  char key;  // upper case; 0 ends the list
  std::string_view unitName;
};

struct UnitQuestion {
  std::string_view word;  // the whole word that asks it, upper case
  std::string_view text;  // shown as it stands, trailing blanks included
  int answerColumn;       // the column of the default answer in the text
  std::array<QuestionAnswer, 2> answers;
  std::string_view defaultUnit;

  // The unit a key selects: a listed letter (either case) its unit, every
  // other key the default.
  std::string_view unitFor(std::string_view key) const;
};

// The whole words that ask, upper case: each asks one question.
inline constexpr std::array<std::string_view, 3> kAskingWords = {"FARADAY", "GAMMA", "CHAIN"};

// The question the whole word FARADAY, GAMMA or CHAIN (ignoring case) asks;
// nullptr for any other word.
const UnitQuestion* questionFor(std::string_view word);

// Whoever answers the questions: the cycle shows them and reads a key.
class UnitQuestions {
 public:
  virtual ~UnitQuestions() = default;
  // The key the user answered `question` with.
  virtual Text answer(const UnitQuestion& question) = 0;
};

}  // namespace zx
