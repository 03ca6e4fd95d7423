// The catalogue's quick filters for name lookups.
#include "catalogue/name_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace zx {
namespace {

// Exercises the filters that can rule a word out before a full lookup, and the hash that ignores
// case. NameLengths remembers lengths alone, up to 63, and NameShapes pairs a length with a first
// character, so a positive answer from either proves no match.
TEST(NameLengths, HoldsTheLengthsOfTheNamesAddedAndNoOthers) {
  NameLengths lengths;
  lengths.add("GAMMA");
  lengths.add("CHAIN");
  lengths.add(std::string(63, 'X'));
  NameLengths more;
  more.add("FARADAY");
  lengths.add(more);
  for (std::size_t n : {5u, 7u, 63u}) EXPECT_TRUE(lengths.has(n)) << n;
  for (std::size_t n : {0u, 1u, 4u, 6u, 8u, 62u, 64u, 65u, 1000u}) EXPECT_FALSE(lengths.has(n)) << n;
}

TEST(NameLengths, RefusesANameTooLongForItsBits) {
  NameLengths lengths;
  EXPECT_ANY_THROW(lengths.add(std::string(64, 'X')));
}

TEST(NameShapes, MayHoldAWordOnlyOfTheLengthAndFirstCharacterOfANameAdded) {
  NameShapes shapes;
  shapes.add("FEET");
  shapes.add("IN");
  shapes.add("$US");
  // "Fxxx" and "#xy" were never added yet pass: only a false answer is conclusive.
  for (const char* word : {"FEET", "feet", "Fxxx", "IN", "in", "iX", "$US", "#xy"}) {
    EXPECT_TRUE(shapes.mayHold(word)) << word;
  }
  for (const char* word : {"", "FEE", "FEETS", "Gxxx", "ON", "I", "INS", "$U", "Metre"}) {
    EXPECT_FALSE(shapes.mayHold(word)) << word;
  }
  // Asking about an overlong word is allowed and gives false, while adding one throws.
  EXPECT_FALSE(shapes.mayHold(std::string(40, 'F')));
}

TEST(NameShapes, RefusesAnEmptyNameOrOneTooLong) {
  NameShapes shapes;
  EXPECT_ANY_THROW(shapes.add(""));
  EXPECT_ANY_THROW(shapes.add(std::string(32, 'X')));
}

TEST(CaselessHash, NamesEqualIgnoringCaseHashAlike) {
  EXPECT_EQ(caselessHash("Faraday"), caselessHash("FARADAY"));
  // This holds for the pair shown; unequal names may still share a hash.
  EXPECT_NE(caselessHash("FARADAY"), caselessHash("FARADAYS"));
}

TEST(CaselessHash, IsMadeACharacterAtATimeFromItsStart) {
  std::uint32_t hash = kCaselessHashStart;
  // The step folds case itself, so mixed-case input can be hashed as it is read.
  for (char c : std::string_view("Faraday12")) hash = caselessHashStep(hash, c);
  EXPECT_EQ(hash, caselessHash("FARADAY12"));
  EXPECT_EQ(caselessHash(""), kCaselessHashStart);
}

}  // namespace
}  // namespace zx
