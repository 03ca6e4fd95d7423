// Every built-in unit checked against independent reference figures
// (tests/catalogue/catalogue_reference.tsv): the value of one unit as loaded
// (1 / factor) must be the table's built-in value, which catches any slip in
// the records, and must lie within the stated deviation of the reference
// value; the exponents must be those of the reference's base units.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/exchange_rate.h"

namespace zx {
namespace {

struct ReferenceRow {
  int index = 0;
  std::string name;
  std::string referenceValue, builtinValue, deviation;  // "-" where nothing compares
  std::vector<std::string> exponents;
};

std::vector<ReferenceRow> readReference() {
  std::ifstream in(std::string(ZX_TEST_DATA) + "/catalogue/catalogue_reference.tsv");
  std::vector<ReferenceRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {  // the column names
      header = false;
      continue;
    }
    std::istringstream fields(line);
    ReferenceRow row;
    fields >> row.index >> row.name >> row.referenceValue >> row.builtinValue >> row.deviation;
    for (std::string e; fields >> e;) row.exponents.push_back(e);
    rows.push_back(row);
  }
  return rows;
}

bool comparable(const ReferenceRow& row) {
  return row.referenceValue != "-" && row.builtinValue != "-" && row.deviation != "-";
}

TEST(CatalogueReference, CoversEveryUnitInOrder) {
  const std::vector<ReferenceRow> rows = readReference();
  const UnitCatalogue c = buildCatalogue(kDefaultExchangeRate);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.unitCount()));
  int compared = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].index, static_cast<int>(i));
    EXPECT_EQ(rows[i].name, c.unit(static_cast<int>(i)).name);
    if (comparable(rows[i])) ++compared;
  }
  // Only the seven currency rows have nothing to compare.
  EXPECT_EQ(compared, 304 - 7);
}

TEST(CatalogueReference, EveryUnitHasItsBuiltInValueWithinItsDeviationOfTheReference) {
  const UnitCatalogue c = buildCatalogue(kDefaultExchangeRate);
  for (const ReferenceRow& row : readReference()) {
    if (!comparable(row)) continue;
    const UnitEntry& unit = c.unit(row.index);
    const double value = 1 / unit.factor;
    const double builtin = std::stod(row.builtinValue);
    const double reference = std::stod(row.referenceValue);
    const double deviation = std::stod(row.deviation);

    EXPECT_NEAR(value, builtin, 1e-12 * std::fabs(builtin)) << row.index << ' ' << row.name;
    // The stated deviation is rounded to three digits, and the reference
    // values are written to fifteen: allow for both.
    const double actual = std::fabs(value - reference) / std::fabs(reference);
    EXPECT_LE(actual, deviation * 1.005 + 5e-15) << row.index << ' ' << row.name;

    ASSERT_EQ(row.exponents.size(), 7u) << row.name;
    for (int j = 0; j < kDimensionCount; ++j) {
      EXPECT_EQ(unit.exponents[static_cast<std::size_t>(j)], std::stoi(row.exponents[static_cast<std::size_t>(j)]))
          << row.name << " dimension " << j;
    }
  }
}

TEST(CatalogueReference, TheMendedRowsMatchTheReferenceClosely) {
  const UnitCatalogue c = buildCatalogue(kDefaultExchangeRate);
  for (const ReferenceRow& row : readReference()) {
    if (row.name != "GramMetre" && row.name != "RefrigerationTon") continue;
    const double value = 1 / c.unit(row.index).factor;
    const double reference = std::stod(row.referenceValue);
    // The ISO British thermal unit of the catalogue is 4 parts in a million
    // above the international one.
    EXPECT_NEAR(value, reference, 5e-6 * reference) << row.name;
  }
}

}  // namespace
}  // namespace zx
