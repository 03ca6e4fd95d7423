// The one-key questions for the three names that mean different units in
// different trades: faraday, gamma and chain. The question is asked every
// time such a word is resolved; every key is an answer, and a key that is
// not one of the listed letters selects the default, which the question
// shows at its end.
#include "catalogue/questions.h"

#include <cstdint>

#include "catalogue/name_hash.h"

namespace zx {

namespace {

constexpr std::string_view kFaradayText =
    "Based on `12carbon'│`Chemical'│`Physical' (1│C│P)? 1                            "_cp;
constexpr std::string_view kGammaText =
    "Based on `masS'│`magnetiC' (S│C)? S                                            "_cp;
constexpr std::string_view kChainText =
    "Based on Gunter's (surveyor)│Ramden's (engineer) (G│R)? G                     "_cp;
static_assert(kFaradayText.size() == 80 && kGammaText.size() == 79 && kChainText.size() == 78);

constexpr std::array<UnitQuestion, 3> kQuestions = {{
    {kAskingWords[0], kFaradayText, 52, {{{'C', "ChemicalFaraday"}, {'P', "PhysicalFaraday"}}}, "Carbon12Faraday"},
    {kAskingWords[1], kGammaText, 35, {{{'C', "MagneticGamma"}, {0, {}}}}, "MassGamma"},
    {kAskingWords[2], kChainText, 57, {{{'R', "Ramden'sChain"}, {0, {}}}}, "Gunter'sChain"},
}};

}  // namespace

std::string_view UnitQuestion::unitFor(std::string_view key) const {
  const Text pressed = upperCased(key);
  std::string_view unit = defaultUnit;
  for (const QuestionAnswer& a : answers) {
    if (a.key != 0 && pressed.size() == 1 && pressed[0] == a.key) unit = a.unitName;
  }
  return unit;
}

// The lengths of the words that ask.
constexpr NameLengths kAskingLengths = [] {
  NameLengths lengths;
  for (const UnitQuestion& q : kQuestions) lengths.add(q.word);
  return lengths;
}();

const UnitQuestion* questionFor(std::string_view word) {
  if (!kAskingLengths.has(word.size())) return nullptr;
  const UnitQuestion* question = nullptr;
  for (const UnitQuestion& q : kQuestions) {
    if (equalsIgnoringCase(word, q.word)) question = &q;
  }
  return question;
}

}  // namespace zx
