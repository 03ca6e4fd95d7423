// The words Tab completes at the two prompts: what a unit word can be.
#pragma once

#include "catalogue/catalogue.h"
#include "screen/line_aids.h"

namespace zx {

// The catalogue's metric prefixes and unit names in the order of its
// records, then the keys of the alias table, each spelled as it is there; a
// word that differs from an earlier one only in case is left out.
class UnitWords : public WordSource {
 public:
  explicit UnitWords(const UnitCatalogue& catalogue) : catalogue_(catalogue) {}
  void wordsBeginning(std::string_view start, std::vector<std::string_view>& words) const override;

 private:
  const UnitCatalogue& catalogue_;
};

}  // namespace zx
