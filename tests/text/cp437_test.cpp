// Code page 437's plain ASCII stand-ins, for a terminal that shows ASCII only.
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace zx {
namespace {

TEST(AsciiStandIn, EveryCharacterHasOnePrintableAsciiCell) {
  for (int i = 0; i < 256; ++i) {
    const char ch = kAsciiStandIn[static_cast<std::size_t>(i)];
    EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << "character " << i;
    if (i >= 0x20 && i < 0x7F) {
      EXPECT_EQ(ch, static_cast<char>(i)) << "ASCII stands for itself";
    }
  }
}

TEST(AsciiStandIn, EachUpperCharacterByItsLook) {
  struct Case {
    const char* utf8;  // the characters as the screen shows them
    const char* ascii;
  };
  const Case cases[] = {
      {"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ", "CueaaaaceeeiiiAAEaAooouuyOU"},
      {"áíóúñÑ", "aiounN"},
      {"¢£¥₧ƒ", "cLYPf"},
      {"ª º ¿ ¡ « »", "a o ? ! < >"},
      {"│║─═", "||-="},
      {"┌┐└┘├┤┬┴┼╔╗╚╝╠╣╦╩╬╒╕╘╛╞╡╤╧╪╓╖╙╜╟╢╥╨╫", "++++++++++++++++++++++++++++++++++++"},
      {"░▒▓█▄▌▐▀■", ".:##_||\"#"},
      {"αßΓπΣσµτΦΘΩδ∞φε∩", "asGpSsutFOOd8fen"},
      {"≡±≥≤⌠⌡÷≈°∙·√ⁿ²", "=+><()/~o..vn2"},
      {"☺♦►◄↑↓→←▲▼⌂", "o*><^v><^v^"},
  };
  for (const Case& c : cases) {
    const Text cp = fromUtf8(c.utf8);
    std::string shown;
    for (unsigned char ch : cp) shown += kAsciiStandIn[ch];
    EXPECT_EQ(shown, c.ascii) << c.utf8;
  }
}

// Names are compared ignoring case with only a to z folded: for every pair
// of characters the comparison agrees with comparing the upper-cased texts,
// and so do the start and end tests on longer texts.
TEST(IgnoringCase, AgreesWithUpperCasedTextsForEveryPairOfCharacters) {
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; ++j) {
      const Text a = {'x', static_cast<char>(i)};
      const Text b = {'X', static_cast<char>(j)};
      ASSERT_EQ(equalsIgnoringCase(a, b), upperCased(a) == upperCased(b)) << i << " " << j;
    }
  }
  EXPECT_TRUE(startsWithIgnoringCase("KiloMetres", "KILO"));
  EXPECT_FALSE(startsWithIgnoringCase("Kilo", "KILOS"));
  EXPECT_TRUE(endsWithIgnoringCase("CubicFeet", "feet"));
  EXPECT_FALSE(endsWithIgnoringCase("[@", "{`"));
}

}  // namespace
}  // namespace zx
