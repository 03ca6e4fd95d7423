// Unit-name normalisation and aliases: typed words with the number part
// they stand behind, resolved to a unit and its spellings; the target
// spelling rule; the long prefix names.
#include "catalogue/unit_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/aliases.h"
#include "numbers/number_text.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

struct WordCase {
  const char* typed;
  const char* numberPart;
  const char* unit;  // catalogue name, or nullptr when nothing is found
  const char* term;  // the term afterwards
  const char* spelling;
  const char* whatSuffix;
  const char* typedSuffix;
  bool irregular;
  bool currency;
};

// What resolveUnitWord makes of one typed word as the first try of a term.
void expectResolution(const WordCase& k) {
  test::AnsweringQuestions q;  // no answers: a question here fails the test
  const UnitWord s = test::resolvedWord(q, k.typed, textNumber(k.numberPart));
  SCOPED_TRACE(std::string(k.typed) + " after " + k.numberPart);
  if (k.unit == nullptr) {
    EXPECT_EQ(s.unit, std::nullopt);
  } else {
    ASSERT_TRUE(s.unit.has_value());
    EXPECT_EQ(defaultCatalogue().unit(*s.unit).name, k.unit);
  }
  EXPECT_EQ(s.term, k.term);
  EXPECT_EQ(s.unitSpelling, k.spelling);
  EXPECT_EQ(s.whatSuffix, k.whatSuffix);
  EXPECT_EQ(s.typedSuffix, k.typedSuffix);
  EXPECT_EQ(s.irregularSpelling, k.irregular);
  EXPECT_EQ(s.currencyFlag, k.currency);
  EXPECT_TRUE(q.asked.empty());
}

TEST(ResolveUnitWord, PluralsAndIrregularSpellings) {
  const std::vector<WordCase> cases = {
      // typed, number, unit, term, spelling, what, typed, irregular, currency
      {"feet", "5 ", "Ft", "Ft", "Feet", "", "", true, false},
      {"foot", "1 ", "Ft", "Ft", "Ft", "", "", true, false},
      {"ft", "5 ", "Ft", "ft", "Feet", "", "", true, false},
      {"ft", "1 ", "Ft", "ft", "Ft", "", "", false, false},
      {"inches", "12 ", "In", "In", "Inches", "", "", true, false},
      {"inch", "1 ", "In", "In", "In", "", "", false, false},
      {"inches", "1 ", "In", "In", "In", "", "", false, false},
      {"Centuries", "3 ", "Century", "Century", "Centuries", "", "", true, false},
      {"century", "3 ", "Century", "century", "Centuries", "", "", true, false},
      {"newtons", "2 ", "Newton", "newton", "Newton", "s", "s", false, false},
      {"newton", "2 ", "Newton", "newton", "Newton", "s", "s", false, false},
      {"newtons", "0.5 ", "Newton", "newton", "Newton", "", "", false, false},
      {"newtons", "1 ", "Newton", "newton", "Newton", "", "", false, false},
      {"newtons", "(1+1) ", "Newton", "newton", "Newton", "", "", false, false},
      {"NEWTONS.", "1 ", "Newton", "NEWTON", "Newton", "", "", false, false},
      {"hertz", "5 ", "Hertz", "hertz", "Hertz", "", "", true, false},
      {"Hz", "5 ", "Hertz", "Hertz", "Hertz", "", "", true, false},
      {"lux", "1 ", "Lux", "lux", "Lux", "", "", true, false},
      {"siemens", "5 ", "Siemens", "Siemens", "Siemens", "", "", true, false},
      {"UnifiedAtomicMass", "5 ", "UnifiedAtomicMass", "UnifiedAtomicMass", "UnifiedAtomicMass", "", "", true, false},
      {"gammamass", "5 ", "MassGamma", "MassGamma", "MassGamma", "s", "s", false, false},
      // Gauss is its own plural on both lines.
      {"GAUSS", "5 ", "Gauss", "GAUSS", "Gauss", "", "", true, false},
      {"gausses", "5 ", "Gauss", "gauss", "Gauss", "", "", true, false},
      {"gauss", "1 ", "Gauss", "gauss", "Gauss", "", "", true, false},
      // A miss keeps its rewriting for the prefix search.
      {"kilometres", "5 ", nullptr, "kilometre", "", "s", "s", false, false},
      {"metre", "5 ", "Metre", "metre", "Metre", "s", "s", false, false},
      {"foobars", "3 ", nullptr, "foobar", "", "s", "s", false, false},
      {"KG", "1 ", nullptr, "KiloGram", "", "", "", false, false},
      {"kgs", "2 ", nullptr, "KiloGram", "", "s", "s", false, false},
  };
  for (const WordCase& k : cases) expectResolution(k);
}

