// The words Tab completes, gathered from the catalogue and the alias table.
#include "cycle/unit_words.h"

#include "catalogue/aliases.h"

namespace zx {

void UnitWords::wordsBeginning(std::string_view start, std::vector<std::string_view>& words) const {
  auto offer = [&](std::string_view word) {
    if (!startsWithIgnoringCase(word, start)) return;
    for (std::string_view earlier : words) {
      if (equalsIgnoringCase(earlier, word)) return;
    }
    words.push_back(word);
  };
  for (const PrefixEntry& prefix : catalogue_.prefixes) offer(prefix.spelling);
  for (const UnitEntry& unit : catalogue_.units) offer(unit.name);
  for (std::string_view key : aliasKeys()) offer(key);
}

}  // namespace zx
