// Loading the unit catalogue from the built-in records, and the lookup of a
// unit by name.
#include "catalogue/catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "catalogue/catalogue_records.h"
#include "catalogue/exchange_rate.h"
#include "numbers/number_text.h"

namespace zx {

namespace {

// The records as one stream of fields, consumed strictly in order: a loop
// may take the fields of one record (the seven dimension names) one by one.
class RecordReader {
 public:
  // The next field, without the blanks around it.
  std::string_view field() {
    while (rest_.empty()) {
      if (next_ >= catalogueRecords.size()) throw std::logic_error("catalogue records exhausted");
      rest_ = catalogueRecords[next_++];
    }
    std::size_t comma = rest_.find(',');
    std::string_view f = rest_.substr(0, comma);
    if (comma == std::string_view::npos) {
      rest_ = {};
    } else {
      rest_.remove_prefix(comma + 1);
    }
    return trimmed(f);
  }

  Text text() { return Text(field()); }
  double number() { return textNumber(field()); }
  std::int16_t integer() { return toInt16(textNumber(field())); }

 private:
  static std::string_view trimmed(std::string_view f) {
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
    return f;
  }

  std::size_t next_ = 0;
  std::string_view rest_;
};

}  // namespace

std::optional<int> UnitCatalogue::findUnit(std::string_view name) const {
  const int at =
      nameSlots.find(name, [&](int i) { return equalsIgnoringCase(name, units[static_cast<std::size_t>(i)].name); });
  if (at < 0) return std::nullopt;
  return at;
}

UnitCatalogue buildCatalogue(double exchangeRate) {
  UnitCatalogue catalogue;
  RecordReader records;

  // Each loop takes its upper bound once, from the bounds record.
  const int lastDimension = records.integer();
  const int lastPrefix = records.integer();
  const int lastUnit = records.integer();

  for (int i = 0; i <= lastPrefix; ++i) {
    PrefixEntry& prefix = catalogue.prefixes.at(static_cast<std::size_t>(i));
    prefix.spelling = records.text();
    prefix.value = records.number();
    prefix.length = records.integer();
  }
  for (int i = 0; i <= lastDimension; ++i) {
    catalogue.dimensionNames.at(static_cast<std::size_t>(i)) = records.text();
  }
  catalogue.units.reserve(static_cast<std::size_t>(lastUnit + 1));
  for (int i = 0; i <= lastUnit; ++i) {
    UnitEntry unit;
    unit.name = records.text();
    unit.factor = records.number();
    for (int j = 0; j <= lastDimension; ++j) {
      unit.exponents.at(static_cast<std::size_t>(j)) = records.integer();
      // The currency units take their working factors from the run's rate
      // as soon as the unit's last exponent is read.
      if (j == kDimensionCount - 1) applyCurrencyRule(unit, exchangeRate);
    }
    catalogue.units.push_back(std::move(unit));
  }
  if (catalogue.units.size() > 512) throw std::logic_error("more units than the name slots hold");
  for (std::size_t i = 0; i < catalogue.units.size(); ++i) {
    catalogue.nameSlots.add(catalogue.units[i].name, static_cast<std::int16_t>(i));
  }
  return catalogue;
}

}  // namespace zx
