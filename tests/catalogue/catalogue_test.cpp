// The loaded catalogue: its counts, sample rows typed from the unit table,
// the currency rows at two rates and the lookup by name.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "catalogue/exchange_rate.h"
#include "numbers/number_text.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

// Checks the built catalogue from several sides: counts and sample rows against figures typed
// here, every number against a second reading of its record's text, and the lookups by name and by
// first letter. Tests that don't vary the currency rate share defaultCatalogue(); the others build
// a catalogue of their own. Rows are addressed by index, so the indices written here hold only
// while the records keep their order. unitNamed throws on an unknown name, so a misspelt one ends
// the test, and its reference must not outlive the catalogue.
const UnitEntry& unitNamed(const UnitCatalogue& c, std::string_view name) {
  std::optional<int> i = c.findUnit(name);
  if (!i) throw std::runtime_error("no unit " + std::string(name));
  return c.unit(*i);
}

TEST(Catalogue, HoldsSevenDimensionsThirtyTwoPrefixesAndThreeHundredFourUnits) {
  const UnitCatalogue& c = defaultCatalogue();
  EXPECT_EQ(c.dimensionNames.size(), 7u);
  EXPECT_EQ(c.prefixes.size(), 32u);
  EXPECT_EQ(c.unitCount(), 304);
  const std::vector<std::string> names = {"DISTANCE", "MASS", "TIME", "ANGLE", "SOLIDANGLE", "QUANTITY", "CURRENCY"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.dimensionName(i), names[static_cast<std::size_t>(i)]);
  // The length is a field of its own in each record, so it could drift from the spelling it
  // measures.
  for (const PrefixEntry& p : c.prefixes) {
    EXPECT_EQ(static_cast<std::size_t>(p.length), p.spelling.size()) << p.spelling;
  }
}

// The factor is how many of the unit make up one base unit: 3.28 Ft to the metre, 2.78e-4 Hour to
// the second. The exponents follow the order of the dimension names above.
struct UnitRow {
  int index;
  const char* name;
  double factor;
  DimensionVector exponents;
};

TEST(Catalogue, RowsAreAsTheUnitTableGivesThem) {
  const std::vector<UnitRow> rows = {
      {0, "Acre", 2.47105407259363812302686332303e-4, {2, 0, 0, 0, 0, 0, 0}},
      {2, "Ampere", 1, {0, 0, -1, 0, 0, 1, 0}},
      {18, "BritishThermalUnit", 9.4781339449889105832843629746175e-4, {2, 1, -2, 0, 0, 0, 0}},
      {76, "Ft", 3.28083989501312335958005249343, {1, 0, 0, 0, 0, 0, 0}},
      {105, "Hertz", .15915492554255118342827985674783, {0, 0, -1, 1, 0, 0, 0}},
      {110, "Hour", 2.77777777777777777777777777778e-4, {0, 0, 1, 0, 0, 0, 0}},
      {204, "Sphere", 7.957747154594775e-2, {0, 0, 0, 0, 1, 0, 0}},
      {274, "Us$", 1.0, {0, 0, 0, 0, 0, 0, 1}},
      {303, "Yard", 1.09361329833770778652668416447, {1, 0, 0, 0, 0, 0, 0}},
  };
  const UnitCatalogue& c = defaultCatalogue();
  for (const UnitRow& row : rows) {
    const UnitEntry& u = c.unit(row.index);
    EXPECT_EQ(u.name, row.name);
    // This allows a few units in the last place; the bit-for-bit comparison is made from the
    // record text further down.
    EXPECT_DOUBLE_EQ(u.factor, row.factor) << row.name;
    EXPECT_EQ(u.exponents, row.exponents) << row.name;
  }
}

// A record's fields as the text gives them, without the blanks around them.
std::vector<std::string> fieldsOf(std::string_view record) {
  std::vector<std::string> fields;
  std::string field;
  // The loop runs one step past the end so that the last field is closed like those before it; the
  // end test comes first, so that step reads no character. "Exa, 1e18, 3" gives three fields, and
  // an empty record gives one empty field.
  for (std::size_t i = 0; i <= record.size(); ++i) {
    if (i == record.size() || record[i] == ',') {
      const std::size_t first = field.find_first_not_of(" \t");
      const std::size_t last = field.find_last_not_of(" \t");
      fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
      field.clear();
    } else {
      field += record[i];
    }
  }
  return fields;
}

// Comparing bit patterns also tells 0.0 from -0.0, which == on doubles would not.
std::uint64_t bits(double x) { return test::bitsOf(x); }