TEST(ResolveUnitWord, NationalWordsRewritingRulesAndAliases) {
  const std::vector<WordCase> cases = {
      {"lb", "1 ", "Pound", "Pound", "Pound", "", "", false, false},
      {"lbs", "2 ", "Pound", "Pound", "Pound", "s", "s", false, false},
      {"TroyLb", "1 ", "TroyPound", "TroyPound", "TroyPound", "", "", false, false},
      {"cuyd", "1 ", "CubicYard", "CubicYard", "CubicYard", "", "", false, false},
      {"CuFt", "2 ", "CubicFt", "CubicFt", "CubicFeet", "", "", true, false},
      {"sqm", "1 ", "SquareMetre", "SquareMetre", "SquareMetre", "", "", false, false},
      {"SqIn", "1 ", "SquareIn", "SquareIn", "SquareIn", "", "", false, false},
      {"CanQt", "1 ", "CanQuart", "CanQuart", "CanQuart", "", "", false, false},
      {"SiderealDa", "1 ", "SiderealDay", "SiderealDay", "SiderealDay", "", "", false, false},
      {"Sidereal_Da", "1 ", "SiderealDay", "SiderealDay", "SiderealDay", "", "", false, false},
      {"AmericanGallons", "5 ", "UsGallon", "UsGallon", "UsGallon", "s", "s", false, false},
      {"GallonUS", "1 ", "UsGallon", "UsGallon", "UsGallon", "", "", false, false},
      {"GallonUSA", "1 ", "UsGallon", "UsGallon", "UsGallon", "", "", false, false},
      {"U.S.A.Gallon", "1 ", "UsGallon", "UsGallon", "UsGallon", "", "", false, false},
      {"BritishGallon", "1 ", "UkGallon", "UkGallon", "UkGallon", "", "", false, false},
      {"CanadianGallon", "1 ", "CanGallon", "CanGallon", "CanGallon", "", "", false, false},
      {"psi", "1 ", "PoundsPerSquareInch", "PoundsPerSquareInch", "PoundsPerSquareInch", "", "", false, false},
      {"impgal", "1 ", "ImpGallon", "ImpGallon", "ImpGallon", "", "", false, false},
      {"BTUS", "2 ", "BritishThermalUnit", "BritishThermalUnit", "BritishThermalUnit", "s", "s", false, false},
      {"12CarbonFaraday", "1 ", "Carbon12Faraday", "Carbon12Faraday", "Carbon12Faraday", "", "", false, false},
      {"12cFaraday", "1 ", "Carbon12Faraday", "Carbon12Faraday", "Carbon12Faraday", "", "", false, false},
      {"Faraday12Carbon", "1 ", "Carbon12Faraday", "Carbon12Faraday", "Carbon12Faraday", "", "", false, false},
      {"Faraday12", "1 ", "Carbon12Faraday", "Carbon12Faraday", "Carbon12Faraday", "", "", false, false},
      {"BdFt", "2 ", "BoardFt", "BoardFt", "BoardFeet", "", "", true, false},
      {"FtUS", "1 ", "UsSurveyFt", "UsSurveyFt", "UsSurveyFt", "", "", true, false},
      {"APGR", "1 ", "Grain", "Grain", "Grain", "", "", false, false},
      // Money: "|" stands for the cent sign.
      {"$", "5 ", "UsDollar", "UsDollar", "UsDollar", "s", "s", false, true},
      {"US$", "1 ", "UsDollar", "UsDollar", "UsDollar", "", "", false, true},
      {"DollarsUS", "1 ", "UsDollar", "UsDollar", "UsDollar", "", "", false, true},
      {"|", "1 ", "UsCent", "UsCent", "UsCent", "", "", false, true},
      {"US|", "1 ", "UsCent", "UsCent", "UsCent", "", "", false, true},
      {"cent", "1 ", "CanCent", "CanCent", "CanCent", "", "", false, true},
      {"|SCAN", "1 ", "CanCent", "CanCent", "CanCent", "", "", false, true},
      {"OC", "1 ", "OtherCurrency", "OtherCurrency", "OtherCurrency", "", "", false, true},
      {"OtherCurrency", "1 ", "OtherCurrency", "OtherCurrency", "OtherCurrency", "", "", false, false},
  };
  for (const WordCase& k : cases) expectResolution(k);
}

