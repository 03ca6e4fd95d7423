// The one-key questions for the three names that mean different units in
// different trades: faraday, gamma and chain. The question is asked every
// time such a word is resolved; every key is an answer, and a key that is
// not one of the listed letters selects the default, which the question
// shows at its end.
#include "catalogue/questions.h"

#include <array>

#include "console/console.h"

namespace zx {

namespace {

struct Answer {
  char key;  // upper case
  std::string_view unitName;
};

struct Question {
  std::string_view word;   // the whole word that asks it, upper case
  std::string_view text;   // written as it stands, trailing blanks included
  int answerColumn;        // the column of the default answer in the text
  std::array<Answer, 2> answers;  // the listed keys; key 0 ends the list
  std::string_view defaultUnit;
};

constexpr std::string_view kFaradayText =
    "Based on `12carbon'│`Chemical'│`Physical' (1│C│P)? 1                            "_cp;
constexpr std::string_view kGammaText =
    "Based on `masS'│`magnetiC' (S│C)? S                                            "_cp;
constexpr std::string_view kChainText =
    "Based on Gunter's (surveyor)│Ramden's (engineer) (G│R)? G                     "_cp;
static_assert(kFaradayText.size() == 80 && kGammaText.size() == 79 && kChainText.size() == 78);

constexpr std::array<Question, 3> kQuestions = {{
    {"FARADAY", kFaradayText, 52, {{{'C', "ChemicalFaraday"}, {'P', "PhysicalFaraday"}}}, "Carbon12Faraday"},
    {"GAMMA", kGammaText, 35, {{{'C', "MagneticGamma"}, {0, {}}}}, "MassGamma"},
    {"CHAIN", kChainText, 57, {{{'R', "Ramden'sChain"}, {0, {}}}}, "Gunter'sChain"},
}};

}  // namespace

std::optional<std::string_view> askWhichUnit(Console& console, std::string_view word) {
  const Question* question = nullptr;
  for (const Question& q : kQuestions) {
    if (equalsIgnoringCase(word, q.word)) question = &q;
  }
  if (question == nullptr) return std::nullopt;

  console.setColour(15, 1);
  console.locate(std::nullopt, std::nullopt, true, 0, 7);
  console.write(question->text);
  // The row the question stands on: a text that ended in column 80 has
  // moved the cursor to the start of the next row (row 25 never moves on).
  int questionRow = console.cursorRow();
  if (console.cursorColumn() == 1 && questionRow != kRows) --questionRow;
  console.locate(questionRow, question->answerColumn);

  const Key key = console.waitKey();  // not echoed
  console.setColour(14, 1);
  const Text pressed = upperCased(key);
  std::string_view unit = question->defaultUnit;
  for (const Answer& answer : question->answers) {
    if (answer.key != 0 && pressed.size() == 1 && pressed[0] == answer.key) unit = answer.unitName;
  }
  console.locate(questionRow, 1);
  return unit;
}

}  // namespace zx
