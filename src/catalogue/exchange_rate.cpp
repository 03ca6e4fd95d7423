// The rule that prices the Canadian and other-currency units by the run's
// exchange rate while the catalogue loads.
#include "catalogue/exchange_rate.h"

namespace zx {

void applyCurrencyRule(UnitEntry& unit, double rate) {
  const Text name = upperCased(unit.name);
  if (name == "CANCENT") {
    unit.factor = rate * 100;
  } else if (name == "CANDOLLAR" || name == "OTHERCURRENCY") {
    unit.factor = rate;
  }
}

}  // namespace zx