TEST(ResolveUnitWord, NamesTheRewritingHidesAreFoundAsTyped) {
  const std::vector<WordCase> cases = {
      {"stokes", "5 ", "Stokes", "Stokes", "Stokes", "", "", true, false},
      {"stokes", "0.5 ", "Stokes", "Stokes", "Stokes", "", "", true, false},
      {"calories", "5 ", "Calorie", "Calorie", "Calorie", "s", "s", false, false},
      {"Calorie", "1 ", "Calorie", "Calorie", "Calorie", "", "", false, false},
      {"BritishThermalUnits", "2 ", "BritishThermalUnit", "BritishThermalUnit", "BritishThermalUnit", "s", "s", false,
       false},
      {"BritishThermalUnit", "1 ", "BritishThermalUnit", "BritishThermalUnit", "BritishThermalUnit", "", "", false,
       false},
      {"Curie", "1 ", "Curie", "Curie", "Curie", "", "", false, false},
      {"curies", "2 ", "Curie", "Curie", "Curie", "s", "s", false, false},
      {"CUnit", "1 ", "CUnit", "CUnit", "CUnit", "", "", false, false},
      {"lambda", "1 ", "Lambda", "Lambda", "Lambda", "", "", false, false},
      {"Stilbs", "3 ", "Stilb", "Stilb", "Stilb", "s", "s", false, false},
      {"PoundsPerSquareInch", "1 ", "PoundsPerSquareInch", "PoundsPerSquareInch", "PoundsPerSquareInch", "", "", false,
       false},
      {"EmuRes", "1 ", "EmuRes", "EmuRes", "EmuRes", "", "", true, false},
      {"esures", "2 ", "EsuRes", "EsuRes", "EsuRes", "", "", true, false},
      {"S", "1 ", "Siemens", "Siemens", "Siemens", "", "", true, false},
      {"LBF", "2 ", "PoundForce", "PoundForce", "PoundForce", "s", "s", false, false},
      {"|CANS", "1 ", "CanCent", "CanCent", "CanCent", "", "", false, true},
      // Still nothing: the prefix search goes on with the rewritten word.
      {"kilostokes", "5 ", nullptr, "kilostoke", "", "s", "s", false, false},
  };
  for (const WordCase& k : cases) expectResolution(k);
}

TEST(ResolveUnitWord, AnEarlierTryOfTheTermKeepsItsTypedEndingAboveOne) {
  test::AnsweringQuestions q;
  // The "s" a term lost before its prefix was taken off is the TO ending of
  // what is left of it, when the number part is above 1.
  EXPECT_EQ(test::resolvedWord(q, "foo", 2, "s").typedSuffix, "s");
  EXPECT_EQ(test::resolvedWord(q, "foo", 1, "s").typedSuffix, "");
}

// Every unit name and alias key, and forms of them a user might type,
// resolve alike with and without the table of the words that name a unit
// as they stand: the table only takes a shorter way.
TEST(ResolveUnitWord, TheDirectNamesResolveAsTheWholeWayDoes) {
  const UnitCatalogue& direct = defaultCatalogue();
  ASSERT_NE(direct.directNames, nullptr);
  UnitCatalogue wholeWay = direct;
  wholeWay.directNames = nullptr;
  std::vector<std::string> words;
  for (const UnitEntry& unit : direct.units) words.push_back(unit.name);
  for (std::string_view key : aliasKeys()) words.emplace_back(key);
  // Words the rewriting rules replace whole, or in part.
  for (const char* word : {"Foot", "FEET", "Inch", "LB", "QT", "PT", "PK", "WK", "MO", "DA", "DY", "CU", "SQ", "SqFt",
                           "CuFt", "TroyLb", "SiderealDa", "UsQt"}) {
    words.emplace_back(word);
  }
  std::size_t found = 0;
  for (const std::string& word : words) {
    std::string lower = word;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const std::string& typed : {word, lower, lower + "s", word + "es", "k" + lower, word + "."}) {
      for (const double value : {0.5, 1.0, 2.0}) {
        for (const char* earlierEnding : {"", "s"}) {
          SCOPED_TRACE(typed + " after " + std::to_string(value) + ", ending " + earlierEnding);
          test::AnsweringQuestions q1({"C"});
          test::AnsweringQuestions q2({"C"});
          UnitWord a;
          UnitWord b;
          a.typedSuffix = earlierEnding;
          b.typedSuffix = earlierEnding;
          resolveUnitWord(direct, q1, value, typed, a);
          resolveUnitWord(wholeWay, q2, value, typed, b);
          ASSERT_EQ(a.unit, b.unit);
          EXPECT_EQ(a.term, b.term);
          EXPECT_EQ(a.unitSpelling, b.unitSpelling);
          EXPECT_EQ(a.whatSuffix, b.whatSuffix);
          EXPECT_EQ(a.typedSuffix, b.typedSuffix);
          EXPECT_EQ(a.irregularSpelling, b.irregularSpelling);
          EXPECT_EQ(a.currencyFlag, b.currencyFlag);
          EXPECT_EQ(q1.asked, q2.asked);
          if (a.unit) ++found;
        }
      }
    }
  }
  // Nearly every name and key names a unit written as it is.
  EXPECT_GT(found, words.size() * 2 * 6);
}

