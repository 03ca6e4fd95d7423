// The words Tab completes at the prompts.
#include "cycle/unit_words.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zx {
namespace {

std::vector<std::string_view> wordsBeginning(std::string_view start) {
  UnitWords words(test::defaultCatalogue());
  std::vector<std::string_view> out;
  words.wordsBeginning(start, out);
  return out;
}

using Words = std::vector<std::string_view>;

TEST(UnitWords, PrefixesThenUnitsThenAliasKeysEachOnceIgnoringCase) {
  // "mi" is also an alias key (Mile), after the short prefix spelling.
  EXPECT_EQ(wordsBeginning("mi"), (Words{"Milli", "mi", "Micro", "MicroIn", "Micron", "Mil", "Mile", "Millennium",
                                         "Minute", "MinuteSidereal", "MILLENNIA", "MIN", "MINSID"}));
  EXPECT_EQ(wordsBeginning("USG"), (Words{"UsGallon", "UsGill", "USGAL"}));
  // The unit Gauss and the alias key GAUSS are one word.
  EXPECT_EQ(wordsBeginning("gau"), (Words{"Gauss"}));
  EXPECT_EQ(wordsBeginning("$"), (Words{"$", "$SUS", "$US", "$CAN", "$SCAN"}));
  EXPECT_TRUE(wordsBeginning("zz").empty());
}

}  // namespace
}  // namespace zx
