// The unit catalogue: seven base dimensions, 32 metric-prefix spellings and
// 304 units, loaded once per run from the built-in records and constant
// afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/name_hash.h"
#include "text/cp437.h"

namespace zx {

// Exponents in the fixed order DISTANCE, MASS, TIME, ANGLE, SOLIDANGLE,
// QUANTITY, CURRENCY.
inline constexpr int kDimensionCount = 7;
using DimensionVector = std::array<std::int16_t, kDimensionCount>;

struct UnitEntry {
  Text name;
  double factor = 0;  // how many of this unit make one coherent base quantity
  DimensionVector exponents{};
};

struct PrefixEntry {
  Text spelling;
  double value = 0;  // the power of ten the prefix stands for
  std::int16_t length = 0;
};

inline constexpr int kPrefixCount = 32;
inline constexpr int kUnitCount = 304;

using PrefixTable = std::array<PrefixEntry, kPrefixCount>;

struct DirectNames;  // the words that name a unit as they stand (aliases.h)

struct UnitCatalogue {
  std::array<Text, kDimensionCount> dimensionNames;
  PrefixTable prefixes;
  std::vector<UnitEntry> units;  // kUnitCount rows in record order

  const Text& dimensionName(int i) const { return dimensionNames.at(i); }
  const PrefixEntry& prefix(int i) const { return prefixes.at(i); }
  const UnitEntry& unit(int i) const { return units.at(i); }
  int unitCount() const { return static_cast<int>(units.size()); }

  // The index of the unit whose name equals `name` ignoring case, if any;
  // `hash` is the name's caselessHash where the caller has it already.
  std::optional<int> findUnit(std::string_view name) const { return findUnit(name, caselessHash(name)); }
  std::optional<int> findUnit(std::string_view name, std::uint32_t hash) const;

  // The unit indices by the hash of their names, for findUnit; made once
  // by buildCatalogue. 1024 slots, more than three for each of the 304 units,
  // keep the ways short.
  NameSlots<1024> nameSlots;

  // For each letter (either case), the prefixes whose spelling begins with
  // it, a bit for each index; the last entry for every other character.
  // Made by buildCatalogue from the prefixes (see prefixStartsOf).
  std::array<std::uint32_t, 27> prefixStarts{};

  // The words that name one of the units as they stand (made when the
  // program is compiled, for the records' units in their order): set by
  // buildCatalogue. Without them every word takes the whole way.
  const DirectNames* directNames = nullptr;
};

// The entry of UnitCatalogue::prefixStarts for a character.
constexpr std::size_t prefixStartOf(char c) {
  const unsigned letter = (static_cast<unsigned char>(c) | 0x20u) - unsigned{'a'};
  return letter < 26 ? letter : 26;
}
static_assert(kPrefixCount <= 32, "a bit for each prefix");

// The prefixes by the characters they begin with, for prefixStarts.
std::array<std::uint32_t, 27> prefixStartsOf(const PrefixTable& prefixes);

// Builds the catalogue from the built-in records, pricing the currency units
// by `exchangeRate`.
UnitCatalogue buildCatalogue(double exchangeRate);

}  // namespace zx
