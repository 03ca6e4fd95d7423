// The built-in catalogue records, in the order the catalogue reads them,
// and their values, read from them while the program is compiled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/name_hash.h"
#include "catalogue/record_texts.h"

namespace zx {


extern const std::array<std::string_view, kCatalogueRecordCount> catalogueRecords;

struct RecordPrefix {
  std::string_view spelling;
  double value = 0;
  std::int16_t length = 0;
};

struct RecordUnit {
  std::string_view name;
  double factor = 0;  // as the record gives it, before the currency rule
  DimensionVector exponents{};
};

// The records' fields as numbers and texts (the texts lie in the records),
// the numbers the doubles that reading their texts at run time gives.
struct CatalogueRecordValues {
  int lastDimension = 0, lastPrefix = 0, lastUnit = 0;  // the bounds record
  std::array<RecordPrefix, kPrefixCount> prefixes{};
  std::array<std::string_view, kDimensionCount> dimensionNames{};
  std::array<RecordUnit, kUnitCount> units{};
  NameSlots<1024> unitNameSlots;  // the units by the hash of their names
};

extern const CatalogueRecordValues catalogueRecordValues;

}  // namespace zx