TEST(Catalogue, EveryNumberIsTheOneReadingItsRecordsTextAtRunTimeGives) {
  // The records' values are made while the program is compiled; each must
  // be the double that textNumber reads from its field, bit for bit, and
  // each text and whole number the field's own.
  const UnitCatalogue c = buildCatalogue(2.5);
  // The first record holds the highest indices, not counts: 6, 31 and 303 stand for 7 dimensions,
  // 32 prefixes and 304 units. The prefixes follow from record 1, the dimension names are record
  // 33 and unit 0 is record 34, which is where the offsets below come from.
  const std::vector<std::string> bounds = fieldsOf(catalogueRecords[0]);
  EXPECT_EQ(bounds, (std::vector<std::string>{"6", "31", "303"}));
  for (int i = 0; i < kPrefixCount; ++i) {
    const std::vector<std::string> f = fieldsOf(catalogueRecords[static_cast<std::size_t>(1 + i)]);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(c.prefix(i).spelling, f[0]);
    EXPECT_EQ(bits(c.prefix(i).value), bits(textNumber(f[1]))) << f[1];
    EXPECT_EQ(c.prefix(i).length, toInt16(textNumber(f[2]))) << f[0];
  }
  const std::vector<std::string> names = fieldsOf(catalogueRecords[1 + kPrefixCount]);
  ASSERT_EQ(names.size(), 7u);
  for (int j = 0; j < kDimensionCount; ++j) EXPECT_EQ(c.dimensionName(j), names[static_cast<std::size_t>(j)]);
  for (int i = 0; i < kUnitCount; ++i) {
    const std::vector<std::string> f = fieldsOf(catalogueRecords[static_cast<std::size_t>(2 + kPrefixCount + i)]);
    ASSERT_EQ(f.size(), 9u);
    const UnitEntry& u = c.unit(i);
    EXPECT_EQ(u.name, f[0]);
    // The compiled value is compared here rather than u.factor, because c was built at a rate of
    // 2.5 and its currency factors no longer match their records.
    EXPECT_EQ(bits(catalogueRecordValues.units[static_cast<std::size_t>(i)].factor), bits(textNumber(f[1]))) << f[0];
    // The currency units alone take their factors from the rate.
    UnitEntry asRead{u.name, textNumber(f[1]), u.exponents};
    // The factor just read goes through the same rule, so one comparison serves every row: CanCent
    // becomes 250, while Yard keeps what its record says.
    applyCurrencyRule(asRead, 2.5);
    EXPECT_EQ(bits(u.factor), bits(asRead.factor)) << f[0];
    for (int j = 0; j < kDimensionCount; ++j) {
      EXPECT_EQ(u.exponents[static_cast<std::size_t>(j)], toInt16(textNumber(f[static_cast<std::size_t>(2 + j)])))
          << f[0];
    }
  }
}

TEST(Catalogue, TheTwoMendedRowsAreAGramPerMetreAndAPower) {
  const UnitCatalogue& c = defaultCatalogue();
  const UnitEntry& gramMetre = c.unit(97);
  EXPECT_EQ(gramMetre.name, "GramMetre");
  // One kilogram per metre is 1000 grams per metre, hence the factor and the -1 for distance.
  EXPECT_EQ(gramMetre.factor, 1000);
  EXPECT_EQ(gramMetre.exponents, (DimensionVector{-1, 1, 0, 0, 0, 0, 0}));

  // 12000 BritishThermalUnit per Hour from the catalogue's own rows.
  const UnitEntry& ton = c.unit(189);
  EXPECT_EQ(ton.name, "RefrigerationTon");
  EXPECT_EQ(ton.exponents, unitNamed(c, "Watt").exponents);
  // Factors are inverse to the size of a unit, so the 12000 and the Hour factor go below the line:
  // 9.478e-4 / (12000 * 2.778e-4) is about 2.843e-4, whose inverse is the 3516.87 watts checked
  // below.
  const double fromRows = unitNamed(c, "BritishThermalUnit").factor / (12000 * unitNamed(c, "Hour").factor);
  EXPECT_NEAR(ton.factor, fromRows, 1e-15 * fromRows);
  EXPECT_NEAR(1 / ton.factor, 3516.8666666666667, 1e-9);
}

