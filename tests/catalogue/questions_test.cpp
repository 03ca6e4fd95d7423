// The three one-key questions (faraday, gamma, chain): the answer each key
// gives, the question row and its colours, where the cursor waits, and that
// the key is not echoed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/exchange_rate.h"
#include "catalogue/unit_names.h"
#include "console/console.h"
#include "console/fault.h"
#include "console/keyboard.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

// Gives one key per wait and notes how the screen stood while it waited.
class WatchingKeyboard : public Keyboard {
 public:
  explicit WatchingKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
  Key waitKey(const Screen& screen) override {
    if (next_ >= keys_.size()) throw RunEnded{RunEnded::Reason::KeysExhausted};
    seen.push_back(screen.cursor);
    return keys_[next_++];
  }
  std::vector<Cursor> seen;

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

struct Asked {
  Screen screen;
  WatchingKeyboard keys;
  Console console{screen, keys};
  ConversionState state;
  std::optional<int> unit;

  Asked(const char* word, std::vector<Key> keyList, int row = 10, int column = 1) : keys(std::move(keyList)) {
    console.locate(row, column, false, 6, 7);
    state.numberPartText = "1 ";
    state.term = word;
    unit = resolveUnitWord(console, defaultCatalogue(), state);
  }
  std::string unitName() const { return unit ? defaultCatalogue().unit(*unit).name : "(none)"; }
  std::string row(int n) const { return test::rstrip(screen.rowText(n)); }
};

const std::string kFaraday = "Based on `12carbon'│`Chemical'│`Physical' (1│C│P)? 1";
const std::string kGamma = "Based on `masS'│`magnetiC' (S│C)? S";
const std::string kChain = "Based on Gunter's (surveyor)│Ramden's (engineer) (G│R)? G";

TEST(Questions, EachKeyGivesItsUnitAndAnyOtherKeyTheDefault) {
  struct Case {
    const char* word;
    Key key;
    const char* unit;
  };
  const std::vector<Case> cases = {
      {"FARADAY", "C", "ChemicalFaraday"},     {"faraday", "c", "ChemicalFaraday"},
      {"Faraday", "P", "PhysicalFaraday"},     {"faraday", "1", "Carbon12Faraday"},
      {"faraday", kEnterKey, "Carbon12Faraday"}, {"faraday", "x", "Carbon12Faraday"},
      {"faradays", "p", "PhysicalFaraday"},    {"gamma", "C", "MagneticGamma"},
      {"gamma", "S", "MassGamma"},             {"GAMMA", kEnterKey, "MassGamma"},
      {"chain", "R", "Ramden'sChain"},         {"chains", "r", "Ramden'sChain"},
      {"chain", "G", "Gunter'sChain"},         {"chain", specialKey(scan::F1), "Gunter'sChain"},
      {"faraday", kNoCharacterKey, "Carbon12Faraday"}, {"gamma", specialKey(scan::ShiftTab), "MassGamma"},
      {"chain", specialKey(scan::alt('R')), "Gunter'sChain"},
  };
  for (const Case& k : cases) {
    Asked a(k.word, {k.key});
    EXPECT_EQ(a.unitName(), k.unit) << k.word << " answered " << k.key;
    EXPECT_EQ(a.keys.seen.size(), 1u) << k.word;
  }
}

TEST(Questions, QuestionRowColoursAndCursor) {
  struct Case {
    const char* word;
    const std::string& text;
    int length;
    int answerColumn;
  };
  for (const Case& k : {Case{"faraday", kFaraday, 80, 52}, Case{"gamma", kGamma, 79, 35}, Case{"chain", kChain, 78, 57}}) {
    Asked a(k.word, {"Z"});
    SCOPED_TRACE(k.word);
    // The question stands on the cursor's row, the key not echoed; it and
    // its trailing blanks are bright white on blue.
    EXPECT_EQ(a.row(10), k.text);
    const std::string colours = a.screen.rowColours(10);
    EXPECT_EQ(colours, std::string(static_cast<std::size_t>(k.length), 'F') +
                           std::string(static_cast<std::size_t>(80 - k.length), 'E'));
    EXPECT_EQ(a.screen.cell(10, 1).bg, 1);
    EXPECT_EQ(a.row(11), "");
    // The key was awaited on the default answer with the block cursor.
    ASSERT_EQ(a.keys.seen.size(), 1u);
    const Cursor& waiting = a.keys.seen[0];
    EXPECT_EQ(waiting.row, 10);
    EXPECT_EQ(waiting.column, k.answerColumn);
    EXPECT_TRUE(waiting.visible);
    EXPECT_EQ(waiting.startLine, 0);
    EXPECT_EQ(waiting.stopLine, 7);
    // Afterwards: column 1 of the question row, yellow on blue.
    EXPECT_EQ(a.screen.cursor.row, 10);
    EXPECT_EQ(a.screen.cursor.column, 1);
    EXPECT_EQ(a.screen.fg, 14);
    EXPECT_EQ(a.screen.bg, 1);
  }
}

TEST(Questions, AQuestionThatDoesNotFitStartsOnTheNextRow) {
  Asked a("chain", {"R"}, 10, 30);
  EXPECT_EQ(a.row(10), "");
  EXPECT_EQ(a.row(11), kChain);
  EXPECT_EQ(a.keys.seen.at(0).row, 11);
  EXPECT_EQ(a.keys.seen.at(0).column, 57);
  EXPECT_EQ(a.screen.cursor.row, 11);
  EXPECT_EQ(a.screen.cursor.column, 1);
}

TEST(Questions, AFullWidthQuestionOnTheLastTextRowScrollsUp) {
  Asked a("faraday", {"C"}, 24, 1);
  EXPECT_EQ(a.row(23), kFaraday);
  EXPECT_EQ(a.row(24), "");
  EXPECT_EQ(a.keys.seen.at(0).row, 23);
  EXPECT_EQ(a.keys.seen.at(0).column, 52);
  EXPECT_EQ(a.screen.cursor.row, 23);
  EXPECT_EQ(a.unitName(), "ChemicalFaraday");
}

TEST(Questions, AreAskedEveryTimeAndNotForOtherSpellings) {
  test::TestConsole t("CS");
  ConversionState s;
  s.numberPartText = "2 ";
  std::vector<std::string> found;
  for (const char* word : {"gamma", "Faraday12", "gammas", "GammaMagnetic"}) {
    s.term = word;
    std::optional<int> unit = resolveUnitWord(t.console, defaultCatalogue(), s);
    found.push_back(unit ? defaultCatalogue().unit(*unit).name + s.whatSuffix : "(none)");
  }
  EXPECT_EQ(found, (std::vector<std::string>{"MagneticGammas", "Carbon12Faradays", "MassGammas", "MagneticGammas"}));
  EXPECT_EQ(t.keys.remaining(), 0u);
}

}  // namespace
}  // namespace zx
