// Loading the unit catalogue from the built-in records' values, and the
// lookup of a unit by name.
#include "catalogue/catalogue.h"

#include "catalogue/aliases.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/exchange_rate.h"

namespace zx {

std::optional<int> UnitCatalogue::findUnit(std::string_view name, std::uint32_t hash) const {
  const int at =
      nameSlots.find(hash, [&](int i) { return equalsIgnoringCase(name, units[static_cast<std::size_t>(i)].name); });
  if (at < 0) return std::nullopt;
  return at;
}

std::array<std::uint32_t, 27> prefixStartsOf(const PrefixTable& prefixes) {
  std::array<std::uint32_t, 27> starts{};
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    if (!prefixes[i].spelling.empty()) starts[prefixStartOf(prefixes[i].spelling[0])] |= std::uint32_t{1} << i;
  }
  return starts;
}

UnitCatalogue buildCatalogue(double exchangeRate) {
  // The records were read while the program was compiled; what is left is
  // to make the texts and to price the currency units by the run's rate.
  const CatalogueRecordValues& records = catalogueRecordValues;
  UnitCatalogue catalogue;
  for (std::size_t i = 0; i < catalogue.prefixes.size(); ++i) {
    const RecordPrefix& p = records.prefixes[i];
    catalogue.prefixes[i] = PrefixEntry{Text(p.spelling), p.value, p.length};
  }
  catalogue.prefixStarts = prefixStartsOf(catalogue.prefixes);
  for (std::size_t i = 0; i < catalogue.dimensionNames.size(); ++i) {
    catalogue.dimensionNames[i] = Text(records.dimensionNames[i]);
  }
  catalogue.units.reserve(records.units.size());
  for (const RecordUnit& u : records.units) {
    UnitEntry& unit = catalogue.units.emplace_back(UnitEntry{Text(u.name), u.factor, u.exponents});
    applyCurrencyRule(unit, exchangeRate);
  }
  catalogue.nameSlots = records.unitNameSlots;
  catalogue.directNames = &builtInDirectNames();
  return catalogue;
}

}  // namespace zx