TEST(Catalogue, PrefixesRunFromExaToAtto) {
  const UnitCatalogue& c = defaultCatalogue();
  EXPECT_EQ(c.prefix(0).spelling, "Exa");
  EXPECT_EQ(c.prefix(0).value, 1e18);
  EXPECT_EQ(c.prefix(0).length, 3);
  EXPECT_EQ(c.prefix(21).spelling, "mi");
  EXPECT_EQ(c.prefix(21).value, 1e-3);
  EXPECT_EQ(c.prefix(31).spelling, "a");
  EXPECT_EQ(c.prefix(31).value, 1e-18);
  EXPECT_EQ(c.prefix(31).length, 1);
  // A bare "m" must not be a prefix; the short spelling for 1e-3 is "mi".
  for (const PrefixEntry& p : c.prefixes) EXPECT_NE(p.spelling, "m");
}

TEST(Catalogue, PrefixStartsHoldEachPrefixUnderItsFirstLetterInEitherCase) {
  const UnitCatalogue& c = test::defaultCatalogue();
  // The stored table must be what the prefixes themselves give, so a change to one without the
  // other fails here.
  EXPECT_EQ(c.prefixStarts, prefixStartsOf(c.prefixes));
  for (std::size_t i = 0; i < c.prefixes.size(); ++i) {
    const char first = c.prefixes[i].spelling[0];
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      // Each slot is a set of bits with bit i standing for prefix i. Exa is prefix 0, so bit 0 is
      // set under 'e' and under no other letter.
      const bool under = (c.prefixStarts[prefixStartOf(letter)] >> i & 1) != 0;
      // Setting 0x20 turns an ASCII capital into its small letter, so 'E' (0x45) compares as 'e'
      // (0x65).
      EXPECT_EQ(under, (first | 0x20) == letter) << c.prefixes[i].spelling << " under " << letter;
      EXPECT_EQ(prefixStartOf(letter), prefixStartOf(static_cast<char>(letter - 'a' + 'A')));
    }
  }
  EXPECT_EQ(c.prefixStarts[26], 0u);  // every prefix begins with a letter
  // '@', '[', '`' and '{' sit just outside the two ASCII letter ranges, where a wrong bound would
  // show; '\xe6' is negative where char is signed. All share the slot after the 26 letters.
  for (const char other : {'1', '$', '_', '[', '`', '@', '{', '\xe6'}) EXPECT_EQ(prefixStartOf(other), 26u) << other;
}

TEST(Catalogue, CurrencyRowsArePricedByTheRate) {
  struct Case {
    double rate;
    double dollar, cent, other;
  };
  for (const Case& k : {Case{1.344, 1.344, 134.4, 1.344}, Case{1.5, 1.5, 150, 1.5}}) {
    const UnitCatalogue c = buildCatalogue(k.rate);
    EXPECT_DOUBLE_EQ(unitNamed(c, "CanDollar").factor, k.dollar) << k.rate;
    EXPECT_DOUBLE_EQ(unitNamed(c, "CanCent").factor, k.cent) << k.rate;
    EXPECT_DOUBLE_EQ(unitNamed(c, "OtherCurrency").factor, k.other) << k.rate;
    // The US units are compared exactly, since no rate may touch them.
    EXPECT_EQ(unitNamed(c, "UsDollar").factor, 1.0);
    EXPECT_EQ(unitNamed(c, "Cent").factor, 100.0);
    EXPECT_EQ(unitNamed(c, "CanCent").exponents, (DimensionVector{0, 0, 0, 0, 0, 0, 1}));
  }
}

TEST(Catalogue, FindUnitIgnoresCaseAndWantsTheWholeName) {
  const UnitCatalogue& c = defaultCatalogue();
  EXPECT_EQ(c.findUnit("acre"), 0);
  EXPECT_EQ(c.findUnit("YARD"), 303);
  EXPECT_EQ(c.findUnit("gunter'schain"), 101);
  EXPECT_EQ(c.findUnit("us$"), 274);
  // Neither a shortened name nor a plural matches: findUnit takes off no endings, so a caller must
  // do that first.
  EXPECT_EQ(c.findUnit("Yar"), std::nullopt);
  EXPECT_EQ(c.findUnit("Yards"), std::nullopt);
  EXPECT_EQ(c.findUnit(""), std::nullopt);
}

TEST(Catalogue, UnitNamesAreUniqueIgnoringCaseAndFitNineteenCharacters) {
  const UnitCatalogue& c = defaultCatalogue();
  for (int i = 0; i < c.unitCount(); ++i) {
    // If two names differed only in case, the lookup could return just one index for both, and the
    // other row would fail.
    EXPECT_EQ(c.findUnit(c.unit(i).name), i) << c.unit(i).name;
    EXPECT_LE(c.unit(i).name.size(), 19u);
  }
}

}  // namespace
}  // namespace zx
