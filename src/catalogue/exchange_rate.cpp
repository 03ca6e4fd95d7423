// The rule that prices the Canadian and other-currency units by the run's
// exchange rate while the catalogue loads.
#include "catalogue/exchange_rate.h"

namespace zx {

void applyCurrencyRule(UnitEntry& unit, double rate) {
  const std::string_view name = unit.name;
  if (equalsIgnoringCase(name, "CANCENT")) {
    unit.factor = rate * 100;
  } else if (equalsIgnoringCase(name, "CANDOLLAR") || equalsIgnoringCase(name, "OTHERCURRENCY")) {
    unit.factor = rate;
  }
}

}  // namespace zx