TEST(DirectNames, HoldTheNamesThatNeedNoRewritingAndNoneThatDo) {
  const DirectNames& names = builtInDirectNames();
  const auto unitOf = [&](std::string_view word) -> std::string {
    const DirectName* d = findDirectName(names, word);
    return d == nullptr ? "-" : defaultCatalogue().unit(d->unit).name;
  };
  EXPECT_EQ(unitOf("Mile"), "Mile");
  EXPECT_EQ(unitOf("HECTARE"), "Hectare");
  EXPECT_EQ(unitOf("btu"), "BritishThermalUnit");  // an alias key
  EXPECT_EQ(unitOf("m"), "Metre");
  EXPECT_EQ(unitOf("gauss"), "Gauss");  // a key that keeps the word
  // Words a rule replaces whole: what they become is the same however
  // they are typed.
  EXPECT_EQ(unitOf("foot"), "Ft");
  EXPECT_EQ(unitOf("FEET"), "Ft");
  EXPECT_EQ(unitOf("Inch"), "In");
  EXPECT_EQ(unitOf("lb"), "Pound");
  // Asked, rewritten in part, holding a national word or an underscore, or
  // a key whose unit is none: none of them.
  for (const char* word : {"Faraday", "Chain", "SqFt", "TroyLb", "UsaGallon", "Mi_le", "KG", "Miles", "xyzzy"}) {
    EXPECT_EQ(unitOf(word), "-") << word;
  }
}

struct TargetCase {
  const char* text;
  double quantity;
  bool irregularBefore;
  const char* pendingBefore;
  const char* textAfter;
  const char* pendingAfter;
  bool irregularAfter;
};

TEST(ApplyTargetSpelling, OneWordTargetsAgreeWithTheValue) {
  const std::vector<TargetCase> cases = {
      // text, quantity, irregular, pending -> text, pending, irregular
      {"Feet", 1, false, "", "Foot", "", true},
      {"Ft", 0.5, false, "", "Foot", "", true},
      {"Ft", 3, false, "", "Feet", "", true},
      {"foot", 3, false, "", "Feet", "", true},
      {"BoardFt", 2, false, "", "BoardFeet", "", true},
      {"BoardFeet", 1, false, "", "BoardFoot", "", true},
      {"CubicFoot", 2, false, "", "CubicFeet", "", true},
      {"SquareFeet", 0.5, false, "", "SquareFoot", "", true},
      {"In", 12, false, "", "Inches", "", true},
      {"In", 12, true, "", "In", "", true},  // no pending "s": stays
      {"Ins", 2, true, "", "Inches", "", true},
      {"In", 1, false, "", "Inch", "", true},
      {"Century", 3, false, "", "Centuries", "", true},
      {"Century", 1, false, "", "Century", "", false},
      {"Metre", 1000, false, "", "Metre", "s", false},
      {"Metre", 1, false, "s", "Metre", "", false},
      {"KiloMetre", 0.5, false, "s", "KiloMetre", "", false},
      {"Metres", 2, true, "", "Metres", "", true},
      // Just above 1: singular in single precision, plural in double.
      {"Metre", 1.000000000001, false, "s", "Metre", "s", false},
      {"Ft", 1.000000000001, false, "", "Feet", "", true},
      // Only a target of one word is respelled.
      {"Feet PER Hour", 1, false, "", "Feet PER Hour", "", false},
      {"KiloFeet", 1, false, "", "KiloFeet", "", false},
  };
  for (const TargetCase& k : cases) {
    Text text = k.text;
    std::string_view pendingSuffix = k.pendingBefore;
    bool irregularSpelling = k.irregularBefore;
    applyTargetSpelling({text, pendingSuffix, irregularSpelling}, k.quantity);
    SCOPED_TRACE(std::string(k.text) + " at " + std::to_string(k.quantity));
    EXPECT_EQ(text, k.textAfter);
    EXPECT_EQ(pendingSuffix, k.pendingAfter);
    EXPECT_EQ(irregularSpelling, k.irregularAfter);
  }
}

}  // namespace
}  // namespace zx
