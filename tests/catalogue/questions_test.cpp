// The three one-key questions (faraday, gamma, chain): which words ask them
// and the unit each answer gives.
#include "catalogue/questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/unit_names.h"
#include "screen/keys.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

// Resolves words with scripted key presses in place of a user: AnsweringQuestions is given its
// keys in advance and lists in asked each question put to it. A letter is accepted in either case,
// and a key that matches no choice, Enter included, selects the default unit. The later tests
// check when a question is put at all.
TEST(Questions, EachKeyGivesItsUnitAndAnyOtherKeyTheDefault) {
  struct Case {
    const char* word;
    Key key;
    const char* unit;
  };
  // Alt+R is a different key from R, so it gives the default Gunter'sChain and not Ramden'sChain.
  const std::vector<Case> cases = {
      {"FARADAY", "C", "ChemicalFaraday"},
      {"faraday", "c", "ChemicalFaraday"},
      {"Faraday", "P", "PhysicalFaraday"},
      {"faraday", "1", "Carbon12Faraday"},
      {"faraday", kEnterKey, "Carbon12Faraday"},
      {"faraday", "x", "Carbon12Faraday"},
      {"faradays", "p", "PhysicalFaraday"},
      {"gamma", "C", "MagneticGamma"},
      {"gamma", "S", "MassGamma"},
      {"GAMMA", kEnterKey, "MassGamma"},
      {"chain", "R", "Ramden'sChain"},
      {"chains", "r", "Ramden'sChain"},
      {"chain", "G", "Gunter'sChain"},
      {"chain", specialKey(scan::F1), "Gunter'sChain"},
      {"faraday", kNoCharacterKey, "Carbon12Faraday"},
      {"gamma", specialKey(scan::ShiftTab), "MassGamma"},
      {"chain", specialKey(scan::alt('R')), "Gunter'sChain"},
  };
  for (const Case& k : cases) {
    test::AnsweringQuestions q({k.key});
    const UnitWord word = test::resolvedWord(q, k.word, 1);
    ASSERT_TRUE(word.unit.has_value()) << k.word;
    EXPECT_EQ(defaultCatalogue().unit(*word.unit).name, k.unit) << k.word << " answered " << k.key;
    // One question per word, even for a plural such as "chains".
    EXPECT_EQ(q.asked.size(), 1u) << k.word;
  }
}

TEST(Questions, AreAskedEveryTimeAndNotForOtherSpellings) {
  test::AnsweringQuestions q({"C", "S"});
  std::vector<std::string> found;
  for (const char* term : {"gamma", "Faraday12", "gammas", "GammaMagnetic"}) {
    const UnitWord word = test::resolvedWord(q, term, 2);
    found.push_back(word.unit ? defaultCatalogue().unit(*word.unit).name + Text(word.whatSuffix) : "(none)");
  }
  // Two keys serve four terms, because "Faraday12" and "GammaMagnetic" name their units outright.
  // The second gamma takes "S" and becomes MassGamma, so the first answer was not remembered. The
  // number part of 2 adds the "s".
  EXPECT_EQ(found, (std::vector<std::string>{"MagneticGammas", "Carbon12Faradays", "MassGammas", "MagneticGammas"}));
  EXPECT_EQ(q.asked, (std::vector<std::string>{"GAMMA", "GAMMA"}));
}

TEST(Questions, OnlyTheThreeWholeWordsAsk) {
  for (const char* word : {"faraday", "GAMMA", "Chain"}) EXPECT_NE(questionFor(word), nullptr) << word;
  // "faradays" asks nothing here though it does when resolved as a word: questionFor compares
  // whole words, so the plural ending has to be gone before it is called.
  for (const char* word : {"faradays", "gammamass", "chai", "", "Faraday12"})
    EXPECT_EQ(questionFor(word), nullptr) << word;
}

}  // namespace
}  // namespace zx
